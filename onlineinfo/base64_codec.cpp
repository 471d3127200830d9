/*
 * Encodes bytes to standard base64 with "=" padding and decodes such text back. Both leave a
 * zero-terminated result in a Base64Buffer whose length excludes the terminator. Decoding maps
 * each character through the alphabet and counts the pads in each four-character group to decide
 * how many of the group's three bytes to keep.
 */
#include "base64_codec.h"

#include "news_errors.h"

#include <cstring>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// "=" is outside the alphabet too: it only matters where it is no final pad.
unsigned SextetOf(char c) {
    const char* at = std::strchr(kAlphabet, c);
    // strchr also matches the alphabet's own terminating zero, so a zero character is tested
    // separately and falls to 63 like any other unmatched one.
    return (c != '\0' && at) ? static_cast<unsigned>(at - kAlphabet) : 63;
}

} // namespace

int32_t EncodeBase64(Base64Buffer& buffer, int32_t length, const unsigned char* data) {
    if (length == -1)
        length = static_cast<int32_t>(std::strlen(reinterpret_cast<const char*>(data)));
    if (length < 0) return kErrInvalidParameter;
    std::vector<unsigned char> out;
    // Every three input bytes, or the partial group at the end, yield four characters, plus one
    // for the terminator: 4 bytes reserve (4+2)/3*4+1 = 9.
    out.reserve((static_cast<size_t>(length) + 2) / 3 * 4 + 1);
    for (int32_t i = 0; i < length; i += 3) {
        int32_t left = length - i;
        unsigned v = data[i] << 16;
        if (left > 1) v |= data[i + 1] << 8;
        if (left > 2) v |= data[i + 2];
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out.push_back(left > 1 ? kAlphabet[(v >> 6) & 63] : '=');
        out.push_back(left > 2 ? kAlphabet[v & 63] : '=');
    }
    buffer.length = static_cast<int32_t>(out.size());
    out.push_back(0);
    buffer.data = std::move(out);
    return kNewsOk;
}

int32_t DecodeBase64(Base64Buffer& buffer, const std::string& text) {
    buffer.length = 0;
    // The buffer is reset to an empty zero-terminated result first, so a failure leaves no stale
    // bytes from an earlier call.
    buffer.data.assign(1, 0);
    if (text.size() % 4 != 0 || text.size() > 0x7FFFFFF0u) return kErrInvalidData;
    std::vector<unsigned char> out;
    out.reserve(text.size() / 4 * 3 + 1);
    for (size_t i = 0; i < text.size(); i += 4) {
        unsigned v = 0;
        int pads = 0;
        for (size_t k = 0; k < 4; ++k) {
            pads += text[i + k] == '=';
            v = (v << 6) | SextetOf(text[i + k]);
        }
        if (pads > 2) return kErrInvalidData;
        out.push_back(static_cast<unsigned char>(v >> 16));
        if (pads < 2) out.push_back(static_cast<unsigned char>(v >> 8));
        if (pads < 1) out.push_back(static_cast<unsigned char>(v));
    }
    buffer.length = static_cast<int32_t>(out.size());
    out.push_back(0);
    buffer.data = std::move(out);
    return kNewsOk;
}
