// The traced document against the picture: each test picture is saved as a PNG, traced through
// qmhost as a user does it (open, select all, "Quillmarch Trace" with OK pressed at the suggested
// threshold, save), and the closed paths of the layer "Trace1" are filled back and compared
// with the picture binarised at the threshold the trace used; potrace traces the same bitmap
// with its defaults and is filled back the same way. The plug-in places its outlines through
// the centres of the boundary pixels, so they are filled and grown by half a pixel all round
// (as the 0.5-point stroke the paths carry would paint at one pixel a point); the plain fill is
// printed beside it. Target: our difference at most 1.5 x potrace's on every picture.
// The trace runs' test picture (a disk and a frame with a hole, 90 x 60) and the example logo of
// examples/ are traced first, at their own sizes.
//   trace_output_bench [--pictures ink,logo,regions,glyphs,lineart,photo] [--side N]
//                      [--masks DIR]
// --masks writes the bitmap and both filled-back masks of each picture into DIR as PGM files.
// The photo is read from $QM_BENCH_PHOTO (a binary PGM; scripts/bench makes one).
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "DocumentFiles.h"
#include "Png.h"
#include "QmhostRun.h"
#include "TraceInkPicture.h"
#include "bench_args.h"
#include "bench_bitmaps.h"
#include "child_run.h"
#include "outline_fill.h"
#include "potrace_outlines.h"

namespace {

namespace fs = std::filesystem;

// The suggested threshold of the trace dialog: the integer mean of the rows' integer mean grey
// values (each grey value truncated), plus 1.
int SuggestedThreshold(const Picture& p) {
    long sum_of_means = 0;
    for (int y = 0; y < p.height; ++y) {
        long sum = 0;
        for (int x = 0; x < p.width; ++x) {
            const unsigned char* px = &p.bytes[(size_t(y) * p.width + x) * 4];
            sum += int(0.299 * px[1] + 0.587 * px[2] + 0.114 * px[3]);
        }
        sum_of_means += sum / p.width;
    }
    return int(sum_of_means / p.height) + 1;
}

// The picture binarised as the trace binarises it at threshold: 1 for ink.
std::vector<unsigned char> InkMask(const Picture& p, double threshold) {
    std::vector<unsigned char> mask(size_t(p.width) * p.height);
    for (size_t i = 0; i < mask.size(); ++i) {
        const unsigned char* px = &p.bytes[i * 4];
        mask[i] = (px[2] * 0.587 + px[1] * 0.299) + px[3] * 0.114 < threshold;
    }
    return mask;
}

// A PNG file of grey or RGB pixels (an alpha channel is left out) as a picture.
Picture ReadPicture(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    qmio::PngImage image;
    std::string error;
    Picture p;
    if (!qmio::DecodePng(bytes, &image, &error)) {
        std::printf("cannot read %s: %s\n", path.c_str(), error.c_str());
        return p;
    }
    const qmdoc::RasterInfo& info = image.info;
    const int channels = info.bits_per_pixel / 8;
    const bool alpha = (info.color_space & 0x10) != 0;
    p.width = info.width;
    p.height = info.height;
    p.bytes.assign(size_t(p.width) * p.height * 4, 0);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const uint8_t* px = &image.pixels[size_t(y) * info.byte_width + size_t(x) * channels];
            unsigned char* out = &p.bytes[(size_t(y) * p.width + x) * 4];
            for (int k = 0; k < 3; ++k) out[1 + k] = channels - alpha >= 3 ? px[alpha + k] : px[alpha];
        }
    return p;
}

// The trace runs' test picture.
Picture InkPicture() {
    Picture p;
    p.width = kInkWidth;
    p.height = kInkHeight;
    p.bytes.assign(size_t(p.width) * p.height * 4, 0);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            std::memset(&p.bytes[(size_t(y) * p.width + x) * 4 + 1], Ink(x, y) ? 0 : 255, 3);
    return p;
}

bool WritePng(const Picture& p, const fs::path& path) {
    std::vector<uint8_t> rgb(size_t(p.width) * p.height * 3);
    for (size_t i = 0; i < size_t(p.width) * p.height; ++i)
        std::memcpy(&rgb[i * 3], &p.bytes[i * 4 + 1], 3);
    std::ofstream out(path, std::ios::binary);
    out << qmio::EncodePng({p.width, p.height, 1, 24, p.width * 3}, rgb.data());
    return bool(out);
}

// The paths of the saved layer "Trace1" in pixel space (x right, y down from the picture's
// top-left corner, which the opened PNG puts at document point (0, height)).
bool TracedOutlines(const fs::path& saved, int height, Outlines* o, size_t* paths) {
    std::string error;
    auto doc = qmio::OpenDocument(saved.string(), &error);
    if (!doc) {
        std::printf("  cannot read %s: %s\n", saved.c_str(), error.c_str());
        return false;
    }
    qmdoc::LayerRef layer{};
    for (int i = 0; i < qmdoc::CountLayers(*doc); ++i)
        if (qmdoc::GetLayer(*doc, qmdoc::NthLayer(*doc, i))->title == "Trace1")
            layer = qmdoc::NthLayer(*doc, i);
    if (!layer) {
        std::printf("  no layer Trace1 in %s\n", saved.c_str());
        return false;
    }
    const qmdoc::ArtRef group = qmdoc::FirstChild(*doc, qmdoc::GetLayer(*doc, layer)->group);
    *paths = 0;
    for (qmdoc::ArtRef path = group ? qmdoc::FirstChild(*doc, group) : qmdoc::ArtRef{}; path;
         path = qmdoc::NextSibling(*doc, path)) {
        const int n = qmdoc::SegmentCount(*doc, path);
        if (n <= 0) continue;
        std::vector<qmdoc::Segment> s(static_cast<size_t>(n));
        qmdoc::GetSegments(*doc, path, 0, n, s.data());
        ++*paths;
        const auto y = [&](double v) { return height - v; };
        o->move_to(s[0].p.h, y(s[0].p.v));
        for (int i = 1; i <= n; ++i) {
            const qmdoc::Segment& a = s[size_t(i - 1)];
            const qmdoc::Segment& b = s[size_t(i % n)];
            o->curve_to(a.out.h, y(a.out.v), b.in.h, y(b.in.v), b.p.h, y(b.p.v));
        }
    }
    return true;
}

struct Result {
    double filled, grown, potrace, trace_ms;
    size_t paths, potrace_paths;
};

bool Compare(const Picture& pic, const fs::path& folder, const std::string& masks, Result* r) {
    const fs::path png = folder / "picture.png", saved = folder / "traced.svg";
    if (!WritePng(pic, png)) return false;
    // --dialogs item:18 presses OK at the suggested threshold.
    const bench::Run run = bench::RunProgram(bench::QmhostCommand(
        folder, {"--open", png.string(), "--select-all", "--dialogs", "item:18", "--menu",
                 "Quillmarch Trace", "--save", saved.string()}));
    if (run.milliseconds < 0) {
        std::printf("  qmhost failed\n");
        return false;
    }
    r->trace_ms = run.milliseconds;
    Outlines ours;
    if (!TracedOutlines(saved, pic.height, &ours, &r->paths)) return false;
    const std::vector<unsigned char> ink = InkMask(pic, SuggestedThreshold(pic));
    std::vector<unsigned char> mask = fill_outlines(ours, pic.width, pic.height, 0.5);
    r->filled = differing_of_ink(mask, ink);
    add_outline_band(ours, 0.5, 0.5, pic.width, pic.height, mask);
    r->grown = differing_of_ink(mask, ink);

    int dy = 0;
    std::vector<potrace_word> words = pack_for_potrace(ink, pic.width, pic.height, &dy);
    potrace_bitmap_t bitmap{pic.width, pic.height, dy, words.data()};
    std::unique_ptr<potrace_param_t, void (*)(potrace_param_t*)> param(potrace_param_default(),
                                                                       potrace_param_free);
    potrace_state_t* state = potrace_trace(param.get(), &bitmap);
    if (!state || state->status != POTRACE_STATUS_OK) {
        std::printf("  potrace failed\n");
        if (state) potrace_state_free(state);
        return false;
    }
    size_t segments = 0;
    const Outlines theirs = potrace_outlines(state->plist, &r->potrace_paths, &segments);
    potrace_state_free(state);
    const std::vector<unsigned char> potrace_mask =
        fill_outlines(theirs, pic.width, pic.height, 0.5);
    r->potrace = differing_of_ink(potrace_mask, ink);
    if (!masks.empty()) {
        write_pgm(masks + "-bitmap.pgm", ink, pic.width, pic.height);
        write_pgm(masks + "-ours.pgm", mask, pic.width, pic.height);
        write_pgm(masks + "-potrace.pgm", potrace_mask, pic.width, pic.height);
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> names = {"ink", "logo", "regions", "glyphs", "lineart", "photo"};
    int side = 1000;
    std::string masks;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--pictures" && i + 1 < argc) {
            names = split_list(argv[++i]);
        } else if (a == "--side" && i + 1 < argc) {
            side = std::max(16, std::atoi(argv[++i]));
        } else if (a == "--masks" && i + 1 < argc) {
            masks = argv[++i];
        } else {
            std::fprintf(stderr, "usage: trace_output_bench [--pictures ink,logo,regions,glyphs,"
                                 "lineart,photo] [--side N] [--masks DIR]\n");
            return 2;
        }
    }
    const qmrun::Folder scratch("qm-trace-output-bench");
    if (scratch.path.empty()) return 1;
    const fs::path& folder = scratch.path;
    std::printf("Traced documents filled back against the picture binarised at the trace's "
                "threshold, %d x %d pixels (the test picture and the logo at their own sizes);\n"
                "differing pixels as a fraction of the ink pixels. grown: our paths filled and "
                "grown by half a pixel.\n\n%-8s | %8s %8s | %8s | %6s | %7s %9s | %s\n",
                side, side, "picture", "filled", "grown", "potrace", "ratio", "paths",
                "(potrace)", "trace ms (qmhost run)");
    bool met = true;
    int measured = 0;
    for (const std::string& name : names) {
        PictureKind kind = PictureKind::Regions;
        if (name == "glyphs") kind = PictureKind::Glyphs;
        if (name == "lineart") kind = PictureKind::LineArt;
        if (name == "photo") kind = PictureKind::Photo;
        const Picture pic = name == "ink"    ? InkPicture()
                            : name == "logo" ? ReadPicture(QM_EXAMPLE_LOGO)
                                             : draw_picture(kind, side, side);
        if (pic.bytes.empty()) {
            std::printf("%-8s | (no picture%s)\n", name.c_str(),
                        kind == PictureKind::Photo ? ": set QM_BENCH_PHOTO to a binary PGM" : "");
            continue;
        }
        Result r{};
        if (!Compare(pic, folder, masks.empty() ? masks : masks + "/" + name, &r)) {
            met = false;
            continue;
        }
        ++measured;
        const double ratio = r.potrace > 0 ? r.grown / r.potrace : 1;
        met = met && ratio <= 1.5;
        std::printf("%-8s | %8.4f %8.4f | %8.4f | %6.2f | %7zu %9zu | %.0f\n", name.c_str(),
                    r.filled, r.grown, r.potrace, ratio, r.paths, r.potrace_paths, r.trace_ms);
    }
    std::printf("\ntraced output: target (grown difference at most 1.5 x potrace's on every "
                "picture) %s\n",
                measured > 0 && met ? "met" : "NOT MET");
    return 0;
}
