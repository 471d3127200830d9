// Every slot the host serves goes through one wrapper, fixed per (suite, slot): it counts the
// call, lets failure injection answer in its place, keeps exceptions from crossing into the
// plug-in and logs the call with its result under the slot's own name, so one implementation
// may sit in several tables (two layouts of a suite, say) and still be told apart.
//
//   QM_SERVE(suite name, table, slot, impl)   a slot that returns an error code
//   QM_SERVE_UNCOUNTED(...)                   logged, never counted (suite acquisition)
//   QM_SERVE_PURE(table, slot, impl)          booleans, void and arithmetic: served plainly,
//                                             neither logged nor counted
// impl has exactly the slot's signature.
#pragma once

#include "HostInternal.h"

#include <new>
#include <type_traits>

template <class Slot, auto Impl> struct ServedCall;

template <class Slot, typename R, typename... A, R (*Impl)(A...)> struct ServedCall<Slot, Impl> {
    static_assert(std::is_same_v<R, ASErr>,
                  "only slots returning an error code are wrapped; use QM_SERVE_PURE");
    static inline const char* suite = "";
    static inline const char* function = "";
    static inline bool countable = true;

    static R Call(A... args) {
        Host& host = *g_host;
        long position = countable && host.counting ? ++host.counted : 0;
        SPErr injected = 0;
        if (InjectedFailure(host, suite, function, position, &injected)) {
            LogCall(host, suite, function, position, injected, true);
            return injected;
        }
        R result;
        try {
            result = Impl(args...);
        } catch (const std::bad_alloc&) {
            result = kSPOutOfMemoryError;
        } catch (...) {
            result = kCantHappenErr;
        }
        LogCall(host, suite, function, position, result, false);
        return result;
    }
};

template <class Slot, auto Impl>
auto Served(const char* suite, const char* function, bool countable) {
    ServedCall<Slot, Impl>::suite = suite;
    ServedCall<Slot, Impl>::function = function;
    ServedCall<Slot, Impl>::countable = countable;
    return &ServedCall<Slot, Impl>::Call;
}

// The local struct makes each expansion its own slot type.
#define QM_SERVE_AS(suiteName, table, slot, impl, countable)                                       \
    do {                                                                                           \
        struct Slot {};                                                                            \
        (table).slot = Served<Slot, impl>(suiteName, #slot, countable);                            \
    } while (0)
#define QM_SERVE(suiteName, table, slot, impl) QM_SERVE_AS(suiteName, table, slot, impl, true)
#define QM_SERVE_UNCOUNTED(suiteName, table, slot, impl)                                           \
    QM_SERVE_AS(suiteName, table, slot, impl, false)
#define QM_SERVE_PURE(table, slot, impl) ((table).slot = (impl))

// A slot the stand-in does not offer: it answers kSPUnimplementedError, counted and logged as
// any served slot, so no served table holds a null slot.
template <class Slot> struct NotOfferedSlot;
template <typename... A> struct NotOfferedSlot<ASErr (*)(A...)> {
    static ASErr Call(A...) { return kSPUnimplementedError; }
};
#define QM_SERVE_NOT_OFFERED(suiteName, table, slot)                                               \
    QM_SERVE(suiteName, table, slot, &NotOfferedSlot<decltype((table).slot)>::Call)
