#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <png.h>

#include "DocumentFiles.h"
#include "Png.h"

namespace qmio {

namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

uint32_t BigEndian(const unsigned char* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// What libpng's callbacks and the long jump work on. It lives outside the function that calls
// setjmp, so nothing in it is left indeterminate by the jump.
struct Decoding {
    std::string_view bytes;
    size_t position = 0;
    char message[160] = "";
    PngImage* image = nullptr;
    std::vector<png_bytep> rows;
};

void ReadBytes(png_structp png, png_bytep out, size_t count) {
    auto* d = static_cast<Decoding*>(png_get_io_ptr(png));
    if (count > d->bytes.size() - d->position) png_error(png, "the data ends early");
    std::memcpy(out, d->bytes.data() + d->position, count);
    d->position += count;
}

void OnError(png_structp png, png_const_charp message) {
    auto* d = static_cast<Decoding*>(png_get_error_ptr(png));
    std::snprintf(d->message, sizeof d->message, "%s", message);
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// The decoder buffers a chunk whole at the length it claims, and only warns when that length
// is absurd: a few bytes claiming a gigabyte would be allocated and cleared before the read
// runs out. Its own blocks stay small (rows, the inflate window, text, profiles), so larger
// requests are refused; the chunk is then skipped and the short data ends the read.
png_voidp Allocate(png_structp, png_alloc_size_t size) {
    return size <= kMaxPngChunk ? std::malloc(size) : nullptr;
}

void Free(png_structp, png_voidp block) {
    std::free(block);
}

// Decodes into d->image; false with d->message set. Only plain values are local here.
bool RunDecoder(png_structp png, png_infop info, Decoding* d) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, d, ReadBytes);
    png_set_user_limits(png, kMaxPngSide, kMaxPngSide);
    png_read_info(png, info);
    int type = png_get_color_type(png, info);
    if (png_get_bit_depth(png, info) == 16) png_set_strip_16(png);
    if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (type == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    png_set_swap_alpha(png); // the document's rasters keep alpha first
    png_set_interlace_handling(png);
    png_read_update_info(png, info);

    uint32_t width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    int channels = png_get_channels(png, info);
    uint64_t row_bytes = png_get_rowbytes(png, info);
    if (row_bytes != uint64_t(width) * channels || row_bytes * height > kMaxPngBytes) {
        std::snprintf(d->message, sizeof d->message, "the image is too large");
        return false;
    }
    bool alpha = channels == 2 || channels == 4;
    qmdoc::RasterInfo& ri = d->image->info;
    ri.width = int32_t(width);
    ri.height = int32_t(height);
    ri.color_space = int16_t((channels >= 3 ? 1 : 0) | (alpha ? 0x10 : 0));
    ri.bits_per_pixel = int16_t(8 * channels);
    ri.byte_width = int32_t(row_bytes);
    d->image->pixels.assign(row_bytes * height, 0);
    d->rows.resize(height);
    for (uint32_t y = 0; y < height; ++y)
        d->rows[y] = d->image->pixels.data() + y * row_bytes;
    png_read_image(png, d->rows.data());
    return true;
}

} // namespace

bool IsPng(std::string_view bytes) {
    return bytes.size() >= 8 && std::memcmp(bytes.data(), kSignature, 8) == 0;
}

bool PngSize(std::string_view bytes, int32_t* width, int32_t* height, std::string* error) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    if (!IsPng(bytes) || bytes.size() < 24 || std::memcmp(p + 12, "IHDR", 4) != 0) {
        *error = "not a PNG image";
        return false;
    }
    uint32_t w = BigEndian(p + 16), h = BigEndian(p + 20);
    if (w == 0 || h == 0 || w > uint32_t(kMaxPngSide) || h > uint32_t(kMaxPngSide)) {
        *error =
            "the image size " + std::to_string(w) + " x " + std::to_string(h) + " is out of range";
        return false;
    }
    *width = int32_t(w);
    *height = int32_t(h);
    return true;
}

bool DecodePng(std::string_view bytes, PngImage* image, std::string* error) {
    int32_t w, h;
    if (!PngSize(bytes, &w, &h, error)) return false;
    if (uint64_t(w) * uint64_t(h) > kMaxPicturePixels) {
        *error = "the image is too large";
        return false;
    }
    Decoding d;
    d.bytes = bytes;
    d.image = image;
    png_structp png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, &d, OnError, OnWarning,
                                               nullptr, Allocate, Free);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = false;
    try {
        ok = info && RunDecoder(png, info, &d);
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok) {
        *error = std::string("bad PNG data: ") + (d.message[0] ? d.message : "out of memory");
        image->pixels.clear();
    }
    return ok;
}

std::unique_ptr<qmdoc::Document> ReadPng(std::string_view bytes, std::string* error) {
    PngImage image;
    if (!DecodePng(bytes, &image, error)) return nullptr;
    auto doc = qmdoc::NewDocument();
    double w = image.info.width, h = image.info.height;
    doc->state.artboard = {0, h, w, 0};
    qmdoc::ArtRef art;
    if (qmdoc::NewArt(*doc, qmdoc::ArtType::Raster, qmdoc::PaintOrder::AboveAll, {}, &art) !=
        qmdoc::Status::Ok) {
        *error = "the document refused the image";
        return nullptr;
    }
    qmdoc::Art* a = qmdoc::EditArt(*doc, art);
    a->raster_info = image.info;
    a->pixels = std::make_shared<const std::vector<uint8_t>>(std::move(image.pixels));
    a->matrix = {1, 0, 0, -1, 0, h}; // the top row at the artboard's top
    return doc;
}

} // namespace qmio
