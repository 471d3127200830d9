// Test pictures for the tracing benchmarks, drawn deterministically at any size.
#ifndef BENCH_BITMAPS_H
#define BENCH_BITMAPS_H

#include <cstddef>
#include <string>
#include <vector>

// A 32-bit picture in the tracing library's layout: 4 bytes a pixel, bytes 1..3 red, green, blue.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> bytes;
};

// Glyphs: words set in DejaVu Sans, 88 pt on a 4000-pixel page, scaled with the side.
// Shapes: overlapping ellipses. Regions: large smooth regions, as a scanned logo or a
// photographed sign gives: seeded random values on coarse grids, smoothed by bicubic
// interpolation between them, whose level set at the binarising threshold bounds the ink.
// Photo: the photograph named by $QM_BENCH_PHOTO (a binary PGM), scaled to the size and its
// levels moved so that its median grey sits on the threshold; empty when there is none.
// Plasma: a seeded fractal plasma of 1000 x 1000, blurred (sigma 3), its levels stretched to
// 0..255 and scaled up to the size, as ImageMagick's `plasma:fractal -blur 0x3 -normalize`
// makes one: smooth lobes of ink and paper meeting in sharp bays and narrow necks.
enum class PictureKind {
    ScannedText,
    LineArt,
    Noise,
    SmoothShapes,
    Regions,
    Glyphs,
    Photo,
    Plasma
};

const char* picture_name(PictureKind kind);

// The same drawing at any resolution: features scale with the side, as a page scanned at a
// higher resolution would.
Picture draw_picture(PictureKind kind, int width, int height);

// One line of text in DejaVu Sans at pixel_size pixels to the em, black on white, its baseline
// at four fifths of the height, starting a tenth of the height from the left.
Picture draw_text_line(const std::string& text, double pixel_size, int width, int height);

#endif
