// The tracing pipeline (Monochrome32, OutlineSampling, EraseNoise(5), ChangeStraightLine(1.21),
// ChangeCurveLine2(49, 1.21, 1.0)) against potrace on the same bitmaps, plus labeling's cost
// per pixel as the picture grows.
//
//   tracelib_bench [--sizes 1,4,16,64] [--pictures text,line,noise,shapes] [--quick]
#include "bench_bitmaps.h"
#include "outline_fill.h"
#include "trace_library.h"

#include <potracelib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

const double kThreshold = 128;

// The picture binarised as Monochrome32 does it: 1 for ink.
std::vector<unsigned char> ink_mask(const Picture& p) {
    std::vector<unsigned char> mask(size_t(p.width) * p.height);
    for (size_t i = 0; i < mask.size(); ++i) {
        const unsigned char* px = &p.bytes[i * 4];
        mask[i] = (px[2] * 0.587 + px[1] * 0.299) + px[3] * 0.114 < kThreshold;
    }
    return mask;
}

double percent_differing(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    size_t differ = 0;
    for (size_t i = 0; i < a.size(); ++i)
        differ += a[i] != b[i];
    return 100.0 * double(differ) / double(a.size());
}

struct Run {
    double stage[6] = {}; // ms: binarise, sample, noise, straight, curve, read out
    double total() const { return stage[0] + stage[1] + stage[2] + stage[3] + stage[4]; }
    size_t paths = 0, nodes = 0;
    double diff = 0;
};

void keep_fastest(Run& best, const Run& run, bool first) {
    if (first || run.total() < best.total()) best = run;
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
    t = Clock::now();
    ChangeStraightLine(1.21f);
    run.stage[3] = ms_since(t);
    t = Clock::now();
    ChangeCurveLine2(49, 1.21f, 1.0);
    run.stage[4] = ms_since(t);
    t = Clock::now();
    TracePathList paths;
    GetNowPathList(&paths);
    run.stage[5] = ms_since(t);
    DeleteAllPath();

    run.paths = paths.size();
    for (const TracePath& p : paths)
        run.nodes += p.size();
    if (reference) {
        // Anchors sit on pixel positions, so pixel (x, y) is sampled at (x, y).
        Outlines o;
        for (const TracePath& p : paths) {
            if (p.empty()) continue;
            o.move_to(p[0].x, p[0].y);
            for (size_t i = 0; i < p.size(); ++i) {
                const TracePoint& a = p[i];
                const TracePoint& b = p[(i + 1) % p.size()];
                if (a.out_x == a.x && a.out_y == a.y && b.in_x == b.x && b.in_y == b.y)
                    o.line_to(b.x, b.y);
                else
                    o.curve_to(a.out_x, a.out_y, b.in_x, b.in_y, b.x, b.y);
            }
        }
        run.diff = percent_differing(fill_outlines(o, pic.width, pic.height, 0), *reference);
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
            if ((px[2] * 0.587 + px[1] * 0.299) + px[3] * 0.114 < kThreshold)
                row[x / bits] |= potrace_word(1) << (bits - 1 - x % bits);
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
    Outlines o;
    for (potrace_path_t* p = state->plist; p; p = p->next) {
        const potrace_curve_t& c = p->curve;
        ++run.paths;
        run.nodes += size_t(c.n);
        if (c.n == 0) continue;
        o.move_to(c.c[c.n - 1][2].x, c.c[c.n - 1][2].y);
        for (int i = 0; i < c.n; ++i) {
            if (c.tag[i] == POTRACE_CORNER) {
                o.line_to(c.c[i][1].x, c.c[i][1].y);
                o.line_to(c.c[i][2].x, c.c[i][2].y);
            } else {
                o.curve_to(c.c[i][0].x, c.c[i][0].y, c.c[i][1].x, c.c[i][1].y, c.c[i][2].x,
                           c.c[i][2].y);
            }
        }
    }
    potrace_state_free(state);
    // Potrace's corners lie on pixel corners, so pixel (x, y) is sampled at its centre.
    if (reference)
        run.diff = percent_differing(fill_outlines(o, pic.width, pic.height, 0.5), *reference);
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

std::vector<std::string> split(const std::string& s) {
    std::vector<std::string> out;
    size_t from = 0;
    while (from <= s.size()) {
        size_t comma = s.find(',', from);
        if (comma == std::string::npos) comma = s.size();
        out.push_back(s.substr(from, comma - from));
        from = comma + 1;
    }
    return out;
}

struct Options {
    std::vector<int> megapixels = {1, 4, 16, 64};
    std::vector<PictureKind> pictures = {PictureKind::ScannedText, PictureKind::LineArt,
                                         PictureKind::Noise, PictureKind::SmoothShapes};
};

bool parse(int argc, char** argv, Options* o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--quick") {
            o->megapixels = {1, 4};
        } else if (a == "--sizes" && i + 1 < argc) {
            o->megapixels.clear();
            for (const std::string& s : split(argv[++i])) {
                int mp = std::atoi(s.c_str());
                if (mp <= 0 || mp > 256) return false;
                o->megapixels.push_back(mp);
            }
        } else if (a == "--pictures" && i + 1 < argc) {
            o->pictures.clear();
            for (const std::string& s : split(argv[++i])) {
                if (s == "text")
                    o->pictures.push_back(PictureKind::ScannedText);
                else if (s == "line")
                    o->pictures.push_back(PictureKind::LineArt);
                else if (s == "noise")
                    o->pictures.push_back(PictureKind::Noise);
                else if (s == "shapes")
                    o->pictures.push_back(PictureKind::SmoothShapes);
                else
                    return false;
            }
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    Options opt;
    if (!parse(argc, argv, &opt)) {
        std::fprintf(stderr, "usage: tracelib_bench [--sizes 1,4,16,64] "
                             "[--pictures text,line,noise,shapes] [--quick]\n");
        return 2;
    }
    std::printf("Tracing pipeline against potrace %s (fastest of the runs; times in ms).\n"
                "ours: binarise, sample, EraseNoise(5), ChangeStraightLine(1.21), "
                "ChangeCurveLine2(49, 1.21, 1.0); read-out not in the total.\n"
                "potrace: pack the same binarised bitmap, trace with default parameters.\n"
                "nodes: our path points, potrace's curve segments.\n"
                "diff: pixels of the filled outlines that differ from the binarised input; our\n"
                "outlines run through the centres of the boundary pixels, so part of every\n"
                "boundary pixel falls outside them.\n\n",
                potrace_version());
    std::printf("%-8s %3s | %7s %7s %6s %8s %7s = %8s %6s | %7s %8s = %8s | %5s | %9s %9s | "
                "%8s %8s | %6s %6s\n",
                "picture", "MP", "binar", "sample", "noise", "straight", "curve", "ours", "read",
                "pack", "trace", "potrace", "ratio", "nodes", "(potrace)", "paths", "(potrace)",
                "diff%", "(pot)");
    struct LabelRow {
        PictureKind kind;
        int mp;
        double ms;
    };
    std::vector<LabelRow> label_rows;
    std::vector<std::pair<int, double>> comb_rows;
    double line_art_16 = -1;
    for (int mp : opt.megapixels) {
        const int side = int(std::lround(1000 * std::sqrt(double(mp))));
        const int repeats = mp <= 1 ? 5 : mp <= 4 ? 3 : 1;
        const int label_repeats = std::max(repeats, 3); // cheap enough to steady the figure
        double comb = 0;
        for (int r = 0; r < label_repeats; ++r) {
            double ms = comb_labeling_ms(side);
            if (r == 0 || ms < comb) comb = ms;
        }
        comb_rows.emplace_back(mp, comb);
        for (PictureKind kind : opt.pictures) {
            const Picture pic = draw_picture(kind, side, side);
            const std::vector<unsigned char> reference = ink_mask(pic);
            Run ours, theirs;
            for (int r = 0; r < repeats; ++r) {
                const bool last = r == repeats - 1;
                Run a = run_ours(pic, last ? &reference : nullptr);
                Run b = run_potrace(pic, last ? &reference : nullptr);
                keep_fastest(ours, a, r == 0);
                keep_fastest(theirs, b, r == 0);
                if (last) ours.diff = a.diff, theirs.diff = b.diff;
            }
            const double ratio = ours.total() / theirs.total();
            if (kind == PictureKind::LineArt && mp == 16) line_art_16 = ratio;
            std::printf("%-8s %3d | %7.1f %7.1f %6.1f %8.1f %7.1f = %8.1f %6.1f | %7.1f %8.1f = "
                        "%8.1f | %5.2f | %9zu %9zu | %8zu %8zu | %6.2f %6.2f\n",
                        picture_name(kind), mp, ours.stage[0], ours.stage[1], ours.stage[2],
                        ours.stage[3], ours.stage[4], ours.total(), ours.stage[5], theirs.stage[0],
                        theirs.stage[1], theirs.total(), ratio, ours.nodes, theirs.nodes,
                        ours.paths, theirs.paths, ours.diff, theirs.diff);
            std::fflush(stdout);
            double best = 0;
            for (int r = 0; r < label_repeats; ++r) {
                double ms = labeling_ms(pic);
                if (r == 0 || ms < best) best = ms;
            }
            label_rows.push_back({kind, mp, best});
        }
    }

    std::printf("\nlabeling from the first ink pixel (ms, and ns per pixel: flat means linear)\n");
    for (const LabelRow& r : label_rows)
        std::printf("%-8s %3d MP  %8.2f ms  %6.2f ns/px\n", picture_name(r.kind), r.mp, r.ms,
                    r.ms * 1e6 / (r.mp * 1e6));
    for (auto [mp, ms] : comb_rows)
        std::printf("comb     %3d MP  %8.2f ms  %6.2f ns/px\n", mp, ms, ms * 1e6 / (mp * 1e6));
    if (line_art_16 >= 0)
        std::printf("\nline art at 16 MP: ours / potrace = %.2f (target: at most 1.00) %s\n",
                    line_art_16, line_art_16 <= 1.0 ? "met" : "NOT MET");
    return 0;
}
