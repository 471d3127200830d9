// "ADM Notifier Suite": what a notify procedure may ask of its notifier.
#include "AdmBoundary.h"
#include "AdmSuites.h"
#include "WxADMNotifier.h"

ADMNotifierSuite AdmNotifierSuite = {};

namespace {

AdmItemHandle GetItem(AdmNotifierHandle n) {
    return n ? static_cast<AdmItemHandle>(n->target) : nullptr;
}

// The dialog the target belongs to (never the target itself, which is no dialog).
AdmDialogHandle GetDialog(AdmNotifierHandle n) {
    return n ? n->dialog : nullptr;
}

int32_t IsNotifierType(AdmNotifierHandle n, const char* type) {
    return n && type && n->type == AdmWiden(type) ? 1 : 0;
}

void GetNotifierType(AdmNotifierHandle n, char* type, int32_t length) {
    AdmCopyText(n ? AdmNarrow(n->type) : std::string(), type, length);
}

} // namespace

void InitAdmNotifierSuite() {
    AdmNotifierSuite.GetItem = GetItem;
    AdmNotifierSuite.GetDialog = GetDialog;
    AdmNotifierSuite.IsNotifierType = IsNotifierType;
    AdmNotifierSuite.GetNotifierType = GetNotifierType;
}
