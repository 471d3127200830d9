// "ADM Dialog Suite": modal and modeless dialogs on the host window.
#include <clocale>
#include <string>

#include <wx/dcclient.h>

#include "AdmBoundary.h"
#include "AdmLayerOptions.h"
#include "AdmPluginContext.h"
#include "AdmSuites.h"
#include "WxADMDialog.h"

ADMDialogSuite AdmDialogSuite = {};

namespace {

// Switches the C library's locale for the life of the object and puts the previous one back.
class LocaleSwitch {
  public:
    explicit LocaleSwitch(const char* name) {
        const char* current = std::setlocale(LC_ALL, nullptr);
        previous_ = current ? current : "C";
        if (name) std::setlocale(LC_ALL, name); // an unknown name leaves the locale as it is
    }
    ~LocaleSwitch() { std::setlocale(LC_ALL, previous_.c_str()); }
    LocaleSwitch(const LocaleSwitch&) = delete;
    LocaleSwitch& operator=(const LocaleSwitch&) = delete;

  private:
    std::string previous_; // the whole name, however long
};

WxADMDialog* MakeDialog(SPPluginRef pluginRef, int32_t dialogID, int32_t style,
                        AdmDialogInitProc initProc, AdmUserData data) {
    auto* dialog = new WxADMDialog(AdmGetHostWindow(), dialogID, style, data);
    dialog->pluginRef = pluginRef;
    if (initProc) AdmGuardVoid("dialog init procedure", [&] { initProc(dialog); });
    dialog->FillUnsetItemIDs();
    return dialog;
}

AdmDialogHandle Create(SPPluginRef pluginRef, const char*, int32_t dialogID, int32_t style,
                       AdmDialogInitProc initProc, AdmUserData data) {
    return AdmGuard("ADM Dialog Create", AdmDialogHandle(nullptr), [&] {
        const bool userLocale = AdmGetLayerOptions().createUnderSavedLocale;
        LocaleSwitch locale(userLocale ? AdmGetSavedLocale() : nullptr);
        return MakeDialog(pluginRef, dialogID, style, initProc, data);
    });
}

// Runs the dialog modally with the host window disabled; the host window's enabled state is put
// back as it was, so a nested modal dialog leaves its outer dialog's state alone.
int ShowModalOverHost(WxADMDialog* dialog) {
    wxWindow* host = AdmGetHostWindow();
    const bool hostWasEnabled = host && host->IsEnabled();
    if (host) host->Disable();
    const int result = dialog->ShowModal();
    if (host && hostWasEnabled) host->Enable();
    return result;
}

int32_t Modal(SPPluginRef pluginRef, const char*, int32_t dialogID, int32_t style,
              AdmDialogInitProc initProc, AdmUserData data) {
    return AdmGuard("ADM Dialog Modal", int32_t(-1), [&] {
        LocaleSwitch userLocale(AdmGetSavedLocale());
        WxADMDialog* dialog = MakeDialog(pluginRef, dialogID, style, initProc, data);
        int32_t result = ShowModalOverHost(dialog);
        if (result == wxID_OK) result = dialog->GetDefaultItemID();
        if (result == wxID_CANCEL) result = dialog->GetEscapeId();
        if (AdmGetLayerOptions().deleteModalAtOnce) {
            delete dialog;
        } else {
            dialog->Destroy();
        }
        return result;
    });
}

void Destroy(AdmDialogHandle dialog) {
    AdmGuardVoid("ADM Dialog Destroy", [&] { dialog->Destroy(); });
}

void SetDrawProc(AdmDialogHandle dialog, AdmDialogDrawProc proc) {
    dialog->drawProc = proc;
    AdmGuardVoid("ADM Dialog SetDrawProc", [&] { dialog->ConnectPaint(); });
}

AdmDialogDrawProc GetDrawProc(AdmDialogHandle dialog) {
    return dialog->drawProc;
}
void DefaultDraw(AdmDialogHandle, AdmDrawerHandle) {}

void SetNotifyProc(AdmDialogHandle dialog, AdmDialogNotifyProc proc) {
    dialog->notifyProc = proc;
}
AdmDialogNotifyProc GetNotifyProc(AdmDialogHandle dialog) {
    return dialog->notifyProc;
}
int32_t DefaultNotify(AdmDialogHandle, AdmNotifierHandle) {
    return 0;
}

void SetUserData(AdmDialogHandle dialog, AdmUserData data) {
    dialog->userData = data;
}
AdmUserData GetUserData(AdmDialogHandle dialog) {
    return dialog->userData;
}
SPPluginRef GetPluginRef(AdmDialogHandle dialog) {
    return dialog->pluginRef;
}
// The toolkit's native handle (a GtkWidget* here).
AdmWindowRef GetWindowRef(AdmDialogHandle dialog) {
    return dialog->GetHandle();
}

void Show(AdmDialogHandle dialog, int32_t show) {
    AdmGuardVoid("ADM Dialog Show", [&] { dialog->Show(show != 0); });
}
int32_t IsVisible(AdmDialogHandle dialog) {
    return dialog->IsShown() ? 1 : 0;
}

void SetLocalRect(AdmDialogHandle dialog, const AdmRect* rect) {
    AdmGuardVoid("ADM Dialog SetLocalRect", [&] {
        dialog->SetClientSize(rect->right - rect->left, rect->bottom - rect->top);
    });
}

void GetLocalRect(AdmDialogHandle dialog, AdmRect* rect) {
    const wxSize size = dialog->GetClientSize();
    *rect = {0, 0, size.x, size.y};
}

void SetBoundsRect(AdmDialogHandle dialog, const AdmRect* rect) {
    AdmGuardVoid("ADM Dialog SetBoundsRect", [&] {
        dialog->Move(rect->left, rect->top);
        dialog->SetClientSize(rect->right - rect->left, rect->bottom - rect->top);
    });
}

void GetBoundsRect(AdmDialogHandle dialog, AdmRect* rect) {
    const wxPoint at = dialog->GetPosition();
    const wxSize size = dialog->GetClientSize();
    *rect = {at.x, at.y, at.x + size.x, at.y + size.y};
}

void Move(AdmDialogHandle dialog, int32_t h, int32_t v) {
    AdmGuardVoid("ADM Dialog Move", [&] { dialog->Move(h, v); });
}

void Size(AdmDialogHandle dialog, int32_t width, int32_t height) {
    AdmGuardVoid("ADM Dialog Size", [&] { dialog->SetClientSize(width, height); });
}

void Invalidate(AdmDialogHandle dialog) {
    AdmGuardVoid("ADM Dialog Invalidate", [&] { dialog->Refresh(true); });
}

void Update(AdmDialogHandle dialog) {
    AdmGuardVoid("ADM Dialog Update", [&] { dialog->Update(); });
}

void SetText(AdmDialogHandle dialog, const char* text) {
    AdmGuardVoid("ADM Dialog SetText", [&] { dialog->SetTitle(AdmWiden(text)); });
}

AdmItemHandle GetItem(AdmDialogHandle dialog, int32_t itemID) {
    return dialog ? dialog->FindItem(itemID) : nullptr;
}

AdmItemHandle CreateItem(AdmDialogHandle dialog, int32_t itemID, AdmItemType type,
                         const AdmRect* bounds, AdmItemInitProc initProc, AdmUserData data) {
    if (!AdmItemSuite.Create) InitAdmItemSuite();
    return AdmItemSuite.Create(dialog, itemID, type, bounds, initProc, data, 0);
}

void SetDefaultItemID(AdmDialogHandle dialog, int32_t itemID) {
    AdmGuardVoid("ADM Dialog SetDefaultItemID", [&] { dialog->SetDefaultItemID(itemID); });
}

int32_t GetDefaultItemID(AdmDialogHandle dialog) {
    return dialog->GetDefaultItemID();
}
void SetCancelItemID(AdmDialogHandle dialog, int32_t itemID) {
    dialog->SetEscapeId(itemID);
}
int32_t GetCancelItemID(AdmDialogHandle dialog) {
    return dialog->GetEscapeId();
}

// A dialog ended again before its modal run returns (a procedure that fails after ending it)
// ends with the later item.
int32_t EndModal(AdmDialogHandle dialog, int32_t itemID) {
    AdmGuardVoid("ADM Dialog EndModal", [&] {
        if (dialog->IsModal())
            dialog->EndModal(itemID);
        else
            dialog->SetReturnCode(itemID);
    });
    return 1;
}

} // namespace

void InitAdmDialogSuite() {
    AdmDialogSuite.Create = Create;
    AdmDialogSuite.Modal = Modal;
    AdmDialogSuite.Destroy = Destroy;
    AdmDialogSuite.SetDrawProc = SetDrawProc;
    AdmDialogSuite.GetDrawProc = GetDrawProc;
    AdmDialogSuite.DefaultDraw = DefaultDraw;
    AdmDialogSuite.SetNotifyProc = SetNotifyProc;
    AdmDialogSuite.GetNotifyProc = GetNotifyProc;
    AdmDialogSuite.DefaultNotify = DefaultNotify;
    AdmDialogSuite.SetUserData = SetUserData;
    AdmDialogSuite.GetUserData = GetUserData;
    AdmDialogSuite.GetPluginRef = GetPluginRef;
    AdmDialogSuite.GetWindowRef = GetWindowRef;
    AdmDialogSuite.Show = Show;
    AdmDialogSuite.IsVisible = IsVisible;
    AdmDialogSuite.SetLocalRect = SetLocalRect;
    AdmDialogSuite.GetLocalRect = GetLocalRect;
    AdmDialogSuite.SetBoundsRect = SetBoundsRect;
    AdmDialogSuite.GetBoundsRect = GetBoundsRect;
    AdmDialogSuite.Move = Move;
    AdmDialogSuite.Size = Size;
    AdmDialogSuite.Invalidate = Invalidate;
    AdmDialogSuite.Update = Update;
    AdmDialogSuite.SetText = SetText;
    AdmDialogSuite.GetItem = GetItem;
    AdmDialogSuite.CreateItem = CreateItem;
    AdmDialogSuite.SetDefaultItemID = SetDefaultItemID;
    AdmDialogSuite.GetDefaultItemID = GetDefaultItemID;
    AdmDialogSuite.SetCancelItemID = SetCancelItemID;
    AdmDialogSuite.GetCancelItemID = GetCancelItemID;
    AdmDialogSuite.EndModal = EndModal;
}
