// Every function the host serves goes through one wrapper: it counts the call, lets failure
// injection answer in its place, keeps exceptions from crossing into the plug-in and logs the
// call with its result. A suite table is filled with QM_SERVE(suite name, table, slot, impl),
// where impl has exactly the slot's signature.
#pragma once

#include "HostInternal.h"

#include <new>

template <auto Impl> struct ServedCall;

template <typename R, typename... A, R (*Impl)(A...)> struct ServedCall<Impl> {
    static inline const char* suite = "";
    static inline const char* function = "";
    static inline bool countable = true;

    static R Call(A... args) {
        Host& host = *g_host;
        long position = CountCall(host, countable);
        SPErr injected = 0;
        if (InjectedFailure(host, suite, function, position, &injected)) {
            LogCall(host, suite, function, position, injected, true);
            return R(injected);
        }
        R result;
        try {
            result = Impl(args...);
        } catch (const std::bad_alloc&) {
            result = R(kSPOutOfMemoryError);
        } catch (...) {
            result = R(kCantHappenErr);
        }
        LogCall(host, suite, function, position, SPErr(result), false);
        return result;
    }
};

template <auto Impl> auto Served(const char* suite, const char* function, bool countable = true) {
    ServedCall<Impl>::suite = suite;
    ServedCall<Impl>::function = function;
    ServedCall<Impl>::countable = countable;
    return &ServedCall<Impl>::Call;
}

#define QM_SERVE(suiteName, table, slot, impl) (table).slot = Served<impl>(suiteName, #slot)
#define QM_SERVE_UNCOUNTED(suiteName, table, slot, impl)                                           \
    (table).slot = Served<impl>(suiteName, #slot, false)
