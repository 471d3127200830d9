// The program's settings file: "key = value" lines, blank lines and lines starting with
// "#" ignored. Keys: endpoint, namespace, key, iv, timeout (seconds).
#pragma once

#include "field_cipher.h"
#include "news_messages.h"

#include <string>

struct NewsSettings {
    std::string endpoint;          // http or https URL of the service
    std::string service_namespace; // namespace of the operation, prefix of the SOAPAction
    CipherKeys keys{};
    long timeout_seconds = 30;
    std::string path; // the file the settings come from
    // Empty when the settings are complete; else what is wrong, for the user.
    std::string problem;
};

// The file named by HERALDIX_SETTINGS, else "Heraldix.conf" beside the program.
std::string NewsSettingsPath();

// Reads the file; a missing or incomplete file leaves a text in `problem`.
NewsSettings LoadNewsSettings(const std::string& path);
// The same over the file's text.
NewsSettings ParseNewsSettings(const std::string& text, const std::string& path);

// What the user is told about settings with a problem, saying where to mend it.
std::string NewsSettingsMessage(const NewsSettings& settings, NewsLanguage language);
