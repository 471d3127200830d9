// The field cipher and its parts against independent known answers: the AES-256-CBC vectors
// of NIST SP 800-38A, base64 vectors of RFC 4648 and fields encrypted with `openssl enc`.
#include "aes_cbc.h"
#include "base64_codec.h"
#include "field_cipher.h"
#include "news_errors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Reads each pair of hex digits as one byte, so the 64-digit key below gives 32 bytes; the i + 1
// bound skips a last unpaired digit.
std::vector<unsigned char> FromHex(const std::string& hex) {
    std::vector<unsigned char> out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<unsigned char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

// Builds keys from the same key and iv texts that the settings test expects to find in the
// settings file. It uses EXPECT_TRUE because gtest allows ASSERT_* only in functions that return
// void.
CipherKeys ShippedKeys() {
    CipherKeys keys;
    EXPECT_TRUE(MakeCipherKeys("Q7#kT2!wZr9$uL", "H4t&Wq8*Xc", keys));
    return keys;
}

std::string Encoded(const std::string& bytes, int32_t length) {
    Base64Buffer b;
    EXPECT_EQ(EncodeBase64(b, length, reinterpret_cast<const unsigned char*>(bytes.data())), 0);
    // The zero byte after the text lets the buffer also be read as a C string.
    EXPECT_EQ(b.data.back(), 0) << "zero byte after the text";
    return std::string(reinterpret_cast<const char*>(b.data.data()), b.length);
}

// The result takes its size from b.length, so decoded bytes that contain zeros come back whole.
std::string Decoded(const std::string& text) {
    Base64Buffer b;
    EXPECT_EQ(DecodeBase64(b, text), 0) << text;
    // at() throws rather than reading past the end if the buffer has no byte after the decoded
    // ones.
    EXPECT_EQ(b.data.at(b.length), 0) << "zero byte after the bytes";
    return std::string(reinterpret_cast<const char*>(b.data.data()), b.length);
}

} // namespace

// The vector is 64 bytes, four 16-byte blocks, with a 32-byte key and a 16-byte iv. It goes both
// ways through the same out buffer.
TEST(AesCbc, MatchesNistSp800_38aCbcAes256) {
    auto key = FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
    auto iv = FromHex("000102030405060708090a0b0c0d0e0f");
    auto plain = FromHex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
                         "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
    auto sealed = FromHex("f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
                          "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b");
    std::vector<unsigned char> out(plain.size());
    // The length is counted in bytes and must be whole blocks; 64 is four blocks.
    ASSERT_EQ(AesEncrypt256CBC(out.data(), plain.data(), 64, key.data(), iv.data()), 0);
    EXPECT_EQ(out, sealed);
    ASSERT_EQ(AesDecrypt256CBC(out.data(), sealed.data(), 64, key.data(), iv.data()), 0);
    EXPECT_EQ(out, plain);
}

// A nonzero return means refusal; zero, negative and any length that is not a multiple of 16 is
// refused.
TEST(AesCbc, RefusesLengthsThatAreNotWholeBlocks) {
    unsigned char key[32] = {}, iv[16] = {}, in[32] = {}, out[32];
    for (int32_t length : {0, -16, 15, 17, 31})
        EXPECT_NE(AesEncrypt256CBC(out, in, length, key, iv), 0) << length;
    EXPECT_NE(AesDecrypt256CBC(out, in, 17, key, iv), 0);
}

// The vectors cover both pad counts and none, and the empty input maps to empty text.
TEST(Base64, MatchesRfc4648Vectors) {
    const std::pair<std::string, std::string> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [bytes, text] : vectors) {
        EXPECT_EQ(Encoded(bytes, static_cast<int32_t>(bytes.size())), text);
        EXPECT_EQ(Decoded(text), bytes);
    }
}

TEST(Base64, EncodesBinaryAndStopsAtZeroForMinusOne) {
    std::string binary("\x00\xff\xfe\x10", 4);
    EXPECT_EQ(Encoded(binary, 4), "AP/+EA==");
    EXPECT_EQ(Decoded("AP/+EA=="), binary);
    EXPECT_EQ(Encoded(std::string("ab\0cd", 5), -1), "YWI=");
    // 48 bytes are 16 groups of 3 bytes, so they give 64 characters with no pad.
    EXPECT_EQ(Encoded(std::string(48, '\x7f'), 48).size(), 64u);
}

TEST(Base64, DecodesPadsPerGroupAndCountsStrangeCharactersAs63) {
    // Two pads in the last group drop two of its three bytes, which leaves 1.
    EXPECT_EQ(Decoded("QQ==").size(), 1u);
    EXPECT_EQ(Decoded("QUI="), "AB");
    // "*" is outside the alphabet and reads as "/" (63); so does a "=" before the end.
    EXPECT_EQ(Decoded("*///"), Decoded("////"));
    // The single "=" reads as 63 and still removes one byte from its group. The values 16, 63, 16,
    // 16 give the bytes 0x43, 0xF4, 0x10, of which the last is dropped.
    EXPECT_EQ(Decoded("Q=QQ"), "\x43\xF4");
}

TEST(Base64, RefusesWrongLengthAndTooManyPads) {
    Base64Buffer b;
    // Text whose length is not a multiple of 4 is refused, and so are three or four pads in one
    // group; b.length is left at 0.
    for (const char* text : {"Q", "QQ", "QQ=", "QUJDR", "Q===", "===="}) {
        EXPECT_EQ(DecodeBase64(b, text), kErrInvalidData) << text;
        EXPECT_EQ(b.length, 0);
    }
}

TEST(FieldCipher, MatchesOpensslEnc) {
    // printf '%s' TEXT | openssl enc -aes-256-cbc -K <key text, zero-filled> -iv <iv text,
    // zero-filled> -base64 -A
    const std::pair<std::string, std::string> answers[] = {
        {"", "DnnbMUJ87hPuxy+XxNC1eQ=="},
        {"en", "KNvcNIDgDBlx7M3Rvl43IQ=="},
        {"3001", "FIa/qv4VJI2ssrpqzHqiBg=="},
        {"1.9.0.0", "/0ySO96H4hnjIS7ECKl6yQ=="},
        {"123456789012345", "CaEyoP6Og53gfC3V3h7GfA=="},
        {"1234567890123456", "iOoqbX1C29dCRDGMQWyqd/BnmaG+9EyaFEd6Ec2GL+M="},
        {"<Nouvelle version><Détails ünd mehr>",
         "u+THUFcAjA47tVcIIFTsb0JTwOpQPoY17vBHRiZXdxfOIiyosHAlL2jilYrakP9C"},
        {"日本語のお知らせ", "4LzRG2dNsi9PNRsrRYnw2HF91UGQp1lI4bwjo0I5xLY="},
    };
    CipherKeys keys = ShippedKeys();
    // The empty text gives one whole block, 15 bytes give one block and 16 bytes give two, which
    // is the padding openssl enc applies by default.
    for (const auto& [text, sealed] : answers) {
        std::string out;
        ASSERT_EQ(EncryptParameter(keys, text, out), 0) << text;
        EXPECT_EQ(out, sealed) << text;
        ASSERT_EQ(DecryptResult(keys, sealed, out), 0) << sealed;
        EXPECT_EQ(out, text);
    }
}

TEST(FieldCipher, RequestTextLimitIs751Bytes) {
    CipherKeys keys = ShippedKeys();
    std::string out;
    // 751 bytes pad to 752 bytes, 47 blocks, and their 251 three-byte groups encode as 1004
    // characters.
    ASSERT_EQ(EncryptParameter(keys, std::string(751, 'a'), out), 0);
    EXPECT_EQ(out.size(), 1004u);
    std::string back;
    ASSERT_EQ(DecryptResult(keys, out, back), 0);
    EXPECT_EQ(back, std::string(751, 'a'));
    // A 752-byte text would pad to 768 bytes, or 1024 characters, and it is refused.
    EXPECT_EQ(EncryptParameter(keys, std::string(752, 'a'), out), kErrInsufficientBuffer);
    // 0xC3 opens a two-byte UTF-8 sequence with nothing after it.
    EXPECT_EQ(EncryptParameter(keys, "bad \xC3", out), kErrNoUnicodeTranslation);
}

TEST(FieldCipher, DecryptRefusesBrokenFields) {
    CipherKeys keys = ShippedKeys();
    // Whole blocks whose plaintext ends in the byte 0x20: a pad count above 16.
    std::vector<unsigned char> plain(32, 0x20), sealed(32);
    // The last byte, 0x20, read as a pad count is 32, which is more than a block holds.
    AesEncrypt256CBC(sealed.data(), plain.data(), 32, keys.key, keys.iv);
    Base64Buffer b;
    EncodeBase64(b, 32, sealed.data());
    std::string pad32(reinterpret_cast<const char*>(b.data.data()), b.length);
    // Invalid UTF-8 inside a correctly padded field.
    std::vector<unsigned char> bad_utf8 = {0xC3, 0x28};
    // Fourteen bytes of value 14 pad the two bytes to one valid block, so only the UTF-8 check can
    // fail; 0x28 is not a continuation byte.
    bad_utf8.insert(bad_utf8.end(), 14, 14);
    AesEncrypt256CBC(sealed.data(), bad_utf8.data(), 16, keys.key, keys.iv);
    EncodeBase64(b, 16, sealed.data());
    std::string bad_text(reinterpret_cast<const char*>(b.data.data()), b.length);

    // "Zm9vYmFy" is valid base64 for the six bytes "foobar".
    const std::pair<std::string, int32_t> cases[] = {
        {"", kErrInvalidData},                            // empty field
        {"DnnbMUJ87hPuxy+XxNC1eQ=", kErrInvalidData},     // not whole groups
        {"Zm9vYmFy", kErrInvalidData},                    // 6 bytes: not whole blocks
        {pad32, kErrInvalidData},                         // pad count 32
        {bad_text, kErrNoUnicodeTranslation},             // plaintext not UTF-8
        {std::string(1024, 'A'), kErrInsufficientBuffer}, // beyond the field buffer
    };
    for (const auto& [text, code] : cases) {
        // out starts out non-empty, so the check below shows that every failure clears it.
        std::string out = "stale";
        EXPECT_EQ(DecryptResult(keys, text, out), code) << text.substr(0, 40);
        EXPECT_EQ(out, "");
    }
}

TEST(FieldCipher, KeyAndIvTextsMustFit) {
    CipherKeys keys;
    // The key text may be 1 to 32 bytes and the iv text up to 16; shorter texts are zero-filled,
    // as key[2] and iv[15] show for "ab" and "cd".
    EXPECT_TRUE(MakeCipherKeys(std::string(32, 'k'), std::string(16, 'i'), keys));
    EXPECT_FALSE(MakeCipherKeys(std::string(33, 'k'), "iv", keys));
    EXPECT_FALSE(MakeCipherKeys("key", std::string(17, 'i'), keys));
    EXPECT_FALSE(MakeCipherKeys("", "iv", keys));
    ASSERT_TRUE(MakeCipherKeys("ab", "cd", keys));
    EXPECT_EQ(keys.key[2], 0);
    EXPECT_EQ(keys.iv[15], 0);
}
