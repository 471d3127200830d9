// The work copy on the frame layer, its capture, grey values and suggested threshold, the
// threshold preview and the release of a trace run's buffers.
#include <cstring>
#include <initializer_list>
#include <limits>

#include "ErrorTrap.h"
#include "MemoryBlocks.h"
#include "TraceErrors.h"
#include "TraceGlobals.h"
#include "TraceLibrary.h"
#include "TraceSession.h"
#include "TraceSuites.h"

TraceBuffers gTraceBuffers = {};
TracePathList gWorkingList;
TracePathList gResultList;

namespace {

constexpr const char* kFrameLayerTitle = "<kFrameLayerName>";

// Frees one buffer of the run and clears its pointer.
void FreeBuffer(unsigned char** buffer) {
    if (*buffer != nullptr) {
        sAIBlock->DisposeBlock(*buffer);
        *buffer = nullptr;
    }
}

// Disposes of an art of the run and forgets it; a failure is kept in *first unless an earlier
// one is, so every art is tried and the first failure is what the caller hears. An art already
// gone leaves nothing behind.
void DisposeArtHandle(AIArtHandle* art, int32_t* first) {
    if (*art == nullptr) return;
    const AIErr error = sAIArt->ValidArt(*art, true) ? sAIArt->DisposeArt(*art) : 0;
    if (*first == 0) *first = error;
    *art = nullptr;
}

// The duplicate of the one selected art of type on top of the frame layer; null when the
// selection holds none or several of them.
AIArtHandle DuplicateOnlySelected(AIArtSet set, ASInt16 type, AIArtHandle layerGroup) {
    const AIArtSpec spec{type, kArtSelected, kArtSelected};
    RaiseError(sAIArtSet->MatchingArtSet(&spec, 1, set));
    size_t count = 0;
    RaiseError(sAIArtSet->CountArtSet(set, &count));
    if (count != 1) return nullptr;
    AIArtHandle art = nullptr, copy = nullptr;
    RaiseError(sAIArtSet->IndexArtSet(set, 0, &art));
    RaiseError(sAIArt->DuplicateArt(art, kPlaceInsideOnTop, layerGroup, &copy));
    return copy;
}

// The layer group of the frame layer.
AIArtHandle FrameLayerGroup() {
    AILayerHandle layer = nullptr;
    RaiseError(GetFrameLayer(&layer));
    AIArtHandle group = nullptr;
    RaiseError(sAIArt->GetFirstArtOfLayer(layer, &group));
    return group;
}

// The copy keeps the picture's alpha, straight: a transparent pixel reads (0, 0, 0, 0), black.
// The document shows the picture over white paper, so each pixel is laid over white as the
// renderer paints it (premultiplied, rounded, then over white) and what is traced and picked is
// what the user sees.
void LayOverPaper(unsigned char* argb, int64_t pixels) {
    for (int64_t i = 0; i < pixels; ++i) {
        unsigned char* p = argb + i * 4;
        const unsigned a = p[0];
        if (a == 255) continue;
        for (int k = 1; k < 4; ++k)
            p[k] = static_cast<unsigned char>((p[k] * a + 127) / 255 + (255 - a));
        p[0] = 255;
    }
}

} // namespace

int32_t GetFrameLayer(AILayerHandle* out) {
    return RunGuarded([&]() -> int32_t {
        AIUnicodeStringRef title = nullptr;
        RaiseError(sAIUnicodeString->NewFromPlatform(kFrameLayerTitle, &title));
        AILayerHandle layer = nullptr;
        AIErr error = sAILayer->GetLayerByTitle(&layer, title);
        if (error == 0 && layer == nullptr) {
            error = sAILayer->InsertLayer(nullptr, kPlaceBelowAll, &layer);
            if (error == 0) error = sAILayer->SetLayerTitle(layer, title);
        }
        sAIUnicodeString->Dispose(title);
        RaiseError(error);
        RaiseError(sAILayer->SetLayerEditable(layer, true));
        RaiseError(sAILayer->SetLayerPrinted(layer, false));
        RaiseError(sAILayer->SetLayerVisible(layer, true));
        RaiseError(sAILayer->SetCurrentLayer(layer));
        *out = layer;
        return 0;
    });
}

int32_t CopySelectionForTrace(AIArtHandle* out) {
    AIArtSet set = nullptr;
    const int32_t result = RunGuarded([&]() -> int32_t {
        RaiseError(sAIArtSet->NewArtSet(&set));
        AIArtHandle group = FrameLayerGroup();
        AIArtHandle copy = DuplicateOnlySelected(set, kRasterArt, group);
        if (copy == nullptr) {
            AIArtHandle placed = DuplicateOnlySelected(set, kPlacedArt, group);
            if (placed == nullptr) RaiseError(kTraceNoPictureError);
            RaiseError(sAIPlaced->MakePlacedObjectNative(placed, &copy, false));
        }
        *out = copy;
        return 0;
    });
    if (set != nullptr) sAIArtSet->DisposeArtSet(&set);
    return result;
}

int32_t RasterSize(const AIRasterRecord& record, int32_t* width, int32_t* height) {
    const AIRect& b = record.bounds;
    // Pixel positions run from 0 to w and h while the rows are laid out by the right bound:
    // only a grid from (0, 0) is read within its w × h pixels.
    if (b.left != 0 || b.top != 0) return kTraceOutOfMemoryError;
    if (b.right <= 0 || b.bottom <= 0) return kTraceNoPictureError;
    const uint64_t bytes = uint64_t(b.right) * uint64_t(b.bottom) * 4;
    if (bytes > uint64_t(std::numeric_limits<int32_t>::max())) return kTraceOutOfMemoryError;
    *width = b.right;
    *height = b.bottom;
    return 0;
}

int32_t CheckFreeMemory(uint64_t bytesPerPixel) {
    uint64_t free = 0;
    const AIErr error = sAIRuntime->GetAppFreeMemory(&free);
    if (error != 0) return error;
    const uint64_t pixels = uint64_t(gTraceGlobals->rasterWidth) * gTraceGlobals->rasterHeight;
    return free / bytesPerPixel < pixels ? kTraceOutOfMemoryError : 0;
}

int32_t SuggestThreshold(const unsigned char* grey) {
    TraceGlobals& g = *gTraceGlobals;
    const int64_t w = g.rasterWidth, h = g.rasterHeight;
    int64_t sumOfMeans = 0;
    for (int64_t r = 0; r < h; ++r) {
        int64_t sum = 0;
        for (int64_t c = 0; c < w; ++c) sum += grey[r * w + c];
        sumOfMeans += sum / w;
    }
    g.suggestedThreshold = static_cast<int32_t>(sumOfMeans / h) + 1;
    return 0;
}

int32_t CaptureRaster(AIArtHandle workCopy, unsigned char* pixels, AISlice* artSlice,
                      AISlice* workSlice, AITile* tile, AIRasterRecord* record) {
    AIArtSet set = nullptr;
    AIArtHandle captured = nullptr;
    AIRealMatrix saved{};
    bool matrixChanged = false;
    const int32_t result = RunGuarded([&]() -> int32_t {
        TraceGlobals& g = *gTraceGlobals;
        RaiseError(sAIArtSet->NewArtSet(&set));
        RaiseError(sAIArtSet->AddArtToArtSet(set, workCopy));
        // One raster pixel a point, whatever the placement.
        RaiseError(sAIRaster->GetRasterMatrix(workCopy, &saved));
        AIRealMatrix identity{};
        sAIRealMath->AIRealMatrixSetScale(&identity, 1, 1);
        RaiseError(sAIRaster->SetRasterMatrix(workCopy, &identity));
        matrixChanged = true;
        const AIRasterizeSettings settings{kRasterizeARGB, 72.0, false, kRasterizeOptionsNone};
        AIRealRect bounds{};
        RaiseError(sAIRasterize->ComputeArtBounds(set, &bounds, false));
        RaiseError(sAIRasterize->Rasterize(set, &settings, &bounds, kPlaceAbove, workCopy,
                                           &captured, nullptr));
        RaiseError(sAIRaster->SetRasterMatrix(captured, &saved));
        RaiseError(sAIRaster->SetRasterMatrix(workCopy, &saved));
        matrixChanged = false;

        size_t size = 0;
        RaiseError(sAIBlock->SizeOfMemoryBlock(pixels, &size));
        std::memset(pixels, 0, size);
        const AIRect& b = record->bounds;
        *artSlice = {b.top, b.left, b.bottom, b.right, 0, 4};
        *workSlice = *artSlice;
        tile->data = pixels;
        tile->bounds = *artSlice;
        tile->rowBytes = b.right * 4;
        tile->colBytes = 4;
        tile->planeBytes = 0;
        for (int16_t k = 0; k < 32; ++k) tile->channelInterleave[k] = k;
        RaiseError(sAIRaster->GetRasterTile(captured, artSlice, tile, workSlice));
        RaiseError(sAIArt->DisposeArt(captured));
        captured = nullptr;

        const int64_t w = g.rasterWidth, h = g.rasterHeight;
        LayOverPaper(pixels, w * h);
        unsigned char* grey = gTraceBuffers.grey;
        std::memset(grey, 0, size_t(w * h));
        // The three products of each component value, worked out once: the sum of the same
        // products in the same order gives the same grey value, without converting every byte.
        double red[256], green[256], blue[256];
        for (int v = 0; v < 256; ++v) {
            red[v] = 0.299 * v;
            green[v] = 0.587 * v;
            blue[v] = 0.114 * v;
        }
        for (int64_t i = 0; i < w * h; ++i) {
            const unsigned char* p = pixels + i * 4;
            grey[i] = static_cast<unsigned char>(red[p[1]] + green[p[2]] + blue[p[3]]);
        }
        return SuggestThreshold(grey);
    });
    if (matrixChanged) sAIRaster->SetRasterMatrix(workCopy, &saved);
    if (captured != nullptr) sAIArt->DisposeArt(captured);
    if (set != nullptr) sAIArtSet->DisposeArtSet(&set);
    return result;
}

int32_t BuildThresholdPreview() {
    unsigned char* bytes = nullptr;
    const int32_t result = RunGuarded([&]() -> int32_t {
        TraceGlobals& g = *gTraceGlobals;
        RaiseError(CheckFreeMemory(1));
        const size_t count = size_t(g.rasterWidth) * size_t(g.rasterHeight);
        void* block = nullptr;
        RaiseError(sAIBlock->AllocateBlock(count, &block));
        bytes = static_cast<unsigned char*>(block);
        for (size_t i = 0; i < count; ++i)
            bytes[i] = gTraceBuffers.grey[i] < g.threshold ? 155 : 255;
        const AIRect& b = g.rasterRecord.bounds;
        AIRasterRecord record{};
        record.bounds = b;
        record.byteWidth = b.right - b.left;
        record.colorSpace = kGrayColorSpace;
        record.bitsPerPixel = 8;
        record.originalColorSpace = 255;
        RaiseError(sAIRaster->SetRasterInfo(g.thresholdPreview, &record));
        RaiseError(sAIRaster->SetRasterMatrix(g.thresholdPreview, &g.rasterMatrix));
        AISlice slice{b.top, b.left, b.bottom, b.right, 0, 1};
        AITile tile{};
        tile.data = bytes;
        tile.bounds = slice;
        tile.rowBytes = b.right - b.left;
        tile.colBytes = 1;
        RaiseError(sAIRaster->SetRasterTile(g.thresholdPreview, &slice, &tile, &slice));
        return 0;
    });
    if (bytes != nullptr) sAIBlock->DisposeBlock(bytes);
    return result;
}

int32_t PrepareTraceCapture() {
    return RunGuarded([&]() -> int32_t {
        TraceGlobals& g = *gTraceGlobals;
        RaiseError(BindTraceLibrary());
        RaiseError(CheckFreeMemory(8));
        const size_t bytes = size_t(g.rasterWidth) * size_t(g.rasterHeight) * 4;
        for (unsigned char** buffer : {&gTraceBuffers.current, &gTraceBuffers.saved}) {
            void* block = nullptr;
            RaiseError(sAIBlock->AllocateBlock(bytes, &block));
            *buffer = static_cast<unsigned char*>(block);
        }
        RaiseError(CaptureRaster(g.workCopy, gTraceBuffers.current, &g.artSlice, &g.workSlice,
                                 &g.tile, &g.rasterRecord));
        std::memcpy(gTraceBuffers.saved, gTraceBuffers.current, bytes);
        g.threshold = g.suggestedThreshold;
        RaiseError(BuildThresholdPreview());
        return 0;
    });
}

int32_t DisposePreviewArts() {
    int32_t first = 0;
    if (gTraceGlobals != nullptr) {
        DisposeArtHandle(&gTraceGlobals->overviewArt, &first);
        DisposeArtHandle(&gTraceGlobals->selectionLineArt, &first);
        DisposeArtHandle(&gTraceGlobals->traceLineArt, &first);
    }
    return first;
}

int32_t DisposeWorkArts() {
    int32_t first = 0;
    if (gTraceGlobals != nullptr) {
        DisposeArtHandle(&gTraceGlobals->workCopy, &first);
        DisposeArtHandle(&gTraceGlobals->thresholdPreview, &first);
    }
    return first;
}

int32_t ReleaseTraceSession() {
    FreeBuffer(&gTraceBuffers.current);
    FreeBuffer(&gTraceBuffers.saved);
    DisposePreviewArts();
    gWorkingList.clear();
    gResultList.clear();
    UnbindTraceLibrary();
    return 1;
}
