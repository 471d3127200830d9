// PNG images in and out through libpng, as the document's raster art holds them: 8 bits a
// component, grey or RGB, an alpha channel first when there is one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "DocumentModel.h"

namespace qmio {

// Sizes beyond these are refused before anything is decoded.
constexpr int32_t kMaxPngSide = 30000;
// The largest block the decoder may allocate for itself: a chunk read whole (text, colour
// profiles), a row, its inflate window.
constexpr size_t kMaxPngChunk = 16 << 20;
constexpr uint64_t kMaxPngBytes = 256ull << 20;
// Pictures of every kind hold at most this many pixels, four bytes each at most, whatever
// their colour model: what one reader takes, the PNG the writer makes of it holds.
constexpr uint64_t kMaxPicturePixels = kMaxPngBytes / 4;

struct PngImage {
    qmdoc::RasterInfo info;
    std::vector<uint8_t> pixels; // info.height rows of info.byte_width bytes
};

bool IsPng(std::string_view bytes);
// The size from the header alone; false with a reason when the header is bad or the size absurd.
bool PngSize(std::string_view bytes, int32_t* width, int32_t* height, std::string* error);
bool DecodePng(std::string_view bytes, PngImage* image, std::string* error);

// Whether EncodePng can write a raster exactly: 8-bit grey or RGB, alpha first or none, rows
// without padding, pixels that fill the rows.
bool PngCanHold(const qmdoc::RasterInfo& info, size_t pixel_bytes);
// Empty when libpng fails.
std::string EncodePng(const qmdoc::RasterInfo& info, const uint8_t* pixels);

} // namespace qmio
