// The trace command behind "Quillmarch Trace": one trace run around the modal trace dialog.
#include "ErrorTrap.h"
#include "TraceDialog.h"
#include "TraceErrors.h"
#include "TraceFrame.h"
#include "TraceGlobals.h"
#include "TraceSession.h"
#include "TraceSuites.h"

namespace {

constexpr const char* kDialogName = "Vantrel VudivazEruz Dialog";
constexpr int32_t kDialogId = 16052;
constexpr intptr_t kBothModeTabs = 3;
constexpr int32_t kOkItem = 18;

// Takes everything of the run out of the globals and the document; the result is the first
// art that could not be disposed of.
int32_t EndRun(TraceGlobals& g) {
    const int32_t disposed = DisposeWorkArts();
    g.traceDialog = nullptr;
    ReleaseViewImages();
    if (gTraceBuffers.grey != nullptr) sAIBlock->DisposeBlock(gTraceBuffers.grey);
    gTraceBuffers.grey = nullptr;
    return disposed;
}

} // namespace

void RunTraceDialog(AIMenuMessage* message) {
    TraceGlobals& g = *gTraceGlobals;
    ForgetShownOverflow();
    const int32_t result = RunGuarded([&]() -> int32_t {
        SetTraceRunDefaults();
        LoadTraceSettings();
        RaiseError(CopySelectionForTrace(&g.workCopy));
        AILayerHandle layer = nullptr;
        RaiseError(GetFrameLayer(&layer));
        AIArtHandle group = nullptr;
        RaiseError(sAIArt->GetFirstArtOfLayer(layer, &group));
        RaiseError(sAIArt->NewArt(kRasterArt, kPlaceInsideOnTop, group, &g.thresholdPreview));
        RaiseError(sAIArt->SetArtUserAttr(g.workCopy, kArtSelected, 0));
        RaiseError(sAIRaster->GetRasterInfo(g.workCopy, &g.rasterRecord));
        RaiseError(RasterSize(g.rasterRecord, &g.rasterWidth, &g.rasterHeight));
        RaiseError(CheckFreeMemory(1));
        void* grey = nullptr;
        RaiseError(sAIBlock->AllocateBlock(size_t(g.rasterWidth) * size_t(g.rasterHeight), &grey));
        gTraceBuffers.grey = static_cast<unsigned char*>(grey);
        RaiseError(sAIRaster->GetRasterMatrix(g.workCopy, &g.rasterMatrix));
        const int32_t ended =
            sADMDialog->Modal(message->d.self, kDialogName, kDialogId, 0, InitTraceDialog,
                              reinterpret_cast<AdmUserData>(kBothModeTabs));
        const int32_t disposed = EndRun(g);
        if (ended != kOkItem) {
            ReleaseTraceSession();
            RaiseError(sAIUndo->UndoChanges());
        }
        // A work art left in the traced layer would be a stray picture beside the result.
        RaiseError(disposed);
        return 0;
    });
    if (result != 0) {
        if (result != kTraceCanceledError) ReportError(result);
        ReleaseTraceSession();
        g.workCopy = nullptr;
        g.thresholdPreview = nullptr;
        if (gTraceBuffers.grey != nullptr) sAIBlock->DisposeBlock(gTraceBuffers.grey);
        gTraceBuffers.grey = nullptr;
        sAIUndo->UndoChanges();
    }
}
