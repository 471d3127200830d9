#include "code_page.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string>

namespace {

bool IsScalarValue(uint32_t c) {
    return c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
}

// Decodes one UTF-8 sequence at text[at]; false for a bad, overlong or cut sequence.
bool DecodeOne(const unsigned char* text, size_t size, size_t* at, uint32_t* c) {
    unsigned char lead = text[*at];
    size_t count = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 9;
    if (count == 9 || lead > 0xF4 || count >= size - *at) return false;
    static const uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    uint32_t value = count == 0 ? lead : lead & (0x3F >> count);
    for (size_t i = 1; i <= count; ++i) {
        unsigned char next = text[*at + i];
        if ((next & 0xC0) != 0x80) return false;
        value = value << 6 | (next & 0x3F);
    }
    if (value < kLeast[count] || !IsScalarValue(value)) return false;
    *at += count + 1;
    *c = value;
    return true;
}

void EncodeOne(uint32_t c, std::string* out) {
    if (c < 0x80) {
        out->push_back(char(c));
    } else if (c < 0x800) {
        out->push_back(char(0xC0 | c >> 6));
        out->push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out->push_back(char(0xE0 | c >> 12));
        out->push_back(char(0x80 | (c >> 6 & 0x3F)));
        out->push_back(char(0x80 | (c & 0x3F)));
    } else {
        out->push_back(char(0xF0 | c >> 18));
        out->push_back(char(0x80 | (c >> 12 & 0x3F)));
        out->push_back(char(0x80 | (c >> 6 & 0x3F)));
        out->push_back(char(0x80 | (c & 0x3F)));
    }
}

template <typename Unit> int Fail(int error, Unit* buffer, int capacity) {
    if (buffer != nullptr && capacity > 0) buffer[0] = Unit(0);
    errno = error;
    return 0;
}

// The units to convert: with -1 the whole text and its terminator.
template <typename Unit> bool Units(const Unit* text, int length, size_t* size) {
    if (length == -1) {
        *size = std::char_traits<Unit>::length(text) + 1;
        return true;
    }
    *size = size_t(length);
    return length >= 0;
}

template <typename Unit, typename Converted>
int Deliver(const Converted& converted, Unit* buffer, int capacity) {
    if (converted.size() > size_t(capacity)) return Fail(ENOBUFS, buffer, capacity);
    std::copy(converted.begin(), converted.end(), buffer);
    return int(converted.size());
}

} // namespace

int NarrowToWide(const char* text, int length, wchar_t* wide, int capacity) {
    size_t size = 0;
    if (text == nullptr || wide == nullptr || capacity < 0 || !Units(text, length, &size))
        return Fail(EINVAL, wide, capacity);
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    std::wstring converted;
    for (size_t at = 0; at < size;) {
        uint32_t c = 0;
        if (!DecodeOne(bytes, size, &at, &c)) return Fail(EILSEQ, wide, capacity);
        converted.push_back(wchar_t(c));
    }
    return Deliver(converted, wide, capacity);
}

int WideToNarrow(const wchar_t* wide, int length, char* text, int capacity) {
    size_t size = 0;
    if (wide == nullptr || text == nullptr || capacity < 0 || !Units(wide, length, &size))
        return Fail(EINVAL, text, capacity);
    std::string converted;
    for (size_t i = 0; i < size; ++i) {
        uint32_t c = uint32_t(wide[i]);
        if (!IsScalarValue(c)) return Fail(EILSEQ, text, capacity);
        EncodeOne(c, &converted);
    }
    return Deliver(converted, text, capacity);
}
