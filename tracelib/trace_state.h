// State and helpers shared by the stages of the tracing library; not exported.
#ifndef ORVANE_TRACE_STATE_H
#define ORVANE_TRACE_STATE_H

#include "trace_library.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace trace {

// The process-wide path list every path operation reads or rewrites. Paths that boundary
// following left as corners are made into full points first.
TracePathList& path_list();

// A corner of a path fresh from boundary following: whole pixel positions.
struct Corner {
    int32_t x, y;
};

// The paths boundary following makes, all corners in one array, 8 bytes a point instead of 48,
// so that a raster of many small specks does not hold ten times its size in paths before
// EraseNoise drops them. While pending, they are the list's contents and path_list() is empty.
// Their memory is kept from one sampling to the next until DeleteAllPath: fresh pages are slow
// to come by, and a trace dialog samples again on every change.
//
// After ChangeStraightLine they hold, while straightened is set, the pixel boundaries the list's
// paths were straightened from, kept marking the corners each path kept as its vertices: the
// curve stage fits its curves to the boundary itself, which straightening has cut across.
struct CornerPaths {
    std::vector<Corner> corners;
    std::vector<size_t> ends;        // where each path's corners end
    std::vector<unsigned char> kept; // while straightened: 1 for a corner kept as a vertex
    bool pending = false;
    bool straightened = false;
    size_t size(size_t i) const { return ends[i] - (i ? ends[i - 1] : 0); }
    size_t begin(size_t i) const { return i ? ends[i - 1] : 0; }
};
CornerPaths& corner_paths();
// The list has changed other than by straightening: the boundaries kept no longer describe it.
void forget_boundaries() noexcept;
// The list itself, without making pending corners into full points: for a stage that reads
// the corners and replaces the list with what it makes of them.
TracePathList& full_path_list();
// Drops the corner paths and gives back the memory boundary following keeps between calls.
void release_sampling_memory() noexcept;
// Gives back the memory labeling keeps between calls.
void release_labeling_memory() noexcept;
// Empties the list and gives back all the memory it, boundary following and labeling hold.
void drop_path_list() noexcept;

// The work of an export, which C calls: no exception may reach the caller, so one that escapes
// body ends here and failed(), which must not throw, puts the state right and gives the
// export's failure result instead.
template <typename Body, typename Failed>
auto at_boundary(Body body, Failed failed) noexcept -> decltype(body()) {
    try {
        return body();
    } catch (...) {
        return failed();
    }
}
// For an export that rewrites the list: a rewrite cut short leaves the list empty rather than
// half done.
template <typename Body> void rewriting_list(Body body) noexcept {
    at_boundary(body, drop_path_list);
}

// The progress record of boundary following; atomics so another thread may poll it.
struct Progress {
    std::atomic<uint8_t> stop{0};
    std::atomic<int32_t> total{0};
    std::atomic<int32_t> done{0};
};
Progress& progress();

// A checked view of a caller's raster, with sizes in 64 bits.
struct Pixels {
    unsigned char* data = nullptr;
    size_t rows = 0;
    size_t columns = 0;
    size_t count() const { return rows * columns; }
    unsigned char* at(size_t index) const { return data + index * 4; }
};

// False for a raster that cannot be worked on safely: a null descriptor, a negative size, or
// pixels without a buffer. An empty raster is valid and has count() 0.
bool view_raster(const TraceRaster* raster, Pixels* out);

inline bool is_black(const unsigned char* p) {
    return (p[1] | p[2] | p[3]) == 0;
}
inline bool is_white(const unsigned char* p) {
    return (p[1] & p[2] & p[3]) == 255;
}
inline void paint(unsigned char* p, unsigned char v) {
    p[1] = p[2] = p[3] = v;
}

} // namespace trace

#endif
