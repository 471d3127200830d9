/*
 * Runs OpenSSL's EVP AES-256-CBC in either direction through one shared helper, and the two public
 * functions only choose the direction. Padding is switched off, so the caller must pass a positive
 * multiple of 16 bytes, and any failed step gives kErrInvalidData.
 */
#include "aes_cbc.h"

#include "news_errors.h"

#include <openssl/evp.h>

namespace {

int32_t RunCipher(bool encrypt, unsigned char* out, const unsigned char* in, int32_t length,
                  const unsigned char key[32], const unsigned char iv[16]) {
    if (length <= 0 || length % 16 != 0) return kErrInvalidData;
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    if (!ctx) return kErrInvalidData;
    int done = 0, tail = 0;
    // Each call runs only if the one before it returned 1. The context is freed on every path, so
    // no early return leaks it. With padding off, update and final together must yield exactly
    // length bytes.
    bool ok = EVP_CipherInit_ex(ctx, EVP_aes_256_cbc(), nullptr, key, iv, encrypt ? 1 : 0) == 1 &&
              EVP_CIPHER_CTX_set_padding(ctx, 0) == 1 &&
              EVP_CipherUpdate(ctx, out, &done, in, length) == 1 &&
              EVP_CipherFinal_ex(ctx, out + done, &tail) == 1 && done + tail == length;
    EVP_CIPHER_CTX_free(ctx);
    return ok ? kNewsOk : kErrInvalidData;
}

} // namespace

int32_t AesEncrypt256CBC(unsigned char* out, const unsigned char* in, int32_t length,
                         const unsigned char key[32], const unsigned char iv[16]) {
    return RunCipher(true, out, in, length, key, iv);
}

int32_t AesDecrypt256CBC(unsigned char* out, const unsigned char* in, int32_t length,
                         const unsigned char key[32], const unsigned char iv[16]) {
    return RunCipher(false, out, in, length, key, iv);
}
