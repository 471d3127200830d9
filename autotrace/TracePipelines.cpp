/*
 * Runs the tracing library's fixed call sequences on the run's current and saved raster buffers (4
 * bytes a pixel, rasterWidth by rasterHeight) and fills the plug-in's two path lists.
 * TraceOutlines binarises the captured picture and keeps that state in the saved buffer before
 * SampleOutlines reads pixel outlines into the working list. MakeTraceLines hands the working list
 * back to the library and reads its fitted lines into the result list. PickColorTrace,
 * InvertSelection and SmoothSelection each edit the selection, store it as the new saved state and
 * sample again, so the saved buffer always holds the selection that the working list was sampled
 * from.
 */
#include "TracePipelines.h"

#include <cstring>

#include "ErrorTrap.h"
#include "TraceErrors.h"
#include "TraceGlobals.h"
#include "TraceLibrary.h"
#include "TraceSession.h"
#include "TraceSuites.h"

namespace {

constexpr int32_t kProgressItem = 40;

TraceRaster CurrentRaster() {
    return {gTraceBuffers.current, gTraceGlobals->rasterHeight, gTraceGlobals->rasterWidth};
}

TraceRaster SavedRaster() {
    return {gTraceBuffers.saved, gTraceGlobals->rasterHeight, gTraceGlobals->rasterWidth};
}

// Four bytes a pixel, widened before multiplying: a 100 by 50 picture gives 100 * 50 * 4 = 20000
// bytes.
size_t RasterBytes() {
    return size_t(gTraceGlobals->rasterWidth) * size_t(gTraceGlobals->rasterHeight) * 4;
}

void SaveCurrentRaster() {
    std::memcpy(gTraceBuffers.saved, gTraceBuffers.current, RasterBytes());
}

// The library's list into one of the plug-in's, path by path.
void ReadLibraryList(TracePathList* target) {
    // The target is emptied first, so it mirrors the library's list exactly; one scratch path is
    // reused and cleared after each copy so the next path starts empty.
    const auto count = static_cast<int32_t>(gTraceLibrary.getListCount());
    ClearPathList(target);
    TracePath scratch;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t points = gTraceLibrary.getListChildCount(i);
        if (points > 0) scratch.reserve(size_t(points));
        gTraceLibrary.getListChildData(&scratch, i);
        target->push_back(scratch);
        scratch.clear();
    }
}

} // namespace

int32_t CheckTraceMemory() {
    return CheckFreeMemory(20);
}

void SetTraceProgress(int32_t step, int32_t steps) {
    TraceGlobals& g = *gTraceGlobals;
    // A zero step count gives 0 rather than dividing by zero; step 2 of 5 gives 0.4, which
    // DrawProgressBar turns into the filled width.
    g.progress = steps > 0 ? float(step) / float(steps) : 0.0f;
    // Without an open dialog only the fraction is stored.
    if (g.traceDialog == nullptr) return;
    AdmItemHandle bar = sADMDialog->GetItem(g.traceDialog, kProgressItem);
    if (bar == nullptr) return;
    AdmRect bounds{};
    sADMItem->GetBoundsRect(bar, &bounds);
    sADMItem->SetBoundsRect(bar, &bounds);
    sADMDialog->Update(g.traceDialog);
}

void ClearPathList(TracePathList* list) {
    list->clear();
}

int32_t SampleOutlines() {
    return RunGuarded([&]() -> int32_t {
        RaiseError(CheckTraceMemory());
        const TraceRaster current = CurrentRaster();
        gTraceLibrary.outlineSampling(&current);
        ReadLibraryList(&gWorkingList);
        return 0;
    });
}

int32_t TraceOutlines() {
    return RunGuarded([&]() -> int32_t {
        TraceGlobals& g = *gTraceGlobals;
        RaiseError(CheckTraceMemory());
        SetTraceProgress(0, 3);
        if (g.applyFlag == 0) {
            // The slider is being dragged: only the grey preview follows it.
            RaiseError(BuildThresholdPreview());
            // The current buffer is put back from the saved one, so dragging the slider leaves the
            // selection as it was.
            std::memcpy(gTraceBuffers.current, gTraceBuffers.saved, RasterBytes());
            return 0;
        }
        RaiseError(CaptureRaster(g.workCopy, gTraceBuffers.current, &g.artSlice, &g.workSlice,
                                 &g.tile, &g.rasterRecord));
        // Only the threshold kind is binarised here; the colour kinds build their selection in
        // PickColorTrace, and colourPicked is cleared because a threshold selection replaces any
        // pick.
        if (g.selectionKind == kSelectByThreshold) {
            g.colourPicked = 0;
            TraceRaster current = CurrentRaster();
            gTraceLibrary.monochrome32(double(g.threshold), &current);
            SetTraceProgress(1, 3);
            // A failed smoothing (no memory for its scratch copy) leaves everything as it was.
            if (g.dilationErosion && !gTraceLibrary.dilationContractionEffect(&current)) return 0;
            SetTraceProgress(2, 3);
            // The binarised state is kept before sampling marks the walked pixels.
            SaveCurrentRaster();
            RaiseError(SampleOutlines());
            SetTraceProgress(3, 3);
        }
        // Resetting to 0 empties the bar once the run is over.
        SetTraceProgress(0, 3);
        return 0;
    });
}

int32_t MakeTraceLines() {
    return RunGuarded([&]() -> int32_t {
        TraceGlobals& g = *gTraceGlobals;
        // Only apply flag 1 fits lines; any other value returns 0 without touching the result
        // list.
        if (g.applyFlag != 1) return 0;
        SetTraceProgress(0, 5);
        RaiseError(CheckTraceMemory());
        if (gWorkingList.empty()) RaiseError(kTraceNothingToTraceError);
        // The library's own list is replaced by the working list, then cleaned in this order:
        // noise, straight runs, curves.
        gTraceLibrary.deleteAllPath();
        for (const TracePath& path : gWorkingList) gTraceLibrary.setListPathData(&path);
        SetTraceProgress(1, 5);
        gTraceLibrary.eraseNoise(g.eraseNoiseLevel);
        SetTraceProgress(2, 5);
        gTraceLibrary.changeStraightLine(g.toleranceLength);
        SetTraceProgress(3, 5);
        gTraceLibrary.changeCurveLine2(g.cornerRadius, g.toleranceLength, double(g.fitError));
        SetTraceProgress(4, 5);
        ReadLibraryList(&gResultList);
        SetTraceProgress(5, 5);
        SetTraceProgress(0, 5);
        return 0;
    });
}

int32_t PickColorTrace(int32_t add, int32_t subtract) {
    TraceGlobals& g = *gTraceGlobals;
    const float colour[3] = {float(g.pickedRed), float(g.pickedGreen), float(g.pickedBlue)};
    SetTraceProgress(0, 5);
    TraceRaster current = CurrentRaster();
    gTraceLibrary.selectColorsMono(g.threshold, &current, colour);
    SetTraceProgress(1, 5);
    // Kept as the product has it: a failed smoothing here is not looked at.
    if (g.dilationErosion) gTraceLibrary.dilationContractionEffect(&current);
    if (g.selectionKind == kSelectColorRegion) {
        SetTraceProgress(2, 5);
        // A region that cannot be labelled returns before the saved buffer changes, so the stored
        // selection stays as it was.
        if (!gTraceLibrary.labelRegion(&current, int32_t(g.pickedX), int32_t(g.pickedY)))
            return 0;
        SetTraceProgress(3, 5);
    }
    // The saved buffer is the selection so far; add or subtract combine it with the new pick, and
    // with neither the pick stands alone.
    const TraceRaster saved = SavedRaster();
    if (add) {
        gTraceLibrary.addMonoRasterData(&current, &saved);
    } else if (subtract) {
        gTraceLibrary.delMonoRasterData(&current, &saved);
    }
    SetTraceProgress(4, 5);
    SaveCurrentRaster();
    // Its result is not raised: the selection so far stands.
    SampleOutlines();
    g.colourPicked = 1;
    SetTraceProgress(5, 5);
    SetTraceProgress(0, 5);
    return 1;
}

int32_t InvertSelection() {
    // Starting from the saved selection makes a second inversion give back the first.
    std::memcpy(gTraceBuffers.current, gTraceBuffers.saved, RasterBytes());
    TraceRaster current = CurrentRaster();
    gTraceLibrary.turnMonoRasterData(&current);
    SaveCurrentRaster();
    return SampleOutlines();
}

int32_t SmoothSelection() {
    std::memcpy(gTraceBuffers.current, gTraceBuffers.saved, RasterBytes());
    const TraceRaster current = CurrentRaster();
    // Kept as the product has it: a smoothing that could not run leaves the selection as it was.
    gTraceLibrary.dilationContractionEffect(&current);
    SaveCurrentRaster();
    return SampleOutlines();
}
