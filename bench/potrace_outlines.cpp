/*
 * Links potrace to the outline filler. pack_for_potrace packs a byte mask into potrace's bit rows,
 * and potrace_outlines turns potrace's path list back into Outlines edges while counting paths and
 * segments.
 */
#include "potrace_outlines.h"

std::vector<potrace_word> pack_for_potrace(const std::vector<unsigned char>& mask, int width,
                                           int height, int* dy) {
    const int bits = int(8 * sizeof(potrace_word));
    *dy = (width + bits - 1) / bits;
    std::vector<potrace_word> words(size_t(*dy) * height);
    for (int y = 0; y < height; ++y) {
        potrace_word* row = &words[size_t(y) * *dy];
        const unsigned char* ink = &mask[size_t(y) * width];
        for (int x = 0; x < width; ++x)
            if (ink[x]) row[x / bits] |= potrace_word(1) << (bits - 1 - x % bits);
    }
    return words;
}

Outlines potrace_outlines(const potrace_path_t* paths, size_t* count, size_t* segments) {
    Outlines o;
    *count = *segments = 0;
    for (const potrace_path_t* p = paths; p; p = p->next) {
        const potrace_curve_t& c = p->curve;
        ++*count;
        *segments += size_t(c.n);
        if (c.n == 0) continue;
        // Each segment starts where the one before it ended, so the contour begins at the last
        // segment's end point.
        o.move_to(c.c[c.n - 1][2].x, c.c[c.n - 1][2].y);
        for (int i = 0; i < c.n; ++i) {
            if (c.tag[i] == POTRACE_CORNER) {
                // A corner goes through its vertex c[1] to c[2]; c[0] is not used.
                o.line_to(c.c[i][1].x, c.c[i][1].y);
                o.line_to(c.c[i][2].x, c.c[i][2].y);
            } else {
                o.curve_to(c.c[i][0].x, c.c[i][0].y, c.c[i][1].x, c.c[i][1].y, c.c[i][2].x,
                           c.c[i][2].y);
            }
        }
    }
    return o;
}
