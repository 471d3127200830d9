// Base64 for images embedded in SVG data URLs.
#pragma once

#include <string>
#include <string_view>

namespace qmio {

std::string EncodeBase64(std::string_view bytes);
// Spaces and line breaks between characters are skipped; false on anything else malformed.
bool DecodeBase64(std::string_view text, std::string* bytes);

} // namespace qmio
