// Item values: number formats and parsing in units, precision and locale, limits, sliders,
// scroll bars, popup texts and typed spin text.
#include <climits>
#include <clocale>
#include <cmath>
#include <string>

#include <gtest/gtest.h>
#include <wx/combobox.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/scrolbar.h>
#include <wx/slider.h>
#include <wx/spinbutt.h>

#include "AdmTestHost.h"
#include "SelfDrawnControls.h"
#include "WxADMDialog.h"
#include "WxADMItem.h"

namespace {

// Tests how the item suite stores, formats, parses and limits values on text edits, spin edits,
// sliders, scroll bars, popups, static texts and button items. Each test gets a fresh dialog from
// SetUp under the "C" locale. Items are made through Make, and values are checked either as the
// item's text, via Text, or on the wxWidgets control behind the item. The table tests switch to a
// decimal-comma locale row by row, and TearDown restores "C". The notification tests route every
// user-changed notifier into the global gNotify, which each step clears before it acts.
ADMDialogSuite* dlg = &AdmDialogSuite;
ADMItemSuite* items = &AdmItemSuite;

// Passes the full 256-byte buffer size to GetText, so every text comparison in this file sees at
// most what fits there.
std::string Text(AdmItemHandle item) {
    char buffer[256];
    items->GetText(item, buffer, sizeof buffer);
    return buffer;
}

class ItemValuesTest : public ::testing::Test {
  protected:
    // The toolkit and all suites must be up before dlg->Create, and "C" is set first so numbers
    // format with a point unless a test switches locale.
    void SetUp() override {
        StartTestToolkit();
        InitAllSuites();
        std::setlocale(LC_ALL, "C");
        dialog = dlg->Create(nullptr, "", 300, 0, nullptr, nullptr);
    }
    void TearDown() override {
        // Both tables end on decimal-comma rows and leave that locale set, so without this reset
        // the next test would format "12,5" where it expects "12.5".
        std::setlocale(LC_ALL, "C");
        dlg->Destroy(dialog);
        // Lets the toolkit handle what the destroyed dialog queued before the next test starts it
        // again.
        PumpEvents();
    }
    // The default bounds make a 100 by 20 item; each call takes the next ID from 10 upward, so the
    // items of one dialog never share an ID.
    AdmItemHandle Make(const char* type, AdmRect bounds = {10, 10, 110, 30}) {
        return items->Create(dialog, next++, type, &bounds, nullptr, nullptr, 0);
    }
    AdmDialogHandle dialog = nullptr;
    int32_t next = 10;
};

// Each row sets units, precision and a value in points, then checks the shown text. For example,
// 72 pt is one inch, so units 3 show "25.4 mm" and units 4 show "2.54 cm". Trailing zeros go:
// 12.004 at precision 2 shows "12 pt". Units 0 and unknown units print the bare number followed by
// a space.
TEST_F(ItemValuesTest, FormatTable) {
    // The comma rows need a real decimal-comma locale on the machine; if none is found, the test
    // stops here.
    ASSERT_STRNE("", DecimalCommaLocale());
    const struct {
        const char* locale; // null: "C"
        int32_t units;
        int32_t precision;
        float points;
        const char* shown;
    } cases[] = {
        {nullptr, 3, 2, 72.0f, "25.4 mm"},
        {nullptr, 2, 2, 72.0f, "1 in"},
        {nullptr, 4, 3, 72.0f, "2.54 cm"},
        {nullptr, 1, 2, 12.5f, "12.5 pt"},
        {nullptr, 1, 2, 12.0f, "12 pt"},
        {nullptr, 1, 2, 12.004f, "12 pt"},
        {nullptr, 0, 2, 5.0f, "5 "},
        {nullptr, 0, 2, 5.25f, "5.25 "},
        {nullptr, 9, 2, 5.25f, "5.25 "}, // unknown units behave like none
        {nullptr, 3, 0, 9.6f * 72.0f / 25.4f, "10 mm"},
        {nullptr, 3, 0, 10.0f * 72.0f / 25.4f, "10 mm"},
        {nullptr, 1, 1, -2.25f, "-2.2 pt"},
        {nullptr, 1, 40, 0.5f, "0.5 pt"}, // a long precision stays inside the buffer
        {nullptr, 1, 200, 0.5f, "0.5 pt"},
        {nullptr, 1, INT_MAX, 0.5f, "0.5 pt"},
        {nullptr, 1, -1, 0.5f, "0.5 pt"}, // no precision: the C library's six places
        {"comma", 1, 2, 12.5f, "12,5 pt"},
        {"comma", 3, 2, 72.0f, "25,4 mm"},
        {"comma", 1, 2, 12.0f, "12 pt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        // A null locale column means "C"; any other value means DecimalCommaLocale(), and the text
        // "comma" itself is never passed to setlocale.
        std::setlocale(LC_ALL, c.locale ? DecimalCommaLocale() : "C");
        AdmItemHandle item = Make(kADMTextEditType);
        items->SetUnits(item, c.units);
        items->SetPrecision(item, c.precision);
        items->SetFloatValue(item, c.points);
        EXPECT_EQ(c.shown, Text(item));
        // The round trip is checked only for known units with a positive precision. The 0.06
        // tolerance covers the digits the text drops, such as -2.25 read back from "-2.2 pt" (a
        // difference of 0.05).
        if (c.units >= 1 && c.units <= 4 && c.precision > 0) {
            EXPECT_NEAR(c.points, items->GetFloatValue(item), 0.06f);
        }
        items->Destroy(item);
    }
}

// Text goes in and points come out. A unit suffix converts the number: "1in" in a millimetre item
// gives 72, and "2 cm" in a point item gives 2 × 72 / 2.54 = 56.69. A bare number uses the item's
// units: "0.5" in inches gives 36. "mm" and "abc" read as 0.
TEST_F(ItemValuesTest, ParseTable) {
    const struct {
        const char* locale;
        int32_t units;
        const char* text;
        float points;
    } cases[] = {
        {nullptr, 3, "25.4 mm", 72.0f},   {nullptr, 3, "1in", 72.0f}, {nullptr, 3, "mm", 0.0f},
        {nullptr, 1, "2 cm", 56.692913f}, {nullptr, 2, "0.5", 36.0f}, {nullptr, 3, "12 pt", 12.0f},
        {nullptr, 1, "abc", 0.0f},        {nullptr, 0, "7.5", 7.5f},  {"comma", 1, "12,50", 12.5f},
        {"comma", 3, "25,4 mm", 72.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::setlocale(LC_ALL, c.locale ? DecimalCommaLocale() : "C");
        AdmItemHandle item = Make(kADMTextEditType);
        items->SetUnits(item, c.units);
        items->SetText(item, c.text);
        EXPECT_NEAR(c.points, items->GetFloatValue(item), 0.001f);
        EXPECT_EQ(c.units, items->GetUnits(item)); // a suffix never changes the units
        items->Destroy(item);
    }
}

TEST_F(ItemValuesTest, ClampingAndIntegers) {
    // With no SetUnits call, this edit shows its values in points.
    AdmItemHandle item = Make(kADMTextEditType);
    items->SetMinFloatValue(item, 10.0f);
    items->SetMaxFloatValue(item, 20.0f);
    items->SetFloatValue(item, 5.0f);
    EXPECT_EQ("10 pt", Text(item));
    items->SetFloatValue(item, 25.0f);
    EXPECT_EQ("20 pt", Text(item));
    items->SetMinIntValue(item, 30); // minimum above maximum: the maximum wins
    items->SetFloatValue(item, 25.0f);
    EXPECT_EQ("20 pt", Text(item));
    // The minimum reads back as set even though it cannot take effect while it is above the
    // maximum.
    EXPECT_EQ(30, items->GetMinIntValue(item));
    items->SetMaxFloatValue(item, 1e30f);
    // 1e30 is beyond int32_t, so the integer view of the maximum stops at INT32_MAX.
    EXPECT_EQ(INT32_MAX, items->GetMaxIntValue(item));

    // GetIntValue skips leading spaces and stops at the first non-digit, so "  -42abc" gives -42,
    // and "x1" gives 0 because it starts with no number at all.
    items->SetText(item, "  -42abc");
    EXPECT_EQ(-42, items->GetIntValue(item));
    items->SetText(item, "x1");
    EXPECT_EQ(0, items->GetIntValue(item));
    // An integer value is written as the bare number, with no unit suffix.
    items->SetIntValue(item, 77);
    EXPECT_EQ("77", Text(item));

    // Units 0 apply the limits again but leave the text; other units show it anew.
    items->SetText(item, "12 pt");
    items->SetUnits(item, 0);
    EXPECT_EQ("12 pt", Text(item));

    // A check box with text also holds a value, and SetFloatValue replaces its label "Inside" with
    // the formatted number.
    AdmItemHandle check = Make(kADMTextCheckBoxType);
    items->SetText(check, "Inside");
    items->SetFloatValue(check, 3.5f);
    EXPECT_EQ("3.5 pt", Text(check));
}

TEST_F(ItemValuesTest, SpinEditRangesAndIntegers) {
    AdmItemHandle spin = Make(kADMSpinEditType);
    auto* control = static_cast<wxSpinEdit*>(spin->GetControl());
    items->SetUnits(spin, kADMMillimeterUnits);
    items->SetMinFloatValue(spin, 0.0f);
    items->SetMaxFloatValue(spin, 72.0f);
    EXPECT_NEAR(25.4, control->GetMax(), 1e-4);
    items->SetSmallIncrement(spin, 72.0f / 25.4f);
    EXPECT_NEAR(1.0, control->GetIncrement(), 1e-5);
    items->SetFloatValue(spin, 36.0f);
    EXPECT_EQ("12.7 mm", Text(spin));
    EXPECT_NEAR(12.7, control->GetValue(), 1e-4);
    items->SetIntValue(spin, 500); // a number in display units, no clamping
    EXPECT_EQ(500, items->GetIntValue(spin));
}

// Slider limits become whole numbers: 100.5 becomes a maximum of 101. A minimum above the maximum
// raises the maximum with it, and values past the toolkit's int range stop at INT_MAX.
TEST_F(ItemValuesTest, SliderAndScrollBarRanges) {
    AdmItemHandle slider = Make(kADMSliderType);
    auto* s = static_cast<wxSlider*>(slider->GetControl());
    items->SetMinFloatValue(slider, 2.0f);
    items->SetMaxFloatValue(slider, 254.0f);
    EXPECT_EQ(2, s->GetMin());
    EXPECT_EQ(254, s->GetMax());
    items->SetFloatValue(slider, 254.0f);
    EXPECT_EQ(254, s->GetValue());
    EXPECT_EQ(254, items->GetIntValue(slider));
    items->SetMaxFloatValue(slider, 100.5f);
    EXPECT_EQ(101, s->GetMax());
    items->SetMinFloatValue(slider, 300.0f); // above the maximum: no invalid range
    EXPECT_EQ(300, s->GetMin());
    EXPECT_GE(s->GetMax(), 300);
    items->SetMaxFloatValue(slider, 3e9f); // beyond the toolkit's integers: ends at its limit
    EXPECT_EQ(INT_MAX, s->GetMax());
    items->SetFloatValue(slider, 3e9f);
    EXPECT_EQ(INT_MAX, s->GetValue());

    // On a scroll bar, a whole maximum of 10 gives range 10 and thumb 0, while 10.5 gives range 11
    // and thumb 1. The large increment becomes the page size. The value is read back exactly, and
    // the bar has no text.
    AdmItemHandle bar = Make(kADMScrollbarType, {0, 50, 200, 65});
    auto* b = static_cast<wxScrollBar*>(bar->GetControl());
    items->SetMaxFloatValue(bar, 10.0f);
    EXPECT_EQ(10, b->GetRange());
    EXPECT_EQ(0, b->GetThumbSize());
    items->SetMaxFloatValue(bar, 10.5f);
    EXPECT_EQ(11, b->GetRange());
    EXPECT_EQ(1, b->GetThumbSize());
    items->SetLargeIncrement(bar, 4.0f);
    EXPECT_EQ(4, b->GetPageSize());
    items->SetFloatValue(bar, 3.0f);
    EXPECT_EQ(3, b->GetThumbPosition());
    EXPECT_EQ(3.0f, items->GetFloatValue(bar));
    EXPECT_EQ("", Text(bar));
    items->SetMaxFloatValue(bar, 5e9f);
    EXPECT_EQ(INT_MAX, b->GetRange());
}

// Entries 1 and 2 are both "Round"; SetText selects index 1, the first match.
TEST_F(ItemValuesTest, PopupTextsSelectEntries) {
    AdmItemHandle popup = Make(kADMPopupListType);
    AdmListHandle list = items->GetList(popup);
    for (const char* text : {"Miter", "Round", "Round", "Bevel"}) {
        AdmEntryHandle entry = AdmEntrySuite.Create(list);
        AdmEntrySuite.SetText(entry, text);
    }
    EXPECT_EQ("", Text(popup)); // nothing chosen
    items->SetText(popup, "Round");
    EXPECT_EQ(1, AdmEntrySuite.GetIndex(AdmListSuite.GetActiveEntry(list)));
    EXPECT_EQ("Round", Text(popup));
    // Text that matches no entry leaves the earlier choice in place.
    items->SetText(popup, "Nothing");
    EXPECT_EQ(1, AdmEntrySuite.GetIndex(AdmListSuite.GetActiveEntry(list)));

    // A text-edit popup keeps typed text even though it has no entries.
    AdmItemHandle editPopup = Make(kADMTextEditPopupType);
    items->SetText(editPopup, "typed");
    EXPECT_EQ("typed", Text(editPopup));
}

TEST_F(ItemValuesTest, MultiLineTextAndJustification) {
    AdmItemHandle multi = Make(kADMTextStaticMultiLineType, {10, 10, 200, 80});
    items->SetText(multi, "Line one\nLine two");
    // Only the part before the newline is read back.
    EXPECT_EQ("Line one", Text(multi));
    EXPECT_FALSE(multi->GetControl()->IsEnabled()); // shown like a label
    EXPECT_EQ(wxColour(230, 230, 230), multi->GetControl()->GetBackgroundColour());

    // Two lines fit in twice the height of a line of its font.
    const int line = multi->GetControl()->GetCharHeight();
    const AdmRect twoLines{10, 10, 300, 10 + 2 * line};
    items->SetBoundsRect(multi, &twoLines);
    auto* rich = static_cast<wxRichTextCtrl*>(multi->GetControl());
    // Forces layout so the line positions read below are current for the new bounds.
    rich->LayoutContent();
    // The line holding the last position is the second line, and its bottom edge must fall within
    // the client height.
    const wxRichTextLine* second =
        rich->GetFocusObject()->GetLineAtPosition(rich->GetLastPosition());
    ASSERT_NE(nullptr, second);
    EXPECT_LE(second->GetAbsolutePosition().y + second->GetSize().y, rich->GetClientSize().y);

    AdmItemHandle label = Make(kADMTextStaticType);
    // A new static text starts with justification 0 and maps each justification code to a single
    // alignment flag in its window style.
    EXPECT_EQ(0, items->GetJustify(label));
    items->SetJustify(label, kADMCenterJustify);
    EXPECT_EQ(kADMCenterJustify, items->GetJustify(label));
    EXPECT_EQ(wxALIGN_CENTRE_HORIZONTAL, label->GetControl()->GetWindowStyleFlag());
    items->SetJustify(label, kADMRightJustify);
    EXPECT_EQ(wxALIGN_RIGHT, label->GetControl()->GetWindowStyleFlag());
    items->SetJustify(label, 4); // neither: the style word is cleared, the code kept
    EXPECT_EQ(4, items->GetJustify(label));
    EXPECT_EQ(0, label->GetControl()->GetWindowStyleFlag());
}

// On these four button types, any nonzero value reads back as 1.
TEST_F(ItemValuesTest, BooleanValuesByType) {
    for (const char* type : {kADMTextCheckBoxType, kADMTextRadioButtonType,
                             kADMPictureRadioButtonType, kADMPictureCheckBoxButtonType}) {
        AdmItemHandle item = Make(type);
        EXPECT_EQ(0, items->GetBooleanValue(item)) << type;
        items->SetBooleanValue(item, 5);
        EXPECT_EQ(1, items->GetBooleanValue(item)) << type;
        items->SetBooleanValue(item, 0);
        EXPECT_EQ(0, items->GetBooleanValue(item)) << type;
    }
    // A text edit has no boolean value: setting 1 still reads back 0.
    AdmItemHandle text = Make(kADMTextEditType);
    items->SetBooleanValue(text, 1);
    EXPECT_EQ(0, items->GetBooleanValue(text));
}

// Records how many notifications arrived and the item's text at each one, which shows whether the
// value had been applied yet.
struct NotifyLog {
    int calls = 0;
    std::vector<std::string> texts;
};
// A global, because the notify procedure is a plain function with no context; tests clear it
// before each step they count.
NotifyLog gNotify;

// Every notification here must be a user-changed one for the item it was registered on.
void RecordNotify(AdmItemHandle item, AdmNotifierHandle notifier) {
    ++gNotify.calls;
    EXPECT_EQ(1, AdmNotifierSuite.IsNotifierType(notifier, kADMUserChangedNotifier));
    EXPECT_EQ(item, AdmNotifierSuite.GetItem(notifier));
    gNotify.texts.push_back(Text(item));
}

TEST_F(ItemValuesTest, TypedSpinTextIsTakenInTheItemsUnits) {
    AdmItemHandle spin = Make(kADMSpinEditType);
    items->SetUnits(spin, kADMMillimeterUnits);
    items->SetMinFloatValue(spin, 0.0f);
    items->SetMaxFloatValue(spin, 1000.0f);
    items->SetFloatValue(spin, 0.0f);
    items->SetNotifyProc(spin, RecordNotify);
    // Cleared after the setup calls so only the events sent below are counted.
    gNotify = NotifyLog();
    auto* control = static_cast<wxSpinEdit*>(spin->GetControl());
    wxTextCtrl* field = control->GetText();
    // ChangeValue places the text without the wxWidgets text-change event, so only the key-up and
    // Enter events below act on it.
    field->ChangeValue("2 in");
    wxKeyEvent up(wxEVT_KEY_UP);
    up.SetEventObject(field);
    field->GetEventHandler()->ProcessEvent(up);
    wxCommandEvent enter(wxEVT_TEXT_ENTER, field->GetId());
    enter.SetEventObject(field);
    field->GetEventHandler()->ProcessEvent(enter);
    // The suffix is ignored: 2 means 2 mm. Notified before and after the text is applied.
    EXPECT_EQ("2 mm", Text(spin));
    ASSERT_EQ(2, gNotify.calls);
    EXPECT_EQ("2 in", gNotify.texts[0]);
    EXPECT_EQ("2 mm", gNotify.texts[1]);

    // An arrow click notifies once, with the new value already there.
    gNotify = NotifyLog();
    // From 2 mm, one up-arrow event steps the value to 3 mm.
    wxSpinEvent arrow(wxEVT_SPIN_UP, control->GetArrows()->GetId());
    arrow.SetEventObject(control->GetArrows());
    control->GetArrows()->GetEventHandler()->ProcessEvent(arrow);
    EXPECT_EQ(1, gNotify.calls);
    EXPECT_EQ("3 mm", Text(spin));

    // The arrow keys in the field step as the arrows do.
    gNotify = NotifyLog();
    // WXK_DOWN in the field steps the value from 3 mm back to 2 mm.
    wxKeyEvent down(wxEVT_KEY_DOWN);
    down.m_keyCode = WXK_DOWN;
    down.SetEventObject(field);
    field->GetEventHandler()->ProcessEvent(down);
    EXPECT_EQ(1, gNotify.calls);
    EXPECT_EQ("2 mm", Text(spin));
}

// Up and Down pressed in the field, each a key press and release as a user's key arrives: every
// press steps once, and the arrows go on from there.
TEST_F(ItemValuesTest, ArrowKeysInASpinFieldStepEveryTime) {
    // The dialog is shown so that real GTK key events reach the focused field.
    dlg->Show(dialog, 1);
    AdmItemHandle spin = Make(kADMSpinEditType);
    items->SetUnits(spin, kADMMillimeterUnits);
    items->SetMinFloatValue(spin, 0.0f);
    items->SetMaxFloatValue(spin, 1000.0f);
    // 2 mm expressed in points, so the field starts at "2 mm".
    items->SetFloatValue(spin, 2.0f * 72.0f / 25.4f);
    items->SetNotifyProc(spin, RecordNotify);
    auto* control = static_cast<wxSpinEdit*>(spin->GetControl());
    // Focus must settle before SendGtkKey, or the keys would go elsewhere.
    control->GetText()->SetFocus();
    PumpEvents();
    ASSERT_EQ("2 mm", Text(spin));
    const struct {
        unsigned key;
        const char* shown;
    } presses[] = {{GDK_KEY_Up, "3 mm"}, {GDK_KEY_Up, "4 mm"}, {GDK_KEY_Down, "3 mm"}};
    for (const auto& press : presses) {
        gNotify = NotifyLog();
        SendGtkKey(dialog, press.key);
        PumpEvents(2);
        EXPECT_EQ(press.shown, Text(spin));
        EXPECT_EQ(1, gNotify.calls) << press.shown;
    }
    // After the keys leave the value at 3 mm, the arrow control steps on from there to 4 mm.
    wxSpinEvent arrow(wxEVT_SPIN_UP, control->GetArrows()->GetId());
    arrow.SetEventObject(control->GetArrows());
    control->GetArrows()->GetEventHandler()->ProcessEvent(arrow);
    EXPECT_EQ("4 mm", Text(spin));
}

} // namespace
