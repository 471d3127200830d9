// qmhost: runs the plug-ins in the stand-in host from the command line.
//
// Loads every plug-in of the plug-ins folder, sends start-up and the application-started
// notification, runs each --menu item in order and sends shutdown. Exit status 0 when every
// step ran; otherwise 1 (2 for a usage error) with a one-line reason on standard error.
#include "Host.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const char kUsage[] =
    "usage: qmhost [--host-version N] [--plugins DIR] [--prefs FILE] [--locale en_US]\n"
    "              [--pref PREFIX.KEY=VALUE]... [--dialogs ok|cancel] [--menu \"ITEM NAME\"]...\n"
    "              [--list-menus] [--log-calls FILE] [--fail-call N[:CODE]]\n"
    "\n"
    "Plug-ins come from the build's plugins folder unless --plugins names one; preferences\n"
    "from $XDG_CONFIG_HOME/Quillmarch/qmhost-preferences.json unless --prefs names a file.\n"
    "--log-calls writes a line per suite call: POSITION, SUITE, FUNCTION, RESULT (tab-separated;\n"
    "POSITION is what --fail-call counts from the first --menu, \"-\" for calls not counted).\n"
    "--fail-call makes that call fail with CODE: a number or four characters such as DOC?;\n"
    "the default is the host's generic failure CANT.\n";

// Options of the full contract that this build does not carry out yet.
const char* const kNotYet[] = {"--open", "--select-all", "--save-file",
                               "--save", "--export-eps", "--render"};

struct Options {
    HostConfig config;
    std::string plugins;
    std::vector<std::string> prefs;
    std::vector<std::string> menus;
    HostDialogAnswer dialogs = HostDialogAnswer::None;
    bool list_menus = false;
    long fail_call = 0;
    SPErr fail_code = kCantHappenErr;
};

[[noreturn]] void Usage(const std::string& reason) {
    std::fprintf(stderr, "qmhost: %s\n", reason.c_str());
    std::exit(2);
}

[[noreturn]] void Fail(const std::string& reason) {
    std::fprintf(stderr, "qmhost: %s\n", reason.c_str());
    std::exit(1);
}

bool ParseLong(const std::string& text, long* value) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long number = std::strtol(text.c_str(), &end, 0);
    if (errno || *end) return false;
    *value = number;
    return true;
}

// CODE: a number (decimal or 0x...) or four characters such as DOC? or 'DOC?'.
bool ParseCode(std::string text, SPErr* code) {
    if (text.size() == 6 && text.front() == '\'' && text.back() == '\'') text = text.substr(1, 4);
    long number;
    if (ParseLong(text, &number) && number >= INT32_MIN && number <= INT32_MAX) {
        *code = SPErr(number);
        return true;
    }
    if (text.size() != 4) return false;
    uint32_t value = 0;
    for (unsigned char c : text)
        value = value << 8 | c;
    *code = SPErr(value);
    return true;
}

std::string DefaultPluginsFolder() {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "plugins";
    return (self.parent_path().parent_path() / "plugins").string();
}

std::string DefaultPrefsFile() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    std::filesystem::path folder =
        config && *config ? config : std::string(home ? home : ".") + "/.config";
    folder /= "Quillmarch";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return (folder / "qmhost-preferences.json").string();
}

Options Parse(int argc, char** argv) {
    Options options;
    options.config.batch = true;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            std::exit(0);
        }
        if (arg == "--list-menus") {
            options.list_menus = true;
            continue;
        }
        for (const char* option : kNotYet)
            if (arg == option) Usage(arg + " is not available in this build yet");
        bool takes_value = arg == "--host-version" || arg == "--plugins" || arg == "--prefs" ||
                           arg == "--locale" || arg == "--pref" || arg == "--menu" ||
                           arg == "--log-calls" || arg == "--fail-call" || arg == "--dialogs";
        if (!takes_value) Usage("unknown option " + arg);
        if (i + 1 >= argc) Usage(arg + " needs a value");
        std::string value = argv[++i];
        long number;
        if (arg == "--host-version") {
            if (!ParseLong(value, &number) || number < 1 || number > 99)
                Usage("--host-version wants a version number, not \"" + value + "\"");
            options.config.host_version = int(number);
        } else if (arg == "--plugins") {
            options.plugins = value;
        } else if (arg == "--prefs") {
            options.config.prefs_file = value;
        } else if (arg == "--locale") {
            options.config.locale = value;
        } else if (arg == "--pref") {
            options.prefs.push_back(value);
        } else if (arg == "--menu") {
            options.menus.push_back(value);
        } else if (arg == "--log-calls") {
            options.config.call_log_file = value;
        } else if (arg == "--dialogs") {
            if (value == "ok")
                options.dialogs = HostDialogAnswer::Ok;
            else if (value == "cancel")
                options.dialogs = HostDialogAnswer::Cancel;
            else
                Usage("--dialogs wants ok or cancel, not \"" + value + "\"");
        } else if (arg == "--fail-call") {
            size_t colon = value.find(':');
            if (!ParseLong(value.substr(0, colon), &options.fail_call) || options.fail_call < 1 ||
                (colon != std::string::npos &&
                 !ParseCode(value.substr(colon + 1), &options.fail_code)))
                Usage("--fail-call wants N[:CODE], not \"" + value + "\"");
        }
    }
    if (options.plugins.empty()) options.plugins = DefaultPluginsFolder();
    if (options.config.prefs_file.empty()) options.config.prefs_file = DefaultPrefsFile();
    return options;
}

void ListMenus(Host* host) {
    host_update_menus(host);
    for (const auto& item : host_menu_items(host)) {
        std::printf("%s\t%s\t%s%s%s\n", item.name.c_str(), item.text.c_str(), item.group.c_str(),
                    item.enabled ? "" : "\tdisabled", item.checked ? "\tchecked" : "");
    }
}

std::string CodeText(SPErr code) {
    std::string text = std::to_string(code);
    char chars[5] = {char(code >> 24), char(code >> 16), char(code >> 8), char(code), 0};
    for (int i = 0; i < 4; ++i)
        if (chars[i] < 32 || chars[i] > 126) return text;
    return text + " ('" + chars + "')";
}

} // namespace

// The toolkit libraries keep caches alive until exit; leak reports stay on for everything else.
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:libglib-2.0.so\nleak:libgobject-2.0.so\nleak:libgio-2.0.so\n"
           "leak:libgtk-3.so\nleak:libgdk-3.so\nleak:libfontconfig.so\nleak:libpango\n"
           "leak:libcairo.so\nleak:libX11.so\nleak:libatk\nleak:libwx_\n";
}

int main(int argc, char** argv) {
    Options options = Parse(argc, argv);
    std::string error;
    Host* host = host_create(options.config, &error);
    if (!host) Fail(error);
    std::string failure; // the first step that did not run
    for (const auto& pref : options.prefs)
        if (!host_set_pref(host, pref, &error)) Fail(error);
    if (host_load_plugins(host, options.plugins, &error) < 0) Fail(error);
    if (options.fail_call) host_fail_call(host, options.fail_call, options.fail_code);

    SPErr result = host_startup(host);
    if (result) failure = "start-up failed with code " + CodeText(result);
    if (failure.empty() && (result = host_application_started(host)))
        failure = "the application-started notification failed with code " + CodeText(result);
    host_set_dialog_script(host, options.dialogs);
    for (const auto& menu : options.menus) {
        if (!failure.empty()) break;
        result = host_menu_command(host, menu, &error);
        if (!error.empty())
            failure = error;
        else if (result)
            failure = "menu item \"" + menu + "\" failed with code " + CodeText(result);
    }
    if (options.list_menus) {
        ListMenus(host);
        if ((std::fflush(stdout) != 0 || std::ferror(stdout)) && failure.empty())
            failure = "cannot write the menu list";
    }
    if ((result = host_shutdown(host)) && failure.empty())
        failure = "shutdown failed with code " + CodeText(result);
    if (failure.empty() && !host_call_log_complete(host))
        failure = options.config.call_log_file + ": cannot write the call log";
    if (failure.empty() && host_dialog_failures(host))
        failure = "a dialog did not end as the --dialogs script said";
    if (failure.empty() && options.fail_call > host_counted_calls(host))
        failure = "--fail-call " + std::to_string(options.fail_call) + ": the run made only " +
                  std::to_string(host_counted_calls(host)) + " counted calls";
    host_destroy(host);
    if (!failure.empty()) Fail(failure);
    return 0;
}
