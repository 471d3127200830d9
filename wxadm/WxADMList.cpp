/*
 * Makes a wxListCtrl, a wxComboBox or a wxMenu answer one row interface; each row operation
 * switches on the kind fixed at construction. List-control rows hold their entry pointer as item
 * data, combo rows as client data, and menu rows in menuEntries_ next to a private command id.
 * Entry records come from NewEntry and sit both in a process-wide live set and in the owning
 * list's records_, so a handle can be tested with AdmEntryIsLive and is freed exactly once, by
 * AdmDeleteEntry or by the list's destructor. MyListCtrl forwards selection, paint, mouse and key
 * input from its row window to its owner, which calls the notify, draw and track procedures inside
 * AdmGuardVoid. One shared grabbed-entry pointer carries a drag from the press to later drag and
 * release events.
 */
#include "WxADMList.h"

#include <algorithm>
#include <unordered_set>

#include <wx/combobox.h>
#include <wx/dcclient.h>

#include "AdmBoundary.h"
#include "WxADMDialog.h"
#include "WxADMDrawer.h"
#include "WxADMItem.h"
#include "WxADMNotifier.h"

namespace {
// Height of the one blank bitmap placed in each list control's small image list by the
// constructor.
constexpr int kRowHeight = 17;

// The toolkit refuses menu items without a label.
wxString MenuLabel(const wxString& text) {
    // GetEntryText reads the stored MenuRow text, so the blank shown here never comes back as the
    // entry's text.
    return text.empty() ? wxString(" ") : text;
}
} // namespace

namespace {
// A function-local static, so the set is built on first use and does not depend on the order
// static objects are initialized in; it holds every record not yet deleted, across all lists.
std::unordered_set<const WxADMEntry*>& LiveEntries() {
    static std::unordered_set<const WxADMEntry*> live;
    return live;
}
} // namespace

WxADMEntry*& AdmGrabbedEntry() {
    static WxADMEntry* grabbed = nullptr;
    return grabbed;
}

// A null pointer, or one already deleted by AdmDeleteEntry or a list destructor, answers false.
bool AdmEntryIsLive(const WxADMEntry* entry) {
    return entry && LiveEntries().count(entry) != 0;
}

void AdmDeleteEntry(WxADMEntry* entry) {
    // Deleting a record twice, or a pointer never made by NewEntry, does nothing.
    if (!AdmEntryIsLive(entry)) return;
    // The grab is cleared first so no later drag event reaches a deleted record.
    if (AdmGrabbedEntry() == entry) AdmGrabbedEntry() = nullptr;
    // Taking the record out of records_ keeps the list's destructor from deleting it a second
    // time.
    if (entry->list) entry->list->ReleaseEntry(entry);
    LiveEntries().erase(entry);
    delete entry;
}

WxADMList::WxADMList(wxWindow* control)
    : kind_(dynamic_cast<wxListCtrl*>(control) ? Kind::ListControl : Kind::ComboBox),
      control_(control) {
    // Kept at least 1 so a control not yet sized never yields a zero-width bitmap.
    const int width = std::max(control->GetSize().x, 1);
    entryTextRect = wxRect(0, 0, width, 20);
    if (auto* listCtrl = dynamic_cast<wxListCtrl*>(control)) {
        // Built with width by kRowHeight and one blank bitmap added, so every row reserves that
        // space.
        imageList_ = new wxImageList(width, kRowHeight, false, 1);
        imageList_->Add(wxBitmap(width, kRowHeight));
        listCtrl->SetImageList(imageList_, wxIMAGE_LIST_SMALL);
    }
}

// Menu lists have no control, so Gone() never reports them as gone.
WxADMList::WxADMList(wxMenu* menu) : kind_(Kind::Menu), menu_(menu) {}

WxADMList::~WxADMList() {
    // Only a grab on one of this list's entries is cleared; grabs in other lists survive.
    if (AdmGrabbedEntry() && AdmGrabbedEntry()->list == this) AdmGrabbedEntry() = nullptr;
    // Holds only records not yet released, so those freed through AdmDeleteEntry are not deleted
    // again.
    for (WxADMEntry* entry : records_) {
        LiveEntries().erase(entry);
        delete entry;
    }
    // The list control is detached from the image list before the list deletes it; a forgotten
    // control is skipped.
    if (kind_ == Kind::ListControl && control_)
        static_cast<wxListCtrl*>(control_)->SetImageList(nullptr, wxIMAGE_LIST_SMALL);
    delete imageList_;
}

WxADMEntry* WxADMList::NewEntry() {
    // The record starts with no row; it is shown only once Insert or Append receives it.
    auto* entry = new WxADMEntry{this};
    records_.push_back(entry);
    LiveEntries().insert(entry);
    return entry;
}

void WxADMList::ReleaseEntry(WxADMEntry* entry) {
    // Removes every copy of the pointer; clearing entry->list also stops the destructor's grab
    // check from matching it.
    records_.erase(std::remove(records_.begin(), records_.end(), entry), records_.end());
    entry->list = nullptr;
}

int WxADMList::GetCount() const {
    // After ForgetControl the count is 0, so every index check below rejects all indices.
    if (Gone()) return 0;
    switch (GetKind()) {
    case Kind::ListControl:
        return static_cast<wxListCtrl*>(control_)->GetItemCount();
    case Kind::ComboBox:
        return static_cast<int>(static_cast<wxComboBox*>(control_)->GetCount());
    case Kind::Menu:
        return static_cast<int>(menuEntries_.size());
    }
    return 0;
}

WxADMEntry* WxADMList::EntryAt(int index) const {
    // The range check against GetCount also makes this return null once the control is gone.
    if (index < 0 || index >= GetCount()) return nullptr;
    switch (GetKind()) {
    case Kind::ListControl:
        return reinterpret_cast<WxADMEntry*>(
            static_cast<wxListCtrl*>(control_)->GetItemData(index));
    case Kind::ComboBox:
        return static_cast<WxADMEntry*>(static_cast<wxComboBox*>(control_)->GetClientData(index));
    case Kind::Menu:
        return menuEntries_[index].entry;
    }
    return nullptr;
}

// Linear search: each row's entry is fetched and compared by pointer, so a null entry yields -1.
int WxADMList::IndexOf(const WxADMEntry* entry) const {
    if (!entry) return -1;
    for (int i = 0, n = GetCount(); i < n; ++i)
        if (EntryAt(i) == entry) return i;
    return -1;
}

int WxADMList::Insert(const wxString& text, int index, WxADMEntry* entry) {
    if (Gone()) return -1;
    // Out-of-range positions are pinned: with 3 rows, 7 becomes 3 (append) and -2 becomes 0.
    index = std::clamp(index, 0, GetCount());
    switch (GetKind()) {
    case Kind::ListControl: {
        auto* listCtrl = static_cast<wxListCtrl*>(control_);
        const long row = listCtrl->InsertItem(index, text);
        // The pointer is attached to the row InsertItem reports, which is also the index returned.
        listCtrl->SetItemPtrData(row, reinterpret_cast<wxUIntPtr>(entry));
        return static_cast<int>(row);
    }
    case Kind::ComboBox: {
        auto* combo = static_cast<wxComboBox*>(control_);
        return combo->Insert(text, index, static_cast<void*>(entry));
    }
    case Kind::Menu: {
        // Every menu item keeps a command id of its own, so later inserts and removals never
        // make one id name another entry.
        const int command = nextCommandID_++;
        menu_->Insert(index, command, MenuLabel(text));
        menuEntries_.insert(menuEntries_.begin() + index, MenuRow{entry, command, text});
        return index;
    }
    }
    return -1;
}

int WxADMList::Append(const wxString& text, WxADMEntry* entry) {
    if (GetKind() == Kind::Menu) {
        Insert(text, GetCount(), entry);
        return GetCount();
    }
    return Insert(text, GetCount(), entry);
}

// Only the row goes; its entry record stays alive and belongs to the list until deleted.
void WxADMList::Remove(int index) {
    if (index < 0 || index >= GetCount()) return;
    switch (GetKind()) {
    case Kind::ListControl:
        static_cast<wxListCtrl*>(control_)->DeleteItem(index);
        break;
    case Kind::ComboBox:
        static_cast<wxComboBox*>(control_)->Delete(index);
        break;
    case Kind::Menu:
        // The toolkit item and the MenuRow are removed at the same position so the two stay
        // index-aligned.
        menu_->Delete(menu_->FindItemByPosition(index));
        menuEntries_.erase(menuEntries_.begin() + index);
        break;
    }
}

wxString WxADMList::GetEntryText(int index) const {
    if (index < 0 || index >= GetCount()) return wxString();
    switch (GetKind()) {
    case Kind::ListControl:
        return static_cast<wxListCtrl*>(control_)->GetItemText(index, 0);
    case Kind::ComboBox:
        return static_cast<wxComboBox*>(control_)->GetString(index);
    case Kind::Menu:
        return menuEntries_[index].text;
    }
    return wxString();
}

void WxADMList::SetEntryText(int index, const wxString& text) {
    if (index < 0 || index >= GetCount()) return;
    switch (GetKind()) {
    case Kind::ListControl:
        static_cast<wxListCtrl*>(control_)->SetItemText(index, text);
        break;
    case Kind::ComboBox:
        static_cast<wxComboBox*>(control_)->SetString(index, text);
        // Each text change re-measures all entries, since the new text may be the widest.
        FitComboFont();
        break;
    case Kind::Menu: {
        // Separators share one id and have no label: only a real item takes the text.
        MenuRow& row = menuEntries_[index];
        if (row.commandID == wxID_SEPARATOR) break;
        menu_->SetLabel(row.commandID, MenuLabel(text));
        row.text = text;
        break;
    }
    }
}

int WxADMList::GetSelectedIndex() const {
    if (Gone()) return -1;
    switch (GetKind()) {
    case Kind::ListControl:
        return static_cast<int>(static_cast<wxListCtrl*>(control_)->GetNextItem(
            -1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
    case Kind::ComboBox:
        return static_cast<wxComboBox*>(control_)->GetSelection();
    case Kind::Menu:
        // -3 means no choice since the last popup and is reported as -1.
        return chosenMenuIndex == -3 ? -1 : chosenMenuIndex;
    }
    return -1;
}

int WxADMList::GetSelectedCount() const {
    if (Gone()) return 0;
    switch (GetKind()) {
    case Kind::ListControl:
        return static_cast<wxListCtrl*>(control_)->GetSelectedItemCount();
    case Kind::ComboBox:
        return GetCount();
    case Kind::Menu:
        return 0;
    }
    return 0;
}

bool WxADMList::IsIndexSelected(int index) const {
    if (Gone()) return false;
    switch (GetKind()) {
    case Kind::ListControl:
        return index >= 0 && index < GetCount() &&
               static_cast<wxListCtrl*>(control_)->GetItemState(index, wxLIST_STATE_SELECTED);
    case Kind::ComboBox:
        return index == static_cast<wxComboBox*>(control_)->GetSelection();
    case Kind::Menu:
        return index == chosenMenuIndex;
    }
    return false;
}

void WxADMList::SelectIndex(int index) {
    if (index < 0 || index >= GetCount()) return;
    switch (GetKind()) {
    case Kind::ListControl:
        // Adds this row to the selection; rows already selected stay selected.
        static_cast<wxListCtrl*>(control_)->SetItemState(index, wxLIST_STATE_SELECTED,
                                                         wxLIST_STATE_SELECTED);
        break;
    case Kind::ComboBox:
        static_cast<wxComboBox*>(control_)->SetSelection(index);
        break;
    case Kind::Menu:
        break;
    }
}

void WxADMList::SelectNone() {
    if (Gone()) return;
    switch (GetKind()) {
    case Kind::ListControl: {
        auto* listCtrl = static_cast<wxListCtrl*>(control_);
        for (int i = 0, n = GetCount(); i < n; ++i)
            listCtrl->SetItemState(i, 0, wxLIST_STATE_SELECTED);
        break;
    }
    case Kind::ComboBox:
        static_cast<wxComboBox*>(control_)->SetSelection(wxNOT_FOUND);
        break;
    case Kind::Menu:
        break;
    }
}

void WxADMList::MakeSeparator(int index) {
    if (GetKind() != Kind::Menu || index < 0 || index >= GetCount()) return;
    // The toolkit item is swapped for a separator at the same position; the MenuRow keeps its
    // entry.
    menu_->Delete(menu_->FindItemByPosition(index));
    menu_->InsertSeparator(index);
    // With this id, SetEntryText and Check skip the row and no popup choice maps to it.
    menuEntries_[index].commandID = wxID_SEPARATOR;
    menuEntries_[index].text.clear();
}

void WxADMList::Check(int index, bool check) {
    if (GetKind() != Kind::Menu || index < 0 || index >= GetCount()) return;
    const int command = menuEntries_[index].commandID;
    wxMenuItem* item = menu_->FindItem(command);
    // A command id missing from the menu, or a separator, is left alone.
    if (!item || item->IsSeparator()) return;
    if (!item->IsCheckable()) {
        // A plain item becomes a check item in its place, keeping its command id.
        const wxString label = item->GetItemLabel();
        menu_->Delete(item);
        // Inserted at the same position with the same id, so the MenuRow still names this item.
        item = menu_->InsertCheckItem(index, command, label);
    }
    item->Check(check);
}

wxRect WxADMList::GetRowRect(int index) const {
    wxRect rect;
    if (GetKind() == Kind::ListControl)
        static_cast<wxListCtrl*>(control_)->GetItemRect(index, rect, wxLIST_RECT_BOUNDS);
    return rect;
}

void WxADMList::PopupMenu(wxWindow* window, const wxPoint& at) {
    // Reset before anything else so an early return or a dismissed menu never reports an earlier
    // choice.
    chosenMenuIndex = -3;
    // An empty menu never shows, so waiting for a choice from it would never end.
    if (!menu_ || !window || menu_->GetMenuItemCount() == 0) return;
    // Blocks until the user picks or dismisses; dismissing returns wxID_NONE, which the loop never
    // matches.
    const int command = window->GetPopupMenuSelectionFromUser(*menu_, at);
    // Maps the chosen command id back to its row: with ids 1000 and 1002 left after a removal,
    // choosing 1002 gives index 1.
    for (size_t i = 0; i < menuEntries_.size(); ++i)
        if (command != wxID_NONE && menuEntries_[i].commandID == command)
            chosenMenuIndex = static_cast<int>(i);
}

// The small font when the widest entry does not fit. The toolkit's best width cannot tell: it
// keeps a floor and is not always brought up to date, and an editable popup asks for room for a
// long typed line. So the width the entries need is measured: the widest text and what the
// control puts around it. This runs when an entry gets its text: the placeholder a new entry
// carries until then ("dummy", wider in this font than on Windows) is not the caller's.
void WxADMList::FitComboFont() {
    auto* combo = static_cast<wxComboBox*>(control_);
    int widest = 0;
    for (unsigned i = 0; i < combo->GetCount(); ++i)
        widest = std::max(widest, combo->GetTextExtent(combo->GetString(i)).x);
    // GetSizeFromTextSize adds the control's own borders and button to the measured text width;
    // the font is only ever made smaller here.
    if (combo->GetSize().x < combo->GetSizeFromTextSize(widest).x)
        combo->SetFont(AdmNormalFontPlus(kAdmSmallFontStep));
}

int WxADMList::RowAt(const wxPoint& position) const {
    // Hit test by scanning each row's rectangle; other kinds, and points on no row, give -1.
    if (GetKind() != Kind::ListControl) return -1;
    for (int i = 0, n = GetCount(); i < n; ++i)
        if (GetRowRect(i).Contains(position)) return i;
    return -1;
}

void WxADMList::SetNotifyProc(AdmEntryNotifyProc proc) {
    // The procedure is stored even when the control is gone, but no handler is bound then.
    notifyProc = proc;
    if (Gone()) return;
    // Binding once only; a second Bind would run OnSelection twice per event. List controls need
    // none, as MyListCtrl's event table routes their selection here.
    if (selectionBound_) return;
    if (GetKind() == Kind::ComboBox) {
        control_->Bind(wxEVT_COMBOBOX, &WxADMList::OnSelection, this);
        selectionBound_ = true;
    } else if (GetKind() == Kind::Menu) {
        menu_->Bind(wxEVT_MENU, &WxADMList::OnSelection, this);
        selectionBound_ = true;
    }
}

// Only list controls track: a combo box has no rows to hit, so a procedure bound to its input
// would only swallow the presses that open it. The procedure is kept all the same.
void WxADMList::SetTrackProc(AdmEntryTrackProc proc) {
    // Menus never keep a track procedure.
    if (GetKind() == Kind::Menu) return;
    trackProc = proc;
}

void WxADMList::OnSelection(wxCommandEvent& event) {
    // Skipped first so the toolkit still handles the selection after the procedure runs.
    event.Skip();
    AdmGuardVoid("list selection", [&] {
        for (int i = 0, n = GetCount(); i < n; ++i) {
            if (!IsIndexSelected(i) || GetKind() == Kind::Menu) continue;
            if (!notifyProc) return;
            // The target is this list; the dialog stays null unless the control's parent is a
            // WxADMDialog.
            WxADMNotifier notifier{this, nullptr, kADMUserChangedNotifier};
            if (control_) notifier.dialog = dynamic_cast<WxADMDialog*>(control_->GetParent());
            // Only the first selected row is reported, then the loop ends.
            notifyProc(EntryAt(i), &notifier);
            return;
        }
    });
}

void WxADMList::OnPaint(wxPaintEvent& event, wxWindow* painted) {
    if (!drawProc) {
        // Without a draw procedure the toolkit paints the rows itself.
        event.Skip();
        return;
    }
    AdmGuardVoid("list paint", [&] {
        wxPaintDC dc(painted);
        dc.SetBackground(wxBrush(painted->GetBackgroundColour()));
        dc.Clear();
        for (int i = 0, n = GetCount(); i < n; ++i) {
            const wxRect row = GetRowRect(i);
            // Shifts drawing into row coordinates: a row at y 34 gets origin -34, so the
            // procedure's y 0 lands on device y 34.
            dc.SetLogicalOrigin(-row.x, -row.y);
            WxADMDrawer drawer = AdmMakeDrawer(dc);
            drawProc(EntryAt(i), &drawer);
        }
    });
}

void WxADMList::OnMouse(wxMouseEvent& event) {
    const bool plainMove = event.Moving();
    // Plain moves are checked against the mask here too, since OnMouse may be reached without
    // MyListCtrl's filter.
    if (plainMove && !(static_cast<uint32_t>(mask) & kADMMouseMoveMask)) {
        event.Skip();
        return;
    }
    if (!trackProc) {
        event.Skip();
        return;
    }
    AdmGuardVoid("list track", [&] {
        WxADMEntry*& grabbed = AdmGrabbedEntry();
        const bool release = event.LeftUp() || event.RightUp();
        // A drag goes on with the entry it started on, and only in that entry's own list.
        if ((event.Dragging() || release) && grabbed && grabbed->list == this) {
            // The grabbed row's top is passed as the offset so positions reach the procedure
            // relative to that row.
            const int top = GetRowRect(IndexOf(grabbed)).y;
            WxADMTracker tracker{this, event, wxKeyEvent(), 1, top};
            // A true result lets the toolkit handle the event as well.
            if (trackProc(grabbed, &tracker)) event.Skip();
            return;
        }
        // Events that do not continue a drag start a new grab on the row under the pointer, with
        // offset 0.
        const int row = RowAt(event.GetPosition());
        if (row < 0) return; // dropped
        grabbed = EntryAt(row);
        WxADMTracker tracker{this, event, wxKeyEvent(), 1, 0};
        if (trackProc(grabbed, &tracker)) event.Skip();
    });
}

void WxADMList::OnKeyUp(wxKeyEvent& event) {
    // Skipped first so the toolkit still gets the key whether or not a procedure runs.
    event.Skip();
    if (!trackProc) return;
    AdmGuardVoid("list key", [&] {
        // A key event has no position, so the row is the one under the current mouse pointer.
        const wxPoint at = control_->ScreenToClient(wxGetMousePosition());
        const int row = RowAt(at);
        if (row < 0) return;
        // Marked as a key event (isMouse 0) with an empty mouse event.
        WxADMTracker tracker{this, wxMouseEvent(), event, 0, 0};
        trackProc(EntryAt(row), &tracker);
    });
}

// ---- MyListCtrl ----

wxBEGIN_EVENT_TABLE(MyListCtrl, wxListCtrl)
    EVT_LIST_ITEM_SELECTED(wxID_ANY, MyListCtrl::OnItemSelected) wxEND_EVENT_TABLE()

        MyListCtrl::MyListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                               const wxSize& size, long style)
    : wxListCtrl(parent, id, pos, size, style, wxDefaultValidator, "listCtrl") {
    // The single column is the control's width less 22, but never narrower than 1.
    InsertColumn(0, "text", wxLIST_FORMAT_LEFT, std::max(size.x - 22, 1));
    // Rows are painted and clicked in a child window of the toolkit's list control.
    wxWindow* rows = GetRowWindow();
    rows->Bind(wxEVT_PAINT, &MyListCtrl::OnRowPaint, this);
    // Only these mouse events reach OnRowMouse; others are handled by the toolkit.
    for (const wxEventTypeTag<wxMouseEvent>& type :
         {wxEVT_LEFT_DOWN, wxEVT_LEFT_DCLICK, wxEVT_LEFT_UP, wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP,
          wxEVT_MOTION})
        rows->Bind(type, &MyListCtrl::OnRowMouse, this);
    rows->Bind(wxEVT_KEY_UP, &MyListCtrl::OnRowKeyUp, this);
}

wxString MyListCtrl::OnGetItemText(long, long) const {
    return "qqq";
}

wxWindow* MyListCtrl::GetRowWindow() const {
    // The first shown child; without one the control paints its own rows.
    for (wxWindow* child : GetChildren())
        if (child->IsShown()) return child;
    return const_cast<MyListCtrl*>(this);
}

void MyListCtrl::OnItemSelected(wxListEvent& event) {
    // A wxListEvent is a wxCommandEvent, so it takes the same path as combo and menu selection.
    if (owner_) owner_->OnSelection(event);
}

void MyListCtrl::OnRowPaint(wxPaintEvent& event) {
    if (owner_)
        owner_->OnPaint(event, GetRowWindow());
    else
        event.Skip();
}

// Passes only the input the owner's mask selects; the rest is dropped before the toolkit sees it.
void MyListCtrl::OnRowMouse(wxMouseEvent& event) {
    // Without an owner every mouse event is dropped, not skipped.
    if (!owner_) return;
    const uint32_t m = static_cast<uint32_t>(owner_->mask);
    bool pass = false;
    // A double click counts as a button press for the mask.
    if (event.LeftDown() || event.LeftDClick())
        pass = m & kADMButtonDownMask;
    else if (event.LeftUp())
        pass = m & kADMButtonUpMask;
    else if (event.RightDown())
        pass = m & kADMRightButtonDownMask;
    else if (event.RightUp())
        pass = m & kADMRightButtonUpMask;
    else if (event.Moving())
        pass = m & kADMMouseMoveMask;
    else if (event.Dragging())
        pass = m & kADMMouseDragMask;
    if (pass) owner_->OnMouse(event);
}

void MyListCtrl::OnRowKeyUp(wxKeyEvent& event) {
    // Blocked key-up events are not skipped; OnKeyUp skips the ones it receives.
    if (owner_ && (static_cast<uint32_t>(owner_->mask) & kADMKeyUpMask)) owner_->OnKeyUp(event);
}
