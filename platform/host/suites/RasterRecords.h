// What the raster and placed suites share about a raster's pixels.
#pragma once

#include "AIRaster.h"
#include "document/DocumentModel.h"

#include <cstdint>
#include <vector>

// Channels of a colour space, alpha included; 0 for one the suites do not know.
inline int RasterChannels(int colorSpace) {
    static const int kColorChannels[] = {1, 3, 4};
    int base = colorSpace & ~kColorSpaceHasAlpha;
    if (base < 0 || base > kCMYKColorSpace) return 0;
    return kColorChannels[base] + ((colorSpace & kColorSpaceHasAlpha) ? 1 : 0);
}

// Whether pixels hold what info describes, in a form the suites read: a known colour space,
// one byte a channel, every row present.
inline bool PixelsFit(const qmdoc::RasterInfo& info, const std::vector<uint8_t>& pixels) {
    int channels = RasterChannels(info.color_space);
    return channels > 0 && info.bits_per_pixel == 8 * channels && info.width >= 0 &&
           info.height >= 0 && int64_t(info.byte_width) >= int64_t(info.width) * channels &&
           pixels.size() >= size_t(info.height) * size_t(info.byte_width);
}
