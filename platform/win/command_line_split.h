// Splitting a command line into arguments by the Windows rules (CommandLineToArgvW).
#pragma once

#include <string>
#include <vector>

// Blanks and tabs separate arguments; double quotes group and are removed; 2n backslashes
// before a quote give n backslashes and a grouping quote, 2n+1 give n backslashes and a
// literal quote; other backslashes are literal. The first argument (the program) is read
// up to the next blank or, when it starts with a quote, up to the next quote, with no
// backslash rules, as the system does for the program name.
std::vector<std::string> SplitCommandLine(const std::string& line);
