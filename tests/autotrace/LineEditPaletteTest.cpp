// The line-edit palette as the plug-in makes it, under a display: where it stands, its items in
// each of the plug-in's languages (pictures kept as line-edit-palette-<language>.png in the
// working folder), and what its radios and boxes do to the tool's mode and markers.
#include "DialogFixture.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <wx/gdicmn.h>
#include <wx/toplevel.h>

#include "LineEditPalette.h"
#include "LineEditTool.h"
#include "ModalDialogDriver.h"
#include "PluginLanguage.h"
#include "TraceGlobals.h"
#include "TraceSuites.h"
#include "WxADMDialog.h"

namespace {

std::vector<std::string> TraceLanguageFiles() {
    std::vector<std::string> files;
    for (const auto& file : std::filesystem::directory_iterator(QM_TRACE_LANGUAGE_DIR))
        if (file.path().extension() == ".tfd") files.push_back(file.path().filename().string());
    std::sort(files.begin(), files.end());
    return files;
}

struct RadioMode {
    int32_t item, mode;
    const char* tip;
};

const RadioMode kRadios[] = {
    {4, 1, "<kLineEditCurveExpMsg>"},        {5, 2, "<kLineEditStrightExpMsg>"},
    {6, 3, "<kLineEditHoriVertiExpMsg>"},    {7, 7, "<kLineEditDellAddAncourExpMsg>"},
    {8, 8, "<kLineEditMoveExpMsg>"},         {9, 6, "<kLineEditSmoothLinExpeMsg>"},
    {10, 4, "<kLineEditBothHandleExpMsg>"},  {11, 5, "<kLineEditOneSideHandleExpMsg>"},
    {12, 0, "<kLineEditShortCutKeyExpMsg>"},
};

constexpr int32_t kEndBox = 1, kStartBox = 2;

struct LineEditPalette : DialogFixture {
    // The palette made as the host's start-up notification makes it.
    AdmDialogHandle Make() {
        TraceGlobals& g = *gTraceGlobals;
        g.basic = host_basic_suite(host);
        g.lineEditMode = 0;
        g.startMarkerSet = g.endMarkerSet = 0;
        EXPECT_EQ(CreateLineEditDialog(nullptr), 0);
        return g.lineEditDialog;
    }
    void TearDown() override {
        TraceGlobals& g = *gTraceGlobals;
        if (g.lineEditDialog) sADMDialog->Destroy(g.lineEditDialog);
        g.lineEditDialog = nullptr;
        Pump();
        UseLanguage("QMTrace-English.tfd");
    }
    static AdmItemHandle Item(AdmDialogHandle dialog, int32_t id) {
        return sADMDialog->GetItem(dialog, id);
    }
    static bool On(AdmDialogHandle dialog, int32_t id) {
        return sADMItem->GetBooleanValue(Item(dialog, id)) != 0;
    }
    // The radios that are on.
    static std::vector<int32_t> RadiosOn(AdmDialogHandle dialog) {
        std::vector<int32_t> on;
        for (const RadioMode& radio : kRadios)
            if (On(dialog, radio.item)) on.push_back(radio.item);
        return on;
    }
};

struct LineEditPaletteLook : LineEditPalette, ::testing::WithParamInterface<std::string> {};

TEST_P(LineEditPaletteLook, ItsItemsFitTheirTexts) {
    UseLanguage(GetParam());
    AdmDialogHandle dialog = Make();
    ASSERT_NE(dialog, nullptr);
    sADMDialog->Show(dialog, 1);
    const std::string language = GetParam().substr(8, GetParam().find('.') - 8);
    ExpectItemsFit(dialog, "line-edit-palette-" + language);
}

INSTANTIATE_TEST_SUITE_P(Languages, LineEditPaletteLook, ::testing::ValuesIn(TraceLanguageFiles()));

TEST_F(LineEditPalette, IsMadeHiddenBesideTheWorkAreaWithItsItemsAndTips) {
    AdmDialogHandle dialog = Make();
    ASSERT_NE(dialog, nullptr);
    wxTopLevelWindow* window = dialog;
    EXPECT_FALSE(window->IsShown());
    EXPECT_EQ(window->GetTitle(), "Line Edit");
    EXPECT_EQ(window->GetClientSize(), wxSize(260, 455));
    const wxRect area = wxGetClientDisplayRect();
    EXPECT_EQ(window->GetPosition(), area.GetTopLeft() + wxPoint(100, 25));
    const int32_t ids[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 14, 15, 17,
                           18, 20, 21, 23, 24, 26, 27, 29, 30, 32, 33, 35, 36, 38, 40};
    for (int32_t id : ids)
        EXPECT_NE(Item(dialog, id), nullptr) << "item " << id;
    for (const RadioMode& radio : kRadios) {
        char tip[512] = "";
        sADMItem->GetTipString(Item(dialog, radio.item), tip, sizeof tip);
        EXPECT_STREQ(tip, Translate(radio.tip)) << "radio " << radio.item;
    }
    // No radio is on before the palette is first brought in line with the tool.
    EXPECT_TRUE(RadiosOn(dialog).empty());
    UpdateLineEditDialog();
    EXPECT_EQ(RadiosOn(dialog), std::vector<int32_t>{12});
}

TEST_F(LineEditPalette, EachRadioChoosesItsModeAndLeavesOnlyItselfOn) {
    AdmDialogHandle dialog = Make();
    ASSERT_NE(dialog, nullptr);
    sADMDialog->Show(dialog, 1);
    Pump();
    for (const RadioMode& radio : kRadios) {
        SCOPED_TRACE("radio " + std::to_string(radio.item));
        ClickRadio(Item(dialog, radio.item));
        Pump();
        EXPECT_EQ(gTraceGlobals->lineEditMode, radio.mode);
        EXPECT_EQ(RadiosOn(dialog), std::vector<int32_t>{radio.item});
    }
    // A mode set from elsewhere shows when the palette is brought in line.
    gTraceGlobals->lineEditMode = 6;
    UpdateLineEditDialog();
    EXPECT_EQ(RadiosOn(dialog), std::vector<int32_t>{9});
}

TEST_F(LineEditPalette, ItsBoxesTakeTheMarkersAwayAndNeverSetThem) {
    AdmDialogHandle dialog = Make();
    ASSERT_NE(dialog, nullptr);
    sADMDialog->Show(dialog, 1);
    TraceGlobals& g = *gTraceGlobals;
    g.startMarkerSet = g.endMarkerSet = 1;
    UpdateLineEditDialog();
    EXPECT_TRUE(On(dialog, kStartBox));
    EXPECT_TRUE(On(dialog, kEndBox));
    ClickButton(Item(dialog, kStartBox));
    Pump();
    EXPECT_EQ(g.startMarkerSet, 0);
    EXPECT_EQ(g.endMarkerSet, 1);
    // Checking the box again sets no marker; the box follows the marker at the next update.
    ClickButton(Item(dialog, kStartBox));
    Pump();
    EXPECT_EQ(g.startMarkerSet, 0);
    UpdateLineEditDialog();
    EXPECT_FALSE(On(dialog, kStartBox));
    EXPECT_TRUE(On(dialog, kEndBox));
    ClickButton(Item(dialog, kEndBox));
    Pump();
    EXPECT_EQ(g.endMarkerSet, 0);
}

// Without a palette (it could not be made) its procedures and updates do nothing.
TEST_F(LineEditPalette, WithoutThePaletteItsProceduresDoNothing) {
    AdmDialogHandle dialog = Make();
    ASSERT_NE(dialog, nullptr);
    AdmItemHandle radio = Item(dialog, 9), box = Item(dialog, kStartBox);
    TraceGlobals& g = *gTraceGlobals;
    g.lineEditDialog = nullptr;
    g.startMarkerSet = 1;
    ClickRadio(radio);
    ClickButton(box);
    Pump();
    UpdateLineEditDialog();
    EXPECT_EQ(g.lineEditMode, 0);
    EXPECT_EQ(g.startMarkerSet, 1);
    g.lineEditDialog = dialog;
}

} // namespace
