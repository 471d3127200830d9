// Items: the table, the control of each type, geometry conventions, fonts, pictures, the look
// of the self-drawn controls and timers.
#include <cstring>
#include <string>

#include <gtest/gtest.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/dcmemory.h>
#include <wx/generic/statbmpg.h>
#include <wx/generic/stattextg.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/scrolbar.h>
#include <wx/slider.h>
#include <wx/textctrl.h>

#include "AdmTestHost.h"
#include "SelfDrawnControls.h"
#include "WxADMDialog.h"
#include "WxADMItem.h"
#include "WxADMList.h"

namespace {

// Short names for the dialog and item suites, used by every test in this file.
ADMDialogSuite* dlg = &AdmDialogSuite;
ADMItemSuite* items = &AdmItemSuite;

// Make defaults to id 10 and bounds {10, 20, 110, 40}. Tests that make several items pass distinct
// ids.
class ItemSuiteTest : public ShownDialogTest {
  protected:
    ItemSuiteTest() : ShownDialogTest(200) {}
    AdmItemHandle Make(const char* type, int32_t id = 10, AdmRect bounds = {10, 20, 110, 40}) {
        return items->Create(dialog, id, type, &bounds, nullptr, nullptr, 0);
    }
};

// Of the suite table's 110 positions, the 27 listed are empty. The remaining 83 must be exactly
// the ones the suite serves.
TEST_F(ItemSuiteTest, FilledPositionsAreExactlyTheServedOnes) {
    std::vector<int> expected;
    const std::vector<int> empty = {14, 15, 16, 17, 24, 27, 29, 38, 39, 40, 46, 53,  65, 66,
                                    67, 68, 69, 76, 77, 78, 79, 90, 91, 96, 97, 102, 103};
    for (int i = 0; i < 110; ++i)
        if (std::find(empty.begin(), empty.end(), i) == empty.end()) expected.push_back(i);
    EXPECT_EQ(83u, expected.size());
    EXPECT_EQ(expected, ServedSlots(AdmItemSuite));
}

// Each row gives a type, the wx class its control must be (or null when that is not checked by
// class), and the control's name.
TEST_F(ItemSuiteTest, EachTypeMakesItsControl) {
    const struct {
        const char* type;
        wxClassInfo* control;
        const char* name;
    } cases[] = {
        {kADMTextStaticType, wxCLASSINFO(wxGenericStaticText), "staticText"},
        {kADMTextEditType, wxCLASSINFO(wxTextCtrl), "text"},
        {kADMTextPushButtonType, wxCLASSINFO(wxButton), "button"},
        {kADMPicturePushButtonType, wxCLASSINFO(wxBitmapButton), "button"},
        {kADMSpinEditType, nullptr, "wxSpinCtrlDouble"},
        {kADMPopupListType, wxCLASSINFO(wxComboBox), "comboBox"},
        {kADMTextEditPopupType, wxCLASSINFO(wxComboBox), "comboBox"},
        {kADMListBoxType, wxCLASSINFO(wxListCtrl), "listCtrl"},
        {kADMTextCheckBoxType, wxCLASSINFO(wxCheckBox), "check"},
        {kADMTextRadioButtonType, nullptr, "check"},
        {kADMPictureRadioButtonType, nullptr, "check"},
        {kADMPictureStaticType, wxCLASSINFO(wxGenericStaticBitmap), "staticBitmap"},
        {kADMFrameType, nullptr, "groupBox"},
        {kADMUserType, wxCLASSINFO(wxGenericStaticBitmap), "staticBitmap"},
        {kADMScrollbarType, wxCLASSINFO(wxScrollBar), "scrollBar"},
        {kADMSliderType, wxCLASSINFO(wxSlider), "slider"},
        {kADMPictureCheckBoxButtonType, nullptr, "check"},
        {kADMTextStaticMultiLineType, wxCLASSINFO(wxRichTextCtrl), "text"},
    };
    // Ids run from 10 in row order. The picture radio therefore gets id 20 and the frame id 22, as
    // the checks after the loop use.
    int32_t id = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        AdmItemHandle item = Make(c.type, id);
        ASSERT_NE(nullptr, item);
        wxWindow* control = item->GetControl();
        if (c.control) {
            // IsKindOf checks only rows with a class; the radios, frame and picture check box are
            // identified by name here.
            EXPECT_TRUE(control->IsKindOf(c.control));
        }
        EXPECT_EQ(c.name, control->GetName());
        EXPECT_EQ(id, items->GetID(item));
        EXPECT_EQ(dialog, items->GetDialog(item));
        EXPECT_EQ(item, dlg->GetItem(dialog, id));
        EXPECT_STREQ(c.type, items->GetType(item));
        // Only the two popups and the list box carry a list; every other type must return null
        // from GetList.
        const bool listBacked = c.type == std::string(kADMPopupListType) ||
                                c.type == std::string(kADMTextEditPopupType) ||
                                c.type == std::string(kADMListBoxType);
        EXPECT_EQ(listBacked, items->GetList(item) != nullptr);
        ++id;
    }
    // Id 20 is the picture radio and id 22 is the frame; their control classes are checked by
    // dynamic_cast.
    EXPECT_TRUE(dynamic_cast<wxBitmapRadioButton*>(dlg->GetItem(dialog, 20)->GetControl()));
    EXPECT_TRUE(dynamic_cast<wxSelfDrawnFrame*>(dlg->GetItem(dialog, 22)->GetControl()));
}

TEST_F(ItemSuiteTest, UnknownTypesMakeNoItemAndNullItemsFailCleanly) {
    // Type names are matched exactly. A trailing space, lower case, an empty name and an unknown
    // name all give no item.
    for (const char* type : {"ADM Text Static Type ", "adm text static type", "", "ADM Nothing"})
        EXPECT_EQ(nullptr, Make(type)) << type;
    const AdmRect bounds{0, 0, 10, 10};
    EXPECT_EQ(nullptr, items->Create(dialog, 1, nullptr, &bounds, nullptr, nullptr, 0));
    AdmItemHandle none = nullptr;
    // Getters on a null item return fixed values: -1 for the id, 0 for the flags, null for
    // pointers. GetText writes an empty string into the buffer.
    EXPECT_EQ(-1, items->GetID(none));
    EXPECT_EQ(0, items->IsVisible(none));
    EXPECT_EQ(0, items->IsEnabled(none));
    EXPECT_EQ(nullptr, items->GetDialog(none));
    EXPECT_EQ(nullptr, items->GetUserData(none));
    char text[8] = "x";
    items->GetText(none, text, sizeof text);
    EXPECT_STREQ("", text);
    EXPECT_EQ(0, items->GetTextLength(none));
    // Setters, Show, SendNotify and Destroy on a null item return without effect. CreateTimer
    // returns null.
    items->SetText(none, "ignored");
    items->SetFloatValue(none, 3.0f);
    items->Show(none, 1);
    items->SendNotify(none, kADMUserChangedNotifier);
    items->Destroy(none);
    EXPECT_EQ(nullptr, items->CreateTimer(none, 10, 0, nullptr, nullptr, 0));
}

TEST_F(ItemSuiteTest, UniqueIdAsksTheToolkitForAnId) {
    // Passing kADMUniqueItemID makes the item take the id the toolkit gave its control instead of
    // the constant.
    AdmItemHandle item = Make(kADMTextStaticType, kADMUniqueItemID);
    ASSERT_NE(nullptr, item);
    EXPECT_NE(kADMUniqueItemID, items->GetID(item));
    EXPECT_EQ(item->GetControl()->GetId(), items->GetID(item));
    items->Destroy(item);
}

TEST_F(ItemSuiteTest, GeometryConventionsRoundTrip) {
    // Create reads right and bottom as exclusive: {10, 20, 110, 40} gives a 100 x 20 control at
    // (10, 20).
    AdmItemHandle item = Make(kADMTextEditType, 10, {10, 20, 110, 40});
    const wxRect rect = item->GetControl()->GetRect();
    EXPECT_EQ(wxRect(10, 20, 100, 20), rect);
    AdmRect bounds{};
    // GetBoundsRect reports the last pixel instead: right 109 and bottom 39. Passing that back to
    // SetBoundsRect keeps 100 x 20, so the pair round-trips.
    items->GetBoundsRect(item, &bounds);
    EXPECT_EQ(10, bounds.left);
    EXPECT_EQ(20, bounds.top);
    EXPECT_EQ(109, bounds.right);
    EXPECT_EQ(39, bounds.bottom);
    items->SetBoundsRect(item, &bounds);
    EXPECT_EQ(wxSize(100, 20), item->GetControl()->GetSize());

    // The local rect of a 50 x 20 item runs 0..49 by 0..19.
    AdmItemHandle user = Make(kADMUserType, 11, {0, 0, 50, 20});
    AdmRect local{};
    items->GetLocalRect(user, &local);
    EXPECT_EQ(0, local.left);
    EXPECT_EQ(49, local.right);
    EXPECT_EQ(19, local.bottom);
    // Setting that local rect back gives a 49 x 19 client size. SetLocalRect takes right and
    // bottom as a size, unlike SetBoundsRect.
    items->SetLocalRect(user, &local);
    EXPECT_EQ(wxSize(49, 19), user->GetControl()->GetClientSize());
    items->SetSize(user, 30, 12);
    // SetSize changes the size only; the item keeps its place at the origin.
    EXPECT_EQ(wxRect(0, 0, 30, 12), user->GetControl()->GetRect());

    AdmPoint p{5, 6};
    // Local-to-screen adds the client origin's screen position, and screen-to-local subtracts it.
    // Both points and rects come back unchanged after a round trip.
    items->LocalToScreenPoint(user, &p);
    const wxPoint origin = user->GetControl()->ClientToScreen(wxPoint(0, 0));
    EXPECT_EQ(5 + origin.x, p.x);
    items->ScreenToLocalPoint(user, &p);
    EXPECT_EQ(6, p.y);
    AdmRect r{1, 2, 3, 4};
    items->LocalToScreenRect(user, &r);
    items->ScreenToLocalRect(user, &r);
    EXPECT_EQ(4, r.bottom);
    EXPECT_EQ(1, r.left);
}

TEST_F(ItemSuiteTest, ScrollBarOrientationFollowsTheBounds) {
    // A 20 x 20 bar comes out vertical and a 100 x 15 one horizontal, so a square bounds counts as
    // vertical.
    AdmItemHandle square = Make(kADMScrollbarType, 10, {0, 0, 20, 20});
    AdmItemHandle wide = Make(kADMScrollbarType, 11, {0, 30, 100, 45});
    EXPECT_TRUE(static_cast<wxScrollBar*>(square->GetControl())->IsVertical());
    EXPECT_FALSE(static_cast<wxScrollBar*>(wide->GetControl())->IsVertical());
}

TEST_F(ItemSuiteTest, FontsByTypeAndId) {
    // A dialog font of its own shows which controls were given the normal font and which kept
    // their default (the font they take from the dialog).
    wxFont dialogFont = *wxNORMAL_FONT;
    // The dialog font is 4 points larger than normal, so a control left on the inherited font is
    // told apart from one given the normal font.
    dialogFont.SetPointSize(dialogFont.GetPointSize() + 4);
    dialog->SetFont(dialogFont);
    const wxFont normal = *wxNORMAL_FONT;
    // Static text with id 999 gets the normal font. With id 1000 it keeps the dialog's font, like
    // the bare control made below. A push button gets the normal font even at id 1001. A popup
    // list is one point smaller than normal.
    AdmItemHandle low = Make(kADMTextStaticType, 999);
    AdmItemHandle high = Make(kADMTextStaticType, 1000);
    AdmItemHandle button = Make(kADMTextPushButtonType, 1001);
    AdmItemHandle popup = Make(kADMPopupListType, 12);
    // A control made directly on the dialog, outside the suite, shows the font a control inherits.
    const wxGenericStaticText untouched(dialog, wxID_ANY, "");
    EXPECT_EQ(normal, low->GetControl()->GetFont());
    EXPECT_EQ(untouched.GetFont(), high->GetControl()->GetFont());
    EXPECT_NE(normal, high->GetControl()->GetFont());
    EXPECT_EQ(normal, button->GetControl()->GetFont());
    EXPECT_EQ(normal.GetPointSize() - 1, popup->GetControl()->GetFont().GetPointSize());
}

// The small font is the toolkit's normal font 2 points smaller, and it reads back as the small
// font; no other size does.
TEST_F(ItemSuiteTest, SmallFontReadsBackAsSmall) {
    const int normal = wxNORMAL_FONT->GetPointSize();
    AdmItemHandle item = Make(kADMTextStaticType, 999);
    EXPECT_EQ(kADMNormalFont, items->GetFont(item));
    items->SetFont(item, kADMSmallFont);
    // Small is exactly normal minus 2 points, and GetFont maps that size back to kADMSmallFont.
    EXPECT_EQ(normal - 2, item->GetControl()->GetFont().GetPointSize());
    EXPECT_EQ(kADMSmallFont, items->GetFont(item));
    items->SetFont(item, kADMNormalFont);
    EXPECT_EQ(kADMNormalFont, items->GetFont(item));
    // Normal minus 3, minus 1, normal and plus 1 all read back as the normal font. Only the exact
    // small size reads as small.
    for (int points : {normal - 3, normal - 1, normal, normal + 1}) {
        wxFont font = *wxNORMAL_FONT;
        font.SetPointSize(points);
        item->GetControl()->SetFont(font);
        EXPECT_EQ(kADMNormalFont, items->GetFont(item)) << points;
    }
}

// A popup keeps its font while its widest entry fits, and only then takes the small one.
TEST_F(ItemSuiteTest, PopupFontShrinksOnlyForEntriesThatDoNotFit) {
    const struct {
        const char* type;
        int points;
    } popups[] = {{kADMPopupListType, wxNORMAL_FONT->GetPointSize() - 1},
                  {kADMTextEditPopupType, wxNORMAL_FONT->GetPointSize()}};
    int32_t id = 30;
    for (const auto& popup : popups) {
        SCOPED_TRACE(popup.type);
        AdmItemHandle item = Make(popup.type, id++, {10, 20, 110, 42});
        AdmListHandle list = items->GetList(item);
        for (const char* text : {"Miter", "Round", "Bevel"})
            AdmEntrySuite.SetText(AdmEntrySuite.Create(list), text);
        EXPECT_EQ(popup.points, item->GetControl()->GetFont().GetPointSize());
        AdmEntrySuite.SetText(AdmEntrySuite.Create(list), "An entry far wider than the popup");
        EXPECT_EQ(wxNORMAL_FONT->GetPointSize() - 2, item->GetControl()->GetFont().GetPointSize());
    }
}

TEST_F(ItemSuiteTest, StoredFieldsAndTexts) {
    AdmItemHandle item = Make(kADMTextStaticType);
    int data = 0;
    items->SetUserData(item, &data);
    EXPECT_EQ(&data, items->GetUserData(item));
    // GetChild returns the item itself, whatever id is asked for.
    EXPECT_EQ(item, items->GetChild(item, 77));
    EXPECT_EQ(0, items->GetStyle(item));
    items->SetStyle(item, 5);
    EXPECT_EQ(5, items->GetStyle(item));
    // A fresh item has mask -1. DefaultTrack with a null tracker returns 1.
    EXPECT_EQ(-1, items->GetMask(item));
    EXPECT_EQ(1, items->DefaultTrack(item, nullptr));

    // Text is capped at 255 characters. Reading into a 4-byte buffer truncates to three characters
    // plus the terminator.
    items->SetText(item, std::string(300, 'a').c_str());
    EXPECT_EQ(255, items->GetTextLength(item));
    EXPECT_EQ(wxSize(100, 20), item->GetControl()->GetSize()); // a longer label keeps the size
    char small[4];
    items->GetText(item, small, sizeof small);
    EXPECT_STREQ("aaa", small);

    items->SetTipString(item, "Tip text");
    char tip[6];
    // The tip string truncates the same way: a 6-byte buffer holds five characters.
    items->GetTipString(item, tip, sizeof tip);
    EXPECT_STREQ("Tip t", tip);

    items->Show(item, 0);
    EXPECT_EQ(0, items->IsVisible(item));
    items->Show(item, 1);
    items->Enable(item, 0);
    EXPECT_EQ(0, items->IsEnabled(item));
    items->Enable(item, 1);
    EXPECT_EQ(1, items->IsEnabled(item));
    dialog->Disable();
    // IsEnabled also counts the dialog's state. A disabled dialog makes an enabled item read 0.
    EXPECT_EQ(0, items->IsEnabled(item)); // the dialog's state counts
    dialog->Enable();
}

// Reads pixel (1, 1) of a static-bitmap control's current bitmap. A control with no valid bitmap
// gives an invalid colour.
wxColour Shown(AdmItemHandle item) {
    const wxBitmap bitmap = static_cast<wxGenericStaticBitmap*>(item->GetControl())->GetBitmap();
    return bitmap.IsOk() ? PixelAt(bitmap, 1, 1) : wxColour();
}

TEST_F(ItemSuiteTest, PicturesByIdAndState) {
    AdmItemHandle picture = Make(kADMPictureStaticType);
    items->SetPictureID(picture, kTestIcon16Red, nullptr);
    EXPECT_EQ(*wxRED, Shown(picture));
    items->SetSelectedPictureID(picture, kTestBitmap20Blue, nullptr);
    // Setting the selected picture replaces what the static picture shows, because the last one
    // loaded is displayed.
    EXPECT_EQ(*wxBLUE, Shown(picture)); // the last picture loaded wins
    EXPECT_EQ(kTestBitmap20Blue, items->GetSelectedPictureID(picture, nullptr, nullptr));
    // Id 0 is stored but loads nothing, so the blue picture stays.
    items->SetPictureID(picture, 0, nullptr);
    EXPECT_EQ(*wxBLUE, Shown(picture));
    EXPECT_EQ(0, items->GetPictureID(picture, nullptr, nullptr));
    // An id with no resource is still stored, and the display keeps the last picture.
    items->SetDisabledPictureID(picture, 9999999, nullptr); // no such picture: id kept
    EXPECT_EQ(9999999, items->GetDisabledPictureID(picture, nullptr, nullptr));
    EXPECT_EQ(*wxBLUE, Shown(picture));
    // An icon goes before a bitmap of the same id.
    items->SetPictureID(picture, kTestBitmapAndIcon, nullptr);
    EXPECT_EQ(*wxGREEN, Shown(picture));

    int32_t cursor = 0;
    // SetCursorID returns 1 when the cursor loads and 0 for an unknown id. The unknown id is
    // stored either way.
    EXPECT_EQ(1, items->SetCursorID(picture, nullptr, kTestCursor, nullptr));
    items->GetCursorID(picture, nullptr, &cursor, nullptr);
    EXPECT_EQ(kTestCursor, cursor);
    EXPECT_EQ(0, items->SetCursorID(picture, nullptr, 4242, nullptr));
    items->GetCursorID(picture, nullptr, &cursor, nullptr);
    EXPECT_EQ(4242, cursor);
}

// Paints a control's look into a memory bitmap of its size.
template <class Paint> wxBitmap RenderOff(wxSize size, Paint paint) {
    wxBitmap bitmap(size.x, size.y, 24);
    {
        wxMemoryDC dc(bitmap);
        paint(dc);
    }
    return bitmap;
}

TEST_F(ItemSuiteTest, TextRadioButtonShowsItsStateIcon) {
    // Each enabled and checked combination draws its own state icon, read at (1, 4). Pixel (1, 1)
    // stays the box's background.
    AdmItemHandle radio = Make(kADMTextRadioButtonType, 10, {10, 10, 110, 30});
    auto* box = static_cast<wxSelfDrawnCheckBox*>(radio->GetControl());
    const struct {
        bool enabled, checked;
        wxColour icon;
    } cases[] = {{true, true, wxColour(0, 0, 200)},
                 {true, false, wxColour(0, 200, 0)},
                 {false, true, wxColour(100, 0, 0)},
                 {false, false, wxColour(0, 100, 100)}};
    for (const auto& c : cases) {
        // The value and enabled state are changed through the suite and the look is redrawn off
        // screen after each change.
        items->Enable(radio, c.enabled);
        items->SetBooleanValue(radio, c.checked);
        const wxBitmap look =
            RenderOff(box->GetSize(), [&](wxDC& dc) { radio->RenderTextRadio(dc); });
        EXPECT_EQ(c.icon, PixelAt(look, 1, 4)) << c.enabled << c.checked;
        EXPECT_EQ(box->GetBackgroundColour(), PixelAt(look, 1, 1));
    }
}

TEST_F(ItemSuiteTest, TextRadioButtonWithoutStateIconsDrawsAPlainMark) {
    AdmItemHandle radio = Make(kADMTextRadioButtonType, 10, {10, 10, 110, 30});
    auto* box = static_cast<wxSelfDrawnCheckBox*>(radio->GetControl());
    // The test-host flag makes the radio draw without state icons. It is reset at the end, and
    // since EXPECT does not abort, a failure still resets it.
    TestHost().withoutRadioIcons = true;
    items->SetBooleanValue(radio, 1);
    wxBitmap look = RenderOff(box->GetSize(), [&](wxDC& dc) { radio->RenderTextRadio(dc); });
    // Without icons a checked radio draws a black dot at (6, 9); unchecked, that spot is white.
    EXPECT_EQ(*wxBLACK, PixelAt(look, 6, 9)); // the dot
    items->SetBooleanValue(radio, 0);
    look = RenderOff(box->GetSize(), [&](wxDC& dc) { radio->RenderTextRadio(dc); });
    EXPECT_EQ(*wxWHITE, PixelAt(look, 6, 9));
    TestHost().withoutRadioIcons = false;
}

TEST_F(ItemSuiteTest, PictureRadioButtonLook) {
    // A 16 x 16 icon on a 24 x 22 control is centred at ((24-16)/2, (22-16)/2) = (4, 3).
    AdmItemHandle item = Make(kADMPictureRadioButtonType, 10, {0, 0, 24, 22});
    items->SetPictureID(item, kTestIcon16Red, nullptr);
    auto* radio = static_cast<wxBitmapRadioButton*>(item->GetControl());
    const wxColour background = radio->GetBackgroundColour();
    auto look = [&] { return RenderOff(radio->GetSize(), [&](wxDC& dc) { radio->Render(dc); }); };

    wxBitmap up = look();
    EXPECT_EQ(*wxRED, PixelAt(up, 4, 3)); // a 16 x 16 icon on 24 x 22 sits at (4, 3)
    EXPECT_NE(*wxRED, PixelAt(up, 3, 3));
    EXPECT_EQ(background, PixelAt(up, 2, 11));
    // Column 0 is the grey frame. Column 2 inside it shows the background while the button is up.
    EXPECT_EQ(wxColour(128, 128, 128), PixelAt(up, 0, 11));

    items->SetBooleanValue(item, 1);
    wxBitmap down = look();
    // Checked fills the inside with the frame's grey, 128. The icon stays on top at the centre.
    EXPECT_EQ(wxColour(128, 128, 128), PixelAt(down, 2, 11)); // pressed: filled grey
    EXPECT_EQ(*wxRED, PixelAt(down, 12, 11));

    items->Enable(item, 0);
    wxBitmap disabled = look();
    // Disabled changes the fill to 160 grey. With no disabled picture set, the normal icon is
    // still drawn.
    EXPECT_EQ(wxColour(160, 160, 160), PixelAt(disabled, 2, 11));
    EXPECT_EQ(*wxRED, PixelAt(disabled, 12, 11)); // only a normal picture: shown in all states
}

wxBitmap Filled(int width, int height, const wxColour& colour) {
    wxBitmap bitmap(width, height, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(colour));
    dc.Clear();
    return bitmap;
}

TEST_F(ItemSuiteTest, PictureRadioButtonChoosesThePictureOfItsState) {
    AdmItemHandle item = Make(kADMPictureRadioButtonType, 10, {0, 0, 32, 32});
    auto* radio = static_cast<wxBitmapRadioButton*>(item->GetControl());
    wxIcon normalIcon, selectedIcon;
    normalIcon.CopyFromBitmap(Filled(16, 16, *wxRED));
    selectedIcon.CopyFromBitmap(Filled(16, 16, *wxGREEN));
    // The centring sums follow below. The 20 x 20 bitmap would start at (32-20)/2 = 6, so
    // non-black at (6, 6) shows the icon took its place.
    radio->SetBitmap(Filled(20, 20, *wxBLACK)); // the icon of the same state goes first
    radio->SetIcon(normalIcon);
    radio->SetIconSelected(selectedIcon);
    radio->SetBitmapDisabled(Filled(10, 10, *wxBLUE));
    auto look = [&] { return RenderOff(radio->GetSize(), [&](wxDC& dc) { radio->Render(dc); }); };

    const wxBitmap up = look();
    // (32-16)/2 = 8, so the 16 x 16 icon starts at (8, 8).
    EXPECT_EQ(*wxRED, PixelAt(up, 8, 8)); // 16 x 16 on 32 x 32 at (8, 8)
    EXPECT_NE(*wxRED, PixelAt(up, 7, 7));
    EXPECT_NE(*wxBLACK, PixelAt(up, 6, 6)); // the 20 x 20 bitmap would start at (6, 6)

    items->SetBooleanValue(item, 1);
    const wxBitmap down = look();
    EXPECT_EQ(*wxGREEN, PixelAt(down, 8, 8));
    EXPECT_EQ(wxColour(128, 128, 128), PixelAt(down, 4, 4)); // pressed: filled in the frame grey

    items->Enable(item, 0); // disabled and checked: the disabled picture, filled light grey
    const wxBitmap disabled = look();
    // The 10 x 10 disabled picture sits at (32-10)/2 = 11. Around it and on the frame the colour
    // is 160 grey.
    EXPECT_EQ(*wxBLUE, PixelAt(disabled, 11, 11)); // 10 x 10 at (11, 11)
    EXPECT_EQ(wxColour(160, 160, 160), PixelAt(disabled, 10, 10));
    EXPECT_EQ(wxColour(160, 160, 160), PixelAt(disabled, 0, 16)); // the frame

    items->SetBooleanValue(item, 0);
    const wxBitmap disabledUp = look();
    EXPECT_EQ(*wxBLUE, PixelAt(disabledUp, 11, 11));
    // Disabled but unchecked shows the disabled picture with only the frame. The inside at (4, 4)
    // stays the background.
    EXPECT_EQ(radio->GetBackgroundColour(), PixelAt(disabledUp, 4, 4)); // framed only
}

// A frame paints its outline (and label) only: what was under its inside stays.
TEST_F(ItemSuiteTest, FrameWithoutLabelIsAGreyOutline) {
    AdmItemHandle item = Make(kADMFrameType, 10, {0, 0, 60, 40});
    auto* frame = static_cast<wxSelfDrawnFrame*>(item->GetControl());
    // Clears to blue first, so any pixel the frame does not paint reads back blue.
    const auto render = [&] {
        return RenderOff(frame->GetSize(), [&](wxDC& dc) {
            dc.SetBackground(*wxBLUE_BRUSH);
            dc.Clear();
            frame->Render(dc);
        });
    };
    wxBitmap look = render();
    // Left edge and top edge are light grey; the middle (30, 20) stays blue.
    EXPECT_EQ(*wxLIGHT_GREY, PixelAt(look, 0, 20));
    EXPECT_EQ(*wxLIGHT_GREY, PixelAt(look, 30, 0));
    EXPECT_EQ(*wxBLUE, PixelAt(look, 30, 20));
    // With a label the area behind the text takes the background. The rest of row 0 at (58, 0)
    // stays blue, so the top of the outline no longer lies on row 0.
    items->SetText(item, "Group");
    look = render();
    EXPECT_EQ(frame->GetBackgroundColour(), PixelAt(look, 12, 0)); // behind the label
    EXPECT_EQ(*wxBLUE, PixelAt(look, 58, 0));                      // the label's row beside it
    EXPECT_EQ(*wxLIGHT_GREY, PixelAt(look, 0, 30));
    EXPECT_EQ(*wxBLUE, PixelAt(look, 30, 30));
}

TEST_F(ItemSuiteTest, PictureCheckBoxUpAndDown) {
    AdmItemHandle item = Make(kADMPictureCheckBoxButtonType, 10, {0, 0, 30, 30});
    items->SetPictureID(item, kTestIcon16Red, nullptr);
    items->SetSelectedPictureID(item, kTestBitmap20Blue, nullptr);
    auto* toggle = static_cast<wxSelfDrawnToggle*>(item->GetControl());
    // Up shows the normal red icon in the centre of the 30 x 30 toggle, on the background.
    wxBitmap up = RenderOff(toggle->GetSize(), [&](wxDC& dc) { toggle->Render(dc); });
    EXPECT_EQ(*wxRED, PixelAt(up, 15, 15));
    EXPECT_EQ(toggle->GetBackgroundColour(), PixelAt(up, 2, 2));
    items->SetBooleanValue(item, 1);
    EXPECT_EQ(1, items->GetBooleanValue(item));
    // Down shows the selected blue picture, on a (200, 200, 200) fill.
    wxBitmap down = RenderOff(toggle->GetSize(), [&](wxDC& dc) { toggle->Render(dc); });
    EXPECT_EQ(*wxBLUE, PixelAt(down, 15, 15));
    EXPECT_EQ(wxColour(200, 200, 200), PixelAt(down, 2, 2));
}

// Records ticks and abort calls from the timer procedures, with the action and timer passed to the
// last abort.
struct TimerLog {
    int ticks = 0;
    int aborts = 0;
    int32_t abortAction = 0;
    AdmTimerHandle abortTimer = nullptr;
};
TimerLog gTimer;

// Counts each tick and returns 0.
int32_t Tick(AdmItemHandle, AdmTimerHandle) {
    ++gTimer.ticks;
    return 0;
}
// Counts the abort and keeps its action and timer, so the test can check the abort came from the
// right timer.
void Abort(AdmItemHandle, AdmTimerHandle timer, int32_t action) {
    ++gTimer.aborts;
    gTimer.abortAction = action;
    gTimer.abortTimer = timer;
}

// Pumps events in 2 ms steps until the time is up, so timers driven by the event loop can fire on
// this thread.
void WaitFor(int milliseconds) {
    const wxLongLong end = wxGetLocalTimeMillis() + milliseconds;
    while (wxGetLocalTimeMillis() < end) {
        PumpEvents(1);
        wxMilliSleep(2);
    }
}

TEST_F(ItemSuiteTest, TimerAbortCallsTheAbortProcedureOnceAndTicksStop) {
    gTimer = TimerLog();
    AdmItemHandle item = Make(kADMUserType);
    AdmTimerHandle timer = items->CreateTimer(item, 5, 0, Tick, Abort, 0);
    ASSERT_NE(nullptr, timer);
    // Waits up to about 500 ms for at least two ticks before aborting.
    for (int i = 0; i < 100 && gTimer.ticks < 2; ++i)
        WaitFor(5);
    EXPECT_GE(gTimer.ticks, 2);
    // A null timer is ignored and the abort procedure is not called.
    items->AbortTimer(item, nullptr); // nothing
    EXPECT_EQ(0, gTimer.aborts);
    items->AbortTimer(item, timer);
    EXPECT_EQ(1, gTimer.aborts);
    EXPECT_EQ(kADMAbortAction, gTimer.abortAction);
    EXPECT_EQ(timer, gTimer.abortTimer);
    const int ticks = gTimer.ticks;
    // Ticks must stop at once. None may arrive in the next 40 ms.
    WaitFor(40);
    EXPECT_EQ(ticks, gTimer.ticks);
    items->AbortTimer(item, timer); // a stale timer is ignored
    EXPECT_EQ(1, gTimer.aborts);
}

// The abort procedure aborts the same timer again and then destroys its own item while the abort
// is still running.
void AbortAgainAndDestroy(AdmItemHandle item, AdmTimerHandle timer, int32_t) {
    ++gTimer.aborts;
    items->AbortTimer(item, timer); // already aborted: nothing
    items->Destroy(item);
}

TEST_F(ItemSuiteTest, AnAbortProcedureMayAbortAgainAndDestroyTheItem) {
    gTimer = TimerLog();
    AdmItemHandle item = Make(kADMUserType);
    AdmTimerHandle timer = items->CreateTimer(item, 5, 0, Tick, AbortAgainAndDestroy, 0);
    items->AbortTimer(item, timer);
    EXPECT_EQ(1, gTimer.aborts);
    // The re-entered abort did not call the procedure a second time, and the item is gone from the
    // dialog.
    EXPECT_EQ(nullptr, dlg->GetItem(dialog, 10));
    WaitFor(30);
    EXPECT_EQ(0, gTimer.ticks);
}

TEST_F(ItemSuiteTest, TimersStopWithTheirItemAndDialog) {
    gTimer = TimerLog();
    AdmItemHandle item = Make(kADMUserType);
    items->CreateTimer(item, 5, 0, Tick, Abort, 0);
    // Destroying the item stops its timer, and no tick arrives afterwards.
    items->Destroy(item);
    WaitFor(30);
    EXPECT_EQ(0, gTimer.ticks);

    AdmDialogHandle other = dlg->Create(nullptr, "", 201, 0, nullptr, nullptr);
    const AdmRect bounds{0, 0, 10, 10};
    AdmItemHandle onOther = items->Create(other, 3, kADMUserType, &bounds, nullptr, nullptr, 0);
    items->CreateTimer(onOther, 5, 0, Tick, Abort, 0);
    // The same holds for destroying a whole dialog. Neither destruction calls the abort procedure,
    // as the final count of 0 shows.
    dlg->Destroy(other);
    PumpEvents();
    // The count is reset after pumping, so only ticks after the dialog is gone are counted.
    gTimer.ticks = 0;
    WaitFor(30);
    EXPECT_EQ(0, gTimer.ticks);
    EXPECT_EQ(0, gTimer.aborts);
}

TEST_F(ItemSuiteTest, DefaultItemIdFindsTheButton) {
    AdmItemHandle ok = Make(kADMTextPushButtonType, 1);
    Make(kADMTextPushButtonType, 2, {120, 20, 200, 40});
    dlg->SetDefaultItemID(dialog, 2);
    EXPECT_EQ(2, dlg->GetDefaultItemID(dialog));
    dlg->SetDefaultItemID(dialog, 1);
    EXPECT_EQ(1, dlg->GetDefaultItemID(dialog));
    // Setting the id also makes that button the dialog's default item.
    EXPECT_EQ(ok->GetControl(), dialog->GetDefaultItem());
    // An id with no item leaves the default id and button at 1, but the dialog's affirmative id
    // still becomes 55.
    dlg->SetDefaultItemID(dialog, 55); // no such item: the default button stays
    EXPECT_EQ(1, dlg->GetDefaultItemID(dialog));
    EXPECT_EQ(55, dialog->GetAffirmativeId());
}

} // namespace
