// The auto-trace plug-in's dialogs in every one of its languages: every text fits its item in
// the font it was given and every item lies inside its dialog. The pictures are kept as
// <dialog>-<language>.png in the working folder.
#include "DialogFixture.h"

#include <gtk/gtk.h>

#include "ErrorTrap.h"
#include "ModalDialogDriver.h"
#include "SelfDrawnControls.h"
#include "TraceDialog.h"
#include "TraceDialogBuilder.h"
#include "TraceErrors.h"
#include "TraceFrame.h"
#include "TraceLanguage.h"
#include "TraceSuites.h"

namespace {

const char* const kTraceLanguageFiles[] = {
    "QMTrace-English.tfd",
    "QMTrace-Japanese.tfd",
    "QMTrace-French.tfd",
    "QMTrace-German.tfd",
    "QMTrace-Italian.tfd",
    "QMTrace-Spanish.tfd",
    "QMTrace-Russian.tfd",
    "QMTrace-Portuguese.tfd",
    "QMTrace-Korea.tfd",
    "QMTrace-SimplifiedChinese.tfd",
    "QMTrace-TraditionalChinese.tfd",
};

// The trace dialog's items as its init procedure makes them, in its client size, without the
// capture that needs a document.
int32_t InitTraceItems(AdmDialogHandle dialog) {
    const AdmRect client{0, 0, 793, 580};
    sADMDialog->SetLocalRect(dialog, &client);
    BuildDialogFromTable(dialog, kTraceDialogKind);
    return 0;
}

struct TraceDialogLook : DialogFixture, ::testing::WithParamInterface<const char*> {};

TEST_P(TraceDialogLook, TheAboutBoxFitsItsTexts) {
    ExpectDialogFits("About Dialog", 16054, InitAboutDialog, GetParam(), "trace-about");
}

TEST_P(TraceDialogLook, TheTraceDialogsItemsFitTheirTexts) {
    ExpectDialogFits("Vantrel VudivazEruz Dialog", 16052, InitTraceItems, GetParam(),
                     "trace-dialog");
}

// The point-spacing edit shows each line mode's spacing with its unit whole, as the init
// procedure sets it ("1.21 pt", "4.7 pt"), and the noise edit its level ("50 pt" the widest):
// the text fits the part of the field that shows text.
TEST_P(TraceDialogLook, TheParameterEditsShowTheirUnits) {
    UseLanguage(GetParam());
    AdmDialogHandle dialog =
        sADMDialog->Create(nullptr, "Vantrel VudivazEruz Dialog", 16052, 0, InitTraceItems, nullptr);
    ASSERT_NE(dialog, nullptr);
    sADMDialog->Show(dialog, 1);
    const struct {
        int32_t id;
        float value;
    } cases[] = {{24, 1.21f}, {24, 4.7f}, {24, 0.5f}, {26, 50.0f}};
    for (const auto& c : cases) {
        AdmItemHandle item = sADMDialog->GetItem(dialog, c.id);
        sADMItem->SetUnits(item, 1); // points
        sADMItem->SetFloatValue(item, c.value);
        Pump();
        char text[64] = "";
        sADMItem->GetText(item, text, sizeof text);
        SCOPED_TRACE(text);
        auto* edit = dynamic_cast<wxSpinEdit*>(Window(item));
        ASSERT_NE(edit, nullptr);
        GtkEntry* entry = GTK_ENTRY(edit->GetText()->GetHandle());
        GdkRectangle area{};
        gtk_entry_get_text_area(entry, &area);
        int width = 0, height = 0;
        pango_layout_get_pixel_size(gtk_entry_get_layout(entry), &width, &height);
        EXPECT_NE(std::string(text).find(" pt"), std::string::npos);
        EXPECT_LE(width, area.width) << "item " << c.id;
        EXPECT_LE(height, area.height) << "item " << c.id;
    }
    sADMDialog->Destroy(dialog);
    Pump();
    UseLanguage("QMTrace-English.tfd");
}

INSTANTIATE_TEST_SUITE_P(Languages, TraceDialogLook, ::testing::ValuesIn(kTraceLanguageFiles));

struct TraceDialogBuilder : DialogFixture {};

// A table or popup kind the builder does not know is refused with 0x7003, which shows the
// plug-in's internal-error text; the popup is left without entries.
TEST_F(TraceDialogBuilder, AnUnknownTableOrPopupKindIsRefusedWithItsOwnCode) {
    AdmDialogHandle dialog = sADMDialog->Create(nullptr, "Vantrel VudivazEruz Dialog", 16052, 0,
                                                InitTraceItems, nullptr);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(RunGuarded([&]() -> int32_t {
                  BuildDialogFromTable(dialog, kLineModePopupKind);
                  return 0;
              }),
              kTraceUnknownTableError);
    EXPECT_EQ(RunGuarded([&]() -> int32_t {
                  return FillPopupFromKeys(dialog, kLineModeItem, "<kFineLineMode>",
                                           int16_t(kTraceDialogKind), 1);
              }),
              kTraceUnknownTableError);
    AdmListHandle popup = sADMItem->GetList(sADMDialog->GetItem(dialog, kLineModeItem));
    EXPECT_EQ(sADMList->NumberOfEntries(popup), 0);
    EXPECT_EQ(FillPopupFromKeys(dialog, kLineModeItem, "<kFastLineMode>", kLineModePopupKind, 1),
              0);
    EXPECT_EQ(sADMList->NumberOfEntries(popup), 2);
    sADMDialog->Destroy(dialog);
    host_clear_alerts(host);
    ReportError(kTraceUnknownTableError);
    ASSERT_EQ(host_alerts(host).size(), 1u);
    EXPECT_EQ(host_alerts(host)[0].text, Translate("<kOutlineErrorMsg>"));
    EXPECT_NE(host_alerts(host)[0].text, "<kOutlineErrorMsg>");
}

} // namespace
