/*
 * Exports the selected, printable paths and compound paths as a relief file among the layered ink
 * files. The command collects them and stops with a message when there are none. Otherwise a modal
 * dialog edits four settings (mode, layer count, shape, order), each stored as a preference as
 * soon as the user changes it. OK collects the selection again and hands ExportLayeredFiles a
 * relief table and two callbacks. BuildReliefLayer copies the paths onto a bottom Temp layer in
 * the mode's relief spot colour, and ReliefNameTail reads the settings back into the file name.
 */
#include "Output25D.h"

#include <cstdio>

#include "ArtQueries.h"
#include "ArtSets.h"
#include "ClippedCopies.h"
#include "Commands.h"
#include "DialogBuilder.h"
#include "EpsOutput.h"
#include "ErrorCodes.h"
#include "ErrorReport.h"
#include "ErrorTrap.h"
#include "InkClassification.h"
#include "InkLayerPreparation.h"
#include "PluginGlobals.h"
#include "Preferences.h"
#include "SpotColours.h"
#include "SuitePointers.h"

#include "AILayer.h"

namespace {

constexpr const char* kDialogName = "QuillmarchTools 2.5D Print Dialog";
constexpr int32_t kDialogId = 16079;

// ScanDocumentInks also reads the mode key: 2 places the relief file after silver, any other value
// after top white.
constexpr const char* kModeKey = "25DQMOutputMode";
constexpr const char* kLayerKey = "25DQMOutputLayer";
constexpr const char* kShapeKey = "25DQMOutputShape";
constexpr const char* kOrderKey = "25DQMOutputOrder";

// Layer counts run from 3 to 17 in mode 1 and from 3 to 6 in mode 2.
constexpr int32_t kMinLayers = 3;
constexpr int32_t kMaxLayersStandard = 17;
constexpr int32_t kMaxLayersHighSpeed = 6;

// Shape radios are items 8 to 10, order radios 12 and 13, and mode radios 15 and 16; the stored
// value is a radio's id minus its group's first id, plus one.
enum : int32_t {
    kOkItem = 1,
    kLayerSpin = 5,
    kShape1 = 8,
    kShape3 = 10,
    kOrder1 = 12,
    kOrder2 = 13,
    kStandardMode = 15,
    kHighSpeedMode = 16,
};

struct ReliefSettings {
    int32_t mode = 0, layers = 0, shape = 0, order = 0;
};

int32_t MaxLayers(int32_t mode) {
    return mode == 2 ? kMaxLayersHighSpeed : kMaxLayersStandard;
}

int32_t ReadMode() {
    int32_t mode = 0;
    // A missing mode, or one outside 1..2, reads as 1.
    RaiseError(GetIntegerPrefInRange(kModeKey, &mode, 1, 1, 2));
    return mode;
}

// The four settings as stored, each read within its range (the layer count by the mode's).
ReliefSettings ReadSettings() {
    ReliefSettings s;
    // Mode is read first because it sets the layer count's upper bound: a stored 10 in mode 2 is
    // outside 3..6 and reads as 3.
    s.mode = ReadMode();
    RaiseError(
        GetIntegerPrefInRange(kLayerKey, &s.layers, kMinLayers, kMinLayers, MaxLayers(s.mode)));
    RaiseError(GetIntegerPrefInRange(kShapeKey, &s.shape, 1, 1, 3));
    RaiseError(GetIntegerPrefInRange(kOrderKey, &s.order, 1, 1, 2));
    return s;
}

AdmItemHandle Item(AdmDialogHandle dialog, int32_t id) {
    return sADMDialog->GetItem(dialog, id);
}

// Only the chosen one of the radios first..last is on.
void ShowChoice(AdmDialogHandle dialog, int32_t first, int32_t last, int32_t chosen) {
    for (int32_t id = first; id <= last; ++id)
        sADMItem->SetBooleanValue(Item(dialog, id), id == chosen);
}

// A notify procedure's body after the default notification, on a user change only; its
// errors are shown.
template <typename Body>
void OnUserChange(AdmItemHandle item, AdmNotifierHandle notifier, Body&& body) {
    // Errors raised in body are shown, except the cancel error.
    int32_t result = RunGuarded([&]() -> int32_t {
        sADMItem->DefaultNotify(item, notifier);
        if (sADMNotifier->IsNotifierType(notifier, kADMUserChangedNotifier)) body();
        return 0;
    });
    if (result != 0 && result != kUserCanceledError) ReportError(result);
}

// The object lies on a layer that prints, as the ink files' art does, neither it nor an
// ancestor is hidden, and no ancestor is a compound path.
bool IsReliefPath(AIArtHandle art) {
    // Inner paths of a compound path are refused here; a selected compound path is taken whole.
    AILayerHandle layer = nullptr;
    RaiseError(sAIArt->GetLayerOfArt(art, &layer));
    if (layer == nullptr || !LayerPrints(layer) || IsHiddenArt(art)) return false;
    for (AIArtHandle above = ParentOf(art); above != nullptr; above = ParentOf(above)) {
        if (IsHiddenArt(above) || TypeOf(above) == kCompoundPathArt) return false;
    }
    return true;
}

AICustomColor ReliefDefinition(int32_t mode) {
    AICustomColor definition{};
    definition.kind = kCustomFourColor;
    definition.c.f =
        mode == 2 ? AIFourColorStyle{1.0, 1.0, 1.0, 1.0} : AIFourColorStyle{0.25, 0.25, 0.0, 0.0};
    definition.flag = kCustomSpotColor;
    return definition;
}

// "%02d%01d%01d" of the layer count, the shape and the order, read as the name is built.
int32_t ReliefNameTail(char* tail, size_t size) {
    return RunGuarded([&]() -> int32_t {
        ReliefSettings s = ReadSettings();
        // For example, 5 layers, shape 2 and order 1 give "0521". With counts at most 17 the tail
        // is four characters, so size must be at least 5; a smaller buffer raises
        // kFileNameTooLongError instead of truncating.
        int length = std::snprintf(tail, size, "%02d%01d%01d", s.layers, s.shape, s.order);
        if (length < 0 || static_cast<size_t>(length) >= size) RaiseError(kFileNameTooLongError);
        return 0;
    });
}

} // namespace

int32_t GetIntegerPrefInRange(const char* key, int32_t* value, int32_t def, int32_t min,
                              int32_t max) {
    // read starts from *value, which a key that is not found keeps; every caller here passes 0,
    // below its minimum, so the range check then turns it into def.
    int32_t read = *value;
    int32_t error = GetIntegerPref(key, &read);
    // A key never stored, or one stored as another type, reads as the default.
    if (error != 0 && error != kAIPreferenceNotFoundErr && error != kAIPreferenceTypeErr)
        return error;
    if (error == kAIPreferenceTypeErr) read = def;
    *value = read < min || read > max ? def : read;
    return 0;
}

int32_t CollectReliefPaths(std::vector<AIArtHandle>* list) {
    // Cleared before the guard, so after a failure the list holds whatever was pushed before it.
    list->clear();
    return RunGuarded([&]() -> int32_t {
        HeldArtSet selected;
        RaiseError(sAIArtSet->NewArtSet(&selected.set));
        RaiseError(sAIArtSet->SelectedArtSet(selected.set));
        RaiseError(sAIArtSet->CountArtSet(selected.set, &selected.count));
        for (size_t i = 0; i < selected.count; ++i) {
            AIArtHandle art = selected[i];
            ASInt16 type = TypeOf(art);
            // Only paths and compound paths of the selection count; groups are skipped, not
            // searched.
            if ((type == kPathArt || type == kCompoundPathArt) && IsReliefPath(art))
                list->push_back(art);
        }
        return 0;
    });
}

int32_t MakeReliefStyle(AIPathStyle* style, int32_t mode) {
    return RunGuarded([&]() -> int32_t {
        // The spot colour is found or made under the mode's name. Fill takes it at full tint and
        // stroke is turned off; style's other fields stay as they were.
        const char* name = mode == 2 ? "OrvEmboss_Color" : "OrvEmboss_Clear";
        AIColor relief = FullTint(EnsureSpotColour(name, ReliefDefinition(mode)));
        style->fillPaint = true;
        style->fill.color = relief;
        style->strokePaint = false;
        return 0;
    });
}

int32_t BuildReliefLayer(const std::vector<AIArtHandle>& list) {
    return RunGuarded([&]() -> int32_t {
        int32_t mode = ReadMode();
        AILayerHandle temp = nullptr;
        // Placed below all layers, Temp takes the last index, which the hiding loop skips along
        // with index 0.
        RaiseError(sAILayer->InsertLayer(nullptr, kPlaceBelowAll, &temp));
        {
            HostString title("Temp");
            RaiseError(sAILayer->SetLayerTitle(temp, title.ref));
        }
        RaiseError(sAILayer->SetLayerPrinted(temp, true));
        ClippedCopies copies;
        RaiseError(sAIArt->GetFirstArtOfLayer(temp, &copies.target));
        for (AIArtHandle path : list) {
            AIArtHandle output = nullptr;
            RaiseError(FindOutputArt(path, &output));
            // A path that a group clips is copied with the groups around it, once for all
            // relief paths in them.
            AIArtHandle copy = CopyForFile(copies, path, output);
            AIPathStyle relief = StyleOf(copy);
            RaiseError(MakeReliefStyle(&relief, mode));
            RaiseError(sAIPathStyle->SetPathStyle(copy, &relief));
        }
        TrimClippedCopies(copies);
        ASInt32 layers = 0;
        RaiseError(sAILayer->CountLayers(&layers));
        // Hides indices 1 to count-2: with four layers, 1 and 2 are hidden, and the top layer and
        // Temp stay as they were.
        for (ASInt32 i = 1; i < layers - 1; ++i) {
            AILayerHandle layer = nullptr;
            RaiseError(sAILayer->GetNthLayer(i, &layer));
            RaiseError(sAILayer->SetLayerVisible(layer, false));
        }
        return 0;
    });
}

int32_t ExportReliefLayers(const std::vector<AIArtHandle>& list) {
    InkTable table;
    // The relief form lets the table's list hold one more entry, the relief file.
    table.form = InkTableForm::Relief;
    // relief and its lambda last only for this call, and the lambda refers to the caller's list;
    // the name tail reads the settings again each time it is called.
    ReliefFile relief{list.size(), [&]() { return BuildReliefLayer(list); }, ReliefNameTail};
    return ExportLayeredFiles(&table, &relief);
}

// With no relief paths, an info message is shown and then the cancel error, which undoes without a
// report, as a dialog cancel does.
void Output25DCommand() {
    int32_t result = RunGuarded([]() -> int32_t {
        std::vector<AIArtHandle> list;
        RaiseError(CollectReliefPaths(&list));
        if (list.empty()) {
            ShowInfoMessage(0);
            RaiseError(kUserCanceledError);
        }
        int32_t answer = sADMDialog->Modal(gPluginGlobals->pluginRef, kDialogName, kDialogId, 0,
                                           InitOutput25DDialog, nullptr);
        if (answer == kADMCancelItemID) RaiseError(kUserCanceledError);
        return 0;
    });
    if (result == 0) return;
    if (result != kUserCanceledError) ReportError(result);
    sAIUndo->UndoChanges();
}

int32_t InitOutput25DDialog(AdmDialogHandle dialog) {
    int32_t result = RunGuarded([&]() -> int32_t {
        BuildDialogFromTable(dialog, k25DOutputDialogTable);
        // Settings are read clamped, so the spin's range and value and the three radio groups
        // start in line with the stored mode; shape 2, for example, turns on item 9.
        ReliefSettings s = ReadSettings();
        AdmItemHandle spin = Item(dialog, kLayerSpin);
        sADMItem->SetUnits(spin, kADMNoUnits);
        sADMItem->SetMinIntValue(spin, kMinLayers);
        sADMItem->SetMaxIntValue(spin, MaxLayers(s.mode));
        sADMItem->SetIntValue(spin, s.layers);
        ShowChoice(dialog, kShape1, kShape3, kShape1 + s.shape - 1);
        ShowChoice(dialog, kOrder1, kOrder2, kOrder1 + s.order - 1);
        ShowChoice(dialog, kStandardMode, kHighSpeedMode, kStandardMode + s.mode - 1);
        sADMItem->SetNotifyProc(Item(dialog, kOkItem), OnOutput25DOk);
        sADMItem->SetNotifyProc(spin, OnOutput25DLayers);
        for (int32_t id = kShape1; id <= kShape3; ++id)
            sADMItem->SetNotifyProc(Item(dialog, id), OnOutput25DShape);
        for (int32_t id = kOrder1; id <= kOrder2; ++id)
            sADMItem->SetNotifyProc(Item(dialog, id), OnOutput25DOrder);
        for (int32_t id = kStandardMode; id <= kHighSpeedMode; ++id)
            sADMItem->SetNotifyProc(Item(dialog, id), OnOutput25DMode);
        return 0;
    });
    if (result != 0) ReportError(result);
    return result;
}

// The count is stored at once rather than at OK, so it persists even if the dialog is cancelled.
void OnOutput25DLayers(AdmItemHandle item, AdmNotifierHandle notifier) {
    OnUserChange(item, notifier, [&] {
        int32_t layers = sADMItem->GetIntValue(item);
        sADMItem->SetIntValue(item, layers);
        RaiseError(PutIntegerPref(kLayerKey, layers));
    });
}

void OnOutput25DShape(AdmItemHandle item, AdmNotifierHandle notifier) {
    OnUserChange(item, notifier, [&] {
        int32_t id = sADMItem->GetID(item);
        RaiseError(PutIntegerPref(kShapeKey, id - kShape1 + 1));
        ShowChoice(sADMItem->GetDialog(item), kShape1, kShape3, id);
    });
}

void OnOutput25DOrder(AdmItemHandle item, AdmNotifierHandle notifier) {
    OnUserChange(item, notifier, [&] {
        int32_t id = sADMItem->GetID(item);
        RaiseError(PutIntegerPref(kOrderKey, id - kOrder1 + 1));
        ShowChoice(sADMItem->GetDialog(item), kOrder1, kOrder2, id);
    });
}

// Switching to mode 2 reads the count against 3..17, so a stored 12 is seen as 12 and lowered to
// 6; the spin's maximum then follows the new mode.
void OnOutput25DMode(AdmItemHandle item, AdmNotifierHandle notifier) {
    OnUserChange(item, notifier, [&] {
        int32_t id = sADMItem->GetID(item);
        int32_t mode = id == kHighSpeedMode ? 2 : 1;
        AdmDialogHandle dialog = sADMItem->GetDialog(item);
        RaiseError(PutIntegerPref(kModeKey, mode));
        AdmItemHandle spin = Item(dialog, kLayerSpin);
        if (mode == 2) {
            int32_t layers = 0;
            RaiseError(GetIntegerPrefInRange(kLayerKey, &layers, kMinLayers, kMinLayers,
                                             kMaxLayersStandard));
            if (layers > kMaxLayersHighSpeed)
                RaiseError(PutIntegerPref(kLayerKey, kMaxLayersHighSpeed));
        }
        sADMItem->SetMaxIntValue(spin, MaxLayers(mode));
        ShowChoice(dialog, kStandardMode, kHighSpeedMode, id);
    });
}

void OnOutput25DOk(AdmItemHandle, AdmNotifierHandle) {
    int32_t result = RunGuarded([]() -> int32_t {
        std::vector<AIArtHandle> list;
        // The selection is collected again here, since the command's list is not passed to the
        // dialog; an empty one stops with the message and a silent cancel.
        RaiseError(CollectReliefPaths(&list));
        if (list.empty()) {
            ShowInfoMessage(0);
            RaiseError(kUserCanceledError);
        }
        RaiseError(ExportReliefLayers(list));
        return 0;
    });
    // Export errors are reported here and never reach Output25DCommand's undo.
    if (result != 0 && result != kUserCanceledError) ReportError(result);
}
