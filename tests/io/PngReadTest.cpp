// PNG into documents: every colour type libpng writes becomes 8-bit grey or RGB with the
// alpha first; bad and absurd files are refused with a reason.
#include <gtest/gtest.h>
#include <png.h>

#include "IoTestSupport.h"

namespace {

using namespace qmdoc;
using iotest::MakePng;

// One decode case: the PNG to write, and the expected colour space and decoded bytes for a 2 x 1
// image.
struct PngCase {
    const char* name;
    int color_type, bit_depth;
    std::vector<uint8_t> samples; // two pixels in one row
    bool interlaced;
    // Grey is 0 and RGB is 1, and alpha adds 0x10, so grey with alpha expects 0x10 and RGBA
    // expects 0x11.
    int16_t color_space;
    std::vector<uint8_t> pixels;
};

// Lets gtest print just the case name when a parameterised test fails.
void PrintTo(const PngCase& c, std::ostream* os) {
    *os << c.name;
}

class PngRead : public testing::TestWithParam<PngCase> {};

TEST_P(PngRead, OneRasterOnOneLayer) {
    const PngCase& c = GetParam();
    std::string error;
    auto doc =
        qmio::ReadPng(MakePng(2, 1, c.color_type, c.bit_depth, c.samples, c.interlaced), &error);
    ASSERT_TRUE(doc) << error;
    ASSERT_EQ(CountLayers(*doc), 1);
    // The rect is {left, top, right, bottom}, so top 1 above bottom 0 puts v upward.
    EXPECT_EQ(doc->state.artboard, (Rect{0, 1, 2, 0}));
    ArtRef art = iotest::Front(*doc);
    const Art* r = GetArt(*doc, art);
    ASSERT_EQ(r->type, ArtType::Raster);
    EXPECT_FALSE(NextSibling(*doc, art));
    EXPECT_EQ(r->raster_info.width, 2);
    EXPECT_EQ(r->raster_info.height, 1);
    EXPECT_EQ(r->raster_info.color_space, c.color_space);
    // Bit depth is derived from two pixels' bytes; for example, RGBA has 8 bytes, so 4 bytes per
    // pixel, which is 32 bits.
    EXPECT_EQ(r->raster_info.bits_per_pixel, int(8 * c.pixels.size() / 2));
    EXPECT_EQ(r->raster_info.byte_width, int(c.pixels.size()));
    EXPECT_EQ(*r->pixels, c.pixels);
    // v maps to 1 - v, so source row 0 sits at v = 1.
    EXPECT_EQ(r->matrix, (Matrix{1, 0, 0, -1, 0, 1})); // the top row at the artboard's top
}

// In grey2, the byte 0b00110000 packs the 2-bit samples 00 and 11, which scale to 0 and 255.
// grey16 keeps each sample's high byte. Alpha cases move alpha first, and palette indices expand
// to RGB.
INSTANTIATE_TEST_SUITE_P(
    ColorTypes, PngRead,
    testing::Values(
        PngCase{"grey", PNG_COLOR_TYPE_GRAY, 8, {10, 200}, false, 0, {10, 200}},
        PngCase{"grey2", PNG_COLOR_TYPE_GRAY, 2, {0b00110000}, false, 0, {0, 255}},
        PngCase{
            "grey16", PNG_COLOR_TYPE_GRAY, 16, {0x12, 0x34, 0xab, 0xcd}, false, 0, {0x12, 0xab}},
        PngCase{
            "greyAlpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, {10, 1, 20, 2}, false, 0x10, {1, 10, 2, 20}},
        PngCase{"rgb", PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 4, 5, 6}, false, 1, {1, 2, 3, 4, 5, 6}},
        PngCase{"rgba",
                PNG_COLOR_TYPE_RGB_ALPHA,
                8,
                {1, 2, 3, 9, 4, 5, 6, 8},
                false,
                0x11,
                {9, 1, 2, 3, 8, 4, 5, 6}},
        PngCase{"palette", PNG_COLOR_TYPE_PALETTE, 8, {0, 1}, false, 1, {255, 0, 0, 0, 0, 255}},
        PngCase{
            "interlaced", PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 4, 5, 6}, true, 1, {1, 2, 3, 4, 5, 6}}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadPng {
    const char* name;
    std::string bytes;
    const char* reason;
};

// XOR with 0x55 always changes the byte.
std::string Corrupt(std::string png, size_t at) {
    png[at] = char(png[at] ^ 0x55);
    return png;
}

// Width and height are written big-endian at bytes 16 and 20, just after the 8-byte signature and
// the IHDR length and type fields.
std::string WithSize(std::string png, uint32_t width, uint32_t height) {
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = char(width >> (24 - 8 * i));
        png[20 + i] = char(height >> (24 - 8 * i));
    }
    return png;
}

TEST(PngRead, BadFilesAreRefusedWithAReason) {
    std::string good = MakePng(16, 16, PNG_COLOR_TYPE_RGB, 8, std::vector<uint8_t>(16 * 48, 7));
    // Byte 29 is the first byte of the IHDR CRC (8 + 4 + 4 + 13). size - 20 lands inside the image
    // data before the 12-byte IEND chunk. At 30000 x 30000 RGB the decoded size is 2.7e9 bytes.
    const BadPng cases[] = {
        {"empty", "", "not a PNG image"},
        {"text", "GIF89a......................", "not a PNG image"},
        {"signature only", good.substr(0, 8), "not a PNG image"},
        {"truncated", good.substr(0, good.size() / 2), "bad PNG data"},
        {"header crc", Corrupt(good, 29), "bad PNG data"},
        {"image data", Corrupt(good, good.size() - 20), "bad PNG data"},
        {"too wide", WithSize(good, 40000, 16), "out of range"},
        {"zero", WithSize(good, 0, 16), "out of range"},
        // Within the side limit, but more than the decoded-size limit.
        {"too large", WithSize(good, 30000, 30000), "too large"},
    };
    for (const BadPng& c : cases) {
        std::string error;
        EXPECT_FALSE(qmio::ReadPng(c.bytes, &error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
        // A reason must fit on one line.
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.name;
    }
}

} // namespace
