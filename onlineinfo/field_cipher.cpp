/*
 * Turns the key and IV texts into fixed-size, zero-filled buffers and uses them to seal request
 * values and open answer fields. Encryption checks UTF-8 and length, adds PKCS#7 padding, encrypts
 * with AES-256-CBC and base64-encodes. Decryption reverses these steps, then checks the pad count
 * and the UTF-8 of the result.
 */
#include "field_cipher.h"

#include "aes_cbc.h"
#include "base64_codec.h"
#include "news_errors.h"
#include "news_text.h"

#include <cstring>
#include <vector>

bool MakeCipherKeys(const std::string& key_text, const std::string& iv_text, CipherKeys& keys) {
    if (key_text.empty() || key_text.size() > sizeof keys.key || iv_text.empty() ||
        iv_text.size() > sizeof keys.iv)
        return false;
    // Zeroing first fills the bytes beyond a short text, so a 5-byte IV text leaves bytes 5 to 15
    // zero.
    std::memset(&keys, 0, sizeof keys);
    std::memcpy(keys.key, key_text.data(), key_text.size());
    std::memcpy(keys.iv, iv_text.data(), iv_text.size());
    return true;
}

int32_t EncryptParameter(const CipherKeys& keys, const std::string& text, std::string& result) {
    result.clear();
    if (!IsValidUtf8(text)) return kErrNoUnicodeTranslation;
    if (text.size() > kMaxRequestText) return kErrInsufficientBuffer;
    // Padding is always added, a full block when the text is already aligned: 16 bytes get 16 pad
    // bytes, and 751 bytes get 1 (751 % 16 = 15).
    size_t pad = 16 - text.size() % 16;
    std::vector<unsigned char> plain(text.begin(), text.end());
    plain.insert(plain.end(), pad, static_cast<unsigned char>(pad));
    std::vector<unsigned char> sealed(plain.size());
    int32_t err = AesEncrypt256CBC(sealed.data(), plain.data(), static_cast<int32_t>(plain.size()),
                                   keys.key, keys.iv);
    if (err != kNewsOk) return err;
    Base64Buffer b64;
    err = EncodeBase64(b64, static_cast<int32_t>(sealed.size()), sealed.data());
    if (err != kNewsOk) return err;
    result.assign(reinterpret_cast<const char*>(b64.data.data()), b64.length);
    return kNewsOk;
}

int32_t DecryptResult(const CipherKeys& keys, const std::string& text, std::string& result) {
    result.clear();
    if (!IsValidUtf8(text)) return kErrNoUnicodeTranslation;
    if (text.size() > kMaxAnswerField) return kErrInsufficientBuffer;
    if (text.empty()) return kErrInvalidData;
    Base64Buffer sealed;
    int32_t err = DecodeBase64(sealed, text);
    if (err != kNewsOk) return err;
    if (sealed.length == 0 || sealed.length % 16 != 0) return kErrInvalidData;
    // The buffer holds one byte more than the ciphertext and that byte stays zero, so strlen below
    // stops inside the buffer.
    std::vector<unsigned char> plain(sealed.length + 1, 0);
    err = AesDecrypt256CBC(plain.data(), sealed.data.data(), sealed.length, keys.key, keys.iv);
    if (err != kNewsOk) return err;
    // The text ends at its first zero byte; its last byte counts the pad bytes.
    size_t n = std::strlen(reinterpret_cast<const char*>(plain.data()));
    if (n == 0) return kErrInvalidData;
    // For example, "hi" followed by 14 pad bytes of value 14 gives n = 16 and keeps 16 - 14 = 2
    // bytes.
    size_t pad = plain[n - 1];
    if (pad == 0 || pad > 16 || pad > n) return kErrInvalidData;
    std::string out(reinterpret_cast<const char*>(plain.data()), n - pad);
    if (!IsValidUtf8(out)) return kErrNoUnicodeTranslation;
    result = std::move(out);
    return kNewsOk;
}
