// The AI URL Suite: web addresses open in the user's browser through the desktop's opener,
// started with an argument vector (never a shell). Only http and https addresses are opened,
// so an address from a document or a language file cannot start a program or open a file.
// While tests record program starts, the opener's start is recorded instead of run.
#include "ServedCall.h"
#include "url_opener.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

bool IsWebAddress(const char* url) {
    for (const char* scheme : {"http://", "https://"}) {
        size_t n = std::strlen(scheme);
        if (std::strlen(url) > n && strncasecmp(url, scheme, n) == 0) return true;
    }
    return false;
}

// The opener on the program search path.
AIBoolean IsBrowserPresent() {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "";
    size_t start = 0;
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        std::string folder = folders.substr(start, end - start);
        std::error_code ec;
        if (!folder.empty() && std::filesystem::exists(folder + "/xdg-open", ec)) return true;
        start = end + 1;
    }
    return false;
}

AIErr OpenURL(const char* url) {
    if (!url || !IsWebAddress(url)) return kSPBadParameterError;
    for (const char* c = url; *c; ++c)
        if (static_cast<unsigned char>(*c) < 0x20 || *c == 0x7F) return kSPBadParameterError;
    return OpenWithDesktop(url) == 0 ? kSPNoError : kCantHappenErr;
}

AIURLSuite suite;

} // namespace

void RegisterUrlSuite(Host& host) {
    QM_SERVE_PURE(suite, IsBrowserPresent, IsBrowserPresent);
    QM_SERVE(kAIURLSuite, suite, OpenURL, OpenURL);
    QM_SERVE_NOT_OFFERED(kAIURLSuite, suite, OpenURLInNewWindow);
    QM_SERVE_NOT_OFFERED(kAIURLSuite, suite, GetBrowserName);
    ServeSuite(host, kAIURLSuite, {3, 3, 3, 3}, {Layout(suite)});
}
