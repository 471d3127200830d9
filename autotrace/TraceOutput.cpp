#include "TraceOutput.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "ErrorTrap.h"
#include "TraceErrors.h"
#include "TraceLanguage.h"
#include "TracePipelines.h"
#include "TraceSession.h"
#include "TraceSuites.h"

namespace {

constexpr const char* kFrameLayerKey = "<kFrameLayerName>";
constexpr int32_t kPreviewItem = 2;
constexpr int32_t kOkItem = 18;
constexpr int32_t kCancelItem = 19;
constexpr TraceColor kBlack{0, 0, 0};
constexpr TraceColor kEasyTabRed{65535, 0, 0};

AIPathStyle LineStyle(TraceColor colour, double width) {
    AIPathStyle style{};
    style.fillPaint = false;
    style.strokePaint = true;
    style.stroke.color.kind = kThreeColor;
    style.stroke.color.c.rgb = {float(colour.red) / 65535.0f, float(colour.green) / 65535.0f,
                                float(colour.blue) / 65535.0f};
    style.stroke.overprint = false;
    style.stroke.width = width;
    style.stroke.dash.length = 0;
    style.stroke.cap = kAIButtCap;
    style.stroke.join = kAIMiterJoin;
    style.stroke.miterLimit = 2.0;
    style.clip = false;
    style.evenodd = false;
    style.resolution = 800;
    return style;
}

AIRealPoint MapPoint(const AIRealMatrix& matrix, double x, double y) {
    const AIRealPoint pixel{float(x + 0.5), float(-(y + 0.5))};
    AIRealPoint page{};
    sAIRealMath->AIRealMatrixXformPoint(&matrix, &pixel, &page);
    return page;
}

bool SamePoint(const AIRealPoint& a, const AIRealPoint& b) {
    return a.h == b.h && a.v == b.v;
}

AIPathSegment MapSegment(const AIRealMatrix& matrix, const TracePoint& point) {
    AIPathSegment segment{};
    segment.p = MapPoint(matrix, point.x, point.y);
    segment.in = MapPoint(matrix, point.in_x, point.in_y);
    segment.out = MapPoint(matrix, point.out_x, point.out_y);
    segment.corner = SamePoint(segment.p, segment.in) || SamePoint(segment.p, segment.out);
    return segment;
}

void AddPath(AIArtHandle group, const AIRealMatrix& matrix, const TracePath& points,
             const AIPathStyle& style) {
    AIArtHandle path = nullptr;
    RaiseError(sAIArt->NewArt(kPathArt, kPlaceInsideOnTop, group, &path));
    RaiseError(sAIPathStyle->SetPathStyle(path, &style));
    const TracePath copy = points;
    const auto count = static_cast<ASInt16>(copy.size());
    RaiseError(sAIPath->SetPathSegmentCount(path, count));
    for (ASInt16 i = 0; i < count; ++i) {
        const AIPathSegment segment = MapSegment(matrix, copy[size_t(i)]);
        RaiseError(sAIPath->SetPathSegments(path, i, 1, &segment));
    }
    RaiseError(sAIPath->SetPathClosed(path, true));
}

// Raises the host's code, or with a null title nothing, for the layer titled text.
AILayerHandle LayerTitled(const char* text) {
    AIUnicodeStringRef title = nullptr;
    RaiseError(sAIUnicodeString->NewFromPlatform(text, &title));
    AILayerHandle layer = nullptr;
    const AIErr error = sAILayer->GetLayerByTitle(&layer, title);
    sAIUnicodeString->Dispose(title);
    RaiseError(error);
    return layer;
}

void SetSelected(AIArtHandle art, bool selected) {
    RaiseError(sAIArt->SetArtUserAttr(art, kArtSelected, selected ? kArtSelected : 0));
}

void SetChildrenSelected(AIArtHandle art, bool selected) {
    AIArtHandle child = nullptr;
    RaiseError(sAIArt->GetArtFirstChild(art, &child));
    for (; child != nullptr;) {
        SetSelected(child, selected);
        RaiseError(sAIArt->GetArtSibling(child, &child));
    }
}

// The preview's own arts (the overview frame and the selection lines) are kept out of a union.
void DeselectOwnArts() {
    TraceGlobals& g = *gTraceGlobals;
    if (g.overviewArt != nullptr && sAIArt->ValidArt(g.overviewArt, true))
        SetSelected(g.overviewArt, false);
    if (g.selectionLineArt != nullptr && sAIArt->ValidArt(g.selectionLineArt, true)) {
        SetSelected(g.selectionLineArt, false);
        SetChildrenSelected(g.selectionLineArt, false);
    }
}

void DisposeIfValid(AIArtHandle* art) {
    if (*art != nullptr && sAIArt->ValidArt(*art, true)) RaiseError(sAIArt->DisposeArt(*art));
    *art = nullptr;
}

void NotifyPreview(AdmDialogHandle dialog) {
    AdmItemHandle preview = sADMDialog->GetItem(dialog, kPreviewItem);
    if (preview != nullptr) sADMItem->SendNotify(preview, kADMUserChangedNotifier);
}

void SelectOutput(AIArtHandle output) {
    ASInt16 type = 0;
    RaiseError(sAIArt->GetArtType(output, &type));
    if (type == kGroupArt)
        SetChildrenSelected(output, true);
    else
        SetSelected(output, true);
}

// What the pass leaves as its art: the first selected group or path that has a parent, or with
// nothing selected the current layer's first path.
void TakeUnitedArt(AIArtSet set, AIArtHandle* art) {
    RaiseError(sAIArtSet->SelectedArtSet(set));
    size_t count = 0;
    RaiseError(sAIArtSet->CountArtSet(set, &count));
    if (count == 0) {
        AILayerHandle layer = nullptr;
        RaiseError(sAILayer->GetCurrentLayer(&layer));
        AIArtHandle group = nullptr, first = nullptr;
        RaiseError(sAIArt->GetFirstArtOfLayer(layer, &group));
        RaiseError(sAIArt->GetArtFirstChild(group, &first));
        ASInt16 type = 0;
        if (first != nullptr) RaiseError(sAIArt->GetArtType(first, &type));
        if (first != nullptr && type == kPathArt) *art = first;
        return;
    }
    for (size_t i = 0; i < count; ++i) {
        AIArtHandle candidate = nullptr, parent = nullptr;
        ASInt16 type = 0;
        RaiseError(sAIArtSet->IndexArtSet(set, i, &candidate));
        RaiseError(sAIArt->GetArtType(candidate, &type));
        RaiseError(sAIArt->GetArtParent(candidate, &parent));
        if ((type == kGroupArt || type == kPathArt) && parent != nullptr) {
            *art = candidate;
            return;
        }
    }
}

} // namespace

int32_t BuildPathArt(AIArtHandle* out, const AIRealMatrix& matrix, const TracePathList& list,
                     TraceColor colour) {
    return RunGuarded([&]() -> int32_t {
        const double zoom = gTraceGlobals->zoom > 0 ? gTraceGlobals->zoom : 1.0;
        const AIPathStyle style = LineStyle(colour, 0.5 / zoom);
        // A host path counts its segments in 16 bits: a longer one is refused, never wrapped.
        for (const TracePath& path : list)
            if (path.size() > size_t(std::numeric_limits<ASInt16>::max()))
                RaiseError(kTraceOverflowError);
        AILayerHandle layer = nullptr;
        RaiseError(GetFrameLayer(&layer));
        RaiseError(sAILayer->SetCurrentLayer(layer));
        AIArtHandle layerGroup = nullptr;
        RaiseError(sAIArt->GetFirstArtOfLayer(layer, &layerGroup));
        RaiseError(sAIArt->NewArt(kGroupArt, kPlaceInsideOnTop, layerGroup, out));
        for (const TracePath& path : list) AddPath(*out, matrix, path, style);
        return 0;
    });
}

int32_t RenameFrameLayer() {
    return RunGuarded([&]() -> int32_t {
        const std::string base = Translate(kFrameLayerKey);
        std::string candidate;
        for (int32_t n = 1;; ++n) {
            candidate = base + std::to_string(n);
            if (LayerTitled(candidate.c_str()) == nullptr) break;
        }
        AILayerHandle layer = LayerTitled(kFrameLayerKey);
        if (layer == nullptr) return 0;
        AIUnicodeStringRef title = nullptr;
        RaiseError(sAIUnicodeString->NewFromPlatform(candidate.c_str(), &title));
        const AIErr error = sAILayer->SetLayerTitle(layer, title);
        sAIUnicodeString->Dispose(title);
        RaiseError(error);
        return 0;
    });
}

int32_t ReleaseSelectedCompounds() {
    AIArtSet set = nullptr;
    const int32_t result = RunGuarded([&]() -> int32_t {
        RaiseError(sAIArtSet->NewArtSet(&set));
        const AIArtSpec spec{kCompoundPathArt, kArtSelected, kArtSelected};
        RaiseError(sAIArtSet->MatchingArtSet(&spec, 1, set));
        size_t count = 0;
        RaiseError(sAIArtSet->CountArtSet(set, &count));
        for (size_t i = 0; i < count; ++i) {
            AIArtHandle compound = nullptr, child = nullptr;
            RaiseError(sAIArtSet->IndexArtSet(set, i, &compound));
            for (RaiseError(sAIArt->GetArtFirstChild(compound, &child)); child != nullptr;
                 RaiseError(sAIArt->GetArtFirstChild(compound, &child))) {
                RaiseError(sAIArt->ReorderArt(child, kPlaceAbove, compound));
                SetSelected(child, true);
            }
            RaiseError(sAIArt->DisposeArt(compound));
        }
        return 0;
    });
    if (set != nullptr) sAIArtSet->DisposeArtSet(&set);
    return result;
}

int32_t DeselectPreviewArts() {
    return RunGuarded([&]() -> int32_t {
        DeselectOwnArts();
        RaiseError(sAIDocument->RedrawDocument());
        return 0;
    });
}

int32_t UniteSelection() {
    AIArtSet set = nullptr;
    const int32_t result = RunGuarded([&]() -> int32_t {
        RaiseError(sAIArtSet->NewArtSet(&set));
        RaiseError(sAIArtSet->SelectedArtSet(set));
        size_t count = 0;
        RaiseError(sAIArtSet->CountArtSet(set, &count));
        if (count <= 1) return 0;
        AIPathfinderData data;
        std::memset(&data, 0xFF, sizeof data);
        data.precision = 10.0;
        data.removeRedundantPoints = 1;
        data.extractUnpaintedArtwork = 1;
        data.mixSoftRatio = 0.5;
        data.trapOn = 1;
        const double trapValues[] = {0.25, 1.0, 0.4, 1.0, 0.05};
        std::memcpy(data.trapValues, trapValues, sizeof trapValues);
        data.trapFlags[0] = data.trapFlags[1] = 0;
        data.artList = nullptr;
        data.artCount = 0;
        data.reserved = 0;
        AIFilterMessage message{};
        RaiseError(sAIPathfinder->DoUniteEffect(&data, &message));
        sAIUser->CloseProgress();
        RaiseError(sAIDocument->RedrawDocument());
        for (size_t i = 0; i < count; ++i) {
            AIArtHandle art = nullptr;
            RaiseError(sAIArtSet->IndexArtSet(set, i, &art));
            if (sAIArt->ValidArt(art, true)) SetSelected(art, true);
        }
        return 0;
    });
    if (set != nullptr) sAIArtSet->DisposeArtSet(&set);
    return result;
}

void OutlineModePass(AIArtHandle* art) {
    AIArtSet set = nullptr;
    RunGuarded([&]() -> int32_t {
        RaiseError(sAIArtSet->NewArtSet(&set));
        RaiseError(sAIArtSet->SelectedArtSet(set));
        size_t count = 0;
        RaiseError(sAIArtSet->CountArtSet(set, &count));
        for (size_t i = 0; i < count; ++i) {
            AIArtHandle selected = nullptr;
            RaiseError(sAIArtSet->IndexArtSet(set, i, &selected));
            SetSelected(selected, false);
        }
        RaiseError(sAIArtSet->DisposeArtSet(&set));
        ASInt16 type = 0;
        RaiseError(sAIArt->GetArtType(*art, &type));
        if (type != kGroupArt) return 0;
        SetChildrenSelected(*art, true);
        DeselectOwnArts();
        for (int pass = 0; pass < 2; ++pass) {
            RaiseError(ReleaseSelectedCompounds());
            RaiseError(DeselectPreviewArts());
            RaiseError(UniteSelection());
        }
        RaiseError(DeselectPreviewArts());
        RaiseError(sAIArtSet->NewArtSet(&set));
        TakeUnitedArt(set, art);
        return 0;
    });
    if (set != nullptr) sAIArtSet->DisposeArtSet(&set);
}

int32_t RetraceOutlines(AdmDialogHandle dialog) {
    return RunGuarded([&]() -> int32_t {
        TraceGlobals& g = *gTraceGlobals;
        RaiseError(CheckTraceMemory());
        RaiseError(TraceOutlines());
        DisposeIfValid(&g.selectionLineArt);
        RaiseError(BuildPathArt(&g.selectionLineArt, g.rasterMatrix, gWorkingList,
                                g.selectionLineColor));
        NotifyPreview(dialog);
        return 0;
    });
}

int32_t RetraceLines(AdmDialogHandle dialog) {
    return RunGuarded([&]() -> int32_t {
        TraceGlobals& g = *gTraceGlobals;
        if (gWorkingList.empty()) {
            DisposeIfValid(&g.traceLineArt);
            return 0;
        }
        RaiseError(CheckTraceMemory());
        DisposeIfValid(&g.traceLineArt);
        RaiseError(MakeTraceLines());
        const TraceColor colour = g.modeTab == 1 ? g.traceLineColor : kEasyTabRed;
        RaiseError(BuildPathArt(&g.traceLineArt, g.rasterMatrix, gResultList, colour));
        if (g.outlineMode) {
            // The union is made inside the group, which stays the preview's art, so that
            // disposing of it takes all of the union along.
            AIArtHandle united = g.traceLineArt;
            OutlineModePass(&united);
        }
        NotifyPreview(dialog);
        return 0;
    });
}

void OnTraceOk(AdmItemHandle item, AdmNotifierHandle notifier) {
    AdmDialogHandle dialog = sADMItem->GetDialog(item);
    const int32_t result = RunGuarded([&]() -> int32_t {
        TraceGlobals& g = *gTraceGlobals;
        RaiseError(CheckTraceMemory());
        sADMItem->DefaultNotify(item, notifier);
        if (g.selectionKind != kSelectByThreshold) {
            // Nothing picked in a colour kind outputs nothing, whatever the list still holds.
            if (gWorkingList.empty() || !g.colourPicked) RaiseError(kTraceNothingToTraceError);
        } else if (gWorkingList.empty()) {
            RaiseError(TraceOutlines());
        }
        if (g.traceLineArt == nullptr) RaiseError(MakeTraceLines());
        AILayerHandle layer = nullptr;
        RaiseError(GetFrameLayer(&layer));
        g.zoom = 1.0;
        AIArtHandle output = nullptr;
        RaiseError(BuildPathArt(&output, g.rasterMatrix, gResultList, kBlack));
        if (g.outlineMode) OutlineModePass(&output);
        sADMDialog->EndModal(dialog, kOkItem);
        SelectOutput(output);
        StoreTraceSettings();
        RaiseError(RenameFrameLayer());
        // Preview arts left in the traced layer would lie beside the result.
        RaiseError(DisposePreviewArts());
        ReleaseTraceSession();
        return 0;
    });
    if (result == 0) return;
    if (result != kTraceCanceledError) ReportErrorOnce(result);
    ReleaseTraceSession();
    sADMDialog->EndModal(dialog, kCancelItem);
}
