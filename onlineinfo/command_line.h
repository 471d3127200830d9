// The program's command line: "-N", "-P:product", "-V:version", "-S:data folder".
#pragma once

#include "news_types.h"

#include <string>
#include <vector>

// Reads the arguments after the program path into `app`. Matching is case-sensitive, other
// arguments are ignored, a later argument of a kind replaces an earlier one, and an empty
// text after a prefix still counts. False when fewer than two arguments were given or one
// of "-P:", "-V:" and "-S:" is missing.
bool ReadNewsArguments(const std::vector<std::string>& args, NewsAppData& app);
