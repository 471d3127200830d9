// The tracing pipeline (Monochrome32, OutlineSampling, EraseNoise(5), ChangeStraightLine(1.21),
// ChangeCurveLine2(49, 1.21, 1.0)) against potrace on the same bitmaps, with per-pixel and
// per-point figures, the pipeline's peak memory, ChangeStraightLine on random pixels, how far
// the filled-back outlines are from the bitmap after straightening and after fitting, and one
// line per target saying met or not met.
//
//   tracelib_bench [--sizes 1,4,16,64] [--pictures
//   text,line,noise,shapes,regions,glyphs,photo,plasma]
//                  [--quick] [--masks DIR]
//
// The photo is read from $QM_BENCH_PHOTO (a binary PGM; scripts/bench makes one); --masks
// writes the filled-back masks of the fit-quality pictures into DIR as PGM files, and the
// plasma's outlines after each stage filled back over its bitmap as PPM files (up to 16 MP).
#include "bench_args.h"
#include "bench_bitmaps.h"
#include "outline_fill.h"
#include "potrace_outlines.h"
#include "trace_library.h"

#include <potracelib.h>

#include <malloc.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <new>
#include <string>
#include <vector>

// Every allocation of the process, the library's included (it shares our operator new), is
// counted, so that the pipeline's peak memory can be read.
namespace heap {
std::atomic<size_t> now{0}, peak{0};

void* take(size_t n, bool nothrow) {
    void* p = std::malloc(n ? n : 1);
    if (!p) {
        if (nothrow) return nullptr;
        throw std::bad_alloc();
    }
    const size_t after =
        now.fetch_add(malloc_usable_size(p), std::memory_order_relaxed) + malloc_usable_size(p);
    size_t high = peak.load(std::memory_order_relaxed);
    while (after > high && !peak.compare_exchange_weak(high, after, std::memory_order_relaxed)) {
    }
    return p;
}

void give(void* p) {
    if (!p) return;
    now.fetch_sub(malloc_usable_size(p), std::memory_order_relaxed);
    std::free(p);
}
} // namespace heap

void* operator new(size_t n) {
    return heap::take(n, false);
}
void* operator new[](size_t n) {
    return heap::take(n, false);
}
void* operator new(size_t n, const std::nothrow_t&) noexcept {
    return heap::take(n, true);
}
void* operator new[](size_t n, const std::nothrow_t&) noexcept {
    return heap::take(n, true);
}
void operator delete(void* p) noexcept {
    heap::give(p);
}
void operator delete[](void* p) noexcept {
    heap::give(p);
}
void operator delete(void* p, size_t) noexcept {
    heap::give(p);
}
void operator delete[](void* p, size_t) noexcept {
    heap::give(p);
}

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

const double kThreshold = 128;

// Ink: a grey value below the threshold. The value is formed in whole thousandths, so a grey
// pixel's value is its level and a pixel at the threshold is paper.
bool is_ink(const unsigned char* px) {
    return px[2] * 587 + px[1] * 299 + px[3] * 114 < kThreshold * 1000;
}

// The picture binarised: 1 for ink.
std::vector<unsigned char> ink_mask(const Picture& p) {
    std::vector<unsigned char> mask(size_t(p.width) * p.height);
    for (size_t i = 0; i < mask.size(); ++i)
        mask[i] = is_ink(&p.bytes[i * 4]);
    return mask;
}

struct Run {
    double stage[6] = {}; // ms: binarise, sample, noise, straight, curve, read out
    double total() const { return stage[0] + stage[1] + stage[2] + stage[3] + stage[4]; }
    size_t paths = 0, nodes = 0;
    size_t straight_points = 0;         // points handed to ChangeStraightLine
    double straight_diff = 0, diff = 0; // ours after straightening and after fitting
    size_t shapes_lost = 0;             // paths whose fill fitting turns over or halves
    std::vector<unsigned char> straight_mask, mask;
};

void keep_fastest(Run& best, const Run& run, bool first) {
    if (first || run.total() < best.total()) best = run;
}

// The signed area of each path's flattened outline.
std::vector<double> path_areas(const TracePathList& paths) {
    std::vector<double> areas;
    for (const TracePath& p : paths) {
        const Outlines o = traced_outlines({p});
        double a = 0;
        for (const Edge& e : o.edges)
            a += e.x0 * e.y1 - e.x1 * e.y0;
        areas.push_back(a / 2);
    }
    return areas;
}

size_t shapes_lost(const TracePathList& straight, const TracePathList& fitted) {
    if (straight.size() != fitted.size()) return straight.size();
    const std::vector<double> before = path_areas(straight), after = path_areas(fitted);
    size_t lost = 0;
    for (size_t i = 0; i < before.size(); ++i)
        lost += before[i] != 0 && !(after[i] / before[i] > 0.5);
    return lost;
}

Run run_ours(const Picture& pic, const std::vector<unsigned char>* reference) {
    std::vector<unsigned char> pixels = pic.bytes;
    TraceRaster raster{pixels.data(), pic.height, pic.width};
    Run run;
    auto t = Clock::now();
    Monochrome32(kThreshold, &raster);
    run.stage[0] = ms_since(t);
    t = Clock::now();
    OutlineSampling(&raster);
    run.stage[1] = ms_since(t);
    t = Clock::now();
    EraseNoise(5);
    run.stage[2] = ms_since(t);
    for (uint64_t i = 0, n = GetListCount(); i < n; ++i)
        run.straight_points += size_t(GetListChildCount(int32_t(i)));
    t = Clock::now();
    ChangeStraightLine(1.21f);
    run.stage[3] = ms_since(t);
    TracePathList straight;
    if (reference) GetNowPathList(&straight);
    t = Clock::now();
    ChangeCurveLine2(49, 1.21f, 1.0);
    run.stage[4] = ms_since(t);
    t = Clock::now();
    TracePathList paths;
    GetNowPathList(&paths);
    run.stage[5] = ms_since(t);
    // The list stays, as in a trace dialog's preview: the next sampling replaces it.

    run.paths = paths.size();
    for (const TracePath& p : paths)
        run.nodes += p.size();
    if (reference) {
        run.straight_mask = fill_traced(straight, pic.width, pic.height);
        run.mask = fill_traced(paths, pic.width, pic.height);
        run.straight_diff = differing_of_ink(run.straight_mask, *reference);
        run.diff = differing_of_ink(run.mask, *reference);
        run.shapes_lost = shapes_lost(straight, paths);
    }
    return run;
}

Run run_potrace(const Picture& pic, const std::vector<unsigned char>* reference) {
    Run run;
    const int bits = int(8 * sizeof(potrace_word));
    const int dy = (pic.width + bits - 1) / bits;
    std::vector<potrace_word> words(size_t(dy) * pic.height);
    auto t = Clock::now();
    // The same binarisation, packed into potrace's bitmap (row y of the picture is its row y).
    for (int y = 0; y < pic.height; ++y) {
        potrace_word* row = &words[size_t(y) * dy];
        const unsigned char* px = &pic.bytes[size_t(y) * pic.width * 4];
        for (int x = 0; x < pic.width; ++x, px += 4)
            if (is_ink(px)) row[x / bits] |= potrace_word(1) << (bits - 1 - x % bits);
    }
    run.stage[0] = ms_since(t);
    potrace_bitmap_t bitmap{pic.width, pic.height, dy, words.data()};
    std::unique_ptr<potrace_param_t, void (*)(potrace_param_t*)> param(potrace_param_default(),
                                                                       potrace_param_free);
    t = Clock::now();
    potrace_state_t* state = potrace_trace(param.get(), &bitmap);
    run.stage[1] = ms_since(t);
    if (!state || state->status != POTRACE_STATUS_OK) {
        std::fprintf(stderr, "potrace failed\n");
        if (state) potrace_state_free(state);
        return run;
    }
    const Outlines o = potrace_outlines(state->plist, &run.paths, &run.nodes);
    potrace_state_free(state);
    // Potrace's corners lie on pixel corners, so pixel (x, y) is sampled at its centre.
    if (reference) {
        run.mask = fill_outlines(o, pic.width, pic.height, 0.5);
        run.diff = differing_of_ink(run.mask, *reference);
    }
    return run;
}

// Labeling from the first ink pixel in scan order, on the binarised picture.
double labeling_ms(const Picture& pic) {
    std::vector<unsigned char> pixels = pic.bytes;
    TraceRaster raster{pixels.data(), pic.height, pic.width};
    Monochrome32(kThreshold, &raster);
    size_t seed = 0;
    while (seed < size_t(pic.width) * pic.height && pixels[seed * 4 + 1] != 0)
        ++seed;
    if (seed == size_t(pic.width) * pic.height) return 0;
    auto t = Clock::now();
    labeling(&raster, int(seed % pic.width), int(seed / pic.width));
    return ms_since(t);
}

// Labeling on a comb: one region of teeth joined along the bottom row, half the pixels, every
// tooth first met as a region of its own. Label merging that rewrites its table per merge is
// quadratic here.
double comb_labeling_ms(int side) {
    std::vector<unsigned char> pixels(size_t(side) * side * 4, 255);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            if (x % 2 == 0 || y == side - 1)
                std::memset(&pixels[(size_t(y) * side + x) * 4 + 1], 0, 3);
    TraceRaster raster{pixels.data(), side, side};
    auto t = Clock::now();
    labeling(&raster, 0, 0);
    return ms_since(t);
}

// Runs the calling thread, and the threads the library starts from it, on one processor while
// it lives: the library then works on one thread.
class OneProcessor {
  public:
    OneProcessor() {
        pinned_ = sched_getaffinity(0, sizeof saved_, &saved_) == 0;
        if (!pinned_) return;
        cpu_set_t one;
        CPU_ZERO(&one);
        for (int c = 0; c < CPU_SETSIZE; ++c)
            if (CPU_ISSET(c, &saved_)) {
                CPU_SET(c, &one);
                break;
            }
        pinned_ = sched_setaffinity(0, sizeof one, &one) == 0;
    }
    ~OneProcessor() {
        if (pinned_) sched_setaffinity(0, sizeof saved_, &saved_);
    }
    OneProcessor(const OneProcessor&) = delete;
    OneProcessor& operator=(const OneProcessor&) = delete;

  private:
    cpu_set_t saved_;
    bool pinned_ = false;
};

// The most memory the pipeline holds beyond the picture's own pixels, in bytes.
size_t pipeline_peak_bytes(const Picture& pic) {
    std::vector<unsigned char> pixels = pic.bytes;
    TraceRaster raster{pixels.data(), pic.height, pic.width};
    DeleteAllPath(); // gives back what the library keeps from earlier runs
    const size_t base = heap::now.load();
    heap::peak.store(base);
    Monochrome32(kThreshold, &raster);
    OutlineSampling(&raster);
    EraseNoise(5);
    ChangeStraightLine(1.21f);
    ChangeCurveLine2(49, 1.21f, 1.0);
    const size_t peak = heap::peak.load();
    DeleteAllPath();
    return peak - base;
}

// Copying the picture's pixels into memory already touched: what binarising reads and writes.
double copy_ms(const Picture& pic) {
    std::vector<unsigned char> to(pic.bytes.size(), 1);
    double best = 0;
    for (int r = 0; r < 3; ++r) {
        auto t = Clock::now();
        std::memcpy(to.data(), pic.bytes.data(), to.size());
        const double ms = ms_since(t);
        if (r == 0 || ms < best) best = ms;
    }
    return best;
}

// ChangeStraightLine's cost per point on a random raster with 62 % black, whose ten million
// outline points at 16 MP sit in paths that turn at almost every point.
void straight_line_per_point(const std::vector<int>& megapixels, double* first, double* last) {
    std::printf("\nChangeStraightLine on random pixels, 62 %% black (ns per point: flat means "
                "linear)\n");
    *first = *last = -1;
    for (int mp : megapixels) {
        if (mp > 16) continue;
        const int side = int(std::lround(1000 * std::sqrt(double(mp))));
        std::vector<unsigned char> pixels(size_t(side) * side * 4, 255);
        uint64_t state = 62;
        for (size_t i = 0; i < pixels.size(); i += 4) {
            state = state * 6364136223846793005ULL + 1442695040888963407ULL;
            if ((state >> 33) % 100 < 62) std::memset(&pixels[i + 1], 0, 3);
        }
        TraceRaster raster{pixels.data(), side, side};
        OutlineSampling(&raster);
        EraseNoise(5);
        size_t points = 0;
        for (uint64_t i = 0, n = GetListCount(); i < n; ++i)
            points += size_t(GetListChildCount(int32_t(i)));
        auto t = Clock::now();
        ChangeStraightLine(1.21f);
        const double ms = ms_since(t);
        DeleteAllPath();
        const double per_point = ms * 1e6 / double(std::max<size_t>(points, 1));
        std::printf("%3d MP  %9zu points  %9.1f ms  %8.1f ns/point\n", mp, points, ms, per_point);
        std::fflush(stdout);
        if (*first < 0) *first = per_point;
        *last = per_point;
    }
}

struct Options {
    std::vector<int> megapixels = {1, 4, 16, 64};
    std::vector<PictureKind> pictures = {PictureKind::ScannedText, PictureKind::LineArt,
                                         PictureKind::Noise,       PictureKind::SmoothShapes,
                                         PictureKind::Regions,     PictureKind::Glyphs,
                                         PictureKind::Photo,       PictureKind::Plasma};
    std::string masks; // folder for the fit-quality masks, or empty
};

bool parse_kind(const std::string& s, PictureKind* kind) {
    for (PictureKind k : {PictureKind::ScannedText, PictureKind::LineArt, PictureKind::Noise,
                          PictureKind::SmoothShapes, PictureKind::Regions, PictureKind::Glyphs,
                          PictureKind::Photo, PictureKind::Plasma}) {
        std::string name = picture_name(k);
        if (s == name || (k == PictureKind::ScannedText && s == "text") ||
            (k == PictureKind::LineArt && s == "line")) {
            *kind = k;
            return true;
        }
    }
    return false;
}

bool parse(int argc, char** argv, Options* o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--quick") {
            o->megapixels = {1, 4};
        } else if (a == "--sizes" && i + 1 < argc) {
            o->megapixels.clear();
            for (const std::string& s : split_list(argv[++i])) {
                int mp = std::atoi(s.c_str());
                if (mp <= 0 || mp > 256) return false;
                o->megapixels.push_back(mp);
            }
        } else if (a == "--pictures" && i + 1 < argc) {
            o->pictures.clear();
            for (const std::string& s : split_list(argv[++i])) {
                PictureKind kind;
                if (!parse_kind(s, &kind)) return false;
                o->pictures.push_back(kind);
            }
        } else if (a == "--masks" && i + 1 < argc) {
            o->masks = argv[++i];
        } else {
            return false;
        }
    }
    return true;
}

// Fitting must keep the shape that straightening found: on each picture the filled-back
// difference after fitting is at most 1.25 times the one after straightening, and no path
// turns over or loses half its area.
bool fit_quality(const std::string& masks) {
    struct Case {
        const char* name;
        Picture pic;
    };
    std::vector<Case> cases;
    cases.push_back({"a8Og 150 pt, 700 x 220", draw_text_line("a8Og", 150, 700, 220)});
    cases.push_back({"88 pt page, 4000 x 4000", draw_picture(PictureKind::Glyphs, 4000, 4000)});
    cases.push_back({"line art, 2000 x 2000", draw_picture(PictureKind::LineArt, 2000, 2000)});
    Picture photo = draw_picture(PictureKind::Photo, 2000, 2000);
    if (photo.bytes.empty())
        std::printf("(no photo: set QM_BENCH_PHOTO to a binary PGM, as scripts/bench does)\n");
    else
        cases.push_back({"photo, 2000 x 2000", std::move(photo)});
    std::printf("\nfilled-back difference, as a fraction of the ink pixels\n"
                "%-24s | %8s %8s %6s | %8s | %5s | %s\n",
                "picture", "straight", "fitted", "ratio", "potrace", "lost",
                "fitted <= 1.25 x "
                "straight, nothing lost");
    bool all = true;
    int index = 0;
    for (const Case& c : cases) {
        const std::vector<unsigned char> reference = ink_mask(c.pic);
        const Run ours = run_ours(c.pic, &reference);
        const Run theirs = run_potrace(c.pic, &reference);
        const double ratio = ours.straight_diff > 0 ? ours.diff / ours.straight_diff : 1;
        const bool met = ratio <= 1.25 && ours.shapes_lost == 0;
        all = all && met;
        std::printf("%-24s | %8.4f %8.4f %6.2f | %8.4f | %5zu | %s\n", c.name, ours.straight_diff,
                    ours.diff, ratio, theirs.diff, ours.shapes_lost, met ? "met" : "NOT MET");
        if (!masks.empty()) {
            const std::string stem = masks + "/quality" + std::to_string(index);
            write_pgm(stem + "-bitmap.pgm", reference, c.pic.width, c.pic.height);
            write_pgm(stem + "-straight.pgm", ours.straight_mask, c.pic.width, c.pic.height);
            write_pgm(stem + "-fitted.pgm", ours.mask, c.pic.width, c.pic.height);
            write_pgm(stem + "-potrace.pgm", theirs.mask, c.pic.width, c.pic.height);
        }
        ++index;
    }
    return all;
}

// A fill over the bitmap as a binary PPM: ink in both black, ink the fill leaves out red, paper
// the fill covers blue.
void write_overlay(const std::string& path, const std::vector<unsigned char>& mask,
                   const std::vector<unsigned char>& reference, int w, int h) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << w << " " << h << "\n255\n";
    for (size_t i = 0; i < mask.size(); ++i) {
        const bool ink = reference[i], filled = mask[i];
        const char rgb[3] = {char(ink && filled ? 0
                                  : ink         ? 220
                                  : filled      ? 40
                                                : 255),
                             char(ink && filled ? 0
                                  : ink         ? 30
                                  : filled      ? 90
                                                : 255),
                             char(ink && filled ? 0
                                  : ink         ? 30
                                  : filled      ? 230
                                                : 255)};
        out.write(rgb, 3);
    }
    if (!out) std::fprintf(stderr, "cannot write %s\n", path.c_str());
}

// The outlines after each stage of the pipeline, and potrace's, filled back over the bitmap,
// with their differences: where a contour moves, the stage that moved it shows.
void stage_masks(const Picture& pic, const std::string& stem) {
    const std::vector<unsigned char> reference = ink_mask(pic);
    std::vector<unsigned char> pixels = pic.bytes;
    TraceRaster raster{pixels.data(), pic.height, pic.width};
    auto write = [&](const char* stage) {
        TracePathList paths;
        GetNowPathList(&paths);
        const std::vector<unsigned char> mask = fill_traced(paths, pic.width, pic.height);
        std::printf("%s %-8s difference %.4f\n", stem.c_str(), stage,
                    differing_of_ink(mask, reference));
        write_overlay(stem + "-" + stage + ".ppm", mask, reference, pic.width, pic.height);
    };
    Monochrome32(kThreshold, &raster);
    OutlineSampling(&raster);
    write("sampled");
    EraseNoise(5);
    write("noise");
    ChangeStraightLine(1.21f);
    write("straight");
    ChangeCurveLine2(49, 1.21f, 1.0);
    write("fitted");
    const Run theirs = run_potrace(pic, &reference);
    write_overlay(stem + "-potrace.ppm", theirs.mask, reference, pic.width, pic.height);
}

} // namespace

const char* verdict(bool met) {
    return met ? "met" : "NOT MET";
}

int main(int argc, char** argv) {
    Options opt;
    if (!parse(argc, argv, &opt)) {
        std::fprintf(stderr,
                     "usage: tracelib_bench [--sizes 1,4,16,64] "
                     "[--pictures text,line,noise,shapes,regions,glyphs,photo,plasma] [--quick] "
                     "[--masks DIR]\n");
        return 2;
    }
    std::printf("Tracing pipeline against potrace %s (fastest of the runs; times in ms).\n"
                "ours: binarise, sample, EraseNoise(5), ChangeStraightLine(1.21), "
                "ChangeCurveLine2(49, 1.21, 1.0); read-out not in the total.\n"
                "potrace: pack the same binarised bitmap, trace with default parameters.\n"
                "nodes: our path points, potrace's curve segments.\n"
                "diff: pixels of the filled-back outlines that differ from the binarised input,\n"
                "as a fraction of its ink pixels: ours after straightening and after fitting\n"
                "(our outlines run through the centres of the boundary pixels and are grown by\n"
                "half a pixel), and potrace's.\n"
                "Up to 16 MP each figure is the fastest of three runs or more: the first run of a\n"
                "process also pays for fresh memory pages, which later runs (a trace dialog's\n"
                "preview) reuse.\n\n",
                potrace_version());
    std::printf("%-8s %3s | %7s %7s %6s %8s %7s = %8s %6s | %7s %8s = %8s | %5s | %9s %9s | "
                "%8s %8s | %7s %7s %7s\n",
                "picture", "MP", "binar", "sample", "noise", "straight", "curve", "ours", "read",
                "pack", "trace", "potrace", "ratio", "nodes", "(potrace)", "paths", "(potrace)",
                "d.strt", "d.fit", "d.pot");
    struct Row {
        PictureKind kind;
        int mp;
        Run ours;
        double ratio, copy_ms, label_ms;
        size_t peak;
        double one_cpu_ms, potrace_ms, potrace_diff;
    };
    std::vector<Row> rows;
    std::vector<std::pair<int, double>> comb_rows;
    for (int mp : opt.megapixels) {
        const int side = int(std::lround(1000 * std::sqrt(double(mp))));
        const int repeats = mp <= 1 ? 5 : mp <= 16 ? 3 : 1;
        const int label_repeats = std::max(repeats, 3); // cheap enough to steady the figure
        double comb = 0;
        for (int r = 0; r < label_repeats; ++r) {
            double ms = comb_labeling_ms(side);
            if (r == 0 || ms < comb) comb = ms;
        }
        comb_rows.emplace_back(mp, comb);
        for (PictureKind kind : opt.pictures) {
            const Picture pic = draw_picture(kind, side, side);
            if (pic.bytes.empty()) continue;
            const std::vector<unsigned char> reference = ink_mask(pic);
            Run ours, theirs;
            for (int r = 0; r < repeats; ++r) {
                const bool last = r == repeats - 1;
                Run a = run_ours(pic, last ? &reference : nullptr);
                Run b = run_potrace(pic, last ? &reference : nullptr);
                keep_fastest(ours, a, r == 0);
                keep_fastest(theirs, b, r == 0);
                if (last)
                    ours.straight_diff = a.straight_diff, ours.diff = a.diff, theirs.diff = b.diff;
            }
            const double ratio = ours.total() / theirs.total();
            std::printf("%-8s %3d | %7.1f %7.1f %6.1f %8.1f %7.1f = %8.1f %6.1f | %7.1f %8.1f = "
                        "%8.1f | %5.2f | %9zu %9zu | %8zu %8zu | %7.4f %7.4f %7.4f\n",
                        picture_name(kind), mp, ours.stage[0], ours.stage[1], ours.stage[2],
                        ours.stage[3], ours.stage[4], ours.total(), ours.stage[5], theirs.stage[0],
                        theirs.stage[1], theirs.total(), ratio, ours.nodes, theirs.nodes,
                        ours.paths, theirs.paths, ours.straight_diff, ours.diff, theirs.diff);
            std::fflush(stdout);
            double label = 0;
            for (int r = 0; r < label_repeats; ++r) {
                double ms = labeling_ms(pic);
                if (r == 0 || ms < label) label = ms;
            }
            ours.straight_mask.clear();
            ours.mask.clear();
            double one_cpu = 0;
            {
                OneProcessor pin;
                for (int r = 0; r < repeats; ++r) {
                    const double ms = run_ours(pic, nullptr).total();
                    if (r == 0 || ms < one_cpu) one_cpu = ms;
                }
            }
            rows.push_back({kind, mp, ours, ratio, copy_ms(pic), label, pipeline_peak_bytes(pic),
                            one_cpu, theirs.total(), theirs.diff});
        }
    }

    std::printf("\nper unit: binarising against copying the pixels, labeling from the first ink "
                "pixel, sampling (ns per pixel), ChangeStraightLine (ns per point), and the "
                "pipeline's peak memory beyond the picture against the picture's size\n");
    std::printf("%-8s %3s | %7s %7s %6s | %8s %8s | %10s %9s | %8s %6s\n", "picture", "MP", "binar",
                "copy", "ratio", "labeling", "sample", "points", "straight", "peak MB", "ratio");
    for (const Row& r : rows) {
        const double px = r.mp * 1e6, raster_mb = px * 4 / 1048576;
        std::printf("%-8s %3d | %7.2f %7.2f %6.2f | %8.2f %8.2f | %10zu %9.1f | %8.1f %6.2f\n",
                    picture_name(r.kind), r.mp, r.ours.stage[0] * 1e6 / px, r.copy_ms * 1e6 / px,
                    r.ours.stage[0] / r.copy_ms, r.label_ms * 1e6 / px, r.ours.stage[1] * 1e6 / px,
                    r.ours.straight_points,
                    r.ours.stage[3] * 1e6 / double(std::max<size_t>(r.ours.straight_points, 1)),
                    double(r.peak) / 1048576, double(r.peak) / 1048576 / raster_mb);
    }
    for (auto [mp, ms] : comb_rows)
        std::printf("labeling on a comb %3d MP  %8.2f ms  %6.2f ns/px\n", mp, ms,
                    ms * 1e6 / (mp * 1e6));

    std::printf("\nthe pipeline on all processors (ChangeStraightLine and ChangeCurveLine2 share "
                "the paths among threads) and on one, against potrace (one thread)\n");
    std::printf("%-8s %3s | %9s %6s | %9s %6s\n", "picture", "MP", "all (ms)", "ratio", "one (ms)",
                "ratio");
    for (const Row& r : rows)
        std::printf("%-8s %3d | %9.1f %6.2f | %9.1f %6.2f\n", picture_name(r.kind), r.mp,
                    r.ours.total(), r.ratio, r.one_cpu_ms, r.one_cpu_ms / r.potrace_ms);

    double straight_first, straight_last;
    // Linear or not shows only between two sizes: a quarter of the largest is measured too.
    std::vector<int> straight_sizes = opt.megapixels;
    const int largest =
        std::min(16, *std::max_element(straight_sizes.begin(), straight_sizes.end()));
    if (largest >= 4 && std::find(straight_sizes.begin(), straight_sizes.end(), largest / 4) ==
                            straight_sizes.end())
        straight_sizes.push_back(largest / 4);
    std::sort(straight_sizes.begin(), straight_sizes.end());
    straight_line_per_point(straight_sizes, &straight_first, &straight_last);
    const bool fit_met = fit_quality(opt.masks);
    if (!opt.masks.empty())
        for (int mp : opt.megapixels)
            if (mp <= 16) {
                const int side = int(std::lround(1000 * std::sqrt(double(mp))));
                stage_masks(draw_picture(PictureKind::Plasma, side, side),
                            opt.masks + "/plasma" + std::to_string(mp));
            }

    // The targets, judged at the largest size measured (they are set for 16 MP).
    const int top = *std::max_element(opt.megapixels.begin(), opt.megapixels.end());
    double worst_ratio = 0, worst_one_cpu = 0, worst_binarise = 0, worst_label = 0,
           worst_sample = 0, worst_peak = 0;
    for (const Row& r : rows) {
        if (r.mp != top) continue;
        worst_ratio = std::max(worst_ratio, r.ratio);
        worst_one_cpu = std::max(worst_one_cpu, r.one_cpu_ms / r.potrace_ms);
        worst_binarise = std::max(worst_binarise, r.ours.stage[0] / r.copy_ms);
        worst_peak = std::max(worst_peak, double(r.peak) / (r.mp * 4e6));
        if (r.kind == PictureKind::ScannedText || r.kind == PictureKind::LineArt) {
            worst_label = std::max(worst_label, r.label_ms * 1e6 / (r.mp * 1e6));
            worst_sample = std::max(worst_sample, r.ours.stage[1] * 1e6 / (r.mp * 1e6));
        }
    }
    std::printf("\ntargets at %d MP\n", top);
    std::printf("fitted difference at most 1.25 x straightened, nothing lost: %s\n",
                verdict(fit_met));
    std::printf("pipeline at most 0.5 x potrace on every picture: worst %.2f %s (on one "
                "processor %.2f %s)\n",
                worst_ratio, verdict(worst_ratio <= 0.5), worst_one_cpu,
                verdict(worst_one_cpu <= 0.5));
    // A logo, a sign or a plasma is traced from small scans as well as large ones: judged at
    // every size.
    for (const Row& r : rows) {
        if (r.kind != PictureKind::Regions && r.kind != PictureKind::Plasma) continue;
        const double diff_ratio = r.potrace_diff > 0 ? r.ours.diff / r.potrace_diff : 1;
        std::printf("%s at %d MP: difference at most 1.5 x potrace's: %.2f %s; "
                    "time at most 0.5 x potrace's: %.2f %s\n",
                    r.kind == PictureKind::Regions ? "large smooth regions" : "plasma", r.mp,
                    diff_ratio, verdict(diff_ratio <= 1.5), r.ratio, verdict(r.ratio <= 0.5));
    }
    std::printf("binarising at most 2 x copying: worst %.2f %s\n", worst_binarise,
                verdict(worst_binarise <= 2));
    std::printf("labeling at most 1 ns/px on text and line art: worst %.2f %s\n", worst_label,
                verdict(worst_label <= 1));
    std::printf("sampling at most 1 ns/px on text and line art: worst %.2f %s\n", worst_sample,
                verdict(worst_sample <= 1));
    if (straight_first > 0)
        std::printf("ChangeStraightLine linear (ns/point at the largest size at most 1.5 x the "
                    "smallest): %.1f against %.1f %s\n",
                    straight_last, straight_first, verdict(straight_last <= 1.5 * straight_first));
    std::printf("peak memory at most 2 x the picture: worst %.2f %s\n", worst_peak,
                verdict(worst_peak <= 2));
    return 0;
}
