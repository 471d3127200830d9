// The host's Rasterize and Draw Art of a large picture, as the trace dialog uses them: a raster
// art of 1, 4 and 16 megapixels (RGB, as a PNG opens) rasterized at its own resolution, and drawn
// into a 420 x 500 image port at the zoom that fits it there, each against copying the picture's
// pixels into new memory in the same run. Targets at 16 megapixels: Rasterize at most 4 times the copy, Draw Art
// at most one copy. Times are the median of several runs.
#include "Host.h"

#include "AIDrawArt.h"
#include "AIArt.h"
#include "AIArtSet.h"
#include "AIRasterize.h"
#include "SPBasic.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double MedianMs(int runs, const std::function<void()>& work) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        auto start = Clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

template <class Suite> const Suite* Acquire(Host* host, const char* name, int version) {
    const SPBasicSuite* basic = host_basic_suite(host);
    const void* suite = nullptr;
    if (basic->AcquireSuite(name, version, &suite) != 0) return nullptr;
    return static_cast<const Suite*>(suite);
}

// A document holding one RGB picture of side x side pixels with its top-left at the origin.
std::unique_ptr<qmdoc::Document> PictureDocument(int side, qmdoc::ArtRef* art) {
    auto doc = qmdoc::NewDocument();
    doc->state.artboard = {0, double(side), double(side), 0};
    qmdoc::NewArt(*doc, qmdoc::ArtType::Raster, qmdoc::PaintOrder::AboveAll, {}, art);
    qmdoc::Art* a = qmdoc::EditArt(*doc, *art);
    a->raster_info = {side, side, 1, 24, side * 3};
    std::vector<uint8_t> pixels(size_t(side) * side * 3);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint8_t((i * 2654435761u) >> 24);
    a->pixels = std::make_shared<const std::vector<uint8_t>>(std::move(pixels));
    a->matrix = {1, 0, 0, -1, 0, double(side)};
    return doc;
}

struct Figures {
    double copy, rasterize, draw;
};

bool Measure(int side, Figures* out) {
    HostConfig config;
    config.gui = false;
    std::string error;
    Host* host = host_create(config, &error);
    if (!host) {
        std::printf("  no host: %s\n", error.c_str());
        return false;
    }
    qmdoc::ArtRef ref;
    auto doc = PictureDocument(side, &ref);
    const std::vector<uint8_t> source = *qmdoc::GetArt(*doc, ref)->pixels;
    host_open_document(host, "picture.png", std::move(doc));
    auto* rasterize = Acquire<AIRasterizeSuite>(host, kAIRasterizeSuite, 11);
    auto* draw = Acquire<AIDrawArtSuite>(host, kAIDrawArtSuite, kAIDrawArtSuiteVersion);
    auto* sets = Acquire<AIArtSetSuite>(host, kAIArtSetSuite, 9);
    auto* arts = Acquire<AIArtSuite>(host, kAIArtSuite, kAIArtSuiteVersion);
    bool ok = rasterize && draw && sets && arts;
    AIArtHandle picture = nullptr;
    AIArtSet set = nullptr;
    if (ok) {
        ok = host_select_all(host) && sets->NewArtSet(&set) == 0 &&
             sets->SelectedArtSet(set) == 0 && sets->IndexArtSet(set, 0, &picture) == 0;
    }
    if (!ok) {
        std::printf("  the host's suites did not answer\n");
        host_destroy(host);
        return false;
    }
    // A copy into memory of its own, as any new raster is made.
    size_t kept = 0;
    out->copy = MedianMs(7, [&] {
        std::vector<uint8_t> copy(source);
        kept += copy[copy.size() / 2];
    });
    if (kept == 1) std::printf(" ");

    const AIRasterizeSettings settings{kRasterizeARGB, 72.0, false, kRasterizeOptionsNone};
    const AIRealRect bounds{0, double(side), double(side), 0};
    out->rasterize = MedianMs(5, [&] {
        AIArtHandle made = nullptr;
        if (rasterize->Rasterize(set, &settings, &bounds, kPlaceAbove, picture, &made, nullptr) ==
            0)
            arts->DisposeArt(made);
        else
            ok = false;
    });

    // The preview's fit zoom with its 10-pixel margin, the picture centred.
    const int W = 420, H = 500;
    const double zoom = std::min((W - 10.0) / side, (H - 10.0) / side);
    out->draw = MedianMs(7, [&] {
        AIImagePortRef port = nullptr;
        if (draw->CreateImagePort(W, H, &port) != 0) {
            ok = false;
            return;
        }
        AIDrawArtData data{};
        data.version = kAIDrawArtVersion;
        data.flags = kAIDrawArtPreviewMask;
        data.type = kAIDrawArtImagePortOutput;
        data.origin = {0, double(side)};
        data.matrix = {zoom, 0, 0, zoom, (W - zoom * side) / 2, (H - zoom * side) / 2};
        data.art = picture;
        data.eraseDestClipRect = true;
        data.output.imagePort.port = port;
        data.output.imagePort.rect = {0, 0, W, H};
        unsigned char* pixels = nullptr;
        if (draw->DrawArt(&data) != 0 || draw->GetImagePixelData(port, &pixels, nullptr, nullptr))
            ok = false;
        draw->DestroyImagePort(port);
    });
    sets->DisposeArtSet(&set);
    host_destroy(host);
    if (!ok) std::printf("  a call of the host failed\n");
    return ok;
}

} // namespace

int main() {
    bool met = true, measured = false;
    for (int side : {1024, 2048, 4096}) {
        Figures f{};
        std::printf("%d x %d picture (%.1f megapixels):\n", side, side, side * double(side) / 1e6);
        if (!Measure(side, &f)) {
            met = false;
            continue;
        }
        std::printf("  copy of its pixels:        %8.2f ms\n", f.copy);
        std::printf("  Rasterize at 72 ppi:       %8.2f ms (%.2f copies)\n", f.rasterize,
                    f.rasterize / f.copy);
        std::printf("  Draw Art into 420 x 500:   %8.2f ms (%.2f copies)\n", f.draw,
                    f.draw / f.copy);
        if (side == 4096) {
            measured = true;
            met = met && f.rasterize <= 4 * f.copy && f.draw <= f.copy;
        }
    }
    std::printf("raster view: target (at 16.8 megapixels Rasterize at most 4 copies, Draw Art at "
                "most 1) %s\n",
                measured && met ? "met" : "NOT MET");
    return 0;
}
