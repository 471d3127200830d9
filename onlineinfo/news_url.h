// Opening a news item's URL in the user's browser.
#pragma once

#include <string>

// Only http and https URLs are opened, through the desktop's opener and never a shell.
// Returns 0, EINVAL for any other text (the empty one included), or the opener's failure.
int OpenNewsUrl(const std::string& url);

// The system's text for a code OpenNewsUrl returned.
std::string NewsUrlFailureText(int code);
