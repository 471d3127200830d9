// Item procedures: one user action gives one notify for every item type, SendNotify, track masks
// with their action and modifier codes, and draw procedures.
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <wx/combobox.h>
#include <wx/spinbutt.h>
#include <wx/uiaction.h>

#include "AdmTestHost.h"
#include "SelfDrawnControls.h"
#include "WxADMDialog.h"
#include "WxADMItem.h"

namespace {

// Short names for the item and tracker suites, used by every test and callback in this file.
ADMItemSuite* items = &AdmItemSuite;
ADMTrackerSuite* trackers = &AdmTrackerSuite;

// The last run of RecordNotify leaves its result here. Tests reset it before each action, so calls
// counts only that action. stateSeen stays -1 if the procedure never ran.
struct NotifyLog {
    int calls = 0;
    int32_t stateSeen = -1;
};
NotifyLog gNotify;

// Counts the call and checks the notifier. Its type must match the constant exactly, so a
// lowercase spelling is rejected. Its item and dialog must be those of the notified item. Copying
// the type into a 4-byte buffer truncates it to "ADM" plus the terminator. It also records the
// item's boolean value at call time, so tests can tell whether the state changed before the notify
// ran.
void RecordNotify(AdmItemHandle item, AdmNotifierHandle notifier) {
    ++gNotify.calls;
    EXPECT_EQ(1, AdmNotifierSuite.IsNotifierType(notifier, kADMUserChangedNotifier));
    EXPECT_EQ(0, AdmNotifierSuite.IsNotifierType(notifier, "adm user changed notifier"));
    EXPECT_EQ(item, AdmNotifierSuite.GetItem(notifier));
    EXPECT_EQ(items->GetDialog(item), AdmNotifierSuite.GetDialog(notifier));
    char shortType[4];
    AdmNotifierSuite.GetNotifierType(notifier, shortType, sizeof shortType);
    EXPECT_STREQ("ADM", shortType);
    gNotify.stateSeen = items->GetBooleanValue(item);
}

// Sets the event object and runs the event through the control's own handler chain. Handlers
// therefore finish before Send returns, with no trip through the event queue.
void Send(wxWindow* target, wxEvent& event) {
    event.SetEventObject(target);
    target->GetEventHandler()->ProcessEvent(event);
}

// Builds one mouse event at (x, y) in the control's coordinates, by default (5, 5). The adjust
// callback sets held buttons or modifier keys before sending.
void Mouse(wxWindow* target, wxEventType type, int x = 5, int y = 5,
           std::function<void(wxMouseEvent&)> adjust = nullptr) {
    wxMouseEvent event(type);
    event.m_x = x;
    event.m_y = y;
    if (adjust) adjust(event);
    Send(target, event);
}

// A click is a left press followed by a left release, both delivered synchronously through Send.
void Click(wxWindow* target) {
    Mouse(target, wxEVT_LEFT_DOWN);
    Mouse(target, wxEVT_LEFT_UP);
}

// Each Make gives the new item the next id, starting at 10. Ids within one test never collide.
class ItemEventsTest : public ShownDialogTest {
  protected:
    ItemEventsTest() : ShownDialogTest(400) {}
    void SetUp() override {
        ShownDialogTest::SetUp();
        // Processes whatever showing the dialog queued before any case acts on a control.
        PumpEvents();
    }
    // With the default bounds the control is 100 x 20 at (10, 10), as the geometry test in the
    // item suite shows.
    AdmItemHandle Make(const char* type, AdmRect bounds = {10, 10, 110, 30}) {
        return items->Create(dialog, next++, type, &bounds, nullptr, nullptr, 0);
    }
    int32_t next = 10;
};

// Adds three entries to the popup's list, so the actions that select index 1 or 2 have an entry to
// select.
void FillPopup(AdmItemHandle item) {
    for (const char* text : {"one", "two", "three"})
        AdmEntrySuite.SetText(AdmEntrySuite.Create(items->GetList(item)), text);
}

// Each case imitates one user action for an item type. Some send wx events to the control; others
// drive the native widget through its handle, as a click or selection by the toolkit would.
// prepare runs first when the type needs content.
TEST_F(ItemEventsTest, OneUserActionGivesOneNotify) {
    const struct {
        const char* type;
        std::function<void(AdmItemHandle)> prepare;
        std::function<void(wxWindow*)> act;
    } cases[] = {
        {kADMTextStaticType, nullptr, [](wxWindow* c) { Mouse(c, wxEVT_LEFT_DOWN); }},
        {kADMPictureStaticType, nullptr, [](wxWindow* c) { Mouse(c, wxEVT_LEFT_DOWN); }},
        {kADMFrameType, nullptr, [](wxWindow* c) { Mouse(c, wxEVT_LEFT_DOWN); }},
        {kADMUserType, nullptr, [](wxWindow* c) { Mouse(c, wxEVT_LEFT_DOWN); }},
        {kADMUserType, nullptr, [](wxWindow* c) { Mouse(c, wxEVT_MIDDLE_DOWN); }},
        {kADMTextStaticMultiLineType, nullptr, [](wxWindow* c) { Click(c); }},
        {kADMTextEditType, nullptr,
         [](wxWindow* c) {
             wxKeyEvent key(wxEVT_CHAR);
             key.m_keyCode = 'a';
             Send(c, key);
         }},
        {kADMTextPushButtonType, nullptr,
         [](wxWindow* c) { gtk_button_clicked(GTK_BUTTON(c->GetHandle())); }},
        {kADMPicturePushButtonType, nullptr,
         [](wxWindow* c) { gtk_button_clicked(GTK_BUTTON(c->GetHandle())); }},
        {kADMTextCheckBoxType, nullptr,
         [](wxWindow* c) { gtk_button_clicked(GTK_BUTTON(c->GetHandle())); }},
        {kADMTextRadioButtonType, nullptr, [](wxWindow* c) { Click(c); }},
        {kADMPictureRadioButtonType, nullptr, [](wxWindow* c) { Click(c); }},
        {kADMPictureCheckBoxButtonType, nullptr, [](wxWindow* c) { Click(c); }},
        {kADMPopupListType, FillPopup,
         [](wxWindow* c) { gtk_combo_box_set_active(GTK_COMBO_BOX(c->GetHandle()), 1); }},
        {kADMTextEditPopupType, FillPopup,
         [](wxWindow* c) { gtk_combo_box_set_active(GTK_COMBO_BOX(c->GetHandle()), 2); }},
        {kADMSpinEditType, nullptr,
         [](wxWindow* c) {
             wxSpinArrows* arrows = static_cast<wxSpinEdit*>(c)->GetArrows();
             wxSpinEvent up(wxEVT_SPIN_UP, arrows->GetId());
             Send(arrows, up);
         }},
        {kADMScrollbarType, nullptr,
         [](wxWindow* c) {
             wxScrollEvent line(wxEVT_SCROLL_LINEDOWN, c->GetId());
             Send(c, line);
         }},
        {kADMSliderType, nullptr,
         [](wxWindow* c) {
             wxScrollEvent changed(wxEVT_SCROLL_CHANGED, c->GetId());
             Send(c, changed);
         }},
    };
    // Every type must notify exactly once for its action and once for SendNotify. With the
    // procedure cleared, the same action must give no notify.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        AdmItemHandle item = Make(c.type);
        if (c.prepare) c.prepare(item);
        items->SetNotifyProc(item, RecordNotify);
        items->SetNotifyProc(item, RecordNotify); // set twice: still one call an action
        // The log is reset only after creation, preparation and setting the procedure, so nothing
        // those steps trigger is counted.
        gNotify = NotifyLog();
        c.act(item->GetControl());
        // Gives any notify that reaches the item through the queue, not directly, time to arrive
        // before the count is checked.
        PumpEvents(2);
        EXPECT_EQ(1, gNotify.calls);
        gNotify = NotifyLog();
        items->SendNotify(item, kADMUserChangedNotifier);
        EXPECT_EQ(1, gNotify.calls);
        // Clearing the procedure with null must stop notifies. Repeating the action without a
        // procedure must also run without fault.
        items->SetNotifyProc(item, nullptr);
        gNotify = NotifyLog();
        c.act(item->GetControl());
        PumpEvents(2);
        EXPECT_EQ(0, gNotify.calls);
        // Each case's item is made with the same bounds, so each one is destroyed before the next
        // case.
        items->Destroy(item);
    }
}

TEST_F(ItemEventsTest, CheckStatesAroundNotify) {
    AdmItemHandle check = Make(kADMTextCheckBoxType);
    items->SetNotifyProc(check, RecordNotify);
    gNotify = NotifyLog();
    // No events are pumped here, so the check box's notify ran inside the GTK click. The value it
    // saw was already the new one.
    gtk_button_clicked(GTK_BUTTON(check->GetControl()->GetHandle()));
    EXPECT_EQ(1, gNotify.stateSeen); // called after the state changed
    items->SendNotify(check, kADMUserChangedNotifier);
    EXPECT_EQ(1, items->GetBooleanValue(check)); // SendNotify changes no state

    AdmItemHandle radio = Make(kADMTextRadioButtonType, {10, 40, 110, 60});
    items->SetNotifyProc(radio, RecordNotify);
    // The radio is checked before the click. Clicking an already checked text radio still notifies
    // once and leaves it checked.
    items->SetBooleanValue(radio, 1);
    gNotify = NotifyLog();
    Click(radio->GetControl());
    EXPECT_EQ(1, gNotify.calls);
    EXPECT_EQ(1, gNotify.stateSeen); // a text radio is checked before its notify
    EXPECT_EQ(1, items->GetBooleanValue(radio));
    // Unlike the check box above, SendNotify on a text radio goes through its click handling, so
    // an unchecked radio ends up checked.
    items->SetBooleanValue(radio, 0);
    items->SendNotify(radio, kADMUserChangedNotifier);
    EXPECT_EQ(1, items->GetBooleanValue(radio)); // through the same handlers

    // The space bar acts like a click.
    items->SetBooleanValue(radio, 0);
    gNotify = NotifyLog();
    wxKeyEvent space(wxEVT_CHAR);
    space.m_keyCode = WXK_SPACE;
    // A space key sent as a char event to the text radio takes the click path: one notify, and the
    // radio is checked.
    Send(radio->GetControl(), space);
    EXPECT_EQ(1, gNotify.calls);
    EXPECT_EQ(1, items->GetBooleanValue(radio));

    // A picture radio differs in order. The toolkit flips it off before the notify, so the notify
    // sees 0, and then the control checks itself again.
    AdmItemHandle picture = Make(kADMPictureRadioButtonType, {10, 70, 40, 100});
    items->SetNotifyProc(picture, RecordNotify);
    items->SetBooleanValue(picture, 1);
    gNotify = NotifyLog();
    Click(picture->GetControl());
    EXPECT_EQ(0, gNotify.stateSeen); // the toolkit toggled it off before the notify...
    EXPECT_EQ(1, items->GetBooleanValue(picture)); // ...and the button checks itself again
}

// The last tracker call leaves its values here. answer is what RecordTrack returns; the key test
// shows that 1 lets a press reach the control and 0 keeps it away.
struct TrackLog {
    int calls = 0;
    int32_t action = 0;
    int32_t modifiers = 0;
    int32_t dragging = 0;
    AdmPoint point{};
    int32_t answer = 1;
};
TrackLog gTrack;

// Copies the action, modifiers, dragging flag and point out of the tracker, then returns the
// answer the test chose.
int32_t RecordTrack(AdmItemHandle, AdmTrackerHandle tracker) {
    ++gTrack.calls;
    gTrack.action = trackers->GetAction(tracker);
    gTrack.modifiers = trackers->GetModifiers(tracker);
    gTrack.dragging = trackers->IsDragging(tracker);
    trackers->GetPoint(tracker, &gTrack.point);
    return gTrack.answer;
}

TEST_F(ItemEventsTest, TrackMasksPassOrConsumeEvents) {
    // Marks the left button as held, so a motion event counts as a drag rather than a plain move.
    auto leftHeld = [](wxMouseEvent& e) { e.SetLeftDown(true); };
    // Sets both the control and the raw-control flags on the event. The rows give the modifier
    // codes expected for each combination.
    auto ctrl = [](wxMouseEvent& e) {
        e.SetControlDown(true);
        e.SetRawControlDown(true);
    };
    auto shiftAlt = [](wxMouseEvent& e) {
        e.SetShiftDown(true);
        e.SetAltDown(true);
    };
    // Each row gives the mask set on the item, the event sent, whether the tracker must run, and
    // the action and modifier codes it must see. The rows where called is false show the mask
    // filtering: a drag reaches the tracker under 0x2 but not 0x4, and a plain move only under
    // 0x20000.
    const struct {
        const char* name;
        uint32_t mask;
        wxEventType type;
        std::function<void(wxMouseEvent&)> adjust;
        bool called;
        int32_t action;
        int32_t modifiers;
    } cases[] = {
        {"left down", 0x4, wxEVT_LEFT_DOWN, nullptr, true, 2, 0x4},
        {"left down with control", 0x4, wxEVT_LEFT_DOWN, ctrl, true, 2, 0x4 | 0x40 | 0x100},
        {"double click", 0x4, wxEVT_LEFT_DCLICK, nullptr, true, 0x7FFFFFFF, 0x800},
        {"plain move, mask 0x4", 0x4, wxEVT_MOTION, nullptr, false, 0, 0},
        {"drag, mask 0x4", 0x4, wxEVT_MOTION, leftHeld, false, 0, 0},
        {"drag", 0x2, wxEVT_MOTION, leftHeld, true, 1, 0},
        {"plain move, mask 0x2", 0x2, wxEVT_MOTION, nullptr, false, 0, 0},
        {"plain move", 0x20000, wxEVT_MOTION, nullptr, true, -1, 0},
        {"left up", 0x40000, wxEVT_LEFT_UP, nullptr, true, -2, 0},
        {"right down", 0x10, wxEVT_RIGHT_DOWN, shiftAlt, true, 4, 0x10 | 0x20 | 0x80},
        {"right up", 0x100000, wxEVT_RIGHT_UP, nullptr, true, -4, 0},
        {"right down, mask 0x4", 0x4, wxEVT_RIGHT_DOWN, nullptr, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AdmItemHandle item = Make(kADMUserType);
        // The mask is set once before the track procedure exists and once after. The procedure
        // installed later must still be reached, and only once per event.
        items->SetMask(item, static_cast<AdmActionMask>(c.mask));
        items->SetTrackProc(item, RecordTrack);
        items->SetMask(item, static_cast<AdmActionMask>(c.mask)); // rebinding adds nothing twice
        gTrack = TrackLog();
        // The point (7, 9) differs from Mouse's default. The point check therefore proves the
        // tracker reports this event's own coordinates.
        Mouse(item->GetControl(), c.type, 7, 9, c.adjust);
        EXPECT_EQ(c.called ? 1 : 0, gTrack.calls);
        if (c.called) {
            EXPECT_EQ(c.action, gTrack.action);
            EXPECT_EQ(c.modifiers, gTrack.modifiers);
            // Only the drag row, action 1, may report dragging; every other row must report no
            // drag.
            EXPECT_EQ(c.action == 1, gTrack.dragging == 1);
            EXPECT_EQ(7, gTrack.point.x);
            EXPECT_EQ(9, gTrack.point.y);
        }
        items->Destroy(item);
    }
}

TEST_F(ItemEventsTest, KeyTrackerAndConsumedPresses) {
    AdmItemHandle item = Make(kADMUserType);
    // Only key-up is in the mask. The key-up action code expected below is the same one the
    // double-click row expects.
    items->SetMask(item, static_cast<AdmActionMask>(kADMKeyUpMask));
    items->SetTrackProc(item, RecordTrack);
    gTrack = TrackLog();
    wxKeyEvent up(wxEVT_KEY_UP);
    up.m_keyCode = 'x';
    Send(item->GetControl(), up);
    EXPECT_EQ(1, gTrack.calls);
    EXPECT_EQ(0x7FFFFFFF, gTrack.action);
    EXPECT_EQ(0, gTrack.modifiers);
    EXPECT_EQ(0, gTrack.dragging);

    // A track procedure that answers 0 keeps a press from reaching the control.
    AdmItemHandle radio = Make(kADMTextRadioButtonType, {10, 40, 110, 60});
    // The button-down mask sends the radio's press to the tracker before the control sees it.
    items->SetMask(radio, static_cast<AdmActionMask>(kADMButtonDownMask));
    items->SetTrackProc(radio, RecordTrack);
    gTrack = TrackLog();
    // With the tracker answering 0 the press is consumed, so the click never checks the radio.
    gTrack.answer = 0;
    Click(radio->GetControl());
    EXPECT_EQ(0, items->GetBooleanValue(radio));
    gTrack.answer = 1;
    // Answering 1 lets the same click through, and the radio checks.
    Click(radio->GetControl());
    EXPECT_EQ(1, items->GetBooleanValue(radio));
}

TEST_F(ItemEventsTest, SliderNotifiesWhileDraggedOnlyWithATrackProcedure) {
    AdmItemHandle slider = Make(kADMSliderType);
    items->SetNotifyProc(slider, RecordNotify);
    gNotify = NotifyLog();
    // Without a track procedure these four scroll events give two notifies. The name says
    // thumb-tracking is what is left out.
    for (wxEventType type : {wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_PAGEUP,
                             wxEVT_SCROLL_THUMBRELEASE, wxEVT_SCROLL_CHANGED}) {
        wxScrollEvent event(type, slider->GetControl()->GetId());
        Send(slider->GetControl(), event);
    }
    EXPECT_EQ(2, gNotify.calls);
    // Once a track procedure is set, all three events notify, the thumb track included.
    items->SetTrackProc(slider, RecordTrack);
    gNotify = NotifyLog();
    for (wxEventType type : {wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_PAGEUP, wxEVT_SCROLL_PAGEDOWN}) {
        wxScrollEvent event(type, slider->GetControl()->GetId());
        Send(slider->GetControl(), event);
    }
    EXPECT_EQ(3, gNotify.calls);
}

// Counts draw-procedure calls, so a test can tell its procedure ran for the capture it checks.
int gDraws = 0;
// Fills the drawer's whole bounds with one colour. The tests below expect that colour to read back
// from the screen as pure red.
void DrawRed(AdmItemHandle, AdmDrawerHandle drawer) {
    ++gDraws;
    AdmDrawerSuite.SetADMColor(drawer, 16);
    AdmRect all{};
    AdmDrawerSuite.GetBoundsRect(drawer, &all);
    AdmDrawerSuite.FillRect(drawer, &all);
}

// What an item with a draw procedure shows on screen is the procedure's drawing and nothing of its
// control, whatever the control: native ones (buttons, fields, popups, sliders) included.
TEST_F(ItemEventsTest, DrawProcedureIsAllAnItemShows) {
    // All eighteen item types are listed here, native controls included.
    for (const char* type :
         {kADMTextStaticType, kADMTextEditType, kADMTextPushButtonType, kADMPicturePushButtonType,
          kADMSpinEditType, kADMPopupListType, kADMTextEditPopupType, kADMListBoxType,
          kADMTextCheckBoxType, kADMTextRadioButtonType, kADMPictureRadioButtonType,
          kADMPictureStaticType, kADMFrameType, kADMUserType, kADMScrollbarType, kADMSliderType,
          kADMPictureCheckBoxButtonType, kADMTextStaticMultiLineType}) {
        SCOPED_TRACE(type);
        AdmItemHandle item = Make(type, {10, 10, 130, 40});
        // Text is set before the draw procedure, so a control that drew its own label would leave
        // non-red pixels.
        items->SetText(item, "Hello");
        items->SetDrawProc(item, DrawRed);
        EXPECT_EQ(DrawRed, items->GetDrawProc(item));
        gDraws = 0;
        // Invalidate and then capture the control from the screen. gDraws above zero proves the
        // procedure ran for this capture.
        items->Invalidate(item);
        const wxImage shown = ScreenImage(item->GetControl());
        EXPECT_GT(gDraws, 0);
        int other = 0;
        wxPoint first(-1, -1);
        for (int y = 0; y < shown.GetHeight(); ++y) {
            for (int x = 0; x < shown.GetWidth(); ++x) {
                if (wxColour(shown.GetRed(x, y), shown.GetGreen(x, y), shown.GetBlue(x, y)) ==
                    *wxRED)
                    continue;
                // Counts every non-red pixel and keeps the first one found, so a failure message
                // can say where the control's own drawing showed through.
                if (other++ == 0) first = wxPoint(x, y);
            }
        }
        EXPECT_EQ(0, other) << "first at " << first.x << ", " << first.y << " of "
                            << shown.GetWidth() << " x " << shown.GetHeight();
        items->Destroy(item);
    }
}

// A real click at `at` in the item, as the display delivers it; the notify calls it made.
int NotifiesOfAClick(AdmItemHandle item, wxPoint at) {
    items->SetNotifyProc(item, RecordNotify);
    gNotify = NotifyLog();
    wxUIActionSimulator mouse;
    // The point is given in the item's client coordinates and converted to screen coordinates for
    // the simulator.
    mouse.MouseMove(item->GetControl()->ClientToScreen(at));
    mouse.MouseClick();
    for (int i = 0; i < 20 && gNotify.calls == 0; ++i) {
        PumpEvents();
        wxMilliSleep(10);
    }
    return gNotify.calls;
}

// Drawing in place of a native button leaves it a button: a click still notifies.
TEST_F(ItemEventsTest, DrawnButtonStillClicks) {
    AdmItemHandle button = Make(kADMTextPushButtonType, {20, 20, 120, 44});
    items->SetDrawProc(button, DrawRed);
    // Capturing first makes the button paint with its draw procedure, so the click below lands on
    // a drawn button.
    ScreenImage(button->GetControl());
    // The button is 100 x 24, so (50, 12) is its middle.
    EXPECT_EQ(1, NotifiesOfAClick(button, {50, 12}));
}

// A frame made after the items it encloses leaves them in view and clickable; only its outline
// is its own. The items are made before the dialog shows, as a dialog's init procedure does.
TEST_F(ItemEventsTest, FrameCoversNothingInside) {
    // The check runs once with a labelled frame and once with an empty label.
    for (const char* label : {"Group", ""}) {
        SCOPED_TRACE(label);
        // A separate dialog, not yet shown, so its items can all be made before it shows.
        AdmDialogHandle framed = AdmDialogSuite.Create(nullptr, "", 401, 0, nullptr, nullptr);
        const AdmRect size{0, 0, 300, 150};
        AdmDialogSuite.SetLocalRect(framed, &size);
        const auto make = [&](int32_t id, const char* type, AdmRect bounds) {
            return items->Create(framed, id, type, &bounds, nullptr, nullptr, 0);
        };
        // Both items lie inside the frame's bounds (10..210 by 10..100), and the frame is made
        // after them.
        AdmItemHandle button = make(11, kADMTextPushButtonType, {30, 40, 130, 64});
        AdmItemHandle drawn = make(12, kADMUserType, {150, 40, 190, 64});
        items->SetDrawProc(drawn, DrawRed);
        AdmItemHandle frame = make(13, kADMFrameType, {10, 10, 210, 100});
        items->SetText(frame, label);
        AdmDialogSuite.Show(framed, 1);
        const wxImage shown = ScreenImage(framed);
        // (170, 52) lies inside the drawn item (150..190 by 40..64). Red there means the frame did
        // not paint over it.
        EXPECT_EQ(*wxRED,
                  wxColour(shown.GetRed(170, 52), shown.GetGreen(170, 52), shown.GetBlue(170, 52)));
        // (20, 12) lies inside both the 100 x 24 button and the 40 x 24 drawn item.
        EXPECT_EQ(1, NotifiesOfAClick(button, {20, 12}));
        EXPECT_EQ(1, NotifiesOfAClick(drawn, {20, 12}));
        // The frame is 90 pixels tall, so row 89 is its last.
        EXPECT_EQ(1, NotifiesOfAClick(frame, {100, 89})); // its bottom edge
        AdmDialogSuite.Destroy(framed);
        // Finishes the destruction before the next pass creates another dialog with the same id.
        PumpEvents();
    }
}

} // namespace
