#include "WxADMDialog.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/textctrl.h>

#include "AdmBoundary.h"
#include "WxADMDrawer.h"
#include "WxADMNotifier.h"

namespace {
// Caption and system menu: no close box, no resize border, no minimise or maximise box.
constexpr long kDialogStyle = wxCAPTION | wxSYSTEM_MENU;
} // namespace

WxADMDialog::WxADMDialog(wxWindow* parent, int32_t dialogID, int32_t style, AdmUserData data)
    : wxDialog(parent, dialogID, wxEmptyString, wxDefaultPosition, wxDefaultSize, kDialogStyle,
               "dialog"),
      userData(data), admStyle(style) {
    Bind(wxEVT_CHAR_HOOK, &WxADMDialog::OnCharHook, this);
    Bind(wxEVT_SHOW, &WxADMDialog::OnShow, this);
}

WxADMDialog::~WxADMDialog() {
    if (!notifyProc) return;
    WxADMNotifier notifier{this, this, kADMDestroyNotifier};
    AdmGuardVoid("dialog notify procedure", [&] { notifyProc(this, &notifier); });
}

AdmItemHandle WxADMDialog::FindItem(int32_t itemID) const {
    for (wxWindow* child : GetChildren())
        if (child->GetId() == itemID) return static_cast<AdmItemHandle>(child->GetClientData());
    return nullptr;
}

void WxADMDialog::SetDefaultItemID(int32_t itemID) {
    for (wxWindow* child : GetChildren()) {
        if (child->GetId() != itemID) continue;
        if (auto* button = dynamic_cast<wxButton*>(child))
            button->SetDefault();
        else
            SetDefaultItem(child);
        break;
    }
    SetAffirmativeId(itemID);
}

int32_t WxADMDialog::GetDefaultItemID() const {
    wxWindow* item = GetDefaultItem(); // a temporary default goes first
    return item ? item->GetId() : -1;
}

void WxADMDialog::FillUnsetItemIDs() {
    if (GetDefaultItemID() == -1) SetDefaultItemID(kADMDefaultItemID);
    if (GetEscapeId() == wxID_ANY) SetEscapeId(kADMCancelItemID);
}

void WxADMDialog::ConnectPaint() {
    Bind(wxEVT_PAINT, &WxADMDialog::OnPaint, this);
}

void WxADMDialog::OnPaint(wxPaintEvent& event) {
    AdmGuardVoid("dialog paint", [&] {
        wxPaintDC dc(this);
        const wxColour background = dc.GetBackground().GetColour();
        dc.SetBrush(wxBrush(background));
        dc.SetPen(wxPen(background, 1));
        WxADMDrawer drawer = AdmMakeDrawer(dc);
        if (drawProc) drawProc(this, &drawer);
    });
    event.Skip();
}

// The toolkit gives the first focus to the topmost control. When that is a push button other
// than the default item, Return would press it instead of the default (the About box would start
// the news program); the default item takes the focus then, unless an item asked for it.
void WxADMDialog::OnShow(wxShowEvent& event) {
    if (event.IsShown()) CallAfter(&WxADMDialog::FocusDefaultOverOtherButton);
    event.Skip();
}

void WxADMDialog::FocusDefaultOverOtherButton() {
    if (focusAsked) return;
    auto* button = dynamic_cast<wxButton*>(GetDefaultItem());
    wxWindow* focus = FindFocus();
    if (!button || !button->IsEnabled() || !button->IsShown() || focus == button) return;
    if (focus && focus->GetParent() == this && dynamic_cast<wxButton*>(focus)) button->SetFocus();
}

// Return clicks the default item when it is an enabled button, unless the focused control takes
// Return itself (a button activates itself, a field may process Enter).
void WxADMDialog::OnCharHook(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    if ((key != WXK_RETURN && key != WXK_NUMPAD_ENTER) || event.HasAnyModifiers()) {
        event.Skip();
        return;
    }
    wxWindow* focus = FindFocus();
    const bool takesEnter =
        (dynamic_cast<wxTextCtrl*>(focus) || dynamic_cast<wxComboBox*>(focus)) &&
        focus->HasFlag(wxTE_PROCESS_ENTER);
    if (dynamic_cast<wxButton*>(focus) || takesEnter) {
        event.Skip();
        return;
    }
    auto* button = dynamic_cast<wxButton*>(GetDefaultItem());
    if (!button || !button->IsEnabled() || !button->IsShown()) {
        event.Skip();
        return;
    }
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}
