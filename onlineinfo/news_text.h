// UTF-8 and UTF-16 conversions of the news program. UTF-8 is this port's narrow encoding.
#pragma once

#include <string>

// Strict: false for malformed, overlong or surrogate encodings.
bool Utf8ToUtf16(const std::string& in, std::u16string& out);
bool IsValidUtf8(const std::string& in);

// Lone surrogates become U+FFFD.
std::string Utf16ToUtf8(const std::u16string& in);

// Malformed bytes become U+FFFD, one per byte.
std::string RepairUtf8(const std::string& in);
