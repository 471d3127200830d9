/*
 * Helpers for the file tests that build inputs in memory. Svg wraps a body in a 100-point page,
 * and ReadBody reads that page through qmio::ReadSvg. Kids, Front and Bounds walk or measure the
 * result. MakePng encodes samples with libpng into a string through a custom write callback. The
 * two extern "C" hooks configure LeakSanitizer for the whole test binary.
 */
#include "IoTestSupport.h"

#include <csetjmp>
#include <png.h>
#include <stdexcept>

// fontconfig, which text on a path reads its fonts through, keeps part of its configuration
// where leak checks cannot see it.
extern "C" const char* __lsan_default_options() {
    // print_suppressions=0 keeps LeakSanitizer from listing the suppressions it matched when the
    // run ends.
    return "print_suppressions=0";
}
extern "C" const char* __lsan_default_suppressions() {
    // Any leak whose stack passes through libfontconfig.so is suppressed; each rule is one "leak:"
    // line ending in a newline.
    return "leak:libfontconfig.so\n";
}

namespace iotest {

using namespace qmdoc;

std::string Svg(const std::string& body, const std::string& root_attributes) {
    // The width and height of 100pt match the 0 0 100 100 viewBox, so one user unit is one point;
    // root_attributes go inside the start tag after a space.
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" "
           "xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
           "xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\" "
           "xmlns:sodipodi=\"http://sodipodi.sourceforge.net/DTD/sodipodi-0.dtd\" "
           "xmlns:qm=\"urn:x-quillmarch:document:1\" width=\"100pt\" height=\"100pt\" "
           "viewBox=\"0 0 100 100\" " +
           root_attributes + ">" + body + "</svg>";
}

std::unique_ptr<Document> ReadBody(const std::string& body, std::string* error) {
    std::string reason;
    // reason is copied out even when reading succeeds, so a caller's error string is always
    // overwritten.
    auto doc = qmio::ReadSvg(Svg(body), "/pictures", &reason);
    if (error) *error = reason;
    return doc;
}

std::vector<ArtRef> Kids(const Document& doc, ArtRef art) {
    std::vector<ArtRef> kids;
    // The walk stops at the first null ArtRef, so an art with no children gives an empty vector.
    for (ArtRef k = FirstChild(doc, art); k; k = NextSibling(doc, k))
        kids.push_back(k);
    return kids;
}

ArtRef Front(const Document& doc, int layer) {
    // The layer's first art is treated as a container whose first child is the frontmost object,
    // so an empty layer yields a null ArtRef.
    return FirstChild(doc, FirstArtOfLayer(doc, NthLayer(doc, layer)));
}

Rect Bounds(const Document& doc, ArtRef art) {
    Rect r;
    // Throwing rather than asserting lets Bounds return a Rect directly inside test expressions.
    if (!ArtBounds(doc, art, &r)) throw std::runtime_error("no bounds");
    return r;
}

namespace {

// This is the libpng write callback: the io pointer is the string passed to png_set_write_fn, and
// each chunk of encoded bytes is appended to it.
void Append(png_structp png, png_bytep data, size_t n) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), n);
}
// There is nothing to flush because the output stays in memory.
void Flush(png_structp) {}

} // namespace

std::string MakePng(int width, int height, int color_type, int bit_depth,
                    const std::vector<uint8_t>& samples, bool interlaced) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here, so the structs are freed and the failure becomes
    // an exception.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("libpng failed");
    }
    png_set_write_fn(png, &out, Append, Flush);
    png_set_IHDR(png, info, width, height, bit_depth, color_type,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The palette has two entries, so index 0 is red and index 1 is blue; the palette read case
    // expects exactly these.
    if (color_type == PNG_COLOR_TYPE_PALETTE) {
        png_color palette[2] = {{255, 0, 0}, {0, 0, 255}};
        png_set_PLTE(png, info, palette, 2);
    }
    png_write_info(png, info);
    // The row length comes from the sample count, so samples must hold whole packed rows. For
    // example, 16 rows of 8-bit RGB from 768 samples give 48 bytes per row.
    size_t row = samples.size() / size_t(height);
    std::vector<png_bytep> rows;
    for (int y = 0; y < height; ++y)
        rows.push_back(const_cast<png_bytep>(samples.data() + size_t(y) * row));
    // png_write_image runs the Adam7 passes itself when interlaced, so full rows serve both
    // layouts.
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

} // namespace iotest
