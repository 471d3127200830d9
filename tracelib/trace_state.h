// State and helpers shared by the stages of the tracing library; not exported.
#ifndef ORVANE_TRACE_STATE_H
#define ORVANE_TRACE_STATE_H

#include "trace_library.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace trace {

// The process-wide path list every path operation reads or rewrites.
TracePathList& path_list();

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
