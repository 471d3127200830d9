// Rasters drawn as text and paths as point lists, for the tracing library's tests.
#ifndef TRACE_TEST_SUPPORT_H
#define TRACE_TEST_SUPPORT_H

#include "trace_library.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

// An owned raster. Drawn with '#' black, '.' white, 'g' green; byte 0 of every pixel holds a
// marker that no operation may change.
struct TestRaster {
    // Four bytes per pixel, row after row: byte 0 is the marker and bytes 1 to 3 are red, green
    // and blue, which is how set and art read them.
    std::vector<unsigned char> bytes;
    TraceRaster raster{};

    // Every pixel starts white with its marker set. With 2 rows and 3 columns the vector holds 2 *
    // 3 * 4 = 24 bytes.
    TestRaster(int rows, int columns) : bytes(size_t(rows) * columns * 4, 255) {
        for (size_t i = 0; i < bytes.size(); i += 4)
            bytes[i] = 0xA5;
        raster = {bytes.data(), rows, columns};
    }
    explicit TestRaster(const std::vector<std::string>& art)
        : TestRaster(int(art.size()), art.empty() ? 0 : int(art[0].size())) {
        for (int y = 0; y < raster.rows; ++y)
            for (int x = 0; x < raster.columns; ++x) {
                char c = art[y][x];
                // '#' gives 0,0,0, 'g' gives 0,255,0, and any other character gives 255,255,255.
                bool ink = c == '#' || c == 'g';
                set(x, y, ink ? 0 : 255, c == '#' ? 0 : 255, ink ? 0 : 255);
            }
    }
    // Copies the bytes and points the new raster at its own copy, not at the buffer of o.
    TestRaster(const TestRaster& o)
        : bytes(o.bytes), raster{bytes.data(), o.raster.rows, o.raster.columns} {}
    TestRaster& operator=(const TestRaster&) = delete;

    TraceRaster* get() { return &raster; }
    // There is no bounds check, so x must be in [0, columns) and y in [0, rows).
    unsigned char* px(int x, int y) { return &bytes[(size_t(y) * raster.columns + x) * 4]; }
    void set(int x, int y, int r, int g, int b) {
        unsigned char* p = px(x, y);
        p[1] = (unsigned char)r, p[2] = (unsigned char)g, p[3] = (unsigned char)b;
    }
    // The raster drawn back: '#' black, '.' white, 'g' green, '?' anything else.
    std::vector<std::string> art() {
        std::vector<std::string> out;
        for (int y = 0; y < raster.rows; ++y) {
            std::string row;
            for (int x = 0; x < raster.columns; ++x) {
                unsigned char* p = px(x, y);
                // Pixels are matched only on exact values, so a colour such as 0,128,0 comes back
                // as '?'.
                row += p[1] == 0 && p[2] == 0 && p[3] == 0         ? '#'
                       : p[1] == 255 && p[2] == 255 && p[3] == 255 ? '.'
                       : p[1] == 0 && p[2] == 255 && p[3] == 0     ? 'g'
                                                                   : '?';
            }
            out.push_back(row);
        }
        return out;
    }
    bool markers_intact() const {
        for (size_t i = 0; i < bytes.size(); i += 4)
            if (bytes[i] != 0xA5) return false;
        return true;
    }
};

// All six coordinates get the same x and y. anchors_of reads back only x and y.
inline TracePoint corner_at(double x, double y) {
    return {x, y, x, y, x, y};
}

inline TracePath corner_path(const std::vector<std::pair<double, double>>& anchors) {
    TracePath path;
    for (auto [x, y] : anchors)
        path.push_back(corner_at(x, y));
    return path;
}

inline std::vector<std::pair<double, double>> anchors_of(const TracePath& path) {
    std::vector<std::pair<double, double>> out;
    for (const TracePoint& p : path)
        out.emplace_back(p.x, p.y);
    return out;
}

// Reads the library's current paths into a fresh list through GetNowPathList.
inline TracePathList library_paths() {
    TracePathList out;
    GetNowPathList(&out);
    return out;
}

// Bit for bit the same paths.
inline bool same_paths(const TracePathList& a, const TracePathList& b) {
    // Compares raw bytes, so 0.0 and -0.0 count as different. The empty check skips memcmp for a
    // path with no points, whose data pointer may be null.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].size() != b[i].size() ||
            (!a[i].empty() &&
             std::memcmp(a[i].data(), b[i].data(), a[i].size() * sizeof(TracePoint)) != 0))
            return false;
    return true;
}

// DeleteAllPath runs first so paths from an earlier load are not kept beside these. Each path then
// goes to SetListPathData in list order.
inline void load_paths(const TracePathList& paths) {
    DeleteAllPath();
    for (const TracePath& p : paths)
        SetListPathData(&p);
}

#endif
