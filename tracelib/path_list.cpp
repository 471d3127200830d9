// The process-wide path list, its readers and writers, and the progress query.
#include "trace_state.h"

#include <stdexcept>

namespace trace {

TracePathList& full_path_list() {
    static TracePathList list;
    return list;
}

CornerPaths& corner_paths() {
    static CornerPaths paths;
    return paths;
}

void forget_boundaries() noexcept {
    CornerPaths& c = corner_paths();
    if (!c.straightened) return;
    // The memory stays for the next sampling, as the corners' own does.
    c.straightened = false;
    c.corners.clear();
    c.ends.clear();
    c.kept.clear();
}

TracePathList& path_list() {
    TracePathList& list = full_path_list();
    CornerPaths& c = corner_paths();
    if (!c.pending) return list;
    // Built aside, so running out of memory leaves the corners pending and the list as it was.
    list.clear();
    TracePathList made;
    made.reserve(c.ends.size());
    for (size_t i = 0, from = 0; i < c.ends.size(); from = c.ends[i++]) {
        TracePath& path = made.emplace_back();
        path.reserve(c.ends[i] - from);
        for (size_t k = from; k < c.ends[i]; ++k) {
            const double x = c.corners[k].x, y = c.corners[k].y;
            path.push_back({x, y, x, y, x, y});
        }
    }
    list.swap(made);
    // The corners' memory stays for the next sampling; DeleteAllPath gives it back.
    c.pending = false;
    c.corners.clear();
    c.ends.clear();
    return list;
}

Progress& progress() {
    static Progress record;
    return record;
}

bool view_raster(const TraceRaster* raster, Pixels* out) {
    if (!raster || raster->rows < 0 || raster->columns < 0) return false;
    Pixels p;
    p.data = raster->pixels;
    p.rows = static_cast<size_t>(raster->rows);
    p.columns = static_cast<size_t>(raster->columns);
    if (p.count() != 0 && !p.data) return false;
    *out = p;
    return true;
}

} // namespace trace

namespace {

// Compared unsigned, so a negative index is out of range too. Checked without making pending
// corners into points, which may need memory.
void check_index(int32_t index) {
    const trace::CornerPaths& c = trace::corner_paths();
    const size_t n = c.pending ? c.ends.size() : trace::full_path_list().size();
    if (static_cast<uint32_t>(index) >= n) throw std::out_of_range("trace path index out of range");
}

} // namespace

void trace::drop_path_list() noexcept {
    release_sampling_memory();
    release_labeling_memory();
    TracePathList().swap(full_path_list());
}

extern "C" {

void DeleteAllPath() {
    trace::drop_path_list();
}

void SetListPathData(const TracePath* path) {
    if (!path) return;
    trace::at_boundary(
        [path] {
            trace::path_list().push_back(*path);
            trace::forget_boundaries();
        },
        [] {});
}

uint64_t GetListCount() {
    const trace::CornerPaths& c = trace::corner_paths();
    return c.pending ? c.ends.size() : trace::full_path_list().size();
}

int32_t GetListChildCount(int32_t index) {
    check_index(index);
    const trace::CornerPaths& c = trace::corner_paths();
    const size_t i = static_cast<uint32_t>(index);
    return static_cast<int32_t>(c.pending ? c.size(i) : trace::full_path_list()[i].size());
}

void GetListChildData(TracePath* out, int32_t index) {
    check_index(index);
    if (!out) return;
    trace::at_boundary(
        [out, index] {
            const TracePath& path = trace::path_list()[static_cast<uint32_t>(index)];
            out->insert(out->end(), path.begin(), path.end());
        },
        [] {});
}

void GetNowPathList(TracePathList* out) {
    if (!out) return;
    trace::at_boundary(
        [out] {
            out->clear();
            for (const TracePath& path : trace::path_list())
                out->push_back(path);
        },
        [out] { out->clear(); });
}

int32_t GetProgressInfo(TraceProgress* out) {
    trace::Progress& p = trace::progress();
    int32_t done = p.done.load(std::memory_order_relaxed);
    if (out) {
        out->stop = p.stop.load(std::memory_order_relaxed);
        out->total = p.total.load(std::memory_order_relaxed);
        out->done = done;
    }
    return done;
}

} // extern "C"
