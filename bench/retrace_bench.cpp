// The trace dialog's re-trace after a threshold change, on pictures of 1, 4 and 16 megapixels:
// the plug-in's own code against the stand-in host in one process, as the dialog runs it on the
// easy tab. A change of threshold traces the outlines again (capture, binarising, outline
// sampling), rebuilds the selection-line art, redraws the preview, fits the lines, rebuilds the
// trace-line art and redraws the preview again. The preview's redraw is the host's Draw Art of
// the threshold preview and the trace lines into a 420 x 500 image port at the fit zoom, and the
// copy of its pixels out (the toolkit's own blit is left out). Each stage is timed apart, then
// the whole change; times are the median of the runs. Target: the whole change at 16 megapixels
// in at most 1 s.
//   retrace_bench [--sizes 1,4,16] [--pictures regions,photo] [--runs N]
// The photo is read from $QM_BENCH_PHOTO (a binary PGM; scripts/bench makes one).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Host.h"
#include "SPBasic.h"
#include "TraceGlobals.h"
#include "TraceOutput.h"
#include "TracePipelines.h"
#include "TraceSession.h"
#include "TraceSuites.h"
#include "TraceView.h"
#include "bench_bitmaps.h"
#include "picture_document.h"
#include "retrace_pictures.h"

namespace {

using Clock = std::chrono::steady_clock;

double MedianMs(int runs, const std::function<void()>& work) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The preview's redraw as the dialog does it on the easy tab: the threshold preview and the
// trace lines drawn by the host into a new port, and its pixels copied out.
bool RedrawPreview(std::vector<uint8_t>* rgb) {
    TraceGlobals& g = *gTraceGlobals;
    const auto w = int32_t(g.previewWidth), h = int32_t(g.previewHeight);
    AIImagePortRef port = nullptr;
    if (sAIDrawArt->CreateImagePort(w, h, &port) != 0) return false;
    AIDrawArtData data{};
    data.version = kAIDrawArtVersion;
    data.flags = kAIDrawArtPreviewMask;
    data.type = kAIDrawArtImagePortOutput;
    data.origin = {g.artBounds[0], g.artBounds[1]};
    data.matrix = PreviewViewMatrix(g);
    data.eraseDestClipRect = true;
    data.greekThreshold = 10.0;
    data.output.imagePort.port = port;
    data.output.imagePort.rect = {0, 0, w, h};
    bool ok = true;
    for (AIArtHandle art : {g.thresholdPreview, g.traceLineArt}) {
        if (art == nullptr) continue;
        data.art = art;
        ok = ok && sAIDrawArt->BeginDrawArt(&data, kAIDrawArtPreviewMask) == 0 &&
             sAIDrawArt->DrawArt(&data) == 0 &&
             sAIDrawArt->EndDrawArt(&data, kAIDrawArtPreviewMask) == 0;
    }
    unsigned char* pixels = nullptr;
    ok = ok && sAIDrawArt->GetImagePixelData(port, &pixels, nullptr, nullptr) == 0;
    if (ok) {
        rgb->assign(size_t(w) * h * 3, 255);
        for (size_t i = 0; i < size_t(w) * h; ++i)
            if (pixels[i * 4] != 0) std::memcpy(&(*rgb)[i * 3], pixels + i * 4 + 1, 3);
    }
    sAIDrawArt->DestroyImagePort(port);
    return ok;
}

void Dispose(AIArtHandle* art) {
    if (*art != nullptr && sAIArt->ValidArt(*art, true)) sAIArt->DisposeArt(*art);
    *art = nullptr;
}

struct Stages {
    double capture, outlines, selectionArt, lines, traceArt, redraw, whole;
    size_t paths, points;
    std::string failure; // empty when every stage ran
};

// Keeps the first failure's stage and code for the report.
struct Failure {
    const char* stage = nullptr;
    int32_t code = 0;
    bool Check(const char* what, int32_t result) {
        if (result != 0 && stage == nullptr) stage = what, code = result;
        return stage == nullptr;
    }
};

// One trace run up to its dialog, as the trace command and the dialog's init procedure make it:
// the work copy on the frame layer, the threshold preview raster, the grey buffer, the view at
// the fit zoom, the library, the buffers and the first capture, then the first trace.
bool StartRun(TraceGlobals& g, Failure& failed) {
    SetTraceRunDefaults();
    LoadTraceSettings();
    g.applyFlag = 1;
    AILayerHandle layer = nullptr;
    AIArtHandle group = nullptr;
    void* grey = nullptr;
    AIRealRect bounds{};
    if (CopySelectionForTrace(&g.workCopy) != 0 || GetFrameLayer(&layer) != 0 ||
        sAIArt->GetFirstArtOfLayer(layer, &group) != 0 ||
        sAIArt->NewArt(kRasterArt, kPlaceInsideOnTop, group, &g.thresholdPreview) != 0 ||
        sAIRaster->GetRasterInfo(g.workCopy, &g.rasterRecord) != 0 ||
        RasterSize(g.rasterRecord, &g.rasterWidth, &g.rasterHeight) != 0 ||
        sAIBlock->AllocateBlock(size_t(g.rasterWidth) * g.rasterHeight, &grey) != 0)
        return false;
    gTraceBuffers.grey = static_cast<unsigned char*>(grey);
    if (sAIRaster->GetRasterMatrix(g.workCopy, &g.rasterMatrix) != 0 ||
        sAIArt->GetArtBounds(g.workCopy, &bounds) != 0)
        return false;
    SetUpTraceView(g, bounds, AdmRect{0, 0, 420, 500}, AdmRect{0, 0, 342, 150});
    return failed.Check("first capture", PrepareTraceCapture()) &&
           failed.Check("first outlines", RetraceOutlines(nullptr)) &&
           failed.Check("first lines", RetraceLines(nullptr));
}

bool Measure(const Picture& picture, const char* library, int runs, Stages* out) {
    HostConfig config;
    config.gui = false;
    std::string error;
    Host* host = host_create(config, &error);
    if (host == nullptr || host_load_plugin(host, library, &error) != 0) {
        out->failure = "no host: " + error;
        if (host) host_destroy(host);
        return false;
    }
    static TraceGlobals globals;
    globals = TraceGlobals{};
    globals.pluginRef = host_plugin(host, 0);
    gTraceGlobals = &globals;
    SPBasicSuite* basic = const_cast<SPBasicSuite*>(host_basic_suite(host));
    Failure failed;
    bool ok = AcquireSuites(basic) == 0 &&
              host_open_document(host, "picture.png", PictureDocument(picture)) == 0 &&
              host_select_all(host) && StartRun(globals, failed);
    std::vector<uint8_t> shown;
    if (ok) {
        TraceGlobals& g = globals;
        const int32_t low = std::max(2, g.suggestedThreshold - 8), high = low + 16;
        int step = 0;
        // Each timed change moves the threshold, so every run traces something new.
        const auto change = [&] { g.threshold = ++step % 2 ? high : low; };
        out->capture = MedianMs(runs, [&] {
            ok = failed.Check("capture", CaptureRaster(g.workCopy, gTraceBuffers.current,
                                                        &g.artSlice, &g.workSlice, &g.tile,
                                                        &g.rasterRecord));
        });
        out->outlines = MedianMs(runs, [&] {
            change();
            ok = failed.Check("outlines", TraceOutlines());
        });
        out->selectionArt = MedianMs(runs, [&] {
            Dispose(&g.selectionLineArt);
            ok = failed.Check("selection art", BuildPathArt(&g.selectionLineArt, g.rasterMatrix,
                                                            gWorkingList, g.selectionLineColor));
        });
        out->lines = MedianMs(runs, [&] { ok = failed.Check("lines", MakeTraceLines()); });
        out->traceArt = MedianMs(runs, [&] {
            Dispose(&g.traceLineArt);
            ok = failed.Check("trace art", BuildPathArt(&g.traceLineArt, g.rasterMatrix,
                                                        gResultList, {65535, 0, 0}));
        });
        out->redraw =
            MedianMs(runs, [&] { ok = failed.Check("redraw", RedrawPreview(&shown) ? 0 : -1); });
        out->paths = gResultList.size();
        out->points = 0;
        for (const TracePath& path : gResultList) out->points += path.size();
        out->whole = MedianMs(runs, [&] {
            change();
            ok = failed.Check("whole: outlines", RetraceOutlines(nullptr)) &&
                 failed.Check("whole: redraw", RedrawPreview(&shown) ? 0 : -1) &&
                 failed.Check("whole: lines", RetraceLines(nullptr)) &&
                 failed.Check("whole: redraw", RedrawPreview(&shown) ? 0 : -1);
        });
    }
    char note[96] = "";
    if (failed.stage != nullptr)
        std::snprintf(note, sizeof note, "%s failed with '%c%c%c%c'", failed.stage,
                      char(failed.code >> 24), char(failed.code >> 16), char(failed.code >> 8),
                      char(failed.code));
    else if (!ok)
        std::snprintf(note, sizeof note, "the run could not start");
    out->failure = note;
    ReleaseTraceSession();
    if (gTraceBuffers.grey != nullptr) sAIBlock->DisposeBlock(gTraceBuffers.grey);
    gTraceBuffers.grey = nullptr;
    ReleaseSuites(basic);
    gTraceGlobals = nullptr;
    host_destroy(host);
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    RetraceOptions options;
    if (!ParseRetraceOptions(argc, argv, "--runs", &options)) {
        std::fprintf(stderr,
                     "usage: retrace_bench [--sizes 1,4,16] [--pictures regions,photo] [--runs N]\n");
        return 2;
    }
    std::printf("Re-trace after a threshold change, the plug-in's code in the stand-in host "
                "(median of %d runs, ms).\n"
                "outlines: capture, binarising and outline sampling; lines: noise, straight "
                "lines and curves;\n"
                "arts: the selection and trace lines made host paths; redraw: one preview "
                "redraw (the change makes two).\n\n",
                options.runs);
    std::printf("%-8s %5s | %8s %8s %8s %8s %8s %8s | %8s | %7s %9s\n", "picture", "MP",
                "capture", "outlines", "sel.art", "lines", "tr.art", "redraw", "whole", "paths",
                "points");
    bool met = true, judged = false;
    int refused = 0;
    ForEachRetracePicture(options, [&](const std::string& name, int mp, const Picture& picture) {
        Stages s{};
        const bool ran = Measure(picture, QM_TRACE_PLUGIN_FILE, options.runs, &s);
        std::printf("%-8s %5.1f | %8.1f %8.1f %8.1f %8.1f %8.1f %8.1f | %8.1f | %7zu %9zu\n",
                    name.c_str(), picture.width * double(picture.height) / 1e6, s.capture,
                    s.outlines, s.selectionArt, s.lines, s.traceArt, s.redraw, s.whole, s.paths,
                    s.points);
        if (!ran) {
            // A picture the plug-in refuses (a path too long for a host path) is reported, not
            // judged.
            std::printf("         (%s: the figures after it are not a trace)\n",
                        s.failure.c_str());
            ++refused;
        } else if (mp == 16) {
            judged = true;
            met = met && s.whole <= 1000;
        }
    });
    std::printf("\nre-trace: target (the whole change at 16 megapixels in at most 1 s) %s%s\n",
                !judged ? "not judged (no 16-megapixel picture)" : met ? "met" : "NOT MET",
                refused > 0 ? " on the pictures traced; some were refused (above)" : "");
    return 0;
}
