#include "SettingDialog.h"

#include <cstring>

#include "Commands.h"
#include "DialogBuilder.h"
#include "ErrorCodes.h"
#include "ErrorReport.h"
#include "ErrorTrap.h"
#include "PluginGlobals.h"
#include "Preferences.h"
#include "SuitePointers.h"

namespace {

constexpr const char* kDialogName = "QuillmarchTools Setting Dialog";
constexpr int32_t kDialogId = 16062;
constexpr const char* kJisKey = "<kSettingBrailleJISRadio>";
constexpr const char* kAdaKey = "<kSettingBrailleADARadio>";

enum : int32_t { kOkItem = 1, kLayerCheckItem = 3, kJisRadio = 4, kAdaRadio = 5 };

AdmItemHandle Item(AdmDialogHandle dialog, int32_t id) {
    return sADMDialog->GetItem(dialog, id);
}

} // namespace

void SettingCommand() {
    const int32_t result = RunGuarded([]() -> int32_t {
        const int32_t answer = sADMDialog->Modal(gPluginGlobals->pluginRef, kDialogName, kDialogId,
                                                 0, InitSettingDialog, nullptr);
        if (answer == kADMCancelItemID) RaiseError(kUserCanceledError);
        return 0;
    });
    if (result == 0) return;
    if (result != kUserCanceledError) ReportError(result);
    sAIUndo->UndoChanges();
}

int32_t InitSettingDialog(AdmDialogHandle dialog) {
    const int32_t result = RunGuarded([&]() -> int32_t {
        const PluginGlobals& g = *gPluginGlobals;
        BuildDialogFromTable(dialog, kSettingDialogTable);
        sADMItem->SetBooleanValue(Item(dialog, kLayerCheckItem), g.printLayerCheck);
        sADMItem->SetBooleanValue(Item(dialog, kJisRadio),
                                  std::strcmp(g.brailleType, kJisKey) == 0);
        sADMItem->SetBooleanValue(Item(dialog, kAdaRadio),
                                  std::strcmp(g.brailleType, kAdaKey) == 0);
        sADMItem->SetNotifyProc(Item(dialog, kOkItem), OnSettingOk);
        sADMItem->SetNotifyProc(Item(dialog, kJisRadio), OnBrailleTypeRadio);
        sADMItem->SetNotifyProc(Item(dialog, kAdaRadio), OnBrailleTypeRadio);
        return 0;
    });
    if (result != 0) ReportError(result);
    return result;
}

// The two radio buttons act as one group: the one clicked is on, the other off.
void OnBrailleTypeRadio(AdmItemHandle item, AdmNotifierHandle notifier) {
    sADMItem->DefaultNotify(item, notifier);
    const int32_t id = sADMItem->GetID(item);
    AdmDialogHandle dialog = sADMItem->GetDialog(item);
    sADMItem->SetBooleanValue(Item(dialog, kJisRadio), id == kJisRadio);
    sADMItem->SetBooleanValue(Item(dialog, kAdaRadio), id == kAdaRadio);
}

void OnSettingOk(AdmItemHandle item, AdmNotifierHandle notifier) {
    sADMItem->DefaultNotify(item, notifier);
    AdmDialogHandle dialog = sADMItem->GetDialog(item);
    PluginGlobals& g = *gPluginGlobals;
    g.printLayerCheck = sADMItem->GetBooleanValue(Item(dialog, kLayerCheckItem));
    const char* braille = sADMItem->GetBooleanValue(Item(dialog, kAdaRadio)) ? kAdaKey : kJisKey;
    std::strcpy(g.brailleType, braille);
    PutBooleanPref("PrintLayerCheck", g.printLayerCheck);
    PutStringPref("BrailleType", g.brailleType);
}
