/*
 * Encodes bytes as Base64 with the '+' and '/' alphabet and '=' padding, and decodes it back. Each
 * three bytes become one 24-bit number written as four 6-bit characters; decoding shifts six bits
 * a character into an accumulator and flushes three bytes at every fourth.
 */
#include "Base64.h"

#include <cstdint>

namespace qmio {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// -1 for anything outside the alphabet; the decoder skips spaces and counts '=' before it gets
// here.
int Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

} // namespace

std::string EncodeBase64(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    // Runs only while three whole bytes remain: five bytes give one group here and leave two for
    // the tail.
    for (; i + 2 < bytes.size(); i += 3) {
        uint32_t n = uint8_t(bytes[i]) << 16 | uint8_t(bytes[i + 1]) << 8 | uint8_t(bytes[i + 2]);
        out += kAlphabet[n >> 18];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += kAlphabet[n & 63];
    }
    // One leftover byte gives two characters and "==", two give three and "="; the byte 0x4D comes
    // out as "TQ==".
    if (i < bytes.size()) {
        uint32_t n = uint8_t(bytes[i]) << 16;
        if (i + 1 < bytes.size()) n |= uint8_t(bytes[i + 1]) << 8;
        out += kAlphabet[n >> 18];
        out += kAlphabet[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? kAlphabet[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

bool DecodeBase64(std::string_view text, std::string* bytes) {
    bytes->clear();
    bytes->reserve(text.size() / 4 * 3);
    uint32_t bits = 0;
    int count = 0, padding = 0;
    for (char c : text) {
        if (IsSpace(c)) continue;
        if (c == '=') {
            ++padding;
            continue;
        }
        int v = Value(c);
        if (v < 0 || padding > 0) return false; // data after padding
        bits = bits << 6 | uint32_t(v);
        if (++count == 4) {
            *bytes += char(bits >> 16);
            *bytes += char(bits >> 8);
            *bytes += char(bits);
            bits = 0;
            count = 0;
        }
    }
    // A last group of two or three characters carries one or two bytes.
    if (count == 1 || padding > 2 || (padding > 0 && count + padding != 4)) return false;
    // Two characters hold 12 bits, of which the top 8 are the byte. Three hold 18 bits, whose top
    // 16 are two bytes, and char keeps the low 8 of each shift.
    if (count == 2) *bytes += char(bits >> 4);
    if (count == 3) {
        *bytes += char(bits >> 10);
        *bytes += char(bits >> 2);
    }
    return true;
}

} // namespace qmio
