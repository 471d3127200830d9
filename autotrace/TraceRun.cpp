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

// Takes everything of the run out of the globals and the document.
void EndRun(TraceGlobals& g) {
    if (g.workCopy != nullptr) sAIArt->DisposeArt(g.workCopy);
    if (g.thresholdPreview != nullptr) sAIArt->DisposeArt(g.thresholdPreview);
    g.workCopy = nullptr;
    g.thresholdPreview = nullptr;
    g.traceDialog = nullptr;
    ReleaseViewImages();
    if (gTraceBuffers.grey != nullptr) sAIBlock->DisposeBlock(gTraceBuffers.grey);
    gTraceBuffers.grey = nullptr;
}

} // namespace

void RunTraceDialog(AIMenuMessage* message) {
    TraceGlobals& g = *gTraceGlobals;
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
        EndRun(g);
        if (ended != kOkItem) {
            ReleaseTraceSession();
            RaiseError(sAIUndo->UndoChanges());
        }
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
