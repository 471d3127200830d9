// The field cipher: each text sent to or read from the news service travels as UTF-8,
// padded to whole 16-byte blocks (PKCS#7), encrypted with AES-256-CBC from a fixed IV, and
// written as base64.
#pragma once

#include <cstdint>
#include <string>

struct CipherKeys {
    unsigned char key[32]; // the key text's bytes, then zero bytes
    unsigned char iv[16];  // the IV text's bytes, then zero bytes
};

// False when a text is empty or longer than its key (32 bytes) or IV (16 bytes).
bool MakeCipherKeys(const std::string& key_text, const std::string& iv_text, CipherKeys& keys);

// A field's UTF-8 text, padded text and base64 text each fit in 1023 bytes: a request value
// may have at most 751 UTF-8 bytes, an answer field at most 1023 base64 characters.
constexpr size_t kMaxRequestText = 751;
constexpr size_t kMaxAnswerField = 1023;

// Texts are UTF-8. Both return 0, or a code: kErrNoUnicodeTranslation for text that is not
// UTF-8, kErrInsufficientBuffer for a field too long, kErrInvalidData for an empty field,
// base64 of the wrong length, ciphertext that is not whole blocks or a bad pad count.
int32_t EncryptParameter(const CipherKeys& keys, const std::string& text, std::string& result);
int32_t DecryptResult(const CipherKeys& keys, const std::string& text, std::string& result);
