// Helpers every suite function and event handler of the layer uses: no exception crosses a
// boundary that C code or the toolkit calls, and narrow texts cross in UTF-8.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <type_traits>

#include <wx/string.h>

// Reports a fault caught at a boundary (on standard error; the toolkit's own log would open a
// message box at the next idle time).
void AdmLogFault(const char* where, const char* what);

// Runs `body`; an exception it throws is logged and `fallback` returned instead.
template <class R, class F> R AdmGuard(const char* where, R fallback, F&& body) {
    try {
        return body();
    } catch (const std::exception& e) {
        AdmLogFault(where, e.what());
    } catch (...) {
        AdmLogFault(where, "unknown exception");
    }
    return fallback;
}

template <class F> void AdmGuardVoid(const char* where, F&& body) {
    try {
        body();
    } catch (const std::exception& e) {
        AdmLogFault(where, e.what());
    } catch (...) {
        AdmLogFault(where, "unknown exception");
    }
}

// UTF-8 narrow text to the toolkit's string; null reads as empty.
wxString AdmWiden(const char* text);
// The toolkit's string as UTF-8.
std::string AdmNarrow(const wxString& text);

// The integer part of a number; numbers beyond int32_t end at its limits instead of being
// undefined, and not a number is 0.
inline int32_t AdmIntegerPart(double value) {
    if (value != value) return 0;
    if (value <= static_cast<double>(INT32_MIN)) return INT32_MIN;
    if (value >= static_cast<double>(INT32_MAX)) return INT32_MAX;
    return static_cast<int32_t>(value);
}

// Copies `text` into `buffer` of `length` bytes: at most length - 1 bytes, never cutting a UTF-8
// sequence, always terminated. Nothing is written when buffer is null or length < 1.
void AdmCopyText(const std::string& text, char* buffer, int32_t length);
