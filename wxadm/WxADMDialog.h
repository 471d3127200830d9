// The toolkit dialog behind an ADM dialog handle.
#pragma once

#include <wx/dialog.h>

#include "AdmSuites.h"

class WxADMDialog : public wxDialog {
  public:
    // A dialog on `parent` (the host window, or none) whose window id is the ADM dialog id.
    WxADMDialog(wxWindow* parent, int32_t dialogID, int32_t admStyle, AdmUserData userData);
    // Calls the notify procedure, if any, while the dialog and its items are still whole.
    ~WxADMDialog() override;

    SPPluginRef pluginRef = nullptr;
    AdmUserData userData;
    int32_t admStyle; // stored only: the toolkit style is fixed
    AdmDialogDrawProc drawProc = nullptr;
    AdmDialogNotifyProc notifyProc = nullptr;
    bool focusAsked = false; // an item was given the focus: the first focus is left to it

    // The item whose control is the first direct child with this window id, or null.
    AdmItemHandle FindItem(int32_t itemID) const;
    void SetDefaultItemID(int32_t itemID);
    int32_t GetDefaultItemID() const;
    // Fills the default (1) and cancel (2) ids the init procedure left unset.
    void FillUnsetItemIDs();
    void ConnectPaint();
    // Items keep the bounds they were given: the toolkit would stretch a lone child over the
    // whole client area.
    bool Layout() override { return false; }

  private:
    void OnPaint(wxPaintEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnShow(wxShowEvent& event);
    void FocusDefaultOverOtherButton();
};
