#include "AboutDialog.h"

#include "Commands.h"
#include "DialogBuilder.h"
#include "ErrorCodes.h"
#include "ErrorReport.h"
#include "ErrorTrap.h"
#include "OnlineInfo.h"
#include "PluginGlobals.h"
#include "Preferences.h"
#include "SuitePointers.h"

namespace {

constexpr const char* kDialogName = "About Dialog";
constexpr int32_t kDialogId = 16050;
constexpr const char* kShownVersion = "1.9.0";

enum : int32_t { kOkItem = 1, kOnlineInfoButton = 3, kOnlineInfoCheckItem = 4, kVersionItem = 5 };

} // namespace

int32_t ShowAboutDialog(SPMessageData* message) {
    return sADMDialog->Modal(message->self, kDialogName, kDialogId, 0, InitAboutBox, nullptr);
}

int32_t InitAboutBox(AdmDialogHandle dialog) {
    const int32_t result = RunGuarded([&]() -> int32_t {
        BuildDialogFromTable(dialog, kAboutDialogTable);
        sADMItem->SetText(sADMDialog->GetItem(dialog, kVersionItem), kShownVersion);
        sADMItem->SetBooleanValue(sADMDialog->GetItem(dialog, kOnlineInfoCheckItem),
                                  gPluginGlobals->onlineInfoCheck);
        sADMItem->SetNotifyProc(sADMDialog->GetItem(dialog, kOnlineInfoButton), OnAboutBoxItem);
        sADMItem->SetNotifyProc(sADMDialog->GetItem(dialog, kOkItem), OnAboutBoxItem);
        return 0;
    });
    if (result != 0) ReportError(result);
    return 0;
}

void OnAboutBoxItem(AdmItemHandle item, AdmNotifierHandle notifier) {
    sADMItem->DefaultNotify(item, notifier);
    if (!sADMNotifier->IsNotifierType(notifier, kADMUserChangedNotifier)) return;
    const int32_t result = RunGuarded([&]() -> int32_t {
        const int32_t id = sADMItem->GetID(item);
        if (id == kOkItem) {
            PluginGlobals& g = *gPluginGlobals;
            AdmDialogHandle dialog = sADMItem->GetDialog(item);
            g.onlineInfoCheck =
                sADMItem->GetBooleanValue(sADMDialog->GetItem(dialog, kOnlineInfoCheckItem));
            RaiseError(PutBooleanPref("OnlineInfoCheck", g.onlineInfoCheck));
        } else if (id == kOnlineInfoButton) {
            RaiseError(LaunchOnlineInfo(0));
        }
        return 0;
    });
    if (result != 0 && result != kUserCanceledError) ReportError(result);
}
