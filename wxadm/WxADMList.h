// The row set behind popup items, list boxes and popup menus, and its rows. One adapter makes a
// list control, a combo box and a menu look like one ADM list.
#pragma once

#include <vector>

#include <wx/event.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/menu.h>

#include "AdmSuites.h"

struct WxADMEntry {
    WxADMList* list;
    int32_t id = 0;
    AdmUserData userData = nullptr;
    int32_t pictureID = 0; // stored and reported, not drawn
};

class WxADMList : public wxEvtHandler {
  public:
    enum class Kind { ListControl, ComboBox, Menu };

    explicit WxADMList(wxWindow* control); // a list control or a combo box
    explicit WxADMList(wxMenu* menu);
    // Drops the image list, the menu-entry vector and the entry records made for this list, and
    // forgets a grabbed entry of this list. The plug-ins never destroy the entries of a dialog's
    // popups, so records that outlived their list were never freed; a handle kept past its list
    // is no longer live and answers as absent.
    ~WxADMList() override;

    // A new entry record of this list (not yet in a row), and the release of one being deleted.
    WxADMEntry* NewEntry();
    void ReleaseEntry(WxADMEntry* entry);

    Kind GetKind() const { return kind_; }
    // The control went with its dialog: the list answers as empty from now on.
    void ForgetControl() { control_ = nullptr; }
    wxWindow* GetControl() const { return control_; }
    wxMenu* GetMenu() const { return menu_; }

    int GetCount() const;
    WxADMEntry* EntryAt(int index) const;       // null outside the list
    int IndexOf(const WxADMEntry* entry) const; // -1 when absent
    int Insert(const wxString& text, int index, WxADMEntry* entry);
    int Append(const wxString& text, WxADMEntry* entry);
    void Remove(int index);
    wxString GetEntryText(int index) const; // empty outside the list
    void SetEntryText(int index, const wxString& text);
    int GetSelectedIndex() const; // -1 when none
    int GetSelectedCount() const;
    bool IsIndexSelected(int index) const;
    void SelectIndex(int index);
    void SelectNone();
    void MakeSeparator(int index);
    void Check(int index, bool check);
    wxRect GetRowRect(int index) const; // list controls only

    // The menu's chosen entry index after a popup (-3: none chosen).
    int chosenMenuIndex = -3;
    // Shows the menu over `window` at `at` and records the choice.
    void PopupMenu(wxWindow* window, const wxPoint& at);

    AdmActionMask mask = static_cast<AdmActionMask>(0xFFFDFFFF);
    wxRect entryTextRect;
    AdmEntryNotifyProc notifyProc = nullptr;
    AdmEntryDrawProc drawProc = nullptr;
    AdmEntryTrackProc trackProc = nullptr;

    void SetNotifyProc(AdmEntryNotifyProc proc);
    void SetTrackProc(AdmEntryTrackProc proc);

    // Handlers the list control routes to its owner.
    void OnSelection(wxCommandEvent& event);
    void OnPaint(wxPaintEvent& event, wxWindow* painted);
    void OnMouse(wxMouseEvent& event);
    void OnKeyUp(wxKeyEvent& event);

  private:
    bool Gone() const { return kind_ != Kind::Menu && !control_; }
    int RowAt(const wxPoint& position) const;
    void FitComboFont();
    Kind kind_;
    wxWindow* control_ = nullptr;
    wxMenu* menu_ = nullptr;
    struct MenuRow {
        WxADMEntry* entry;
        int commandID; // wxID_SEPARATOR once the row is a separator
        wxString text; // as set: the toolkit shows an empty label as a blank
    };
    std::vector<MenuRow> menuEntries_;
    std::vector<WxADMEntry*> records_; // every live entry record made for this list
    int nextCommandID_ = 1000;
    wxImageList* imageList_ = nullptr;
    bool selectionBound_ = false;
};

// The entry a drag started on, shared by all lists; cleared when the entry or its list goes.
WxADMEntry*& AdmGrabbedEntry();

// Whether entry is a record not yet deleted, by the Entry suite or with its list.
bool AdmEntryIsLive(const WxADMEntry* entry);
// Deletes a live record; the caller has taken it out of its list's rows.
void AdmDeleteEntry(WxADMEntry* entry);

// The list control of list-box items. Selection, paint, mouse and key input go to its owner list.
class MyListCtrl : public wxListCtrl {
  public:
    MyListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);
    void SetOwner(WxADMList* owner) { owner_ = owner; }
    WxADMList* GetOwner() const { return owner_; }
    wxString OnGetItemText(long item, long column) const override;
    // The window that shows the rows (the toolkit's list control paints through a child).
    wxWindow* GetRowWindow() const;

  private:
    void OnItemSelected(wxListEvent& event);
    void OnRowPaint(wxPaintEvent& event);
    void OnRowMouse(wxMouseEvent& event);
    void OnRowKeyUp(wxKeyEvent& event);
    WxADMList* owner_ = nullptr;
    wxDECLARE_EVENT_TABLE();
};
