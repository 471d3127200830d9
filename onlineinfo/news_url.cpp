/*
 * Lets only http and https URLs, matched case-insensitively, reach the desktop opener.
 */
#include "news_url.h"

#include "url_opener.h"

#include <cerrno>
#include <cstring>
#include <strings.h>

namespace {

bool HasScheme(const std::string& url, const char* scheme) {
    size_t n = std::strlen(scheme);
    return url.size() > n && strncasecmp(url.c_str(), scheme, n) == 0;
}

} // namespace

int OpenNewsUrl(const std::string& url) {
    if (!(HasScheme(url, "http://") || HasScheme(url, "https://"))) return EINVAL;
    return OpenWithDesktop(url);
}

std::string NewsUrlFailureText(int code) {
    return std::strerror(code);
}
