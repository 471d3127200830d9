// Pictures, linked or embedded, in the form their data says (PNG or JPEG), whatever their
// names or labels claim.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Png.h"

namespace qmio {


struct PictureSize {
    int32_t width = 0, height = 0;
    bool grey = false;
};

// Reads what tells a picture file's size: a PNG's header, a JPEG whole (its size lies
// further on), of regular files alone. Returns the reason it could not, as ReadRegularFile
// does ("larger than ..." among them), empty when it could.
std::string ReadPictureStart(const std::string& path, std::string* bytes);
// The size and colours from a PNG's header or a JPEG's frame header, nothing decoded; false
// with a reason when neither can be read.
bool ReadPictureSize(std::string_view bytes, PictureSize* size, std::string* error);
bool DecodePicture(std::string_view bytes, PngImage* image, std::string* error);
// The bytes of pixels a picture file decodes to, by its size alone; 0 when it cannot be read.
size_t PictureFileBytes(const std::string& path);

} // namespace qmio
