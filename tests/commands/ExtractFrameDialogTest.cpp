// The extract-frame dialog as the user sees it, in English and Japanese: its items built from
// their table with the settings, the miter limit enabled only for the miter join, the values
// typed into it stored on OK, and each label measured against its item in its font.
#include "DialogFixture.h"

#include <cstring>
#include <filesystem>

#include <wx/dcclient.h>

#include "ExtractFrame.h"
#include "PluginGlobals.h"
#include "Preferences.h"
#include "SuitePointers.h"

namespace {

enum : int32_t { kOk = 1, kOffset = 3, kJoin = 4, kInside = 5, kMiterLimit = 6, kMiterLabel = 9 };

struct ExtractFrameDialog : DialogFixture, ::testing::WithParamInterface<const char*> {
    AdmDialogHandle dialog = nullptr;

    void SetUp() override {
        PluginGlobals& g = *gPluginGlobals;
        g.extractFrameOffset = 2.8346457f;
        std::strcpy(g.extractFrameJoin, "<kRoundJoinType>");
        g.extractFrameMiterLimit = 4.0f;
        g.extractFrameInside = 1;
        ASSERT_EQ(host_open_document(host, "dialog"), 0);
        UseLanguage(GetParam());
        dialog = sADMDialog->Create(nullptr, "QuillmarchTools Extract Frame Dialog", 16077, 0,
                                    InitExtractFrameDialog, nullptr);
        ASSERT_NE(dialog, nullptr);
        sADMDialog->Show(dialog, 1);
        Pump();
    }
    void TearDown() override {
        if (dialog != nullptr) sADMDialog->Destroy(dialog);
        Pump();
        UseLanguage("English.tfd");
    }
    AdmItemHandle Item(int32_t id) { return sADMDialog->GetItem(dialog, id); }
    std::string Text(int32_t id) {
        char text[256] = "";
        sADMItem->GetText(Item(id), text, sizeof text);
        return text;
    }
    // Chooses the popup's entry at index as a user does: selected, then notified.
    void ChooseJoin(int32_t index) {
        AdmListHandle list = sADMItem->GetList(Item(kJoin));
        sADMEntry->Select(sADMList->IndexEntry(list, index), 1);
        sADMItem->SendNotify(Item(kJoin), kADMUserChangedNotifier);
    }
};

TEST_P(ExtractFrameDialog, StartsFromTheSettings) {
    EXPECT_NEAR(sADMItem->GetFloatValue(Item(kOffset)), 2.8346457f, 0.01);
    EXPECT_FLOAT_EQ(sADMItem->GetFloatValue(Item(kMiterLimit)), 4.0f);
    EXPECT_EQ(sADMItem->GetBooleanValue(Item(kInside)), 1);
    AdmListHandle list = sADMItem->GetList(Item(kJoin));
    ASSERT_EQ(sADMList->NumberOfEntries(list), 3);
    EXPECT_TRUE(sADMEntry->IsSelected(sADMList->IndexEntry(list, 1)));
    // Round join: the miter limit and its label start disabled.
    EXPECT_FALSE(sADMItem->IsEnabled(Item(kMiterLimit)));
    EXPECT_FALSE(sADMItem->IsEnabled(Item(kMiterLabel)));
}

TEST_P(ExtractFrameDialog, MiterLimitOnlyForTheMiterJoin) {
    const bool enabled[] = {true, false, false};
    for (int32_t index : {0, 1, 2, 0}) {
        ChooseJoin(index);
        EXPECT_EQ(sADMItem->IsEnabled(Item(kMiterLimit)) != 0, enabled[index]) << index;
        EXPECT_EQ(sADMItem->IsEnabled(Item(kMiterLabel)) != 0, enabled[index]) << index;
    }
}

TEST_P(ExtractFrameDialog, OkStoresWhatWasTyped) {
    sADMItem->SetText(Item(kOffset), "5");
    ChooseJoin(2);
    sADMItem->SetBooleanValue(Item(kInside), 0);
    sADMItem->SetText(Item(kMiterLimit), "7.5");
    sADMItem->SendNotify(Item(kOk), kADMUserChangedNotifier);
    PluginGlobals& g = *gPluginGlobals;
    // The document's ruler is in points.
    EXPECT_FLOAT_EQ(g.extractFrameOffset, 5.0f);
    EXPECT_STREQ(g.extractFrameJoin, "<kBevelJoinType>");
    EXPECT_FLOAT_EQ(g.extractFrameMiterLimit, 7.5f);
    EXPECT_EQ(g.extractFrameInside, 0);
    float stored = 0;
    char join[32] = "";
    int32_t inside = 1;
    EXPECT_EQ(GetRealPref("ExtractFrameOffset", &stored), 0);
    EXPECT_FLOAT_EQ(stored, 5.0f);
    EXPECT_EQ(GetStringPref("ExtractFrameJoin", join, sizeof join), 0);
    EXPECT_STREQ(join, "<kBevelJoinType>");
    EXPECT_EQ(GetRealPref("ExtractFrameMiterLimit", &stored), 0);
    EXPECT_FLOAT_EQ(stored, 7.5f);
    EXPECT_EQ(GetBooleanPref("ExtractFrameInside", &inside), 0);
    EXPECT_EQ(inside, 0);
}

// A popup text that turns back into no key is stored cut to the field at a whole character.
TEST_P(ExtractFrameDialog, AJoinTextWithoutAKeyIsStoredBounded) {
    AdmListHandle list = sADMItem->GetList(Item(kJoin));
    // 30 ASCII bytes and a three-byte character: the character does not fit the 31.
    const std::string text = std::string(30, 'j') + "\xe8\xa7\x92";
    sADMEntry->SetText(sADMList->IndexEntry(list, 2), text.c_str());
    ChooseJoin(2);
    sADMItem->SendNotify(Item(kOk), kADMUserChangedNotifier);
    EXPECT_EQ(std::string(gPluginGlobals->extractFrameJoin), std::string(30, 'j'));
}

// Each label's text, in the font its item was given, against the item's own size. The
// dialog's picture is written to the working folder for a look.
TEST_P(ExtractFrameDialog, LabelsFitTheirItems) {
    wxImage shot = Screen(dialog);
    const std::string name = std::filesystem::path(GetParam()).stem().string();
    shot.SaveFile("extract-frame-dialog-" + name + ".png", wxBITMAP_TYPE_PNG);
    for (int32_t id : {7, 8, 9, 5}) {
        wxWindow* window = Window(Item(id));
        wxClientDC dc(window);
        dc.SetFont(window->GetFont());
        wxCoord w = 0, h = 0;
        dc.GetMultiLineTextExtent(wxString::FromUTF8(Text(id)), &w, &h);
        if (id == 5) w += 20; // the box beside a check box's text
        const wxSize room = window->GetClientSize();
        EXPECT_LE(w, room.x) << name << " item " << id << " \"" << Text(id) << "\"";
        EXPECT_LE(h, room.y + 4) << name << " item " << id << " \"" << Text(id) << "\"";
        // The label is drawn (greyed where disabled): pixels inside its item well darker than
        // the dialog's background.
        const wxPoint at = window->GetPosition();
        const int background = shot.GetRed(1, 1);
        int darkest = 255;
        for (int y = at.y; y < at.y + room.y && y < shot.GetHeight(); ++y)
            for (int x = at.x; x < at.x + room.x && x < shot.GetWidth(); ++x)
                darkest = std::min(darkest, int(shot.GetRed(x, y)));
        EXPECT_LT(darkest, background - 30) << name << " item " << id;
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, ExtractFrameDialog,
                         ::testing::Values("English.tfd", "Japanese.tfd"));

} // namespace
