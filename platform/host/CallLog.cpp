// The call log: one line per suite call a plug-in makes, to a file and, for tests, in memory.
// A line is "POSITION<TAB>SUITE<TAB>FUNCTION<TAB>RESULT", POSITION being what --fail-call
// counts ("-" for calls not counted) and RESULT the code in decimal, with its four characters
// when they are printable, and "injected" when failure injection answered. A suite acquisition
// or release adds the suite asked for: "AI User Suite 16, served 17".
#include "HostInternal.h"

#include <cctype>

namespace {

std::string ResultText(SPErr result) {
    std::string text = std::to_string(result);
    if (result == 0) return text;
    char code[5] = {char((result >> 24) & 0xFF), char((result >> 16) & 0xFF),
                    char((result >> 8) & 0xFF), char(result & 0xFF), 0};
    for (int i = 0; i < 4; ++i)
        if (!std::isprint(static_cast<unsigned char>(code[i]))) return text;
    return text + " '" + code + "'";
}

} // namespace

void WriteCallLog(Host& host, const char* suite, const char* function, long position, SPErr result,
                  bool injected, const std::string& detail) {
    if (host.call_log) {
        std::string pos = position ? std::to_string(position) : "-";
        std::fprintf(host.call_log, "%s\t%s\t%s\t%s%s%s%s\n", pos.c_str(), suite, function,
                     ResultText(result).c_str(), injected ? "\tinjected" : "",
                     detail.empty() ? "" : "\t", detail.c_str());
    }
    if (host.record_calls)
        host.calls.push_back({position, suite, function, result, injected, detail});
}

bool host_call_log_complete(Host* host) {
    // Lines go out whole as they are logged, so a failed write has set the error flag.
    return !host->call_log || (std::fflush(host->call_log) == 0 && !std::ferror(host->call_log));
}

void host_record_calls(Host* host, bool on) {
    host->record_calls = on;
}
std::vector<HostCall> host_calls(Host* host) {
    return host->calls;
}
void host_clear_calls(Host* host) {
    host->calls.clear();
}
