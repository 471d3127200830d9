// Requests the online-information program. Only the request itself is here: the program path,
// its command line and the start through the platform's process start. Creating the data
// folder and showing the system's text for a failed start come with the About box.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ErrorCodes.h"
#include "OnlineInfo.h"
#include "PluginGlobals.h"
#include "command_line_split.h"
#include "process_start.h"

#ifndef QM_NEWS_PROGRAM_PATH
#define QM_NEWS_PROGRAM_PATH "/usr/local/bin/Heraldix"
#endif

namespace {

constexpr const char* kProductCode = "3001";
constexpr const char* kNewsProgramVersion = "1.9.0.0";

std::string UserDataFolder() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && config[0] != '\0') {
        return config;
    }
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + "/.config";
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
            if (c == '"') {
                out.append(slashes + 1, '\\');
            }
            slashes = 0;
        }
        out += c;
    }
    out.append(slashes, '\\');
    return out + '"';
}

} // namespace

int32_t LaunchOnlineInfo(int32_t notify) {
    char hostFolder[16];
    std::snprintf(hostFolder, sizeof hostFolder, "AI%d",
                  static_cast<int>(static_cast<int16_t>(gPluginGlobals->hostVersion)));
    std::string dataFolder = UserDataFolder() + "/Orvane/QuillmarchPlugin/" + hostFolder + "/" +
                             gPluginGlobals->languageName;
    std::string line = std::string(notify ? "-N " : "") + "-P:" + kProductCode +
                       " -S:" + QuotedArgument(dataFolder) + " -V:" + kNewsProgramVersion;
    // Split as the program's own command line will be: the folder stays one argument.
    std::vector<std::string> args = SplitCommandLine("Heraldix " + line);
    args.erase(args.begin());
    return StartProgram(QM_NEWS_PROGRAM_PATH, args) == 0 ? 0 : kUnknownError;
}
