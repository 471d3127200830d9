/*
 * Splits at commas: "a,,b" gives a, an empty part and b, and "" gives no parts.
 */
#include "bench_args.h"

#include <sstream>

std::vector<std::string> split_list(const std::string& text) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, ',');) parts.push_back(part);
    return parts;
}
