// Starts the online-information program with the product code, the plug-in version and the
// per-user data folder on its command line; nothing else passes between the two.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "ErrorCodes.h"
#include "ErrorTrap.h"
#include "MemoryBlocks.h"
#include "OnlineInfo.h"
#include "PluginGlobals.h"
#include "SuitePointers.h"
#include "command_line_split.h"
#include "folder_chain.h"
#include "process_start.h"

namespace {

constexpr const char* kProductCode = "3001";
constexpr const char* kNewsProgramVersion = "1.9.0.0";
constexpr size_t kPathSize = 304;
constexpr size_t kArgumentsSize = 336;

// $XDG_CONFIG_HOME, else ~/.config. A relative setting is not a folder of the user's: it would
// put the data wherever the host was started.
int32_t ApplicationDataFolder(std::string* folder) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && config[0] == '/') {
        *folder = config;
        return 0;
    }
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') return ENOENT;
    *folder = std::string(home) + "/.config";
    return 0;
}

// Text in double quotes by the command-line rules the line is split with, so that a quote or
// trailing backslashes in a folder name cannot end the argument early or add arguments.
std::string QuotedArgument(const std::string& text) {
    std::string out = "\"";
    size_t slashes = 0;
    for (char c : text) {
        if (c == '\\') {
            ++slashes;
        } else {
            if (c == '"') out.append(slashes + 1, '\\');
            slashes = 0;
        }
        out += c;
    }
    out.append(slashes, '\\');
    return out + '"';
}

// Formats into buffer; a result that does not fit is refused whole.
template <typename... Values>
void FormatWhole(char* buffer, size_t size, const char* format, Values... values) {
    const int length = std::snprintf(buffer, size, format, values...);
    if (length < 0 || size_t(length) >= size) {
        buffer[0] = '\0';
        RaiseError(kFileNameTooLongError);
    }
}

// The system's description of an errno code; null for a code it has none for.
const char* SystemMessageText(int code) {
    return strerrordesc_np(code);
}

// The news program lies in bin/ beside the plug-ins' folder (which holds a folder per host
// version, the plug-in's own among them), in the build as where it is installed, so a plug-in
// never starts another build's or install's program.
void NewsProgramPath(char* buffer, size_t size) {
    SPPlatformFileSpecification file{};
    RaiseError(sSPPlugins->GetPluginFileSpecification(gPluginGlobals->pluginRef, &file));
    file.path[kSPMaxPathLength - 1] = L'\0';
    char plugin[kSPMaxPathLength * 4] = "";
    RaiseError(WideToMultiByte(file.path, plugin, sizeof plugin));
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(plugin, ec);
    if (ec) RaiseError(ec.value());
    const std::filesystem::path top = absolute.lexically_normal().parent_path().parent_path().parent_path();
    FormatWhole(buffer, size, "%s", (top / "bin" / "Heraldix").c_str());
}

} // namespace

int32_t LaunchOnlineInfo(int32_t notify) {
    return RunGuarded([&]() -> int32_t {
        const char* format = notify ? "-N -P:%s -S:%s -V:%s" : "-P:%s -S:%s -V:%s";
        char program[kPathSize];
        NewsProgramPath(program, sizeof program);
        std::string appData;
        RaiseError(ApplicationDataFolder(&appData));
        const PluginGlobals& g = *gPluginGlobals;
        char dataFolder[kPathSize];
        FormatWhole(dataFolder, sizeof dataFolder, "%s/Orvane/QuillmarchPlugin/AI%d/%s",
                    appData.c_str(), int(static_cast<int16_t>(g.hostVersion)), g.languageName);
        char arguments[kArgumentsSize];
        FormatWhole(arguments, sizeof arguments, format, kProductCode,
                    QuotedArgument(dataFolder).c_str(), kNewsProgramVersion);
        // A folder that cannot be made is left to the program, which makes it again before it
        // writes there.
        CreateFolderChain(dataFolder);
        RaiseError(OpenWithShell(program, arguments));
        return 0;
    });
}

int32_t OpenWithShell(const char* file, const char* parameters) {
    return RunGuarded([&]() -> int32_t {
        // Split as the program's own command line will be, after a program name.
        std::vector<std::string> args = SplitCommandLine(std::string("program ") + parameters);
        args.erase(args.begin());
        const int error = StartProgram(file, args);
        if (error == 0) return 0;
        const char* text = SystemMessageText(error);
        if (text == nullptr) RaiseError(kUnknownError);
        sADMBasic->ErrorAlert(text);
        return 0;
    });
}
