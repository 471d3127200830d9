/*
 * Adds white and black ink layers directly under the top layer, each holding one rectangle over
 * the union of the visible layers' artwork. MultiLayerCommand opens a modal dialog whose init
 * binds the OK item and three mode radios. The radios write the mode into the plug-in globals at
 * once, and OK reads it to build the layers while the dialog is still up. The command undoes its
 * changes when it fails or is cancelled.
 */
#include "MultiLayer.h"

#include <algorithm>

#include "ArtQueries.h"
#include "Commands.h"
#include "DialogBuilder.h"
#include "EpsOutput.h"
#include "ErrorCodes.h"
#include "ErrorReport.h"
#include "ErrorTrap.h"
#include "PluginGlobals.h"
#include "SpotColours.h"
#include "SuitePointers.h"

#include "AILayer.h"
#include "AIPath.h"
#include "AIPathStyle.h"

namespace {

constexpr const char* kDialogName = "QuillmarchTools LayerSelect Dialog";
constexpr int32_t kDialogId = 16062;

// Item 1 is OK and items 4 to 6 are the mode radios; a radio's id minus 3 gives mode 1 to 3.
enum : int32_t { kOkItem = 1, kFirstModeRadio = 4, kLastModeRadio = 6 };

AIColor FourColour(double cyan, double magenta, double yellow, double black) {
    AIColor colour{};
    colour.kind = kFourColor;
    colour.c.f = {cyan, magenta, yellow, black};
    return colour;
}

// The white ink is marked for the RIP by a process-yellow rectangle.
const AIColor kWhiteRectangle = FourColour(0.0, 0.0, 1.0, 0.0);
const AIColor kFullBlackRectangle = FourColour(0.0, 0.0, 0.0, 1.0);
// 30% black; going through float gives 0.3 as a float holds it, not the nearest double.
const AIColor kLightBlackRectangle = FourColour(0.0, 0.0, 0.0, static_cast<double>(0.3f));

AdmItemHandle Item(AdmDialogHandle dialog, int32_t id) {
    return sADMDialog->GetItem(dialog, id);
}

// Turns on only the radio of mode: mode 2 turns item 5 on and items 4 and 6 off, and a mode
// outside 1..3 leaves all three off.
void ShowMode(AdmDialogHandle dialog, int16_t mode) {
    for (int32_t id = kFirstModeRadio; id <= kLastModeRadio; ++id)
        sADMItem->SetBooleanValue(Item(dialog, id), id - kFirstModeRadio + 1 == mode);
}

int32_t CountVisibleLayers() {
    ASInt32 count = 0;
    RaiseError(sAILayer->CountLayers(&count));
    int32_t visible = 0;
    for (ASInt32 i = 0; i < count; ++i) {
        AILayerHandle layer = nullptr;
        sAILayer->GetNthLayer(i, &layer);
        AIBoolean shown = false;
        RaiseError(sAILayer->GetLayerVisible(layer, &shown));
        if (shown) ++visible;
    }
    return visible;
}

// A printed layer of that title directly below `above`, holding the filled rectangle.
AILayerHandle AddInkLayer(AILayerHandle above, const char* title, const AIColor& colour,
                          const AIRealRect& bounds) {
    AILayerHandle layer = nullptr;
    // kPlaceBelow puts the new layer right under above, so chaining each call on the last result
    // stacks the inks downward in call order.
    RaiseError(sAILayer->InsertLayer(above, kPlaceBelow, &layer));
    HostString text(title);
    RaiseError(sAILayer->SetLayerTitle(layer, text.ref));
    RaiseError(sAILayer->SetLayerPrinted(layer, true));
    RaiseError(AddFilledLayerRectangle(layer, colour, bounds));
    return layer;
}

} // namespace

int32_t GetVisibleArtBounds(AIRealRect* bounds) {
    *bounds = AIRealRect{};
    return RunGuarded([&]() -> int32_t {
        ASInt32 count = 0;
        RaiseError(sAILayer->CountLayers(&count));
        bool any = false;
        for (ASInt32 i = 0; i < count; ++i) {
            AILayerHandle layer = nullptr;
            AIBoolean visible = false;
            RaiseError(sAILayer->GetNthLayer(i, &layer));
            RaiseError(sAILayer->GetLayerVisible(layer, &visible));
            if (!visible) continue;
            AIRealRect part;
            bool found = false;
            RaiseError(FindLayerArtBounds(layer, &found, &part));
            // An empty layer is nowhere: its (0, 0, 0, 0) would stretch the inks to the origin.
            if (!found) continue;
            // The first layer with art seeds the union, and later ones widen it: left 0, bottom 0,
            // right 10, top 10 with left 5, bottom -2, right 20, top 8 gives left 0, bottom -2,
            // right 20, top 10.
            if (!any) {
                *bounds = part;
                any = true;
                continue;
            }
            bounds->left = std::min(bounds->left, part.left);
            bounds->bottom = std::min(bounds->bottom, part.bottom);
            bounds->right = std::max(bounds->right, part.right);
            bounds->top = std::max(bounds->top, part.top);
        }
        return 0;
    });
}

int32_t AddFilledLayerRectangle(AILayerHandle layer, const AIColor& colour,
                                const AIRealRect& bounds) {
    return RunGuarded([&]() -> int32_t {
        AIArtHandle group = nullptr, path = nullptr;
        // A layer's first art is its group, so the rectangle goes inside it, above what the layer
        // already holds.
        RaiseError(sAIArt->GetFirstArtOfLayer(layer, &group));
        RaiseError(sAIArt->NewArt(kPathArt, kPlaceInsideOnTop, group, &path));
        // Corners run bottom-left, top-left, top-right, bottom-right; each segment's handles sit
        // on its point, so the edges are straight and every point is a corner.
        const AIRealPoint corners[4] = {{bounds.left, bounds.bottom},
                                        {bounds.left, bounds.top},
                                        {bounds.right, bounds.top},
                                        {bounds.right, bounds.bottom}};
        AIPathSegment segments[4];
        for (int i = 0; i < 4; ++i)
            segments[i] = AIPathSegment{corners[i], corners[i], corners[i], true};
        RaiseError(sAIPath->SetPathSegments(path, 0, 4, segments));
        RaiseError(sAIPath->SetPathClosed(path, true));
        AIPathStyle style = StyleOf(path);
        style.fillPaint = true;
        style.strokePaint = false;
        style.fill.color = colour;
        RaiseError(sAIPathStyle->SetPathStyle(path, &style));
        return 0;
    });
}

// Fewer than two visible layers stops the command with kNoDocumentError before the dialog opens.
void MultiLayerCommand() {
    int32_t result = RunGuarded([]() -> int32_t {
        if (CountVisibleLayers() < 2) RaiseError(kNoDocumentError);
        int32_t answer = sADMDialog->Modal(gPluginGlobals->pluginRef, kDialogName, kDialogId, 0,
                                           InitMultiLayerDialog, nullptr);
        if (answer == kADMCancelItemID) RaiseError(kUserCanceledError);
        return 0;
    });
    // A cancel is undone without a message; any other failure is reported, then undone.
    if (result == 0) return;
    if (result != kUserCanceledError) ReportError(result);
    sAIUndo->UndoChanges();
}

int32_t InitMultiLayerDialog(AdmDialogHandle dialog) {
    int32_t result = RunGuarded([&]() -> int32_t {
        // After the table builds the dialog, the radios are shown and enabled, and the saved mode
        // picks which one is on.
        BuildDialogFromTable(dialog, kWhiteBlackDialogTable);
        for (int32_t id = kFirstModeRadio; id <= kLastModeRadio; ++id) {
            sADMItem->Show(Item(dialog, id), true);
            sADMItem->Enable(Item(dialog, id), true);
        }
        ShowMode(dialog, gPluginGlobals->multiLayerMode);
        sADMItem->SetNotifyProc(Item(dialog, kOkItem), OnMultiLayerOk);
        for (int32_t id = kFirstModeRadio; id <= kLastModeRadio; ++id)
            sADMItem->SetNotifyProc(Item(dialog, id), OnMultiLayerModeRadio);
        return 0;
    });
    if (result != 0) ReportError(result);
    return result;
}

void OnMultiLayerModeRadio(AdmItemHandle item, AdmNotifierHandle notifier) {
    int32_t result = RunGuarded([&]() -> int32_t {
        // The default notification runs first. Only a user change on items 4 to 6 sets the mode,
        // so item 6 gives 3.
        sADMItem->DefaultNotify(item, notifier);
        if (!sADMNotifier->IsNotifierType(notifier, kADMUserChangedNotifier)) return 0;
        int32_t id = sADMItem->GetID(item);
        if (id < kFirstModeRadio || id > kLastModeRadio) return 0;
        gPluginGlobals->multiLayerMode = static_cast<int16_t>(id - kFirstModeRadio + 1);
        ShowMode(sADMItem->GetDialog(item), gPluginGlobals->multiLayerMode);
        return 0;
    });
    if (result != 0) ReportError(result);
}

void OnMultiLayerOk(AdmItemHandle item, AdmNotifierHandle notifier) {
    // Runs outside the guard, so the default handling happens even when building the layers fails.
    sADMItem->DefaultNotify(item, notifier);
    int32_t result = RunGuarded([]() -> int32_t {
        AILayerHandle top = nullptr;
        sAILayer->GetNthLayer(0, &top);
        AIRealRect bounds;
        RaiseError(GetVisibleArtBounds(&bounds));
        // Mode 1 adds one white layer. Mode 3 adds white, full black and white, from the top down.
        // Mode 2, or any other value, adds white over 30% black.
        switch (gPluginGlobals->multiLayerMode) {
        case 1:
            AddInkLayer(top, "white", kWhiteRectangle, bounds);
            break;
        case 3: {
            AILayerHandle white = AddInkLayer(top, "white", kWhiteRectangle, bounds);
            AILayerHandle black = AddInkLayer(white, "black", kFullBlackRectangle, bounds);
            AddInkLayer(black, "white", kWhiteRectangle, bounds);
            break;
        }
        default: {
            AILayerHandle white = AddInkLayer(top, "white", kWhiteRectangle, bounds);
            AddInkLayer(white, "black", kLightBlackRectangle, bounds);
            break;
        }
        }
        return 0;
    });
    // Errors are reported here and are not returned, so they never reach MultiLayerCommand's undo.
    if (result != 0 && result != kUserCanceledError) ReportError(result);
}
