// The trace runs' picture, also traced by the traced-output benchmark: white paper with black
// ink, a disk and a frame with a hole, as a scanned logo might be.
#pragma once

constexpr int kInkWidth = 90, kInkHeight = 60;

// Whether pixel (x, y), y downwards, is ink; false outside the picture.
inline bool Ink(int x, int y) {
    const double dx = x + 0.5 - 24, dy = y + 0.5 - 30;
    const bool disk = dx * dx + dy * dy <= 16.5 * 16.5;
    const bool frame = x >= 50 && x < 84 && y >= 8 && y < 52 && !(x >= 60 && x < 74 && y >= 20 && y < 40);
    return disk || frame;
}
