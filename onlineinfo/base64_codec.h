// The program's base64 codec: RFC 4648 alphabet with "=" padding.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The result of the last encode or decode: `length` bytes (or characters) followed by a
// zero byte in `data`.
struct Base64Buffer {
    int32_t length = 0;
    std::vector<unsigned char> data;
};

// Encodes `length` bytes, or with length -1 the bytes up to the first zero byte.
// Returns 0, or kErrInvalidParameter for a negative length other than -1.
int32_t EncodeBase64(Base64Buffer& buffer, int32_t length, const unsigned char* data);

// Decodes text in groups of four; a group yields 3 bytes less one per "=" in it, and a
// character outside the alphabet counts as the value 63. Text whose length is not a
// multiple of four, or a group with more than two "=", fails with kErrInvalidData.
int32_t DecodeBase64(Base64Buffer& buffer, const std::string& text);
