// Plain AES-256-CBC over whole 16-byte blocks, the block cipher the field cipher relies on.
// The caller pads; nothing is added or removed here.
#pragma once

#include <cstdint>

// Both return 0 on success, non-zero when `length` is not a positive multiple of 16 or the
// cipher fails. `out` receives `length` bytes.
int32_t AesEncrypt256CBC(unsigned char* out, const unsigned char* in, int32_t length,
                         const unsigned char key[32], const unsigned char iv[16]);
int32_t AesDecrypt256CBC(unsigned char* out, const unsigned char* in, int32_t length,
                         const unsigned char key[32], const unsigned char iv[16]);
