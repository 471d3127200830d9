#include "ExtractFrame.h"

#include <cstdio>
#include <cstring>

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
#include "PluginGlobals.h"
#include "Preferences.h"
#include "SuitePointers.h"

#include "AIPath.h"

namespace {

constexpr const char* kDialogName = "QuillmarchTools Extract Frame Dialog";
constexpr int32_t kDialogId = 16077;
constexpr const char* kJoinSection = "[SHADOW_DIALOG]";
constexpr const char* kMiterJoinKey = "<kMiterJoinType>";
constexpr int16_t kOutlineSteps = 6;
constexpr int32_t kItemTextSize = 128;
constexpr float kValueLimit = 16000.0f;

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

bool IsEntryOf(AIArtHandle art, AIArtSet set) {
    size_t count = 0;
    RaiseError(sAIArtSet->CountArtSet(set, &count));
    for (size_t i = 0; i < count; ++i) {
        AIArtHandle entry = nullptr;
        RaiseError(sAIArtSet->IndexArtSet(set, i, &entry));
        if (entry == art) return true;
    }
    return false;
}

// Entries 0 and 1 of the working layer are the frame on top and whatever the host lists next,
// which may be the user's own art. The layer must still hold two objects; then the frame alone
// is selected again, so that only the frame is united and stroked. A frame the offset left
// without any path cancels as a selection without paths does.
void SelectFrameOnLayer(AILayerHandle layer) {
    HeldArtSet frame;
    RaiseError(GetSelectedArtSet(&frame.set, &frame.count));
    RaiseError(SelectFirstTwoLayerArts(layer));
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
    sAIUser->SetProgressText(shown);
    sAIUnicodeString->Dispose(shown);
}

bool ShouldDuplicateArt(AIArtHandle art, AIArtSet set) {
    AILayerHandle layer = nullptr;
    AIArtHandle layerGroup = nullptr, parent = nullptr;
    RaiseError(sAIArt->GetLayerOfArt(art, &layer));
    RaiseError(sAIArt->GetFirstArtOfLayer(layer, &layerGroup));
    if (art == layerGroup) return false;
    RaiseError(sAIArt->GetArtParent(art, &parent));
    if (parent == layerGroup) return true;
    return !IsEntryOf(parent, set);
}

namespace {

bool IsHidden(AIArtHandle art) {
    ASInt32 hidden = 0;
    RaiseError(sAIArt->GetArtUserAttr(art, kArtHidden, &hidden));
    return hidden != 0;
}

bool ClipsItsGroup(AIArtHandle art) {
    ASInt16 type = TypeOf(art);
    if (type != kPathArt && type != kCompoundPathArt) return false;
    AIBoolean clip = false;
    RaiseError(sAIPath->GetPathIsClip(art, &clip));
    return clip;
}

// Hidden art prints nothing and must not be cut around; the host's outline, merge, unite and
// offset take every selected shape, seen or not, so it leaves the copy. A hidden clipping path
// still clips what the group shows and stays.
void DisposeHiddenBelow(AIArtHandle copy) {
    AIArtHandle art = nullptr;
    RaiseError(NextArtInSubtree(copy, copy, &art));
    while (art != nullptr) {
        AIArtHandle next = nullptr;
        if (IsHidden(art) && !ClipsItsGroup(art)) {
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

} // namespace

int32_t DuplicateSelectionIntoLayer(AIArtSet set, AIArtHandle layerGroup) {
    return RunGuarded([&]() -> int32_t {
        size_t count = 0;
        RaiseError(sAIArtSet->CountArtSet(set, &count));
        for (size_t i = 0; i < count; ++i) {
            AIArtHandle art = nullptr, copy = nullptr;
            RaiseError(sAIArtSet->IndexArtSet(set, i, &art));
            if (!ShouldDuplicateArt(art, set) || HiddenAlongParents(art)) continue;
            RaiseError(sAIArt->DuplicateArt(art, kPlaceInsideOnTop, layerGroup, &copy));
            DisposeHiddenBelow(copy);
            RaiseError(SetUserAttrInSubtree(copy, kArtSelected, kArtSelected));
        }
        return 0;
    });
}

int32_t PrepareWorkingCopy(AILayerHandle* layer) {
    return RunGuarded([&]() -> int32_t {
        HeldArtSet selection;
        RaiseError(GetSelectedArtSet(&selection.set, &selection.count));
        if (selection.count == 0) CancelWithoutPath();
        AIArtHandle layerGroup = nullptr;
        RaiseError(sAIArt->GetLayerOfArt(selection[0], layer));
        RaiseError(sAIArt->GetFirstArtOfLayer(*layer, &layerGroup));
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
        for (size_t i = 0; i < count; ++i) {
            AIArtHandle art = nullptr;
            RaiseError(sAIArtSet->IndexArtSet(set, i, &art));
            if (!sAIArt->ValidArt(art, true)) continue;
            if (TypeOf(art) != kGroupArt) RaiseError(sAIArt->DisposeArt(art));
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

int32_t PrepareFrameArt(AILayerHandle* layer) {
    return RunGuarded([&]() -> int32_t {
        RaiseError(DeselectUnpaintedPaths());
        RaiseError(PrepareWorkingCopy(layer));
        RaiseError(NormalizeSelectionForFrame());
        return 0;
    });
}

int32_t BuildFrame(AILayerHandle layer) {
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
        AILayerHandle layer = nullptr;
        RaiseError(PrepareFrameArt(&layer));
        int32_t answer = sADMDialog->Modal(gPluginGlobals->pluginRef, kDialogName, kDialogId, 0,
                                           InitExtractFrameDialog, nullptr);
        if (answer == kADMCancelItemID) RaiseError(kUserCanceledError);
        RaiseError(BuildFrame(layer));
        return 0;
    });
    sAIUser->CloseProgress();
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
