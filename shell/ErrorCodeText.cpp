#include "ErrorCodeText.h"

#include <cstdio>
#include <cstring>

namespace {

// True when format has exactly one conversion and it takes one int.
bool HasOneIntegerConversion(const char* format) {
    int conversions = 0;
    for (const char* p = format; *p != '\0'; ++p) {
        if (*p != '%') {
            continue;
        }
        ++p;
        if (*p == '%') {
            continue;
        }
        while (*p != '\0' && std::strchr("-+ #0", *p) != nullptr) {
            ++p;
        }
        int widthDigits = 0;
        while (*p >= '0' && *p <= '9' && widthDigits < 3) {
            ++p;
            ++widthDigits;
        }
        if (*p == '\0' || std::strchr("diuxXo", *p) == nullptr) {
            return false;
        }
        ++conversions;
    }
    return conversions == 1;
}

void CutAtWholeCharacter(char* text) {
    size_t length = std::strlen(text);
    size_t end = length;
    // Step back over a character that was cut short.
    while (end > 0 && (static_cast<unsigned char>(text[end - 1]) & 0xC0) == 0x80) {
        --end;
    }
    if (end > 0) {
        unsigned char lead = static_cast<unsigned char>(text[end - 1]);
        size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        if (length - (end - 1) < need) {
            text[end - 1] = '\0';
        }
    }
}

} // namespace

void FormatErrorCodeText(const char* format, int32_t code, char* out, size_t size) {
    if (size == 0) {
        return;
    }
    int written;
    if (HasOneIntegerConversion(format)) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        written = std::snprintf(out, size, format, static_cast<int>(code));
#pragma GCC diagnostic pop
    } else {
        written = std::snprintf(out, size, "%s (%d)", format, static_cast<int>(code));
    }
    if (written < 0) {
        out[0] = '\0';
    } else if (static_cast<size_t>(written) >= size) {
        CutAtWholeCharacter(out);
    }
}
