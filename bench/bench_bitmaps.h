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

enum class PictureKind { ScannedText, LineArt, Noise, SmoothShapes };

const char* picture_name(PictureKind kind);

// The same drawing at any resolution: features scale with the side, as a page scanned at a
// higher resolution would.
Picture draw_picture(PictureKind kind, int width, int height);

#endif
