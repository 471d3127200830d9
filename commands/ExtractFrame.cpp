#include "ExtractFrame.h"

#include <cstdio>
#include <cstring>
#include <unordered_set>
#include <utility>
#include <vector>

#include "ArtPreparation.h"
#include "ArtQueries.h"
#include "ArtSets.h"
#include "Commands.h"
#include "CutContour.h"
#include "DialogBuilder.h"
#include "ErrorCodes.h"
#include "ErrorReport.h"
#include "ErrorTrap.h"
#include "HostOperations.h"
#include "Language.h"
#include "LoopProgress.h"
#include "PluginGlobals.h"
#include "Preferences.h"
#include "SuiteLayouts.h"
#include "SuitePointers.h"

#include "AIGroup.h"
#include "AILayer.h"
#include "AIPath.h"

namespace {

constexpr const char* kDialogName = "QuillmarchTools Extract Frame Dialog";
constexpr int32_t kDialogId = 16077;
constexpr const char* kJoinSection = "[SHADOW_DIALOG]";
constexpr const char* kMiterJoinKey = "<kMiterJoinType>";
constexpr int16_t kOutlineSteps = 6;
constexpr int32_t kItemTextSize = 128;
constexpr float kValueLimit = kExtractFrameValueLimit;

// A language value holds at most 511 bytes; the counts at most 6 characters each.
constexpr size_t kProgressLabelSize = 512;
constexpr size_t kProgressTextSize = kProgressLabelSize + 32;

// Expansion of plug-in art and symbols is repeated while it finds more. Art that keeps
// yielding new plug-in art would never let it end; past the depth the host itself nests
// symbols and plug-in art (64), the art counts as art that cannot be framed.
constexpr int kMostExpansionRounds = 64;

enum : int32_t {
    kOffsetItem = 3,
    kJoinItem = 4,
    kInsideItem = 5,
    kMiterLimitItem = 6,
    kMiterLimitLabel = 9,
};

struct Progress {
    int16_t total = 0;
    int16_t step = 0;
};
Progress gProgress;

void CancelWithoutPath() {
    ShowInfoMessage(0);
    RaiseError(kUserCanceledError);
}

// The entries of a set, to be asked about many times.
std::unordered_set<AIArtHandle> EntriesOf(AIArtSet set) {
    size_t count = 0;
    RaiseError(sAIArtSet->CountArtSet(set, &count));
    std::unordered_set<AIArtHandle> entries;
    for (size_t i = 0; i < count; ++i) {
        AIArtHandle entry = nullptr;
        RaiseError(sAIArtSet->IndexArtSet(set, i, &entry));
        entries.insert(entry);
    }
    return entries;
}

bool ShouldDuplicate(AIArtHandle art, const std::unordered_set<AIArtHandle>& entries) {
    AILayerHandle layer = nullptr;
    AIArtHandle layerGroup = nullptr, parent = nullptr;
    RaiseError(sAIArt->GetLayerOfArt(art, &layer));
    RaiseError(sAIArt->GetFirstArtOfLayer(layer, &layerGroup));
    if (art == layerGroup) return false;
    RaiseError(sAIArt->GetArtParent(art, &parent));
    if (parent == layerGroup) return true;
    return !entries.contains(parent);
}

// Entries 0 and 1 of the working layer are the frame on top and whatever the host lists next,
// which may be the user's own art. The layer must still hold two objects; then the frame alone
// is selected again, so that only the frame is united and stroked. A frame the offset left
// without any path cancels as a selection without paths does.
// On a layer of its own the frame may be alone, and there is no art of the user's to keep apart.
void SelectFrameOnLayer(const FrameLayer& layer) {
    HeldArtSet frame;
    RaiseError(GetSelectedArtSet(&frame.set, &frame.count));
    if (!layer.own) RaiseError(SelectFirstTwoLayerArts(layer.layer));
    RaiseError(DeselectAll());
    RaiseError(ReselectValidArt(frame.set));
    if (CountSelectedPaths() < 1) CancelWithoutPath();
}

void ExpandUntilNothingExpands() {
    for (int round = 0; round <= kMostExpansionRounds; ++round) {
        int32_t count = 0;
        RaiseError(ExpandPluginAndSymbolArt(&count));
        if (count == 0) return;
    }
    RaiseError(kImpossibleArtError);
}

PluginGlobals& Settings() {
    return *gPluginGlobals;
}

// The join key bounded to its field, cut at a whole UTF-8 character.
void StoreJoin(const char* key) {
    char* field = Settings().extractFrameJoin;
    const size_t size = sizeof Settings().extractFrameJoin;
    size_t length = std::strlen(key);
    if (length >= size) {
        length = size - 1;
        while (length > 0 && (static_cast<unsigned char>(key[length]) & 0xC0) == 0x80)
            --length;
    }
    std::memcpy(field, key, length);
    field[length] = '\0';
}

// The texts the number fields showed when the dialog opened. A field the user did not edit
// keeps the stored value exactly: read back from its rounded text, 0.1 mm shown in inches
// would become 0.
struct ShownNumbers {
    char offset[kItemTextSize] = "";
    char miterLimit[kItemTextSize] = "";
};
ShownNumbers gShown;

// Decimal places that show a length to about a hundredth of a point in the unit.
int32_t PlacesFor(int32_t units) {
    switch (units) {
    case kADMInchUnits:
    case kADMCentimeterUnits:
    case kADMPicaUnits:
        return 4;
    default:
        return 3;
    }
}

// The field's value, or stored when its text is still the one it showed at the start.
float EditedValue(AdmItemHandle item, const char* shown, float stored) {
    char text[kItemTextSize] = "";
    sADMItem->GetText(item, text, kItemTextSize);
    return std::strcmp(text, shown) == 0 ? stored : sADMItem->GetFloatValue(item);
}

const char* JoinKeyOfPopup(AdmDialogHandle dialog, char (&text)[kItemTextSize]) {
    sADMItem->GetText(sADMDialog->GetItem(dialog, kJoinItem), text, kItemTextSize);
    return FindKeyForText(kJoinSection, text);
}

} // namespace

void SetProgressTotal(int16_t total) {
    gProgress.total = total;
    gProgress.step = 0;
}

void StepProgress() {
    ++gProgress.step;
    char label[kProgressLabelSize];
    CopyTranslation(label, sizeof label, "<kProgressTextShori>");
    char text[kProgressTextSize];
    std::snprintf(text, sizeof text, "%s (%d / %d) ", label, gProgress.step, gProgress.total);
    AIUnicodeStringRef shown = nullptr;
    if (sAIUnicodeString->NewFromPlatform(text, &shown) != 0) return;
    UserSetProgressText(shown);
    sAIUnicodeString->Dispose(shown);
}

bool ShouldDuplicateArt(AIArtHandle art, AIArtSet set) {
    return ShouldDuplicate(art, EntriesOf(set));
}

namespace {

} // namespace

// Hidden art prints nothing and must not be cut around; the host's outline, merge, unite and
// offset take every selected shape, seen or not, so it leaves the copy. A hidden clipping path
// still clips what the group shows and stays.
void DisposeHiddenBelow(AIArtHandle copy) {
    AIArtHandle art = nullptr;
    RaiseError(NextArtInSubtree(copy, copy, &art));
    while (art != nullptr) {
        AIArtHandle next = nullptr;
        if (IsHiddenArt(art) && !ClipsItsGroup(art)) {
            // What follows it outside its own subtree.
            for (AIArtHandle at = art; next == nullptr && at != copy; at = ParentOf(at))
                RaiseError(sAIArt->GetArtSibling(at, &next));
            RaiseError(sAIArt->DisposeArt(art));
        } else {
            RaiseError(NextArtInSubtree(copy, art, &next));
        }
        art = next;
    }
}

namespace {

AIArtHandle LayerGroupOf(AIArtHandle art) {
    AILayerHandle layer = nullptr;
    AIArtHandle group = nullptr;
    RaiseError(sAIArt->GetLayerOfArt(art, &layer));
    RaiseError(sAIArt->GetFirstArtOfLayer(layer, &group));
    return group;
}

// Art on a clipped layer prints only inside the layer's clip, and a copy outside the layer
// would lose it: the copies of one clipped layer go into a clipped group of their own, made on
// first need with copies of the layer's clipping paths, which the frame steps then treat as
// any clipping group.
struct ClipWrappers {
    AIArtHandle target = nullptr; // the frame layer's group
    std::vector<std::pair<AIArtHandle, AIArtHandle>> made; // source layer group, wrapper

    AIArtHandle For(AIArtHandle sourceLayerGroup) {
        for (const auto& [source, wrapper] : made)
            if (source == sourceLayerGroup) return wrapper;
        AIArtHandle wrapper = nullptr;
        RaiseError(sAIArt->NewArt(kGroupArt, kPlaceInsideOnTop, target, &wrapper));
        RaiseError(sAIGroup->SetGroupClipped(wrapper, true));
        AIArtHandle child = nullptr;
        RaiseError(sAIArt->GetArtFirstChild(sourceLayerGroup, &child));
        for (; child != nullptr; RaiseError(sAIArt->GetArtSibling(child, &child))) {
            AIArtHandle copy = nullptr;
            if (ClipsItsGroup(child))
                RaiseError(sAIArt->DuplicateArt(child, kPlaceInsideOnTop, wrapper, &copy));
        }
        RaiseError(SetUserAttrInSubtree(wrapper, kArtSelected, kArtSelected));
        made.emplace_back(sourceLayerGroup, wrapper);
        return wrapper;
    }
};

} // namespace

int32_t DuplicateSelectionIntoLayer(AIArtSet set, AIArtHandle layerGroup) {
    return RunGuarded([&]() -> int32_t {
        ClipWrappers wrappers{layerGroup, {}};
        // Looked up once: walking the set for each object's parent took time growing with the
        // square of the selection.
        const std::unordered_set<AIArtHandle> entries = EntriesOf(set);
        size_t count = 0;
        RaiseError(sAIArtSet->CountArtSet(set, &count));
        for (size_t i = 0; i < count; ++i) {
            AIArtHandle art = nullptr, copy = nullptr;
            RaiseError(sAIArtSet->IndexArtSet(set, i, &art));
            if (!ShouldDuplicate(art, entries) || !IsArtVisible(art)) continue;
            AIArtHandle into = layerGroup, source = LayerGroupOf(art);
            if (IsClippedGroup(source)) {
                into = wrappers.For(source);
                // The layer's own clipping paths came with the wrapper.
                if (ParentOf(art) == source && ClipsItsGroup(art)) continue;
            }
            RaiseError(sAIArt->DuplicateArt(art, kPlaceInsideOnTop, into, &copy));
            DisposeHiddenBelow(copy);
            RaiseError(SetUserAttrInSubtree(copy, kArtSelected, kArtSelected));
        }
        return 0;
    });
}

namespace {

bool PrintsUnclipped(AILayerHandle layer) {
    AIBoolean visible = false, printed = false;
    AIArtHandle group = nullptr;
    RaiseError(sAILayer->GetLayerVisible(layer, &visible));
    RaiseError(sAILayer->GetLayerPrinted(layer, &printed));
    RaiseError(sAIArt->GetFirstArtOfLayer(layer, &group));
    return visible && printed && !IsClippedGroup(group);
}

// The frame must print and cut: inside a layer's clip it would be cut away with the art's
// surroundings, and on a layer that does not print it would never reach the RIP. It goes on
// the topmost layer of the selection that prints unclipped, else on a new layer directly above
// the first selected object's.
FrameLayer ChooseFrameLayer(const HeldArtSet& selection) {
    AILayerHandle first = nullptr, previous = nullptr;
    RaiseError(sAIArt->GetLayerOfArt(selection[0], &first));
    // The selection lists its objects layer by layer from the top.
    for (size_t i = 0; i < selection.count; ++i) {
        AILayerHandle layer = nullptr;
        RaiseError(sAIArt->GetLayerOfArt(selection[i], &layer));
        if (layer != previous && PrintsUnclipped(layer)) return {layer, false};
        previous = layer;
    }
    FrameLayer own{nullptr, true};
    RaiseError(sAILayer->InsertLayer(first, kPlaceAbove, &own.layer));
    return own;
}

} // namespace

int32_t PrepareWorkingCopy(FrameLayer* layer) {
    return RunGuarded([&]() -> int32_t {
        HeldArtSet selection;
        RaiseError(GetSelectedArtSet(&selection.set, &selection.count));
        if (selection.count == 0) CancelWithoutPath();
        *layer = ChooseFrameLayer(selection);
        AIArtHandle layerGroup = nullptr;
        RaiseError(sAIArt->GetFirstArtOfLayer(layer->layer, &layerGroup));
        RaiseError(DeselectAll());
        RaiseError(DuplicateSelectionIntoLayer(selection.set, layerGroup));
        RaiseError(ReleaseArtSet(&selection.set));
        return 0;
    });
}

int32_t NormalizeSelectionForFrame() {
    return RunGuarded([]() -> int32_t {
        RaiseError(NormalizeBlendAndStyle());
        ExpandUntilNothingExpands();
        RaiseError(NormalizeBlendAndStyle());
        RaiseError(OutlineTextFrames(1));
        RaiseError(ReplaceImagesByRectangles());
        RaiseError(CheckSupportedArt());
        RaiseError(SeparateClipGroups());
        RaiseError(DeselectUnpaintedPaths());
        if (CountSelectedPaths() < 1) CancelWithoutPath();
        StepProgress();
        RaiseError(OutlineSelectedStrokes());
        StepProgress();
        RaiseError(MergeSelection());
        return 0;
    });
}

int32_t DisposeNonGroupArt(AIArtSet set) {
    return RunGuarded([&]() -> int32_t {
        size_t count = 0;
        RaiseError(sAIArtSet->CountArtSet(set, &count));
        LoopProgress loop{count};
        for (size_t i = 0; i < count; ++i) {
            AIArtHandle art = nullptr;
            RaiseError(sAIArtSet->IndexArtSet(set, i, &art));
            if (sAIArt->ValidArt(art, true) && TypeOf(art) != kGroupArt)
                RaiseError(sAIArt->DisposeArt(art));
            StepLoop(&loop);
        }
        return 0;
    });
}

namespace {

// Unite, then the offset with the current settings; the art from before the offset goes.
void UniteAndOffset(bool deleteUnpainted) {
    PluginGlobals& g = Settings();
    if (deleteUnpainted) RaiseError(DeleteUnpaintedPaths());
    StepProgress();
    RaiseError(UniteSelection());
    RaiseError(DeleteTinyPaths());
    HeldArtSet before;
    RaiseError(GetSelectedArtSet(&before.set, &before.count));
    StepProgress();
    RaiseError(OffsetSelection(g.extractFrameOffset, g.extractFrameJoin, g.extractFrameMiterLimit));
    RaiseError(DisposeNonGroupArt(before.set));
    RaiseError(ReleaseArtSet(&before.set));
    RaiseError(RefreshDocument());
}

} // namespace

int32_t PrepareFrameArt(FrameLayer* layer) {
    return RunGuarded([&]() -> int32_t {
        RaiseError(DeselectUnpaintedPaths());
        RaiseError(PrepareWorkingCopy(layer));
        RaiseError(NormalizeSelectionForFrame());
        return 0;
    });
}

int32_t BuildFrame(const FrameLayer& layer) {
    return RunGuarded([&]() -> int32_t {
        const bool inside = Settings().extractFrameInside == 1;
        UniteAndOffset(inside);
        if (inside) {
            StepProgress();
            RaiseError(UniteSelection());
            SelectFrameOnLayer(layer);
        } else {
            RaiseError(ReleaseSelectedCompoundPaths());
            StepProgress();
            RaiseError(UniteSelection());
            SelectFrameOnLayer(layer);
            RaiseError(ReleaseSelectedCompoundPaths());
            StepProgress();
            RaiseError(UniteSelection());
        }
        RaiseError(ApplyCutContour());
        SelectFrameOnLayer(layer);
        return 0;
    });
}

void ExtractFrameCommand() {
    int32_t result = RunGuarded([]() -> int32_t {
        SetProgressTotal(kOutlineSteps);
        FrameLayer layer;
        RaiseError(PrepareFrameArt(&layer));
        int32_t answer = sADMDialog->Modal(gPluginGlobals->pluginRef, kDialogName, kDialogId, 0,
                                           InitExtractFrameDialog, nullptr);
        if (answer == kADMCancelItemID) RaiseError(kUserCanceledError);
        RaiseError(BuildFrame(layer));
        return 0;
    });
    UserCloseProgress();
    if (result == 0) return;
    if (result != kUserCanceledError) ReportError(result);
    // A half-built frame must not stay: an undo the host refuses is asked for once more.
    if (sAIUndo->UndoChanges() != 0) sAIUndo->UndoChanges();
}

int32_t ExtractFrameWithOptions() {
    return RunGuarded([]() -> int32_t {
        SetProgressTotal(kOutlineSteps);
        RaiseError(DeselectUnpaintedPaths());
        RaiseError(NormalizeSelectionForFrame());
        PluginGlobals& g = Settings();
        g.extractFrameInside = 1;
        StoreJoin(kMiterJoinKey);
        g.extractFrameMiterLimit = 4.0f;
        g.extractFrameOffset = 0.0f;
        UniteAndOffset(true);
        StepProgress();
        RaiseError(UniteSelection());
        return 0;
    });
}

int32_t InitExtractFrameDialog(AdmDialogHandle dialog) {
    int32_t result = RunGuarded([&]() -> int32_t {
        PluginGlobals& g = Settings();
        BuildDialogFromTable(dialog, kExtractFrameDialogTable);
        AdmItemHandle offset = sADMDialog->GetItem(dialog, kOffsetItem);
        AdmItemHandle miterLimit = sADMDialog->GetItem(dialog, kMiterLimitItem);
        const int32_t units = sADMBasic->GetAppUnits(0);
        sADMItem->SetUnits(offset, units);
        sADMItem->SetPrecision(offset, PlacesFor(units));
        sADMItem->SetUnits(miterLimit, kADMNoUnits);
        for (AdmItemHandle item : {offset, miterLimit}) {
            sADMItem->SetMinFloatValue(item, -kValueLimit);
            sADMItem->SetMaxFloatValue(item, kValueLimit);
        }
        sADMItem->SetFloatValue(offset, g.extractFrameOffset);
        sADMItem->SetFloatValue(miterLimit, g.extractFrameMiterLimit);
        sADMItem->GetText(offset, gShown.offset, kItemTextSize);
        sADMItem->GetText(miterLimit, gShown.miterLimit, kItemTextSize);
        FillPopupFromKeys(dialog, kJoinItem, g.extractFrameJoin, kJoinTypeKeyTable, 1);
        sADMItem->SetBooleanValue(sADMDialog->GetItem(dialog, kInsideItem), g.extractFrameInside);
        sADMItem->SetNotifyProc(sADMDialog->GetItem(dialog, kADMDefaultItemID), OnExtractFrameOk);
        AdmItemHandle join = sADMDialog->GetItem(dialog, kJoinItem);
        sADMItem->SetNotifyProc(join, OnJoinTypePopup);
        sADMItem->SendNotify(join, kADMUserChangedNotifier);
        return 0;
    });
    if (result != 0) ReportError(result);
    return 0;
}

void OnJoinTypePopup(AdmItemHandle item, AdmNotifierHandle notifier) {
    sADMItem->DefaultNotify(item, notifier);
    if (!sADMNotifier->IsNotifierType(notifier, kADMUserChangedNotifier)) return;
    AdmDialogHandle dialog = sADMItem->GetDialog(item);
    char text[kItemTextSize] = "";
    const bool miter = std::strcmp(JoinKeyOfPopup(dialog, text), kMiterJoinKey) == 0;
    sADMItem->Enable(sADMDialog->GetItem(dialog, kMiterLimitLabel), miter);
    sADMItem->Enable(sADMDialog->GetItem(dialog, kMiterLimitItem), miter);
}

void OnExtractFrameOk(AdmItemHandle item, AdmNotifierHandle notifier) {
    sADMItem->DefaultNotify(item, notifier);
    AdmDialogHandle dialog = sADMItem->GetDialog(item);
    PluginGlobals& g = Settings();
    g.extractFrameOffset =
        EditedValue(sADMDialog->GetItem(dialog, kOffsetItem), gShown.offset, g.extractFrameOffset);
    g.extractFrameMiterLimit = EditedValue(sADMDialog->GetItem(dialog, kMiterLimitItem),
                                           gShown.miterLimit, g.extractFrameMiterLimit);
    g.extractFrameInside = sADMItem->GetBooleanValue(sADMDialog->GetItem(dialog, kInsideItem));
    char text[kItemTextSize] = "";
    StoreJoin(JoinKeyOfPopup(dialog, text));
    PutRealPref("ExtractFrameOffset", g.extractFrameOffset);
    PutStringPref("ExtractFrameJoin", g.extractFrameJoin);
    PutRealPref("ExtractFrameMiterLimit", g.extractFrameMiterLimit);
    PutBooleanPref("ExtractFrameInside", g.extractFrameInside);
}
