/*
 * Fills NewsAppData from argv-style arguments, skipping the program path. The three prefixes are
 * tried in turn; a match stores the text after it and flags that kind as seen.
 */
#include "command_line.h"

namespace {

bool TakePrefixed(const std::string& arg, const char* prefix, std::string& value, bool& seen) {
    if (arg.rfind(prefix, 0) != 0) return false;
    // Every prefix passed in is three characters long, so the value always starts at index 3.
    value = arg.substr(3);
    seen = true;
    return true;
}

} // namespace

bool ReadNewsArguments(const std::vector<std::string>& args, NewsAppData& app) {
    if (args.size() < 2) return false;
    bool product = false, version = false, folder = false;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "-N") {
            app.notify = 1;
            continue;
        }
        TakePrefixed(arg, "-P:", app.product, product) ||
            TakePrefixed(arg, "-V:", app.version, version) ||
            TakePrefixed(arg, "-S:", app.data_folder, folder);
    }
    return product && version && folder;
}
