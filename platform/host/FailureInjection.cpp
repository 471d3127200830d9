// Failure injection: the Nth counted suite call (or the Nth call of one named function) fails
// with a chosen code instead of running. Counting starts at the first menu command, so a
// position names the same call of a command from run to run. (The wrapper every served slot
// goes through, ServedCall.h, does the counting.)
#include "HostInternal.h"

namespace {

bool RuleMatches(const FailRule& rule, const char* suite, const char* function) {
    if (rule.function.empty()) return true;
    return rule.function == function || rule.function == std::string(suite) + "." + function;
}

} // namespace

bool MatchFailRules(Host& host, const char* suite, const char* function, SPErr* code) {
    bool fail = false;
    for (auto& rule : host.fail_rules) {
        if (!RuleMatches(rule, suite, function)) continue;
        if (++rule.seen == rule.n && !fail) {
            fail = true;
            *code = rule.code;
        }
    }
    return fail;
}

void host_fail_call(Host* host, long n, SPErr code, const std::string& function) {
    host->fail_rules.push_back({n, code, function});
}

void host_start_counting(Host* host) {
    host->counting = true;
}
long host_counted_calls(Host* host) {
    return host->counted;
}
