#include "TraceDialog.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "ErrorTrap.h"
#include "TraceDialogBuilder.h"
#include "TraceErrors.h"
#include "TraceGlobals.h"
#include "TraceLanguage.h"
#include "TraceOutput.h"
#include "TracePipelines.h"
#include "TraceSession.h"
#include "TraceSuites.h"
#include "TraceView.h"

namespace {

constexpr int32_t kEasyTab = 0, kDetailsTab = 1;
constexpr int32_t kUnitsNone = 0, kUnitsPoints = 1, kUnitsDegrees = 7;
constexpr AdmActionMask kPreviewMask = 0xA600A6, kOverviewMask = 0x60006;
constexpr AdmActionMask kEasySliderMask = 0x40006, kPressMask = 4;
constexpr int32_t kLeftButtonDown = 2;
constexpr int32_t kDialogColour = 5, kDisabledColour = 6;

const int32_t kEasyItems[] = {61, 62, 63, 64, 65, 66};
const int32_t kDetailsItems[] = {12, 13, 14, 15, 16, 49, 50, 51, 17, 41, 20, 21, 54, 45, 24, 53, 55,
                                 56, 46, 25, 52, 57, 58, 22, 44, 26, 27, 42, 30, 31, 32, 37, 39};
const int32_t kParticularItems[] = {25, 24, 45, 46, 53, 52, 55, 56, 57, 58};

// What the easy slider's notifications last acted on (-1: nothing). The toolkit notifies one
// change of it twice while it is dragged (the drag event and the thumb's move) and three times
// at its release (the release, the thumb let go, the value changed): each would rebuild the
// grey preview or trace the picture again. Another item that sets the threshold forgets them.
struct EasySliderActs {
    int32_t previewed, traced;
} gEasySlider{-1, -1};

void ForgetEasySliderActs() {
    gEasySlider = {-1, -1};
}

// The tab strip as last drawn, for its track procedure.
struct TabStripState {
    int16_t count;
    int16_t ids[2];
    int32_t edges[3];
} gTabStrip;

TraceGlobals& G() {
    return *gTraceGlobals;
}

AdmItemHandle Item(AdmDialogHandle dialog, int32_t id) {
    return sADMDialog->GetItem(dialog, id);
}

// Runs a procedure's body under its own trap; a caught code other than cancel is shown.
template <typename Body> void Trapped(Body&& body) {
    ForgetShownOverflow();
    const int32_t result = RunGuarded([&]() -> int32_t {
        body();
        return 0;
    });
    if (result != 0 && result != kTraceCanceledError) ReportError(result);
}

bool UserChanged(AdmNotifierHandle notifier) {
    return sADMNotifier->IsNotifierType(notifier, kADMUserChangedNotifier) != 0;
}

// The common re-trace: outlines first when there are none yet (threshold kind), then the lines.
void Retrace(AdmDialogHandle dialog) {
    if (gWorkingList.empty() && G().selectionKind == kSelectByThreshold)
        RaiseError(RetraceOutlines(dialog));
    RaiseError(RetraceLines(dialog));
}

void RetraceByThreshold(AdmDialogHandle dialog) {
    if (G().selectionKind != kSelectByThreshold) return;
    RaiseError(RetraceOutlines(dialog));
    RaiseError(RetraceLines(dialog));
}

void SetThresholdItems(AdmDialogHandle dialog, std::initializer_list<int32_t> ids) {
    for (int32_t id : ids) sADMItem->SetIntValue(Item(dialog, id), G().threshold);
}

void ShowTabItems(AdmDialogHandle dialog) {
    const bool easy = G().modeTab == kEasyTab;
    for (int32_t id : kEasyItems) sADMItem->Show(Item(dialog, id), easy);
    for (int32_t id : kDetailsItems) sADMItem->Show(Item(dialog, id), !easy);
    if (!easy) ShowParameterItems(dialog);
    sADMItem->Invalidate(Item(dialog, kModeTabsItem));
    // The views follow the tab here rather than when the strip is painted, so exposing the
    // dialog never calls the host.
    RestyleViews();
    RedrawItem(dialog, kPreviewItem);
}

// ---- The mode tab strip ---------------------------------------------------------------------

// The tab strips are drawn in the small font: a label stands one font height above a point 2
// pixels over the 15-pixel row's foot, and the toolkit's normal font is taller than that here
// (10 points, 17 pixels a line, where the host's dialogs had 8 points and 13 pixels), so its
// letters would be cut at the top.
constexpr int32_t kTabFont = kADMSmallFont;

void DrawModeTabs(AdmItemHandle item, AdmDrawerHandle drawer) {
    const intptr_t tabs = reinterpret_cast<intptr_t>(sADMDialog->GetUserData(sADMItem->GetDialog(item)));
    const char* labels[2];
    int16_t count = 0;
    if (tabs & 1) gTabStrip.ids[count] = kEasyTab, labels[count++] = Translate("<kModeEasyTabText>");
    if (tabs & 2)
        gTabStrip.ids[count] = kDetailsTab, labels[count++] = Translate("<kModeDetailsTabText>");
    int32_t current = 0;
    for (int16_t j = 0; j < count; ++j)
        if (gTabStrip.ids[j] == G().modeTab) current = j;
    gTabStrip.count = count;
    sADMDrawer->SetFont(drawer, kTabFont);
    DrawTabStrip(drawer, labels, count, current, gTabStrip.edges, 1);
}

int32_t TrackModeTabs(AdmItemHandle item, AdmTrackerHandle tracker) {
    AdmDialogHandle dialog = sADMItem->GetDialog(item);
    AdmPoint point{};
    sADMTracker->GetPoint(tracker, &point);
    int32_t hit = 0;
    if (sADMTracker->GetAction(tracker) == kLeftButtonDown && point.y <= 15 && gTabStrip.count > 0) {
        const std::vector<int32_t> edges(gTabStrip.edges, gTabStrip.edges + gTabStrip.count + 1);
        const int32_t j = TabAt(edges, point.x);
        if (j >= 0) {
            G().modeTab = gTabStrip.ids[j];
            hit = 1;
        }
    }
    ForgetEasySliderActs();
    Trapped([&] {
        if (G().modeTab == kDetailsTab) {
            G().threshold = sADMItem->GetIntValue(Item(dialog, kEasyThresholdItem));
            SetThresholdItems(dialog, {kThresholdEditItem, kThresholdSliderItem});
        } else {
            G().threshold = sADMItem->GetIntValue(Item(dialog, kThresholdSliderItem));
            SetThresholdItems(dialog, {kEasyThresholdItem});
            RaiseError(BuildThresholdPreview());
        }
    });
    sADMItem->DefaultTrack(item, tracker);
    return hit;
}

void OnModeTabs(AdmItemHandle item, AdmNotifierHandle notifier) {
    sADMItem->DefaultNotify(item, notifier);
    ShowTabItems(sADMItem->GetDialog(item));
}

void DrawCaption(AdmDrawerHandle drawer, const char* key) {
    const char* labels[1] = {Translate(key)};
    int32_t edges[2];
    sADMDrawer->SetFont(drawer, kTabFont);
    DrawTabStrip(drawer, labels, 1, 0, edges, 1);
}

void DrawPreviewCaption(AdmItemHandle, AdmDrawerHandle drawer) {
    DrawCaption(drawer, "<kOutlinePictureButtonText>");
}

void DrawOverviewCaption(AdmItemHandle, AdmDrawerHandle drawer) {
    DrawCaption(drawer, "<kOultineAllPreviewText>");
}

// ---- Threshold ------------------------------------------------------------------------------

// The threshold a threshold item now shows goes to the other items and the picture is traced
// again (while the easy slider is dragged only its grey preview follows).
void ApplyThreshold(AdmItemHandle item, int32_t value, std::initializer_list<int32_t> items) {
    Trapped([&] {
        AdmDialogHandle dialog = sADMItem->GetDialog(item);
        G().threshold = value;
        SetThresholdItems(dialog, items);
        RetraceByThreshold(dialog);
    });
}

// A threshold item of the details tab the user changed. skipSame: an edit that leaves the
// value as it was traces nothing.
void ThresholdChanged(AdmItemHandle item, AdmNotifierHandle notifier,
                      std::initializer_list<int32_t> items, bool skipSame) {
    sADMItem->DefaultNotify(item, notifier);
    if (!UserChanged(notifier)) return;
    const int32_t value = sADMItem->GetIntValue(item);
    if (skipSame && value == G().threshold) return;
    ForgetEasySliderActs();
    ApplyThreshold(item, value, items);
}

void OnThresholdEdit(AdmItemHandle item, AdmNotifierHandle notifier) {
    ThresholdChanged(item, notifier, {kThresholdSliderItem}, true);
}

void OnThresholdSlider(AdmItemHandle item, AdmNotifierHandle notifier) {
    ThresholdChanged(item, notifier,
                     {kThresholdSliderItem, kThresholdEditItem, kEasyThresholdItem}, false);
}

// Each value the thumb is dragged to rebuilds the grey preview once; its release (or a change
// by the keyboard) traces once, at whatever value it ends, the drag's own value included.
void OnEasyThresholdSlider(AdmItemHandle item, AdmNotifierHandle notifier) {
    sADMItem->DefaultNotify(item, notifier);
    if (!UserChanged(notifier)) return;
    const int32_t value = sADMItem->GetIntValue(item);
    if (G().applyFlag == 0) {
        gEasySlider.traced = -1;
        if (value == gEasySlider.previewed) return;
        gEasySlider.previewed = value;
    } else {
        if (value == gEasySlider.traced) return;
        gEasySlider = {-1, value};
    }
    ApplyThreshold(item, value, {kEasyThresholdItem, kThresholdEditItem, kThresholdSliderItem});
}

// While the thumb is dragged only the grey preview follows; the release traces.
int32_t TrackEasyThresholdSlider(AdmItemHandle item, AdmTrackerHandle tracker) {
    sADMItem->DefaultTrack(item, tracker);
    G().applyFlag = 0;
    if (sADMTracker->GetAction(tracker) == -kLeftButtonDown) {
        G().applyFlag = 1;
        G().threshold = sADMItem->GetIntValue(item);
        sADMItem->SetIntValue(item, G().threshold);
    }
    sADMItem->SendNotify(item, kADMUserChangedNotifier);
    return 1;
}

// ---- Selection kind -------------------------------------------------------------------------

void ArrowTool(AdmDialogHandle dialog) {
    G().previewTool = 0;
    sADMItem->SetBooleanValue(Item(dialog, kArrowToolItem), 1);
    sADMItem->SetBooleanValue(Item(dialog, kZoomToolItem), 0);
    sADMItem->SetBooleanValue(Item(dialog, kHandToolItem), 0);
    sADMItem->SendNotify(Item(dialog, kArrowToolItem), kADMUserChangedNotifier);
}

void SelectKind(AdmItemHandle item, int16_t kind) {
    Trapped([&] {
        TraceGlobals& g = G();
        AdmDialogHandle dialog = sADMItem->GetDialog(item);
        g.selectionKind = kind;
        ArrowTool(dialog);
        for (int32_t id : {kSelectAllItem, kSelectRangeItem, kSelectRegionItem})
            sADMItem->SetBooleanValue(Item(dialog, id), id == kSelectAllItem + kind);
        if (kind != kSelectByThreshold) {
            g.viewPicture = 1;
            sADMItem->SetBooleanValue(Item(dialog, kViewPictureItem), 1);
        }
        RaiseError(CaptureRaster(g.workCopy, gTraceBuffers.current, &g.artSlice, &g.workSlice,
                                 &g.tile, &g.rasterRecord));
        if (kind == kSelectByThreshold) {
            RaiseError(RetraceOutlines(dialog));
            RaiseError(RetraceLines(dialog));
        } else {
            RedrawItem(dialog, kPreviewItem);
        }
    });
}

void OnSelectAllRadio(AdmItemHandle item, AdmNotifierHandle) {
    SelectKind(item, kSelectByThreshold);
}
void OnSelectColorRangeRadio(AdmItemHandle item, AdmNotifierHandle) {
    SelectKind(item, kSelectColorRange);
}
void OnSelectColorRegionRadio(AdmItemHandle item, AdmNotifierHandle) {
    SelectKind(item, kSelectColorRegion);
}

// ---- Views ----------------------------------------------------------------------------------

void OnViewCheck(AdmItemHandle item, AdmNotifierHandle) {
    TraceGlobals& g = G();
    AdmDialogHandle dialog = sADMItem->GetDialog(item);
    const int32_t value = sADMItem->GetBooleanValue(item);
    switch (sADMItem->GetID(item)) {
    case kViewPictureItem:
    case kEasyViewPictureItem:
        g.viewPicture = value;
        break;
    case kViewSelectLineItem:
        g.viewSelectLine = value;
        break;
    default:
        g.viewTraceLine = value;
    }
    sADMItem->SetBooleanValue(Item(dialog, kUnevennessItem), g.dilationErosion);
    for (int32_t id : {kViewPictureItem, kEasyViewPictureItem})
        sADMItem->SetBooleanValue(Item(dialog, id), g.viewPicture);
    sADMItem->SetBooleanValue(Item(dialog, kViewSelectLineItem), g.viewSelectLine);
    for (int32_t id : {kViewTraceLineItem, kEasyViewTraceLineItem})
        sADMItem->SetBooleanValue(Item(dialog, id), g.viewTraceLine);
    RedrawItem(dialog, kPreviewItem);
}

// ---- Selection area tools -------------------------------------------------------------------

// Rebuilds the selection-line art from the working list, redraws the preview and traces lines.
void RebuildSelectionLines(AdmDialogHandle dialog) {
    TraceGlobals& g = G();
    RaiseError(sAIArt->DisposeArt(g.selectionLineArt));
    g.selectionLineArt = nullptr;
    RaiseError(BuildPathArt(&g.selectionLineArt, g.rasterMatrix, gWorkingList,
                            g.selectionLineColor));
    RedrawItem(dialog, kPreviewItem);
    RaiseError(RetraceLines(dialog));
}

bool HasSelectionLines() {
    return G().selectionLineArt != nullptr && sAIArt->ValidArt(G().selectionLineArt, true);
}

void OnInvertSelectArea(AdmItemHandle item, AdmNotifierHandle notifier) {
    sADMItem->DefaultNotify(item, notifier);
    Trapped([&] {
        RaiseError(CheckTraceMemory());
        if (!UserChanged(notifier) || !HasSelectionLines()) return;
        RaiseError(InvertSelection());
        RebuildSelectionLines(sADMItem->GetDialog(item));
    });
}

void OnUnevennessCheck(AdmItemHandle item, AdmNotifierHandle) {
    Trapped([&] {
        G().dilationErosion = sADMItem->GetBooleanValue(item);
        if (!G().dilationErosion || !HasSelectionLines()) return;
        RaiseError(SmoothSelection());
        RebuildSelectionLines(sADMItem->GetDialog(item));
    });
}

// ---- Parameter modes and line modes ---------------------------------------------------------

struct LineMode {
    const char* key;
    float toleranceLength, cornerRadius;
};
constexpr LineMode kFineLineMode{"<kFineLineMode>", 1.21f, 49.0f};
constexpr LineMode kFastLineMode{"<kFastLineMode>", 4.7f, 50.0f};

void ApplyLineMode(AdmItemHandle popup) {
    char text[64] = {};
    AdmEntryHandle entry = sADMList->GetActiveEntry(sADMItem->GetList(popup));
    if (entry != nullptr) sADMEntry->GetText(entry, text, sizeof text);
    const LineMode& mode =
        std::strcmp(text, Translate(kFineLineMode.key)) == 0 ? kFineLineMode : kFastLineMode;
    TraceGlobals& g = G();
    g.toleranceLength = mode.toleranceLength;
    g.cornerRadius = mode.cornerRadius;
    std::snprintf(g.recommendMode, sizeof g.recommendMode, "%s", mode.key);
    Retrace(g.traceDialog);
}

void OnLineModePopup(AdmItemHandle item, AdmNotifierHandle notifier) {
    sADMItem->DefaultNotify(item, notifier);
    Trapped([&] { ApplyLineMode(item); });
}

void OnRecommendedModeRadio(AdmItemHandle item, AdmNotifierHandle) {
    Trapped([&] {
        AdmDialogHandle dialog = sADMItem->GetDialog(item);
        G().manageMode = 1;
        ShowParameterItems(dialog);
        if (gWorkingList.empty() && G().selectionKind == kSelectByThreshold)
            RaiseError(RetraceOutlines(dialog));
        sADMItem->SetBooleanValue(Item(dialog, kParticularItem), 0);
        RaiseError(RetraceLines(dialog));
        sADMItem->SendNotify(Item(dialog, kLineModeItem), kADMUserChangedNotifier);
    });
}

void OnParticularModeRadio(AdmItemHandle item, AdmNotifierHandle) {
    Trapped([&] {
        AdmDialogHandle dialog = sADMItem->GetDialog(item);
        TraceGlobals& g = G();
        g.manageMode = 0;
        ShowParameterItems(dialog);
        for (int32_t id : {kTraceLengthEditItem, kTraceLengthSliderItem})
            sADMItem->SetFloatValue(Item(dialog, id), g.toleranceLength);
        for (int32_t id : {kCornerEditItem, kCornerSliderItem})
            sADMItem->SetFloatValue(Item(dialog, id), g.cornerRadius);
        sADMItem->SetBooleanValue(Item(dialog, kRecommendedItem), 0);
        Retrace(dialog);
    });
}

// An edit or slider of a float parameter: a new value is stored, its twin takes it, and the
// lines are traced again. Edits ignore a value that did not change.
void FloatParameter(AdmItemHandle item, AdmNotifierHandle notifier, float* value, int32_t twin,
                    bool isEdit) {
    sADMItem->DefaultNotify(item, notifier);
    if (!UserChanged(notifier)) return;
    Trapped([&] {
        const float now = sADMItem->GetFloatValue(item);
        if (isEdit && now == *value) return;
        *value = now;
        AdmDialogHandle dialog = sADMItem->GetDialog(item);
        sADMItem->SetFloatValue(Item(dialog, twin), now);
        Retrace(dialog);
    });
}

void OnTracePointLengthEdit(AdmItemHandle item, AdmNotifierHandle notifier) {
    FloatParameter(item, notifier, &G().toleranceLength, kTraceLengthSliderItem, true);
}
void OnTracePointLengthSlider(AdmItemHandle item, AdmNotifierHandle notifier) {
    FloatParameter(item, notifier, &G().toleranceLength, kTraceLengthEditItem, false);
}
void OnCornerRadiusEdit(AdmItemHandle item, AdmNotifierHandle notifier) {
    FloatParameter(item, notifier, &G().cornerRadius, kCornerSliderItem, true);
}
void OnCornerRadiusSlider(AdmItemHandle item, AdmNotifierHandle notifier) {
    FloatParameter(item, notifier, &G().cornerRadius, kCornerEditItem, false);
}

void NoiseLevel(AdmItemHandle item, AdmNotifierHandle notifier, int32_t twin, bool redraw) {
    sADMItem->DefaultNotify(item, notifier);
    if (!UserChanged(notifier)) return;
    Trapped([&] {
        const int32_t now = sADMItem->GetIntValue(item);
        if (now == G().eraseNoiseLevel) return;
        G().eraseNoiseLevel = now;
        AdmDialogHandle dialog = sADMItem->GetDialog(item);
        sADMItem->SetIntValue(Item(dialog, twin), now);
        Retrace(dialog);
        if (redraw) RedrawItem(dialog, kPreviewItem);
    });
}

void OnNoiseLevelEdit(AdmItemHandle item, AdmNotifierHandle notifier) {
    NoiseLevel(item, notifier, kNoiseSliderItem, false);
}
void OnNoiseLevelSlider(AdmItemHandle item, AdmNotifierHandle notifier) {
    NoiseLevel(item, notifier, kNoiseEditItem, true);
}

void OnOutlineModeCheck(AdmItemHandle item, AdmNotifierHandle notifier) {
    if (!UserChanged(notifier)) return;
    Trapped([&] {
        G().outlineMode = G().outlineMode == 0 ? 1 : 0;
        sADMItem->SetBooleanValue(item, G().outlineMode);
        Retrace(sADMItem->GetDialog(item));
    });
}

// ---- Line colour swatches -------------------------------------------------------------------

TraceColor& SwatchColour(AdmItemHandle item) {
    return sADMItem->GetID(item) == kSelectionColorItem ? G().selectionLineColor
                                                         : G().traceLineColor;
}

void OnLineColorSwatch(AdmItemHandle item, AdmNotifierHandle notifier) {
    sADMItem->DefaultNotify(item, notifier);
    if (!UserChanged(notifier)) return;
    Trapped([&] {
        TraceColor& colour = SwatchColour(item);
        const AdmRGBColor in{colour.red, colour.green, colour.blue};
        AdmRGBColor out = in;
        AdmRect bounds{};
        sADMItem->GetBoundsRect(item, &bounds);
        if (sADMBasic->ChooseColor({bounds.left, bounds.bottom}, &in, &out) != 0) {
            colour = {out.red, out.green, out.blue};
        }
        sADMItem->Invalidate(item);
        RaiseError(RestyleViews());
    });
}

void DrawLineColorSwatch(AdmItemHandle item, AdmDrawerHandle drawer) {
    AdmRect bounds{};
    sADMDrawer->GetBoundsRect(drawer, &bounds);
    sADMDrawer->SetADMColor(drawer, kDialogColour);
    sADMDrawer->FillRect(drawer, &bounds);
    if (sADMItem->IsEnabled(item)) {
        const TraceColor& colour = SwatchColour(item);
        const AdmRGBColor rgb{colour.red, colour.green, colour.blue};
        sADMDrawer->SetRGBColor(drawer, &rgb);
        sADMDrawer->FillRect(drawer, &bounds);
    } else {
        sADMDrawer->SetADMColor(drawer, kDisabledColour);
        sADMDrawer->DrawRect(drawer, &bounds);
    }
}

int32_t TrackLineColorSwatch(AdmItemHandle item, AdmTrackerHandle tracker) {
    AdmPoint point{};
    sADMTracker->GetPoint(tracker, &point);
    AdmRect local{};
    sADMItem->GetLocalRect(item, &local);
    return point.x <= local.right ? 1 : 0;
}

void OnTraceCancel(AdmItemHandle item, AdmNotifierHandle) {
    ReleaseTraceSession();
    sADMDialog->EndModal(sADMItem->GetDialog(item), kTraceCancelItem);
}

// ---- Set-up ---------------------------------------------------------------------------------

void SetRange(AdmDialogHandle dialog, int32_t id, double value, double minimum, double maximum,
              bool integer) {
    AdmItemHandle item = Item(dialog, id);
    if (integer) {
        sADMItem->SetMinIntValue(item, int32_t(minimum));
        sADMItem->SetMaxIntValue(item, int32_t(maximum));
        sADMItem->SetIntValue(item, int32_t(value));
    } else {
        sADMItem->SetMinFloatValue(item, float(minimum));
        sADMItem->SetMaxFloatValue(item, float(maximum));
        sADMItem->SetFloatValue(item, float(value));
    }
}

void SetValues(AdmDialogHandle dialog) {
    TraceGlobals& g = G();
    SetRange(dialog, kEasyThresholdItem, g.suggestedThreshold, 2, 254, true);
    SetRange(dialog, kThresholdSliderItem, g.threshold, 2, 254, true);
    SetRange(dialog, kThresholdEditItem, g.threshold, 2, 254, true);
    sADMItem->SetUnits(Item(dialog, kThresholdEditItem), kUnitsNone);
    SetRange(dialog, kZoomSliderItem, g.minZoom, g.minZoom, g.maxZoom, false);
    SetRange(dialog, kNoiseEditItem, g.eraseNoiseLevel, 0, 50, true);
    sADMItem->SetUnits(Item(dialog, kNoiseEditItem), kUnitsPoints);
    SetRange(dialog, kNoiseSliderItem, g.eraseNoiseLevel, 0, 50, true);
    for (int32_t id : {kTraceLengthEditItem, kTraceLengthSliderItem}) {
        SetRange(dialog, id, g.toleranceLength, 0.5, id == kTraceLengthEditItem ? 32767 : 15, false);
        sADMItem->SetSmallIncrement(Item(dialog, id), 0.1f);
        sADMItem->SetLargeIncrement(Item(dialog, id), 1.0f);
    }
    sADMItem->SetUnits(Item(dialog, kTraceLengthEditItem), kUnitsPoints);
    SetRange(dialog, kCornerEditItem, g.cornerRadius, 0.5, 180, false);
    sADMItem->SetUnits(Item(dialog, kCornerEditItem), kUnitsDegrees);
    SetRange(dialog, kCornerSliderItem, g.cornerRadius, 0.5, 180, false);
    const struct {
        int32_t id, normal, selected;
    } pictures[] = {{kArrowToolItem, 16055, 16054}, {kZoomToolItem, 16057, 16056},
                    {kHandToolItem, 16059, 16058}, {kOutlineModeItem, 16052, 16051}};
    for (const auto& p : pictures) {
        sADMItem->SetPictureID(Item(dialog, p.id), p.normal, nullptr);
        sADMItem->SetSelectedPictureID(Item(dialog, p.id), p.selected, nullptr);
    }
}

void SetStates(AdmDialogHandle dialog) {
    TraceGlobals& g = G();
    for (int32_t id : {kSelectAllItem, kSelectRangeItem, kSelectRegionItem})
        sADMItem->SetBooleanValue(Item(dialog, id), id == kSelectAllItem + g.selectionKind);
    sADMItem->SetBooleanValue(Item(dialog, kParticularItem), g.manageMode == 0);
    sADMItem->SetBooleanValue(Item(dialog, kRecommendedItem), g.manageMode == 1);
    ShowParameterItems(dialog);
    sADMItem->SetBooleanValue(Item(dialog, kUnevennessItem), g.dilationErosion);
    for (int32_t id : {kViewPictureItem, kEasyViewPictureItem})
        sADMItem->SetBooleanValue(Item(dialog, id), g.viewPicture);
    sADMItem->SetBooleanValue(Item(dialog, kViewSelectLineItem), g.viewSelectLine);
    for (int32_t id : {kViewTraceLineItem, kEasyViewTraceLineItem})
        sADMItem->SetBooleanValue(Item(dialog, id), g.viewTraceLine);
    sADMItem->SetBooleanValue(Item(dialog, kOutlineModeItem), g.outlineMode);
    sADMItem->SetBooleanValue(Item(dialog, kArrowToolItem), g.previewTool == 0);
    sADMItem->SetBooleanValue(Item(dialog, kZoomToolItem), g.previewTool == 3);
    sADMItem->SetBooleanValue(Item(dialog, kHandToolItem), g.previewTool == 2);
}

void InstallProcedures(AdmDialogHandle dialog) {
    const struct {
        int32_t id;
        AdmItemNotifyProc notify;
    } notifies[] = {
        {kModeTabsItem, OnModeTabs},
        {kSelectAllItem, OnSelectAllRadio},
        {kSelectRangeItem, OnSelectColorRangeRadio},
        {kSelectRegionItem, OnSelectColorRegionRadio},
        {kThresholdEditItem, OnThresholdEdit},
        {kThresholdSliderItem, OnThresholdSlider},
        {kEasyThresholdItem, OnEasyThresholdSlider},
        {kViewPictureItem, OnViewCheck},
        {kViewSelectLineItem, OnViewCheck},
        {kViewTraceLineItem, OnViewCheck},
        {kEasyViewPictureItem, OnViewCheck},
        {kEasyViewTraceLineItem, OnViewCheck},
        {kInvertItem, OnInvertSelectArea},
        {kUnevennessItem, OnUnevennessCheck},
        {kRecommendedItem, OnRecommendedModeRadio},
        {kParticularItem, OnParticularModeRadio},
        {kLineModeItem, OnLineModePopup},
        {kOutlineModeItem, OnOutlineModeCheck},
        {kTraceLengthEditItem, OnTracePointLengthEdit},
        {kTraceLengthSliderItem, OnTracePointLengthSlider},
        {kCornerEditItem, OnCornerRadiusEdit},
        {kCornerSliderItem, OnCornerRadiusSlider},
        {kNoiseEditItem, OnNoiseLevelEdit},
        {kNoiseSliderItem, OnNoiseLevelSlider},
        {kSelectionColorItem, OnLineColorSwatch},
        {kTraceColorItem, OnLineColorSwatch},
        {kTraceOkItem, OnTraceOk},
        {kTraceCancelItem, OnTraceCancel},
    };
    for (const auto& n : notifies) sADMItem->SetNotifyProc(Item(dialog, n.id), n.notify);
    sADMItem->SetDrawProc(Item(dialog, kModeTabsItem), DrawModeTabs);
    sADMItem->SetDrawProc(Item(dialog, kPreviewCaptionItem), DrawPreviewCaption);
    sADMItem->SetDrawProc(Item(dialog, kOverviewCaptionItem), DrawOverviewCaption);
    sADMItem->SetTrackProc(Item(dialog, kModeTabsItem), TrackModeTabs);
    sADMItem->SetMask(Item(dialog, kModeTabsItem), kPressMask);
    sADMItem->SetTrackProc(Item(dialog, kEasyThresholdItem), TrackEasyThresholdSlider);
    sADMItem->SetMask(Item(dialog, kEasyThresholdItem), kEasySliderMask);
    InstallPreviewProcedures(dialog);
    sADMItem->SetMask(Item(dialog, kPreviewItem), kPreviewMask);
    sADMItem->SetMask(Item(dialog, kOverviewItem), kOverviewMask);
    for (int32_t id : {kSelectionColorItem, kTraceColorItem}) {
        sADMItem->SetDrawProc(Item(dialog, id), DrawLineColorSwatch);
        sADMItem->SetTrackProc(Item(dialog, id), TrackLineColorSwatch);
        sADMItem->SetMask(Item(dialog, id), kPressMask);
    }
}

} // namespace

void ShowParameterItems(AdmDialogHandle dialog) {
    const bool recommended = G().manageMode == 1;
    for (int32_t id : kParticularItems) sADMItem->Show(Item(dialog, id), !recommended);
    sADMItem->Show(Item(dialog, kLineModeItem), recommended);
    sADMItem->Invalidate(Item(dialog, 42));
}

void RedrawItem(AdmDialogHandle dialog, int32_t itemId) {
    AdmItemHandle item = Item(dialog, itemId);
    if (item != nullptr) sADMItem->SendNotify(item, kADMUserChangedNotifier);
}

int32_t InitTraceDialog(AdmDialogHandle dialog) {
    const int32_t result = RunGuarded([&]() -> int32_t {
        TraceGlobals& g = G();
        g.marginH = g.marginV = kViewMargin;
        g.traceDialog = dialog;
        g.overviewDrawn = 0;
        g.previewTool = 0;
        g.maxZoom = kMaxTraceZoom;
        g.modeTab = kEasyTab;
        const AdmRect client{0, 0, 793, 580};
        sADMDialog->SetLocalRect(dialog, &client);
        // No cancel item is set: Escape presses nothing and closing the window cancels. Cancel
        // gets its procedure before anything can fail, so a dialog whose set-up failed can
        // still be cancelled with its button.
        BuildDialogFromTable(dialog, kTraceDialogKind);
        sADMItem->SetNotifyProc(Item(dialog, kTraceCancelItem), OnTraceCancel);
        sADMDialog->SetDefaultItemID(dialog, 0);
        sADMItem->Show(Item(dialog, kTraceHiddenItem), 0);
        AIRealRect bounds{};
        RaiseError(sAIArt->GetArtBounds(g.workCopy, &bounds));
        AdmRect preview{}, overview{};
        sADMItem->GetLocalRect(Item(dialog, kPreviewItem), &preview);
        sADMItem->GetLocalRect(Item(dialog, kOverviewItem), &overview);
        SetUpTraceView(g, bounds, preview, overview);
        RaiseError(PrepareTraceCapture());
        SetStates(dialog);
        FillPopupFromKeys(dialog, kLineModeItem, g.recommendMode, kLineModePopupKind, 1);
        SetValues(dialog);
        InstallProcedures(dialog);
        sADMItem->SendNotify(Item(dialog, kModeTabsItem), kADMUserChangedNotifier);
        g.applyFlag = 1;
        ForgetEasySliderActs();
        sADMItem->SendNotify(Item(dialog, kEasyThresholdItem), kADMUserChangedNotifier);
        return 0;
    });
    if (result != 0 && result != kTraceCanceledError) ReportError(result);
    return result;
}
