// Dialogs built from their item tables, with the texts fitted to their translations, and the
// join-type popup filled from its key table.
#include "DialogFixture.h"

#include <cstring>

#include "DialogBuilder.h"
#include "ErrorCodes.h"
#include "ErrorTrap.h"
#include "SuitePointers.h"
#include "WxADMDialog.h"

namespace {

// BuildInit is handed to Create as a plain function pointer, so the table to build and the build
// result travel through these globals; -1 marks that the init has not reported yet.
int32_t gTable = 0;
int32_t gBuildResult = -1;

int32_t BuildInit(AdmDialogHandle dialog) {
    // RunGuarded catches an error raised by BuildDialogFromTable and gives its code, or 0 when the
    // build returns normally.
    gBuildResult = RunGuarded([&]() -> int32_t {
        BuildDialogFromTable(dialog, gTable);
        return 0;
    });
    return 0;
}

struct DialogBuilder : DialogFixture {
    AdmDialogHandle dialog = nullptr;
    // The language table belongs to the program, not to one test, so English is loaded again here
    // to stop a test's translations from reaching the next one; Pump lets the toolkit finish
    // destroying the dialog first.
    void TearDown() override {
        if (dialog != nullptr) sADMDialog->Destroy(dialog);
        Pump();
        UseLanguage("English.tfd");
    }
    void Build(int32_t table) {
        gTable = table;
        gBuildResult = -1;
        // The tests read gBuildResult right after Build, so they depend on Create running
        // BuildInit before it returns.
        dialog = sADMDialog->Create(nullptr, "test", 0, 0, BuildInit, nullptr);
        ASSERT_NE(dialog, nullptr);
    }
    AdmItemHandle Item(int32_t id) { return sADMDialog->GetItem(dialog, id); }
    AdmRect Bounds(int32_t id) {
        AdmRect r{};
        sADMItem->GetBoundsRect(Item(id), &r);
        return r;
    }
    AdmPoint Best(int32_t id) {
        AdmPoint best{};
        sADMItem->GetBestSize(Item(id), &best);
        return best;
    }
    std::string Text(int32_t id) {
        char text[256] = "";
        sADMItem->GetText(Item(id), text, sizeof text);
        return text;
    }
};

TEST_F(DialogBuilder, CaptionSizeAndCentre) {
    Build(kExtractFrameDialogTable);
    EXPECT_EQ(gBuildResult, 0);
    EXPECT_EQ(dialog->GetTitle(), "Outline Offset");
    AdmRect local{};
    sADMDialog->GetLocalRect(dialog, &local);
    // The Outline Offset table gives a 347 by 142 local area; the centres are compared by integer
    // halves, so a one-pixel odd difference would still have to round equally.
    EXPECT_EQ(local.right - local.left, 347);
    EXPECT_EQ(local.bottom - local.top, 142);
    AdmRect bounds{}, work{};
    sADMDialog->GetBoundsRect(dialog, &bounds);
    sADMBasic->GetInsetWorkArea(&work);
    EXPECT_EQ((bounds.left + bounds.right) / 2, (work.left + work.right) / 2);
    EXPECT_EQ((bounds.top + bounds.bottom) / 2, (work.top + work.bottom) / 2);
    for (int32_t id : {1, 2, 3, 4, 5, 6, 7, 8, 9})
        EXPECT_NE(Item(id), nullptr) << id;
    EXPECT_EQ(Text(1), "OK");
    EXPECT_EQ(Text(9), "Miter limit:");
}

TEST_F(DialogBuilder, UnknownTablesAreRefused) {
    // Table 35 is refused with kUnknownError and builds no items; after that, key table 171 is
    // refused the same way and leaves the join popup empty.
    Build(35);
    EXPECT_EQ(gBuildResult, kUnknownError);
    EXPECT_EQ(Item(1), nullptr);
    Build(kExtractFrameDialogTable);
    int32_t result = RunGuarded(
        [&]() -> int32_t { return FillPopupFromKeys(dialog, 4, "<kRoundJoinType>", 171, 1); });
    EXPECT_EQ(result, kUnknownError);
    EXPECT_EQ(sADMList->NumberOfEntries(sADMItem->GetList(Item(4))), 0);
}

// Short texts keep their normal font and their items' right edges and narrow to their text;
// buttons keep their bounds. The miter limit's label is measured 4 pixels taller than it is and
// still fits its row.
TEST_F(DialogBuilder, ShortTextsNarrowByJustification) {
    Build(kExtractFrameDialogTable);
    // Right-justified labels keep their right edge at 90 and start at 90 minus their best width,
    // which lies right of the table's left edge of 5.
    for (int32_t id : {7, 8, 9}) {
        AdmRect r = Bounds(id);
        EXPECT_EQ(sADMItem->GetFont(Item(id)), kADMNormalFont) << id;
        EXPECT_EQ(r.right, 90) << id;
        EXPECT_EQ(r.left, 90 - Best(id).x) << id;
        EXPECT_GT(r.left, 5) << id << ": narrower than the table's item";
    }
    EXPECT_EQ(Bounds(9).top, 80) << "a fitting text keeps its top";
    AdmRect box = Bounds(5);
    EXPECT_EQ(sADMItem->GetFont(Item(5)), kADMNormalFont);
    EXPECT_EQ(box.left, 40);
    // The check box keeps its left edge at 40 and gives up width on the right, while the OK button
    // keeps its full 220 to 320 bounds.
    EXPECT_LT(box.right, 200) << "the check box narrows to its text";
    AdmRect ok = Bounds(1);
    EXPECT_EQ(ok.left, 220);
    EXPECT_EQ(ok.right, 320);
    EXPECT_EQ(sADMItem->GetFont(Item(1)), kADMNormalFont);
}

TEST_F(DialogBuilder, KeptWidthsAndUnknownJustification) {
    Build(kAboutDialogTable);
    // These items of the About table keep their widths from the table (302 to 466 and 100 to 300),
    // and in the Setting table label 6 keeps its 30 to 150 span and its top of 60.
    EXPECT_EQ(Bounds(5).left, 302);
    EXPECT_EQ(Bounds(5).right, 466);
    EXPECT_EQ(Bounds(2).left, 100);
    EXPECT_EQ(Bounds(2).right, 300);
    sADMDialog->Destroy(dialog);
    Build(kSettingDialogTable);
    AdmRect label = Bounds(6);
    EXPECT_EQ(label.left, 30);
    EXPECT_EQ(label.right, 150);
    EXPECT_EQ(label.top, 60);
}

// A static text of id 3 is measured 33 pixels shorter than it is: in a low item that leaves no
// line height at all, which counts as fitting (the normal font, the top where it was).
TEST_F(DialogBuilder, ANonPositiveLineHeightFits) {
    Build(kWhiteBlackDialogTable);
    EXPECT_EQ(gBuildResult, 0);
    // Item 3 is replaced by a static text only 20 high, so its best height minus 33 comes to zero
    // or less, as the assertion below checks before the fit.
    sADMItem->Destroy(Item(3));
    const AdmRect bounds{30, 0, 380, 20};
    AdmItemHandle low =
        sADMDialog->CreateItem(dialog, 3, kADMTextStaticType, &bounds, nullptr, nullptr);
    sADMItem->SetBoundsRect(low, &bounds);
    sADMItem->SetText(low, "Short.");
    ASSERT_LE(Best(3).y - 33, 0);
    FitItemToText(low, kADMTextStaticType, 0, 3);
    EXPECT_EQ(sADMItem->GetFont(low), kADMNormalFont);
    EXPECT_EQ(Bounds(3).top, 0);
}

TEST_F(DialogBuilder, LongTextsTakeTheSmallFont) {
    UseLanguageText("[SHADOW_DIALOG]\n"
                    "<kExtractFrameOffsetText>=A label far too long for its place\n"
                    "<kExtractFrameInsideCheckBox>=A check box text that is much wider than "
                    "two hundred pixels\n"
                    "<kOKButton>=A button text wider than the button\n");
    Build(kExtractFrameDialogTable);
    EXPECT_EQ(sADMItem->GetFont(Item(7)), kADMSmallFont);
    // A text too long for its place switches to the small font; the label moves down to a top of
    // 22 and keeps the table's left edge of 5, the check box widens to 240 and the button keeps
    // its right edge at 320.
    EXPECT_EQ(Bounds(7).top, 22);
    EXPECT_EQ(Bounds(7).left, 5);
    EXPECT_EQ(sADMItem->GetFont(Item(5)), kADMSmallFont);
    EXPECT_EQ(Bounds(5).right, 240);
    EXPECT_EQ(sADMItem->GetFont(Item(1)), kADMSmallFont);
    EXPECT_EQ(Bounds(1).right, 320);
    // A key without an entry shows as itself.
    EXPECT_EQ(Text(8), "<kExtractFrameJoinsText>");
}

TEST_F(DialogBuilder, ListBoxesGetWholeRows) {
    Build(kExtractFrameDialogTable);
    const AdmRect bounds{10, 10, 110, 110};
    AdmItemHandle list =
        sADMDialog->CreateItem(dialog, 20, kADMListBoxType, &bounds, nullptr, nullptr);
    sADMItem->SetBoundsRect(list, &bounds);
    // A 100-high list box is cut to whole rows: 4 rows of 19 plus 6, giving a bottom of 10 + 76 +
    // 6 = 92.
    FitItemToText(list, kADMListBoxType, 0, 20);
    AdmRect r{};
    sADMItem->GetBoundsRect(list, &r);
    EXPECT_EQ(r.bottom, 10 + 4 * 19 + 6);
}

TEST_F(DialogBuilder, PopupOfJoinTypes) {
    Build(kExtractFrameDialogTable);
    AdmListHandle list = sADMItem->GetList(Item(4));
    // The key table fills Miter, Round and Bevel with ids 1 to 3, and the Round key selects the
    // entry at index 1.
    ASSERT_EQ(FillPopupFromKeys(dialog, 4, "<kRoundJoinType>", kJoinTypeKeyTable, 1), 0);
    ASSERT_EQ(sADMList->NumberOfEntries(list), 3);
    const char* texts[] = {"Miter", "Round", "Bevel"};
    for (int32_t i = 0; i < 3; ++i) {
        AdmEntryHandle entry = sADMList->IndexEntry(list, i);
        char text[64] = "";
        sADMEntry->GetText(entry, text, sizeof text);
        EXPECT_STREQ(text, texts[i]);
        EXPECT_EQ(sADMEntry->GetID(entry), i + 1);
        EXPECT_EQ(sADMEntry->IsSelected(entry), i == 1) << i;
    }
    // Refilled, not added to; a key none of the entries shows selects nothing new.
    ASSERT_EQ(FillPopupFromKeys(dialog, 4, "<kMiterJoinType>", kJoinTypeKeyTable, 1), 0);
    EXPECT_EQ(sADMList->NumberOfEntries(list), 3);
    EXPECT_TRUE(sADMEntry->IsSelected(sADMList->IndexEntry(list, 0)));
    ASSERT_EQ(FillPopupFromKeys(dialog, 4, "<kNoSuchJoin>", kJoinTypeKeyTable, 0), 0);
    EXPECT_EQ(sADMList->NumberOfEntries(list), 3);
    EXPECT_TRUE(sADMEntry->IsSelected(sADMList->IndexEntry(list, 0)));
}

} // namespace
