// Formats an error code into a translated text that comes from a language file.
#pragma once

#include <cstddef>
#include <cstdint>

// When format holds exactly one integer conversion (flags and a width allowed; "%%" apart),
// the code is formatted through it; any other text is shown as it is, followed by the code in
// brackets. The result is cut to size - 1 bytes at a whole UTF-8 character.
void FormatErrorCodeText(const char* format, int32_t code, char* out, size_t size);
