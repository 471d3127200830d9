// Lists and entries: popups, list boxes and popup menus, the grabbed entry of a drag.
#include <string>

#include <gtest/gtest.h>
#include <wx/combobox.h>

#include "AdmTestHost.h"
#include "WxADMDialog.h"
#include "WxADMItem.h"
#include "WxADMList.h"

namespace {

// Tests the list and entry suites on popup lists, text-edit popups, list boxes and popup menus
// made through the basic suite. ListSuiteTest shows a dialog, and its Popup helper builds a popup
// item with entries numbered 1 upward. ListBoxTest adds a three-row list box and drives it with
// synthetic mouse events on its row window. The notify and track procedures write into the global
// gList, which tests clear before each step they count. AdmGrabbedEntry reports the list-box entry
// a press took hold of. Several tests check that entries whose row or list has gone answer as
// absent, and that their setters do nothing.
ADMItemSuite* items = &AdmItemSuite;
ADMListSuite* lists = &AdmListSuite;
ADMEntrySuite* entries = &AdmEntrySuite;

// The buffer starts as "untouched", so an answer that writes nothing would show up. Absent entries
// are expected to come back as "". length lets a test pass less than the real 64 bytes.
std::string Text(AdmEntryHandle entry, int32_t length = 64) {
    char buffer[64] = "untouched";
    entries->GetText(entry, buffer, length);
    return buffer;
}

class ListSuiteTest : public ShownDialogTest {
  protected:
    ListSuiteTest() : ShownDialogTest(500) {}
    // Each popup takes the next item ID, and its entries get IDs 1, 2 and so on in the order
    // given.
    AdmListHandle Popup(std::initializer_list<const char*> texts,
                        const char* type = kADMPopupListType) {
        const AdmRect bounds{10, 10, 150, 30};
        AdmItemHandle item = items->Create(dialog, next++, type, &bounds, nullptr, nullptr, 0);
        AdmListHandle list = items->GetList(item);
        int32_t id = 1;
        for (const char* text : texts) {
            AdmEntryHandle entry = entries->Create(list);
            entries->SetID(entry, id++);
            entries->SetText(entry, text);
        }
        return list;
    }
    int32_t next = 10;
};

// Pins the exact slot indexes each suite fills, so a function added to or dropped from any suite
// fails here.
TEST_F(ListSuiteTest, ServedSlots) {
    EXPECT_EQ((std::vector<int>{2, 7, 9, 11, 17, 19, 20, 21, 22, 23, 24, 27, 29, 30, 31}),
              ServedSlots(AdmListSuite));
    EXPECT_EQ((std::vector<int>{0,  1,  2,  3,  4,  6,  7,  8,  9,  10, 11, 12, 13,
                                16, 17, 19, 20, 22, 24, 25, 30, 33, 34, 39, 40}),
              ServedSlots(AdmEntrySuite));
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), ServedSlots(AdmNotifierSuite));
    EXPECT_EQ((std::vector<int>{0, 1, 2, 4, 7}), ServedSlots(AdmTrackerSuite));
}

// A popup starts with no active entry. Selecting one makes it the active entry and the only one
// selected, and deselecting it clears the active entry again.
TEST_F(ListSuiteTest, PopupSelectionAndActiveEntry) {
    AdmListHandle list = Popup({"Miter", "Round", "Bevel"});
    AdmEntryHandle second = lists->IndexEntry(list, 1);
    EXPECT_EQ(nullptr, lists->GetActiveEntry(list));
    entries->Select(second, 1);
    EXPECT_EQ(second, lists->GetActiveEntry(list));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(i == 1 ? 1 : 0, entries->IsSelected(lists->IndexEntry(list, i))) << i;
    EXPECT_EQ(1, entries->IsActive(second));
    EXPECT_EQ(3, lists->NumberOfSelectedEntries(list)); // a combo box counts its strings
    entries->Select(second, 0);
    EXPECT_EQ(nullptr, lists->GetActiveEntry(list));
    EXPECT_EQ(items->GetList(lists->GetItem(list)), list);
    EXPECT_EQ(list, entries->GetList(second));
    // A null entry answers -1 for its ID and index, and 0 for selected.
    EXPECT_EQ(-1, entries->GetID(nullptr));
    EXPECT_EQ(-1, entries->GetIndex(nullptr));
    EXPECT_EQ(0, entries->IsSelected(nullptr));
}

TEST_F(ListSuiteTest, FindIndexAndTexts) {
    AdmListHandle list = Popup({"one", "two", "three", "four", "five"});
    entries->SetID(lists->IndexEntry(list, 3), 2); // id 2 twice: the later one is found
    EXPECT_EQ(lists->IndexEntry(list, 3), lists->FindEntry(list, 2));
    EXPECT_EQ(nullptr, lists->FindEntry(list, 99));
    // Index 5 is one past the last of five entries, and index -1 is below the first; both give
    // null.
    EXPECT_EQ(nullptr, lists->IndexEntry(list, 5));
    EXPECT_EQ(nullptr, lists->IndexEntry(list, -1));
    EXPECT_EQ(5, lists->NumberOfSelectedEntries(list));
    AdmEntryHandle three = lists->IndexEntry(list, 2);
    EXPECT_EQ("three", Text(three));
    entries->SetText(three, "sixsix");
    // A length of 4 leaves room for three characters and the terminator, giving "six"; a length of
    // 1 leaves only the terminator.
    EXPECT_EQ("six", Text(three, 4));
    EXPECT_EQ("", Text(three, 1));

    // Inserting at 1 pushes "two" and the later entries down one place; the new entry has empty
    // text, and the count rises to 6.
    AdmEntryHandle inserted = lists->InsertEntry(list, 1);
    EXPECT_EQ(1, entries->GetIndex(inserted));
    EXPECT_EQ("", Text(inserted));
    EXPECT_EQ(6, lists->NumberOfEntries(list));
}

// Removing index 0 repeatedly also removes the selected "c", which clears the active entry and
// empties the combo box itself.
TEST_F(ListSuiteTest, RemoveUntilEmpty) {
    AdmListHandle list = Popup({"a", "b", "c", "d"});
    entries->Select(lists->IndexEntry(list, 2), 1);
    while (lists->NumberOfEntries(list) > 0)
        lists->RemoveEntry(list, 0);
    EXPECT_EQ(0, lists->NumberOfEntries(list));
    EXPECT_EQ(nullptr, lists->GetActiveEntry(list));
    EXPECT_EQ(0u, static_cast<wxComboBox*>(list->GetControl())->GetCount());
    lists->RemoveEntry(list, 0); // nothing left: nothing happens
}

TEST_F(ListSuiteTest, EntryOutOfItsListAnswersAsAbsent) {
    // The entry record outlives its row: queries answer -1, "" and 0, setters are ignored, and
    // destroying the record leaves the remaining row in place.
    AdmListHandle list = Popup({"a", "b"});
    AdmEntryHandle b = lists->IndexEntry(list, 1);
    list->Remove(1); // the row goes by other means; the record stays
    EXPECT_EQ(-1, entries->GetIndex(b));
    EXPECT_EQ("", Text(b));
    EXPECT_EQ(0, entries->IsSelected(b));
    EXPECT_EQ(0, entries->IsActive(b));
    entries->SetText(b, "ignored");
    entries->Select(b, 1);
    EXPECT_EQ(1, lists->NumberOfEntries(list));
    entries->Destroy(b); // only the record is deleted
    EXPECT_EQ(1, lists->NumberOfEntries(list));
    entries->Destroy(nullptr);
}

// Every list call takes a null list: queries answer 0 or null, and setters do nothing.
TEST_F(ListSuiteTest, NullListsAnswerAsEmpty) {
    AdmListHandle none = items->GetList(nullptr);
    EXPECT_EQ(nullptr, none);
    EXPECT_EQ(0, lists->NumberOfEntries(none));
    EXPECT_EQ(nullptr, lists->GetActiveEntry(none));
    EXPECT_EQ(nullptr, lists->IndexEntry(none, 0));
    EXPECT_EQ(nullptr, lists->FindEntry(none, 1));
    EXPECT_EQ(nullptr, lists->InsertEntry(none, 0));
    EXPECT_EQ(nullptr, entries->Create(none));
    lists->RemoveEntry(none, 0);
    lists->SetNotifyProc(none, nullptr);
    lists->SetMask(none, 0);
}

// The rectangle comes back as set; top is not checked.
TEST_F(ListSuiteTest, EntryTextRect) {
    AdmListHandle list = Popup({"a"});
    const AdmRect r{2, 3, 52, 23};
    lists->SetEntryTextRect(list, &r);
    AdmRect back{};
    lists->GetEntryTextRect(list, &back);
    EXPECT_EQ(2, back.left);
    EXPECT_EQ(52, back.right);
    EXPECT_EQ(23, back.bottom);
}

// Track calls are counted separately from notifications, with the entry each procedure was given
// and the value GetPoint returned.
struct ListLog {
    int notifies = 0;
    AdmEntryHandle notified = nullptr;
    int tracks = 0;
    AdmEntryHandle tracked = nullptr;
    int32_t trackedY = 0;
};
ListLog gList;

void ListNotify(AdmEntryHandle entry, AdmNotifierHandle notifier) {
    ++gList.notifies;
    gList.notified = entry;
    EXPECT_EQ(1, AdmNotifierSuite.IsNotifierType(notifier, kADMUserChangedNotifier));
}

// Stores what GetPoint returns; the drag test expects it to be the offset from the grabbed row's
// top. The procedure returns 1 on every call.
int32_t ListTrack(AdmEntryHandle entry, AdmTrackerHandle tracker) {
    ++gList.tracks;
    gList.tracked = entry;
    AdmPoint p{};
    gList.trackedY = AdmTrackerSuite.GetPoint(tracker, &p);
    return 1;
}

// The box uses item ID 40, and its three entries are given no IDs. Mouse events go to the row
// window of the list control, not to the control itself.
class ListBoxTest : public ListSuiteTest {
  protected:
    void SetUp() override {
        ListSuiteTest::SetUp();
        const AdmRect bounds{10, 10, 110, 110};
        box = items->Create(dialog, 40, kADMListBoxType, &bounds, nullptr, nullptr, 0);
        list = items->GetList(box);
        for (const char* text : {"first", "second", "third"})
            entries->SetText(entries->Create(list), text);
        rows = static_cast<MyListCtrl*>(box->GetControl())->GetRowWindow();
    }
    // x stays at 5 and y is in row-window coordinates; leftHeld marks the left button as down, as
    // a drag's motion events carry it.
    void Press(wxEventType type, int y, bool leftHeld = false) {
        wxMouseEvent event(type);
        event.m_x = 5;
        event.m_y = y;
        event.SetLeftDown(leftHeld);
        event.SetEventObject(rows);
        rows->GetEventHandler()->ProcessEvent(event);
    }
    AdmItemHandle box = nullptr;
    AdmListHandle list = nullptr;
    wxWindow* rows = nullptr;
};

// With rows 23 pixels high, the third row's top is 2 × 23 = 46, and its bottom is 46 + 22 = 68
// because bounds include the last pixel. local.right is one more than the bounds width.
TEST_F(ListBoxTest, RowRectanglesAndSelection) {
    AdmEntryHandle third = lists->IndexEntry(list, 2);
    AdmRect bounds{}, local{};
    entries->GetBoundsRect(third, &bounds);
    entries->GetLocalRect(third, &local);
    const int height = local.bottom;
    EXPECT_EQ(23, height) << "the 17-pixel image list and the toolkit's spacing";
    wxFont tiny = *wxNORMAL_FONT;
    tiny.SetPointSize(6);
    box->GetControl()->SetFont(tiny);
    entries->GetLocalRect(third, &local);
    EXPECT_EQ(height, local.bottom) << "rows follow the image list, not the font";
    EXPECT_EQ(2 * height, bounds.top);
    EXPECT_EQ(bounds.top + height - 1, bounds.bottom);
    EXPECT_EQ(local.right - 1, bounds.right - bounds.left);
    EXPECT_EQ(0, lists->NumberOfSelectedEntries(list));
    entries->Select(third, 1);
    EXPECT_EQ(third, lists->GetActiveEntry(list));
    EXPECT_EQ(1, lists->NumberOfSelectedEntries(list));
    entries->Select(third, 0);
    EXPECT_EQ(nullptr, lists->GetActiveEntry(list));
}

TEST_F(ListBoxTest, SelectionNotifiesTheList) {
    lists->SetNotifyProc(list, ListNotify);
    gList = ListLog();
    AdmEntryHandle second = lists->IndexEntry(list, 1);
    entries->Select(second, 1); // the toolkit reports a selection made by the program too
    EXPECT_EQ(1, gList.notifies);
    EXPECT_EQ(second, gList.notified);
    gList = ListLog();
    // SendNotify on the item reaches the list's procedure with the active entry.
    items->SendNotify(box, kADMUserChangedNotifier);
    EXPECT_EQ(1, gList.notifies);
    EXPECT_EQ(second, gList.notified);
}

// A press 3 pixels into the second row calls the track procedure and grabs that entry. Motion 30
// pixels lower, already inside the third row, still tracks the grabbed second entry. A press at y
// 500, past the three rows (about 69 pixels), calls nothing.
TEST_F(ListBoxTest, DragsTrackTheGrabbedEntryUntilItGoes) {
    lists->SetTrackProc(list, ListTrack);
    AdmEntryHandle second = lists->IndexEntry(list, 1);
    AdmRect row{};
    entries->GetBoundsRect(second, &row);
    gList = ListLog();
    Press(wxEVT_LEFT_DOWN, row.top + 3);
    EXPECT_EQ(1, gList.tracks);
    EXPECT_EQ(second, gList.tracked);
    EXPECT_EQ(second, AdmGrabbedEntry());
    Press(wxEVT_MOTION, row.top + 30, true);
    EXPECT_EQ(2, gList.tracks);
    EXPECT_EQ(second, gList.tracked);
    EXPECT_EQ(30, gList.trackedY); // relative to the grabbed row's top
    Press(wxEVT_LEFT_DOWN, 500);   // no row there: dropped
    EXPECT_EQ(2, gList.tracks);

    // Destroying the grabbed entry clears the grab; a new press at y 2 then grabs row 0, and
    // destroying the box clears that grab too.
    entries->Destroy(second);
    EXPECT_EQ(nullptr, AdmGrabbedEntry());
    Press(wxEVT_LEFT_DOWN, 2);
    EXPECT_EQ(lists->IndexEntry(list, 0), AdmGrabbedEntry());
    items->Destroy(box); // the list goes: its grabbed entry is forgotten
    EXPECT_EQ(nullptr, AdmGrabbedEntry());
}

// After the first list grabs its first entry, motion over the other list's empty area below its
// single row adds no track call, and the grab is unchanged.
TEST_F(ListBoxTest, ADragOverAnotherListLeavesTheGrabbedEntryAlone) {
    const AdmRect bounds{150, 10, 250, 110};
    AdmItemHandle otherBox =
        items->Create(dialog, 41, kADMListBoxType, &bounds, nullptr, nullptr, 0);
    AdmListHandle other = items->GetList(otherBox);
    entries->SetText(entries->Create(other), "elsewhere");
    lists->SetTrackProc(list, ListTrack);
    lists->SetTrackProc(other, ListTrack);
    AdmEntryHandle first = lists->IndexEntry(list, 0);
    gList = ListLog();
    Press(wxEVT_LEFT_DOWN, 2);
    ASSERT_EQ(first, AdmGrabbedEntry());

    // Dragging over the other list's empty part hands its procedure no entry of this list.
    wxWindow* otherRows = static_cast<MyListCtrl*>(otherBox->GetControl())->GetRowWindow();
    wxMouseEvent drag(wxEVT_MOTION);
    drag.m_x = 5;
    drag.m_y = 90;
    drag.SetLeftDown(true);
    drag.SetEventObject(otherRows);
    otherRows->GetEventHandler()->ProcessEvent(drag);
    EXPECT_EQ(1, gList.tracks);
    EXPECT_EQ(first, gList.tracked);
}

// Destroying the box makes its entries absent: they answer -1, null, "" and 0, their setters do
// nothing, and GetBoundsRect leaves the caller's rectangle untouched (left stays 1).
TEST_F(ListBoxTest, EntriesOutliveTheirListAsAbsent) {
    AdmEntryHandle first = lists->IndexEntry(list, 0);
    AdmEntryHandle inserted = lists->InsertEntry(list, 1);
    entries->Select(first, 1);
    items->Destroy(box); // the list goes with its item; the records stay the caller's
    for (AdmEntryHandle entry : {first, inserted}) {
        EXPECT_EQ(-1, entries->GetIndex(entry));
        EXPECT_EQ(nullptr, entries->GetList(entry));
        EXPECT_EQ("", Text(entry));
        EXPECT_EQ(0, entries->IsSelected(entry));
        EXPECT_EQ(0, entries->IsActive(entry));
        entries->SetText(entry, "ignored");
        entries->Select(entry, 0);
        entries->Invalidate(entry);
        AdmRect r{1, 2, 3, 4};
        entries->GetBoundsRect(entry, &r);
        EXPECT_EQ(1, r.left);
        entries->Destroy(entry);
    }

    // An entry whose menu is destroyed accepts Check and MakeSeparator without effect and can
    // still be destroyed.
    AdmListHandle menu = nullptr;
    ASSERT_EQ(0, AdmBasicSuite.CreateMenu(&menu));
    AdmEntryHandle item = entries->Create(menu);
    AdmBasicSuite.DestroyMenu(menu);
    EXPECT_EQ(-1, entries->GetIndex(item));
    entries->Check(item, 1);
    entries->MakeSeparator(item);
    entries->Destroy(item);
}

// With only the button-up mask, the press never reaches the track procedure and the release does.
TEST_F(ListBoxTest, MaskFiltersInputBeforeTheControl) {
    lists->SetMask(list, static_cast<AdmActionMask>(kADMButtonUpMask));
    lists->SetTrackProc(list, ListTrack);
    gList = ListLog();
    Press(wxEVT_LEFT_DOWN, 2);
    EXPECT_EQ(0, gList.tracks);
    Press(wxEVT_LEFT_UP, 2);
    EXPECT_EQ(1, gList.tracks);
}

// A popup has no rows under the mouse: its track procedure is kept but hears nothing, and every
// press goes on to the control, which opens on it.
TEST_F(ListSuiteTest, TrackProcedureLeavesPopupPressesAlone) {
    // The all-bits mask lets every event through, yet ProcessEvent returns false for each kind,
    // meaning no handler took the event, and the track count stays 0.
    for (const char* type : {kADMPopupListType, kADMTextEditPopupType}) {
        SCOPED_TRACE(type);
        AdmListHandle list = Popup({"Miter", "Round"}, type);
        lists->SetMask(list, static_cast<AdmActionMask>(-1));
        lists->SetTrackProc(list, ListTrack);
        EXPECT_EQ(ListTrack, list->trackProc);
        wxWindow* combo = list->GetControl();
        gList = ListLog();
        for (wxEventType kind : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_RIGHT_DOWN, wxEVT_MOTION}) {
            wxMouseEvent press(kind);
            press.m_x = 10;
            press.m_y = 5;
            press.SetEventObject(combo);
            EXPECT_FALSE(combo->GetEventHandler()->ProcessEvent(press)) << "taken: " << kind;
        }
        EXPECT_EQ(0, gList.tracks);
    }
}

// Chooses the menu item at `position` of the open popup menu, or dismisses it (-1).
void AnswerMenu(int position) {
    // Runs later, while DisplayMenu waits in its menu loop. It looks for a visible GtkMenu among
    // the top-level windows and activates the item at position, or deactivates the menu when
    // position is negative or past the end. Only the GList containers are freed, not the widgets.
    After(80, [position] {
        GList* windows = gtk_window_list_toplevels();
        for (GList* w = windows; w; w = w->next) {
            GtkWidget* child = gtk_bin_get_child(GTK_BIN(w->data));
            if (!child || !GTK_IS_MENU(child) || !gtk_widget_get_visible(child)) continue;
            GtkMenuShell* shell = GTK_MENU_SHELL(child);
            GList* entries = gtk_container_get_children(GTK_CONTAINER(child));
            GList* chosen = position >= 0 ? g_list_nth(entries, position) : nullptr;
            if (chosen)
                gtk_menu_shell_activate_item(shell, GTK_WIDGET(chosen->data), TRUE);
            else
                gtk_menu_shell_deactivate(shell);
            g_list_free(entries);
        }
        g_list_free(windows);
    });
}

// After removing "Cut" and inserting "Undo" at 0, the order is Undo, Copy, Paste, so choosing
// position 2 must yield "Paste".
TEST_F(ListSuiteTest, PopupMenuChoiceSurvivesRemovalsAndInserts) {
    AdmListHandle menu = nullptr;
    ASSERT_EQ(0, AdmBasicSuite.CreateMenu(&menu));
    ASSERT_NE(nullptr, menu);
    for (const char* text : {"Cut", "Copy", "Paste"})
        entries->SetText(entries->Create(menu), text);
    lists->RemoveEntry(menu, 0);                           // Copy, Paste
    entries->SetText(lists->InsertEntry(menu, 0), "Undo"); // Undo, Copy, Paste
    EXPECT_EQ(3, lists->NumberOfEntries(menu));
    EXPECT_EQ("Copy", Text(lists->IndexEntry(menu, 1)));

    AnswerMenu(2);
    EXPECT_EQ(0, AdmBasicSuite.DisplayMenu(menu, dialog, {20, 20}));
    AdmEntryHandle chosen = lists->GetActiveEntry(menu);
    ASSERT_NE(nullptr, chosen);
    EXPECT_EQ("Paste", Text(chosen));
    EXPECT_EQ(1, entries->IsActive(chosen));

    // Dismissing the menu leaves no active entry, even though "Paste" was chosen before.
    AnswerMenu(-1);
    AdmBasicSuite.DisplayMenu(menu, dialog, {20, 20});
    EXPECT_EQ(nullptr, lists->GetActiveEntry(menu));

    // Turning entries into separators keeps the count at 3, and their text reads back as "".
    entries->Check(lists->IndexEntry(menu, 1), 1);
    entries->MakeSeparator(lists->IndexEntry(menu, 0));
    EXPECT_EQ(3, lists->NumberOfEntries(menu));
    entries->MakeSeparator(lists->IndexEntry(menu, 2));
    entries->SetText(lists->IndexEntry(menu, 2), "ignored"); // a separator has no text
    entries->SetText(lists->IndexEntry(menu, 1), "");
    EXPECT_EQ("", Text(lists->IndexEntry(menu, 0)));
    EXPECT_EQ("", Text(lists->IndexEntry(menu, 2)));
    entries->Check(lists->IndexEntry(menu, 2), 1);
    while (lists->NumberOfEntries(menu) > 0)
        lists->RemoveEntry(menu, 0);
    // An empty menu never shows: it returns at once, with no choice.
    EXPECT_EQ(0, AdmBasicSuite.DisplayMenu(menu, dialog, {20, 20}));
    EXPECT_EQ(nullptr, lists->GetActiveEntry(menu));
    EXPECT_EQ(0, AdmBasicSuite.DestroyMenu(menu));

    AdmListHandle popup = Popup({"x"});
    // DestroyMenu and DisplayMenu on a popup item's list both return 0, and its entries stay.
    EXPECT_EQ(0, AdmBasicSuite.DestroyMenu(popup)); // not a menu list: left alone
    EXPECT_EQ(1, lists->NumberOfEntries(popup));
    EXPECT_EQ(0, AdmBasicSuite.DisplayMenu(popup, dialog, {0, 0}));
}

} // namespace
