// The AI Unicode String Suite: host-owned text held as code points. Narrow text is UTF-8 (the
// platform code page of this port); invalid input is refused, never cut mid-character.
#include "ServedCall.h"

#include <cstring>

bool FromUtf8(const std::string& text, std::u32string* out) {
    std::u32string result;
    size_t i = 0;
    while (i < text.size()) {
        unsigned char c = text[i];
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || (extra > 0 && i + extra >= text.size())) return false;
        char32_t cp = extra == 0   ? c
                      : extra == 1 ? (c & 0x1F)
                      : extra == 2 ? (c & 0x0F)
                                   : (c & 0x07);
        for (int k = 1; k <= extra; ++k) {
            unsigned char next = text[i + k];
            if ((next & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (next & 0x3F);
        }
        static const char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kMinimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        result.push_back(cp);
        i += extra + 1;
    }
    *out = std::move(result);
    return true;
}

std::string ToUtf8(const std::u32string& text) {
    std::string out;
    for (char32_t cp : text) {
        if (cp < 0x80) {
            out.push_back(char(cp));
        } else if (cp < 0x800) {
            out.push_back(char(0xC0 | (cp >> 6)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(char(0xE0 | (cp >> 12)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (cp >> 18)));
            out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

// Strings are known by address, so a disposed or foreign one is refused, never touched.
AIUnicodeStringRef NewUnicodeString(const std::u32string& text) {
    auto* string = new _AIUnicodeString{text};
    g_host->strings.insert(string);
    return string;
}

const std::u32string* UnicodeText(AIUnicodeStringRef string) {
    return g_host->strings.count(string) ? &string->text : nullptr;
}

namespace {

bool ValidCodePoint(wchar_t c) {
    auto cp = static_cast<char32_t>(c);
    return cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
}

AIErr NewFromPlatform(const char* text, AIUnicodeStringRef* string) {
    if (!text || !string) return kSPBadParameterError;
    std::u32string decoded;
    if (!FromUtf8(text, &decoded)) return kAIConversionErr;
    *string = NewUnicodeString(decoded);
    return kSPNoError;
}

AIErr NewFromWide(const wchar_t* text, AIUnicodeStringRef* string) {
    if (!text || !string) return kSPBadParameterError;
    std::u32string decoded;
    for (; *text; ++text) {
        if (!ValidCodePoint(*text)) return kAIConversionErr;
        decoded.push_back(static_cast<char32_t>(*text));
    }
    *string = NewUnicodeString(decoded);
    return kSPNoError;
}

AIErr Dispose(AIUnicodeStringRef string) {
    if (!string) return kSPNoError;
    if (!g_host->strings.erase(string)) return kSPBadParameterError;
    delete string;
    return kSPNoError;
}

AIErr Copy(AIUnicodeStringRef string, AIUnicodeStringRef* copy) {
    const std::u32string* text = UnicodeText(string);
    if (!text || !copy) return kSPBadParameterError;
    *copy = NewUnicodeString(*text);
    return kSPNoError;
}

AIErr GetLength(AIUnicodeStringRef string, size_t* length) {
    if (!UnicodeText(string) || !length) return kSPBadParameterError;
    *length = string->text.size();
    return kSPNoError;
}

AIErr GetPlatformString(AIUnicodeStringRef string, char* buffer, size_t capacity) {
    if (!UnicodeText(string) || !buffer) return kSPBadParameterError;
    std::string text = ToUtf8(string->text);
    if (text.size() + 1 > capacity) return kSPBufferTooSmallError;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return kSPNoError;
}

AIErr GetWideString(AIUnicodeStringRef string, wchar_t* buffer, size_t capacity) {
    if (!UnicodeText(string) || !buffer) return kSPBadParameterError;
    if (string->text.size() + 1 > capacity) return kSPBufferTooSmallError;
    size_t i = 0;
    for (char32_t cp : string->text)
        buffer[i++] = static_cast<wchar_t>(cp);
    buffer[i] = 0;
    return kSPNoError;
}

AIUnicodeStringSuite suite;

} // namespace

void RegisterUnicodeStringSuite(Host& host) {
    QM_SERVE(kAIUnicodeStringSuite, suite, NewFromPlatform, NewFromPlatform);
    QM_SERVE(kAIUnicodeStringSuite, suite, NewFromWide, NewFromWide);
    QM_SERVE(kAIUnicodeStringSuite, suite, Dispose, Dispose);
    QM_SERVE(kAIUnicodeStringSuite, suite, Copy, Copy);
    QM_SERVE(kAIUnicodeStringSuite, suite, GetLength, GetLength);
    QM_SERVE(kAIUnicodeStringSuite, suite, GetPlatformString, GetPlatformString);
    QM_SERVE(kAIUnicodeStringSuite, suite, GetWideString, GetWideString);
    ServeSuite(host, kAIUnicodeStringSuite, {8, 8, 8, 8}, {Layout(suite)});
}
