// JPEG pictures in through libjpeg, as the document's raster art holds them: 8-bit grey or RGB.
#pragma once

#include <string>
#include <string_view>

#include "Png.h"

namespace qmio {

// Each scan of a progressive picture passes over all of it, and a small file can hold
// thousands of scans that refine nothing: past this many (libjpeg's advice for readers of
// outside files) it is refused.
constexpr int kMaxJpegScans = 500;

bool IsJpeg(std::string_view bytes);
// CMYK pictures, sizes beyond the PNG reader's, progressive pictures of more than kMaxJpegScans
// scans and damaged data are refused with a reason.
// The size and whether the picture is grey, from the header alone.
bool JpegSize(std::string_view bytes, int32_t* width, int32_t* height, bool* grey,
              std::string* error);
bool DecodeJpeg(std::string_view bytes, PngImage* image, std::string* error);

} // namespace qmio
