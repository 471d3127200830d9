// Dialogs: modal runs to every ending, the host window and the locale around them, modeless
// dialogs, geometry, and the destroy notification.
#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>

#include <gtest/gtest.h>
#include <wx/button.h>

#include "AdmLayerOptions.h"
#include "AdmTestHost.h"
#include "WxADMDialog.h"
#include "WxADMItem.h"

namespace {

ADMDialogSuite* dlg = &AdmDialogSuite;
ADMItemSuite* items = &AdmItemSuite;

// What a modal run saw.
struct ModalRun {
    std::function<void(AdmDialogHandle)> build; // creates the dialog's items
    std::function<void(AdmDialogHandle)> act;   // ends it, once it is shown
    // Filled in by InitRun, so that the act step, which runs from a timer, knows which dialog to
    // end.
    AdmDialogHandle dialog = nullptr;
    // The numeric locale and decimal point as the init procedure saw them. They show whether the
    // saved user locale was in force during init.
    std::string initLocale;
    char initDecimalPoint = 0;
    // Sampled from the timer while the dialog is shown. Both are expected to be false then and
    // true again afterwards.
    bool hostEnabledWhileShown = true;
    bool hostSensitiveWhileShown = true;
};

// InitRun is passed to Modal as a plain function with null user data, so the run in progress
// reaches it through this global. RunModal sets it before each run and clears it after.
ModalRun* gRun = nullptr;

AdmRect Rect(int l, int t, int r, int b) {
    return AdmRect{l, t, r, b};
}

void AddButton(AdmDialogHandle dialog, int32_t id, int left) {
    // Each button is 80 wide and 24 high, so lefts of 10, 100 and 190 keep the buttons apart on
    // one row.
    const AdmRect bounds = Rect(left, 10, left + 80, 34);
    AdmItemHandle button =
        dlg->CreateItem(dialog, id, kADMTextPushButtonType, &bounds, nullptr, nullptr);
    items->SetText(button, ("Button " + std::to_string(id)).c_str());
}

// Init procedure for every modal run. It records the locale, lets build add items, then schedules
// act 60 ms later, by which time the modal loop is running and the dialog is on screen. Returning
// 0 lets the dialog go on.
int32_t InitRun(AdmDialogHandle dialog) {
    gRun->dialog = dialog;
    const char* locale = std::setlocale(LC_NUMERIC, nullptr);
    gRun->initLocale = locale ? locale : "";
    gRun->initDecimalPoint = std::localeconv()->decimal_point[0];
    if (gRun->build) gRun->build(dialog);
    After(60, [] {
        gRun->hostEnabledWhileShown = AdmGetHostWindow()->IsEnabled();
        gRun->hostSensitiveWhileShown = gtk_widget_get_sensitive(TestHost().mainWindow);
        gRun->act(gRun->dialog);
    });
    return 0;
}

int32_t RunModal(ModalRun& run) {
    gRun = &run;
    const int32_t result = dlg->Modal(nullptr, "test", 100, 0, InitRun, nullptr);
    gRun = nullptr;
    // Pumping events after Modal returns lets any deletion left to the toolkit finish before the
    // next run starts.
    PumpEvents();
    return result;
}

void Click(AdmDialogHandle dialog, int32_t id) {
    AdmItemHandle item = dlg->GetItem(dialog, id);
    ASSERT_NE(nullptr, item);
    // Clicking the GTK button itself sends the click through the native signal path, as a user's
    // click would.
    gtk_button_clicked(GTK_BUTTON(item->GetControl()->GetHandle()));
}

class DialogSuiteTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StartTestToolkit();
        InitAllSuites();
        // The host's saved user locale uses a decimal comma while the process runs under "C", so
        // each test can tell which of the two is in force at any moment.
        TestHost().savedLocale = DecimalCommaLocale();
        std::setlocale(LC_ALL, "C");
    }
    void TearDown() override {
        // Layer options, the saved locale and the host window's enabled state are process-wide, so
        // they are reset even when a test stops midway.
        AdmSetLayerOptions(AdmLayerOptions{});
        TestHost().savedLocale = "C";
        AdmGetHostWindow()->Enable();
    }
};

TEST_F(DialogSuiteTest, ServedSlots) {
    EXPECT_EQ((std::vector<int>{0,  1,  3,  4,  5,  6,  18, 19, 20, 22, 23, 26, 27, 30, 31, 36,
                                37, 38, 39, 40, 41, 46, 48, 53, 68, 69, 73, 74, 75, 76, 77}),
              ServedSlots(AdmDialogSuite));
}

TEST_F(DialogSuiteTest, ModalRunsEndWithTheRightItem) {
    // Without such a locale installed, the decimal-point checks below could not tell the two
    // locales apart, so the test stops here.
    ASSERT_STRNE("", DecimalCommaLocale()) << "the tests' decimal-comma locale is missing";
    // Three buttons with ids 1, 2 and 3. With no other settings, Return ends the run with 1 and
    // Escape with 2, as the scripted cases expect.
    const auto withOkCancel = [](AdmDialogHandle d) {
        AddButton(d, 1, 10);
        AddButton(d, 2, 100);
        AddButton(d, 3, 190);
    };
    const struct {
        const char* name;
        std::function<void(AdmDialogHandle)> build;
        std::function<void(AdmDialogHandle)> act;
        int32_t expected;
    } cases[] = {
        {"click item 1", withOkCancel, [](AdmDialogHandle d) { Click(d, 1); }, 1},
        {"click item 2", withOkCancel, [](AdmDialogHandle d) { Click(d, 2); }, 2},
        {"EndModal(7)", withOkCancel, [](AdmDialogHandle d) { dlg->EndModal(d, 7); }, 7},
        // A procedure that fails after ending the dialog ends it again: the later item holds.
        {"ended twice",
         withOkCancel,
         [](AdmDialogHandle d) {
             dlg->EndModal(d, 1);
             dlg->EndModal(d, 2);
         },
         2},
        {"scripted ok", withOkCancel, [](AdmDialogHandle d) { SendGtkKey(d, GDK_KEY_Return); }, 1},
        {"scripted cancel", withOkCancel, [](AdmDialogHandle d) { SendGtkKey(d, GDK_KEY_Escape); },
         2},
        {"changed default id",
         [&](AdmDialogHandle d) {
             withOkCancel(d);
             dlg->SetDefaultItemID(d, 3);
         },
         [](AdmDialogHandle d) { SendGtkKey(d, GDK_KEY_Return); }, 3},
        {"escape with the cancel item disabled",
         [&](AdmDialogHandle d) {
             withOkCancel(d);
             items->Enable(dlg->GetItem(d, 2), 0);
         },
         [](AdmDialogHandle d) {
             // With item 2 disabled, Escape must not end the dialog. The second timer then ends it
             // with 9, so a result of 2 would show that Escape still worked.
             SendGtkKey(d, GDK_KEY_Escape);
             After(60, [d] { dlg->EndModal(d, 9); });
         },
         9},
        {"no item 1: a button with id 1 added later still ends with 1",
         [](AdmDialogHandle d) { AddButton(d, 2, 100); },
         [](AdmDialogHandle d) {
             EXPECT_EQ(-1, dlg->GetDefaultItemID(d)); // no default button
             // Item 1 is added after the dialog is shown, and clicking it still ends the run with
             // 1.
             AddButton(d, 1, 10);
             Click(d, 1);
         },
         1},
    };
    // Every case also checks three things: the host window took no input only while the dialog was
    // up, the init procedure ran under the saved decimal-comma locale, and "C" is back in force
    // once Modal returns.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ModalRun run;
        run.build = c.build;
        run.act = c.act;
        EXPECT_EQ(c.expected, RunModal(run));
        EXPECT_FALSE(run.hostEnabledWhileShown);
        EXPECT_FALSE(run.hostSensitiveWhileShown); // the host's own window takes no input
        EXPECT_TRUE(AdmGetHostWindow()->IsEnabled());
        EXPECT_TRUE(gtk_widget_get_sensitive(TestHost().mainWindow));
        EXPECT_EQ(DecimalCommaLocale(), run.initLocale);
        EXPECT_EQ(',', run.initDecimalPoint);
        EXPECT_STREQ("C", std::setlocale(LC_ALL, nullptr));
    }
}

TEST_F(DialogSuiteTest, NumbersUseTheUsersSeparatorOnlyInsideAModalDialog) {
    ASSERT_STRNE("", DecimalCommaLocale());
    std::string inside;
    ModalRun run;
    run.build = [&](AdmDialogHandle d) {
        const AdmRect bounds = Rect(10, 40, 110, 60);
        AdmItemHandle field = dlg->CreateItem(d, 5, kADMTextEditType, &bounds, nullptr, nullptr);
        // Inside the dialog, 12.5 is formatted with a comma and a " pt" suffix. The same number
        // printed after Modal returns uses a point, showing the user's locale did not outlast the
        // run.
        items->SetFloatValue(field, 12.5f);
        char text[32];
        items->GetText(field, text, sizeof text);
        inside = text;
    };
    run.act = [](AdmDialogHandle d) { dlg->EndModal(d, 1); };
    EXPECT_EQ(1, RunModal(run));
    EXPECT_EQ("12,5 pt", inside);
    char outside[32];
    std::snprintf(outside, sizeof outside, "%.1f", 12.5);
    EXPECT_STREQ("12.5", outside);
}

TEST_F(DialogSuiteTest, InitProcedureIdsAreKept) {
    ModalRun run;
    run.build = [](AdmDialogHandle d) {
        AddButton(d, 3, 10);
        AddButton(d, 4, 100);
        dlg->SetDefaultItemID(d, 3);
        dlg->SetCancelItemID(d, 4);
    };
    run.act = [](AdmDialogHandle d) {
        // Ids set in the init procedure must survive the dialog being shown. Escape then ends the
        // run with the chosen cancel item 4, not 2.
        EXPECT_EQ(3, dlg->GetDefaultItemID(d));
        EXPECT_EQ(4, dlg->GetCancelItemID(d));
        SendGtkKey(d, GDK_KEY_Escape);
    };
    EXPECT_EQ(4, RunModal(run));
}

TEST_F(DialogSuiteTest, NestedModalLeavesTheHostWindowAsItWas) {
    ModalRun outer;
    bool hostEnabledAfterInner = true;
    int32_t inner = 0;
    outer.build = [](AdmDialogHandle d) { AddButton(d, 1, 10); };
    outer.act = [&](AdmDialogHandle d) {
        ModalRun nested;
        nested.act = [](AdmDialogHandle n) { dlg->EndModal(n, 5); };
        // The nested RunModal leaves gRun null, so the outer run's pointer is put back for any
        // code that still reads it.
        ModalRun* saved = gRun;
        inner = RunModal(nested);
        gRun = saved;
        hostEnabledAfterInner = AdmGetHostWindow()->IsEnabled();
        dlg->EndModal(d, 6);
    };
    EXPECT_EQ(6, RunModal(outer));
    EXPECT_EQ(5, inner);
    // The host stays disabled after the inner dialog ends because the outer one is still open. It
    // is enabled again only after both have ended.
    EXPECT_FALSE(hostEnabledAfterInner);
    EXPECT_TRUE(AdmGetHostWindow()->IsEnabled());
}

TEST_F(DialogSuiteTest, ModalUnderAnUnknownSavedLocaleStillRuns) {
    // setlocale fails for a locale that is not installed. Modal then keeps "C" for the init
    // procedure and still runs to its end.
    TestHost().savedLocale = "xx_NOWHERE.UTF-8";
    ModalRun run;
    run.act = [](AdmDialogHandle d) { dlg->EndModal(d, 1); };
    EXPECT_EQ(1, RunModal(run));
    EXPECT_EQ("C", run.initLocale);
    EXPECT_STREQ("C", std::setlocale(LC_ALL, nullptr));
}

int gInitCalls = 0;
int32_t CountInit(AdmDialogHandle) {
    ++gInitCalls;
    return 0;
}

TEST_F(DialogSuiteTest, ModelessDialogFieldsAndGeometry) {
    int userData = 0;
    gInitCalls = 0;
    // The plug-in ref is only compared, so the address of a local serves as a distinct pointer.
    auto* ref = reinterpret_cast<SPPluginRef>(&userData);
    // Create calls the init procedure once, before returning, and leaves the dialog hidden. The id
    // passed in becomes the window id, and the host window becomes the parent.
    AdmDialogHandle d = dlg->Create(ref, "LineEditDialog", 16053, 0x8000, CountInit, &userData);
    ASSERT_NE(nullptr, d);
    EXPECT_EQ(1, gInitCalls);
    EXPECT_EQ(0, dlg->IsVisible(d));
    EXPECT_EQ(16053, d->GetId());
    EXPECT_EQ(AdmGetHostWindow(), d->GetParent());
    EXPECT_EQ(ref, dlg->GetPluginRef(d));
    EXPECT_EQ(&userData, dlg->GetUserData(d));
    // With no item 1 there is no default button, yet the affirmative id stays 1 and the cancel id
    // stays 2.
    EXPECT_EQ(1, dlg->GetDefaultItemID(d) == -1 ? 1 : 0); // no item 1: no default button
    EXPECT_EQ(1, d->GetAffirmativeId());
    EXPECT_EQ(2, dlg->GetCancelItemID(d));
    // A null dialog and an unknown id both give a null item.
    EXPECT_EQ(nullptr, dlg->GetItem(nullptr, 1));
    EXPECT_EQ(nullptr, dlg->GetItem(d, 42));

    dlg->SetText(d, "Läne edit");
    // The title is taken as UTF-8, so the umlaut survives.
    EXPECT_EQ(wxString::FromUTF8("Läne edit"), d->GetTitle());

    const AdmRect bounds = Rect(40, 50, 340, 250);
    // The bounds 40, 50, 340, 250 read back with the same top-left corner and a size of 300 x 200.
    dlg->SetBoundsRect(d, &bounds);
    AdmRect back{};
    dlg->GetBoundsRect(d, &back);
    EXPECT_EQ(bounds.left, back.left);
    EXPECT_EQ(bounds.top, back.top);
    EXPECT_EQ(300, back.right - back.left);
    EXPECT_EQ(200, back.bottom - back.top);
    const AdmRect local = Rect(0, 0, 320, 180);
    dlg->SetLocalRect(d, &local);
    dlg->GetLocalRect(d, &back);
    EXPECT_EQ(0, back.left);
    EXPECT_EQ(320, back.right);
    EXPECT_EQ(180, back.bottom);
    // Size changes the local rect's extent, so after Size(200, 100) its right edge is 200.
    dlg->Size(d, 200, 100);
    dlg->GetLocalRect(d, &back);
    EXPECT_EQ(200, back.right);

    dlg->Show(d, 1);
    EXPECT_EQ(1, dlg->IsVisible(d));
    dlg->Show(d, 0);
    EXPECT_EQ(0, dlg->IsVisible(d));
    dlg->Destroy(d);
    PumpEvents();
}

TEST_F(DialogSuiteTest, ALoneItemKeepsItsBoundsWhenTheDialogIsSized) {
    AdmDialogHandle d = dlg->Create(nullptr, "", 1, 0, nullptr, nullptr);
    AddButton(d, 1, 10);
    const AdmRect local = Rect(0, 0, 300, 200);
    dlg->SetLocalRect(d, &local);
    dlg->Show(d, 1);
    PumpEvents();
    AdmRect bounds{};
    // With one item, sizing the dialog to 300 x 200 must not stretch the button. The edges read
    // back are one less than the 90 and 34 given at creation, and left and top are kept.
    items->GetBoundsRect(dlg->GetItem(d, 1), &bounds);
    EXPECT_EQ(10, bounds.left);
    EXPECT_EQ(10, bounds.top);
    EXPECT_EQ(89, bounds.right);
    EXPECT_EQ(33, bounds.bottom);
    dlg->Destroy(d);
    PumpEvents();
}

struct DestroySeen {
    int calls = 0;
    void* userData = nullptr;
    // Starts as true so the test can see the callback really set it to false.
    bool userChangedType = true;
    std::string type;
    AdmDialogHandle dialog = nullptr;
    AdmItemHandle item = nullptr;
};
DestroySeen gDestroy;

// Called when the dialog is destroyed. It reads the user data, the notifier's type and an item
// from the dialog, so the test can see the dialog is still whole at that point.
void OnDialogDestroyed(AdmDialogHandle dialog, AdmNotifierHandle notifier) {
    ++gDestroy.calls;
    gDestroy.userData = dlg->GetUserData(dialog);
    char type[64];
    AdmNotifierSuite.GetNotifierType(notifier, type, sizeof type);
    gDestroy.type = type;
    gDestroy.userChangedType = AdmNotifierSuite.IsNotifierType(notifier, kADMUserChangedNotifier);
    gDestroy.dialog = AdmNotifierSuite.GetDialog(notifier);
    gDestroy.item = dlg->GetItem(dialog, 1); // items are still there
}

TEST_F(DialogSuiteTest, DestroyNotificationSeesAWholeDialogAndARealNotifier) {
    int data = 0;
    gDestroy = DestroySeen();
    AdmDialogHandle d = dlg->Create(nullptr, "", 1, 0, nullptr, &data);
    AddButton(d, 1, 10);
    dlg->SetNotifyProc(d, OnDialogDestroyed);
    dlg->SetNotifyProc(d, OnDialogDestroyed); // set twice: still called once
    EXPECT_EQ(OnDialogDestroyed, dlg->GetNotifyProc(d));
    dlg->Destroy(d);
    // Deletion may wait for idle time, so events are pumped before the counts are checked.
    PumpEvents();
    EXPECT_EQ(1, gDestroy.calls);
    EXPECT_EQ(&data, gDestroy.userData);
    EXPECT_EQ(kADMDestroyNotifier, gDestroy.type);
    EXPECT_FALSE(gDestroy.userChangedType);
    EXPECT_EQ(d, gDestroy.dialog);
    EXPECT_NE(nullptr, gDestroy.item);
}

int gDraws = 0;
void CountDraw(AdmDialogHandle, AdmDrawerHandle drawer) {
    ++gDraws;
    AdmDrawerSuite.SetADMColor(drawer, 16);
    const AdmRect r = Rect(0, 0, 10, 10);
    AdmDrawerSuite.FillRect(drawer, &r);
}

TEST_F(DialogSuiteTest, DrawProcedureRunsOnPaint) {
    gDraws = 0;
    AdmDialogHandle d = dlg->Create(nullptr, "", 1, 0, nullptr, nullptr);
    dlg->SetDrawProc(d, CountDraw);
    EXPECT_EQ(CountDraw, dlg->GetDrawProc(d));
    dlg->Show(d, 1);
    // Invalidate followed by Update forces a paint now, so the drawing is on screen before
    // ScreenImage reads it.
    dlg->Invalidate(d);
    dlg->Update(d);
    const wxImage shown = ScreenImage(d);
    EXPECT_GT(gDraws, 0);
    // The procedure's red square is on screen, and the dialog's own painting around it.
    EXPECT_EQ(*wxRED, wxColour(shown.GetRed(5, 5), shown.GetGreen(5, 5), shown.GetBlue(5, 5)));
    EXPECT_EQ(d->GetBackgroundColour(),
              wxColour(shown.GetRed(30, 30), shown.GetGreen(30, 30), shown.GetBlue(30, 30)));
    dlg->Destroy(d);
    PumpEvents();
}

std::string gCreateLocale;
int32_t RecordCreateLocale(AdmDialogHandle) {
    const char* locale = std::setlocale(LC_NUMERIC, nullptr);
    gCreateLocale = locale ? locale : "";
    return 0;
}

// A plug-in's own copy of the layer may make dialogs under the user's locale and delete a modal
// dialog as soon as it ends; the defaults make them under "C" and leave the deletion to the
// toolkit's idle time.
TEST_F(DialogSuiteTest, LayerOptionsChooseTheCreationLocaleAndWhenAModalDialogGoes) {
    ASSERT_STRNE("", DecimalCommaLocale());
    // Runs the same steps with both options off and then with both on.
    for (const bool traceCopy : {false, true}) {
        SCOPED_TRACE(traceCopy ? "auto-trace options" : "defaults");
        AdmLayerOptions options;
        options.createUnderSavedLocale = traceCopy;
        options.deleteModalAtOnce = traceCopy;
        AdmSetLayerOptions(options);

        gCreateLocale.clear();
        // The init procedure records the numeric locale at creation time. Either way, the process
        // locale must be "C" again once Create returns.
        AdmDialogHandle created = dlg->Create(nullptr, "", 1, 0, RecordCreateLocale, nullptr);
        EXPECT_EQ(traceCopy ? std::string(DecimalCommaLocale()) : "C", gCreateLocale);
        EXPECT_STREQ("C", std::setlocale(LC_ALL, nullptr));
        dlg->Destroy(created);
        PumpEvents();

        gDestroy = DestroySeen();
        ModalRun run;
        run.build = [](AdmDialogHandle d) {
            AddButton(d, 1, 10);
            dlg->SetNotifyProc(d, OnDialogDestroyed);
        };
        run.act = [](AdmDialogHandle d) { dlg->EndModal(d, 1); };
        // Modal is called directly rather than through RunModal, because RunModal pumps events and
        // would hide whether the dialog was deleted at once or at idle time.
        gRun = &run;
        EXPECT_EQ(1, dlg->Modal(nullptr, "test", 100, 0, InitRun, nullptr));
        gRun = nullptr;
        EXPECT_EQ(traceCopy ? 1 : 0, gDestroy.calls); // before the toolkit's next idle time
        PumpEvents();
        EXPECT_EQ(1, gDestroy.calls);
    }
}

} // namespace
