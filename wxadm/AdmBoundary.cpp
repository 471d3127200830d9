#include "AdmBoundary.h"

#include <cstdio>
#include <cstring>

void AdmLogFault(const char* where, const char* what) {
    std::fprintf(stderr, "wxadm: %s: %s\n", where, what);
}

wxString AdmWiden(const char* text) {
    if (!text) return wxString();
    return wxString::FromUTF8(text);
}

std::string AdmNarrow(const wxString& text) {
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return std::string(utf8.data(), utf8.length());
}

void AdmCopyText(const std::string& text, char* buffer, int32_t length) {
    if (!buffer || length < 1) return;
    size_t n = text.size();
    if (n > static_cast<size_t>(length - 1)) {
        n = static_cast<size_t>(length - 1);
        // Back up to the start of a UTF-8 sequence so no character is cut in half.
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
            --n;
    }
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}
