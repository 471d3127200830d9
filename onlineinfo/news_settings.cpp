/*
 * Finds, reads and checks the news program's settings file of "key = value" lines.
 * LoadNewsSettings reads the file with a size bound and parses it; each fault becomes a one-line
 * problem text, and only the first fault is kept. NewsSettingsMessage turns that text into the
 * message for the user, with its own wording for a file that sets no endpoint.
 */
#include "news_settings.h"

#include "bounded_file.h"
#include "news_errors.h"

#include <cstdlib>
#include <sstream>
#include <unistd.h>

namespace {

// Far more than any settings file needs.
constexpr size_t kMaxSettingsSize = 64 * 1024;
constexpr const char* kNoEndpoint = ": no endpoint set";

std::string Trim(const std::string& s) {
    // Strips spaces, tabs and carriage returns, so files with CRLF line ends parse alike: "
    // timeout = 30\r" gives "timeout = 30".
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

bool IsHttpUrl(const std::string& url) {
    return (url.rfind("http://", 0) == 0 && url.size() > 7) ||
           (url.rfind("https://", 0) == 0 && url.size() > 8);
}

bool ParseTimeout(const std::string& value, long& seconds) {
    char* end = nullptr;
    long v = std::strtol(value.c_str(), &end, 10);
    // The whole value must be digits in range: "30" gives 30; "30s", "" and "0" fail, and an
    // overflowing value fails against 600.
    if (value.empty() || *end != '\0' || v < 1 || v > 600) return false;
    seconds = v;
    return true;
}

// Keeps the first problem only, so the message names the earliest fault.
void Note(std::string& problem, const std::string& text) {
    if (problem.empty()) problem = text;
}

} // namespace

std::string NewsSettingsPath() {
    const char* named = std::getenv("HERALDIX_SETTINGS");
    // HERALDIX_SETTINGS, when set and non-empty, overrides the file beside the executable.
    if (named && *named) return named;
    char exe[4096];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    // Without the executable's path the name is relative to the working directory.
    if (n <= 0) return "Heraldix.conf";
    std::string path(exe, n);
    // "/opt/heraldix/bin/Heraldix" gives "/opt/heraldix/bin/Heraldix.conf".
    return path.substr(0, path.rfind('/') + 1) + "Heraldix.conf";
}

NewsSettings ParseNewsSettings(const std::string& text, const std::string& path) {
    NewsSettings s;
    s.path = path;
    std::string key_text, iv_text;
    std::istringstream in(text);
    std::string line;
    // Lines are numbered from 1 and counted even when blank or commented, so a problem names the
    // line as the file shows it.
    for (int number = 1; std::getline(in, line); ++number) {
        std::string t = Trim(line);
        if (t.empty() || t[0] == '#') continue;
        size_t eq = t.find('=');
        std::string where = path + ":" + std::to_string(number) + ": ";
        if (eq == std::string::npos) {
            Note(s.problem, where + "expected key = value");
            continue;
        }
        // Only the first "=" splits, so a value may itself contain "=".
        std::string key = Trim(t.substr(0, eq)), value = Trim(t.substr(eq + 1));
        if (key == "endpoint") {
            s.endpoint = value;
            if (!value.empty() && !IsHttpUrl(value))
                Note(s.problem, where + "endpoint must be an http or https URL");
        } else if (key == "namespace") {
            s.service_namespace = value;
        } else if (key == "key") {
            key_text = value;
        } else if (key == "iv") {
            iv_text = value;
        } else if (key == "timeout") {
            if (!ParseTimeout(value, s.timeout_seconds))
                Note(s.problem, where + "timeout must be 1 to 600 seconds");
        } else {
            Note(s.problem, where + "unknown key \"" + key + "\"");
        }
    }
    // The missing-field checks come after all lines, so a line fault noted earlier wins over them.
    if (s.endpoint.empty()) Note(s.problem, path + kNoEndpoint);
    if (s.service_namespace.empty()) Note(s.problem, path + ": no namespace set");
    // The key and iv are taken from their texts only after the whole file is read, so their order
    // in the file does not matter.
    if (!MakeCipherKeys(key_text, iv_text, s.keys))
        Note(s.problem, path + ": key (1 to 32 bytes) and iv (1 to 16 bytes) must be set");
    return s;
}

NewsSettings LoadNewsSettings(const std::string& path) {
    std::string text;
    int32_t err = ReadBoundedFile(path, kMaxSettingsSize, text);
    // A file that is read always goes to the parser, even when it is empty; the other results only
    // name a problem.
    if (err == kNewsOk) return ParseNewsSettings(text, path);
    NewsSettings s;
    s.path = path;
    if (err == kErrInvalidData)
        s.problem = path + ": not a regular file";
    else if (err == kErrFileTooLarge)
        s.problem = path + ": larger than 64 KiB";
    else
        s.problem = path + ": cannot read the settings file";
    return s;
}

std::string NewsSettingsMessage(const NewsSettings& settings, NewsLanguage language) {
    bool japanese = language == NewsLanguage::Japanese;
    // A file that was read but names no service: the shipped state until someone sets it.
    if (settings.endpoint.empty() && settings.problem == settings.path + kNoEndpoint) {
        if (japanese)
            return "ニュースサービスのアドレスが設定されていません。" + settings.path +
                   " の \"endpoint\" を設定してください。";
        return "The address of the news service is not set: set \"endpoint\" in " + settings.path +
               ".";
    }
    // Every other problem is shown as noted, after a general lead-in in the user's language.
    return (japanese ? "ニュースプログラムの設定が使用できません: "
                     : "The settings of the news program cannot be used: ") +
           settings.problem;
}
