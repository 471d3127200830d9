/*
 * Encodes a raster laid out as the document holds it into PNG bytes in memory through libpng.
 * EncodePng points a row table into the caller's pixels; RunEncoder writes through WriteBytes,
 * which appends to Encoding::out. Any libpng error jumps back into RunEncoder and yields an empty
 * string. EncodePng checks no layout itself: PngCanHold names the rasters it writes exactly.
 */
#include <csetjmp>
#include <png.h>

#include "Png.h"

namespace qmio {

namespace {

struct Encoding {
    std::string out;
    std::vector<png_const_bytep> rows;
};

void WriteBytes(png_structp png, png_bytep data, size_t count) {
    static_cast<Encoding*>(png_get_io_ptr(png))->out.append(reinterpret_cast<char*>(data), count);
}

// The output is a string, so there is nothing to flush.
void Flush(png_structp) {}

// The message is dropped; the jump makes RunEncoder return false and EncodePng return an empty
// string.
void OnError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void OnWarning(png_structp, png_const_charp) {}

// A non-zero low nibble means RGB (3), otherwise grey (1), and the 0x10 bit adds alpha: 0x11 gives
// 4.
int Channels(const qmdoc::RasterInfo& info) {
    return (info.color_space & 0xf ? 3 : 1) + (info.color_space & 0x10 ? 1 : 0);
}

// Only plain values are local here: the long jump leaves e as it was.
bool RunEncoder(png_structp png, png_infop info, const qmdoc::RasterInfo& ri, Encoding* e) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, e, WriteBytes, Flush);
    // Indexed by channels - 1: 1 grey, 2 grey with alpha, 3 RGB, 4 RGB with alpha.
    static const int kTypes[] = {PNG_COLOR_TYPE_GRAY, PNG_COLOR_TYPE_GRAY_ALPHA, PNG_COLOR_TYPE_RGB,
                                 PNG_COLOR_TYPE_RGB_ALPHA};
    int channels = Channels(ri);
    png_set_IHDR(png, info, uint32_t(ri.width), uint32_t(ri.height), 8, kTypes[channels - 1],
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Only the alpha layouts have an even channel count; the swap tells libpng the rows hold alpha
    // first.
    if (channels % 2 == 0) png_set_swap_alpha(png); // alpha first in the document
    png_write_image(png, const_cast<png_bytepp>(e->rows.data()));
    png_write_end(png, info);
    return true;
}

} // namespace

bool PngCanHold(const qmdoc::RasterInfo& info, size_t pixel_bytes) {
    // With the alpha bit cleared only 0 (grey) and 1 (RGB) remain: 0x11 passes, 2 fails.
    int space = info.color_space & ~0x10;
    if (space != 0 && space != 1) return false;
    int channels = Channels(info);
    return info.width > 0 && info.height > 0 && info.width <= kMaxPngSide &&
           info.height <= kMaxPngSide && info.bits_per_pixel == 8 * channels &&
           int64_t(info.byte_width) == int64_t(info.width) * channels &&
           pixel_bytes == size_t(info.byte_width) * size_t(info.height);
}

std::string EncodePng(const qmdoc::RasterInfo& ri, const uint8_t* pixels) {
    Encoding e;
    // Each row starts byte_width bytes after the last, inside the caller's pixels, which must last
    // the whole call.
    e.rows.resize(size_t(ri.height));
    for (size_t y = 0; y < e.rows.size(); ++y)
        e.rows[y] = pixels + y * size_t(ri.byte_width);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = info && RunEncoder(png, info, ri, &e);
    png_destroy_write_struct(&png, &info);
    return ok ? e.out : std::string();
}

} // namespace qmio
