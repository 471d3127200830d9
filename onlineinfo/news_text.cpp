/*
 * Converts between UTF-8 and UTF-16, and checks and repairs UTF-8, all through one strict decoder,
 * DecodeUtf8, and one encoder, AppendUtf8. Utf8ToUtf16 and IsValidUtf8 stop at the first bad
 * sequence. Utf16ToUtf8 and RepairUtf8 put U+FFFD in place of bad input and always finish.
 */
#include "news_text.h"

namespace {

// Decodes one code point at in[i]; returns its byte count, or 0 when malformed.
size_t DecodeUtf8(const std::string& in, size_t i, char32_t& cp) {
    // Reading bytes as unsigned char makes the lead bytes 0x80 to 0xFF compare as they are meant
    // to, not as negative chars.
    auto byte = [&](size_t k) { return static_cast<unsigned char>(in[k]); };
    unsigned char b0 = byte(i);
    size_t n;
    char32_t min;
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    } else if ((b0 & 0xE0) == 0xC0) {
        // The lead byte's pattern gives the length and its mask keeps the payload bits. min is the
        // smallest code point that needs this length, so overlong forms can be rejected.
        n = 2, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        n = 3, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        n = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is malformed.
    if (i + n > in.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    // For example, C0 80 decodes to 0, which is below min 0x80, so it is refused as overlong. ED
    // A0 80 decodes to 0xD800, a surrogate, and is refused as well.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

// No range check is needed here: every caller passes a code point from DecodeUtf8, a combined
// surrogate pair or U+FFFD.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

bool Utf8ToUtf16(const std::string& in, std::u16string& out) {
    // On failure, out keeps the part converted before the bad sequence.
    out.clear();
    for (size_t i = 0; i < in.size();) {
        char32_t cp;
        size_t n = DecodeUtf8(in, i, cp);
        if (n == 0) return false;
        // For example, U+1F600 minus 0x10000 is 0xF600. That gives 0xD800+0x3D = 0xD83D for the
        // high unit and 0xDC00+0x200 = 0xDE00 for the low unit.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
        i += n;
    }
    return true;
}

bool IsValidUtf8(const std::string& in) {
    for (size_t i = 0; i < in.size();) {
        char32_t cp;
        size_t n = DecodeUtf8(in, i, cp);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string Utf16ToUtf8(const std::u16string& in) {
    std::string out;
    for (size_t i = 0; i < in.size(); ++i) {
        char32_t cp = in[i];
        // A high surrogate is combined only when a low one follows it. Any other surrogate unit
        // becomes U+FFFD.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < in.size() && in[i + 1] >= 0xDC00 &&
            in[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (in[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        AppendUtf8(out, cp);
    }
    return out;
}

std::string RepairUtf8(const std::string& in) {
    std::string out;
    for (size_t i = 0; i < in.size();) {
        char32_t cp;
        size_t n = DecodeUtf8(in, i, cp);
        if (n == 0) {
            AppendUtf8(out, 0xFFFD);
            // Moving on by one byte gives each bad byte its own U+FFFD. For example, a trailing E2
            // 82 becomes two of them.
            ++i;
        } else {
            // Valid sequences are copied byte for byte, not re-encoded.
            out.append(in, i, n);
            i += n;
        }
    }
    return out;
}
