// The characters a saved file holds as they are: those XML carries (U+0009, U+000A, U+000D,
// U+0020 to U+D7FF, U+E000 to U+FFFD, U+10000 to U+10FFFF) in well-formed UTF-8.
#include "DocumentModel.h"

namespace qmdoc {

size_t SavedCharLength(std::string_view text) {
    auto byte = [&](size_t i) { return i < text.size() ? uint8_t(text[i]) : 0; };
    auto cont = [&](size_t i) { return (byte(i) & 0xC0) == 0x80; };
    uint8_t b = byte(0);
    if (b < 0x80) return b >= 0x20 || b == '\t' || b == '\n' || b == '\r' ? 1 : 0;
    if (b >= 0xC2 && b <= 0xDF) return cont(1) ? 2 : 0;
    if (b >= 0xE0 && b <= 0xEF) {
        if (!cont(1) || !cont(2)) return 0;
        uint32_t c = (b & 0x0Fu) << 12 | (byte(1) & 0x3Fu) << 6 | (byte(2) & 0x3Fu);
        return c >= 0x800 && (c < 0xD800 || c > 0xDFFF) && c < 0xFFFE ? 3 : 0;
    }
    if (b >= 0xF0 && b <= 0xF4) {
        if (!cont(1) || !cont(2) || !cont(3)) return 0;
        uint32_t c = (b & 0x07u) << 18 | (byte(1) & 0x3Fu) << 12 | (byte(2) & 0x3Fu) << 6;
        return c >= 0x10000 && c <= 0x10FFFF ? 4 : 0;
    }
    return 0;
}

bool SavedAsIs(std::string_view text) {
    for (size_t i = 0, n; i < text.size(); i += n)
        if ((n = SavedCharLength(text.substr(i))) == 0) return false;
    return true;
}

} // namespace qmdoc
