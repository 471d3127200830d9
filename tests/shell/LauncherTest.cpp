// The launcher palette in a stand-in host with its main window, the test in the plug-in's
// place: its panel, its window procedure and what becomes of messages that are not clicks,
// of clicks while a modal dialog runs, and of clicks after a Reload.
#include <gtest/gtest.h>

#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/window.h>

#include <vector>

#include "Host.h"
#include "Launcher.h"
#include "PluginGlobals.h"
#include "SuiteImport.h"
#include "SuitePointers.h"
#include "WxWidgetsApp.h"

namespace {

constexpr const char* kPanelId = "QuillmarchTools Launcher Dialog";
// No language table is loaded: texts show as their keys.
// What a command run without a document shows (no language table is read here).
constexpr const char* kNoDocument = "<kNoDocumentErrMsg>";

PluginGlobals gTestGlobals{};
Host* gHost = nullptr;

struct Received {
    UINT message;
    WPARAM wParam;
};
std::vector<Received> gPrevious;

LRESULT PreviousProc(HWND, UINT message, WPARAM wParam, LPARAM) {
    gPrevious.push_back({message, wParam});
    return 42;
}

std::vector<std::string> Alerts() {
    std::vector<std::string> texts;
    for (const HostAlert& alert : host_alerts(gHost))
        texts.push_back(alert.text);
    return texts;
}

bool Click(int button) {
    std::string error;
    return host_click_panel_button(gHost, kPanelId, button, &error);
}

struct Launcher : ::testing::Test {
    HWND panelWindow = nullptr;

    static void SetUpTestSuite() {
        if (gHost != nullptr) return;
        HostConfig config;
        std::string error;
        gHost = host_create(config, &error);
        ASSERT_NE(gHost, nullptr) << error;
        // Loaded but not started: it lends the test a plug-in reference and a file.
        ASSERT_EQ(host_load_plugin(gHost, QM_PLUGIN_FILE, &error), 0) << error;
        gPluginGlobals = &gTestGlobals;
        gTestGlobals.basic = host_basic_suite(gHost);
        gTestGlobals.pluginRef = host_plugin(gHost, 0);
        AcquireSuites(const_cast<SPBasicSuite*>(gTestGlobals.basic));
        wxApp::SetInstance(new WxWidgetsApp);
        static wxChar programName[] = wxT("QuillmarchAI");
        static wxChar* argv[] = {programName, nullptr};
        int argc = 1;
        ASSERT_TRUE(wxEntryStart(argc, argv));
        wxTheApp->CallOnInit();
        ASSERT_NE(gTestGlobals.hostWindow, nullptr);
        // Of the commands only Subtract has an item here; without a document it says so.
        gTestGlobals.menuItems[kMenuSlotSubtract] = reinterpret_cast<AIMenuItemHandle>(0x1004);
    }

    void SetUp() override {
        gPrevious.clear();
        host_clear_alerts(gHost);
        ASSERT_EQ(CreateLauncherPanel(), 0);
        ASSERT_NE(gTestGlobals.launcherPanel, nullptr);
        AIPanelPlatformWindow native = nullptr;
        ASSERT_EQ(sAIPanel->GetPlatformWindow(gTestGlobals.launcherPanel, &native), 0);
        panelWindow = static_cast<HWND>(native);
    }
    // The toolkit this suite started ends with it, so that its leak check sees only ours.
    static void TearDownTestSuite() {
        if (wxTheApp == nullptr) return;
        wxTheApp->OnExit();
        wxEntryCleanup();
    }
    void TearDown() override { DestroyLauncherPanel(); }
};

} // namespace

TEST_F(Launcher, PanelHoldsElevenButtonsAndTakesTheWindowProcedure) {
    EXPECT_EQ(GetWindowLongPtrW(panelWindow, GWLP_WNDPROC),
              reinterpret_cast<LONG_PTR>(LauncherPanelWndProc));
    EXPECT_EQ(gTestGlobals.previousPanelProc, reinterpret_cast<void*>(DefWindowProcW));
    EXPECT_NE(gTestGlobals.pluginAccess, nullptr);
    for (int button = 1; button <= 11; ++button)
        EXPECT_TRUE(Click(button)) << button;
    EXPECT_FALSE(Click(12));
    EXPECT_FALSE(Click(0));
}

TEST_F(Launcher, ClickRunsTheCommandAndIsNotPassedOn) {
    gTestGlobals.previousPanelProc = reinterpret_cast<void*>(PreviousProc);
    ASSERT_TRUE(Click(7));
    EXPECT_EQ(Alerts(), std::vector<std::string>{kNoDocument});
    EXPECT_TRUE(gPrevious.empty());
    // Items of plug-ins that are not there: nothing happens, nothing is shown.
    host_clear_alerts(gHost);
    ASSERT_TRUE(Click(5));
    ASSERT_TRUE(Click(9));
    EXPECT_TRUE(Alerts().empty());
    EXPECT_TRUE(gPrevious.empty());
}

TEST_F(Launcher, OtherMessagesGoToThePreviousProcedureWithItsResult) {
    gTestGlobals.previousPanelProc = reinterpret_cast<void*>(PreviousProc);
    EXPECT_EQ(SendMessageW(panelWindow, WM_USER + 3, 1, 2), 42);
    EXPECT_EQ(SendMessageW(panelWindow, WM_COMMAND, 12, 0), 42);
    EXPECT_EQ(SendMessageW(panelWindow, WM_COMMAND, 0x10007, 0), 42) << "not a click";
    ASSERT_EQ(gPrevious.size(), 3u);
    EXPECT_EQ(gPrevious[0].message, WM_USER + 3);
    EXPECT_EQ(gPrevious[1].wParam, 12u);
    EXPECT_TRUE(Alerts().empty());
    gTestGlobals.previousPanelProc = nullptr;
    EXPECT_EQ(SendMessageW(panelWindow, WM_USER + 3, 1, 2), 0);
}

namespace {

int32_t ClickWhileShown(AdmDialogHandle dialog) {
    g_idle_add(
        [](gpointer data) -> gboolean {
            EXPECT_FALSE(gTestGlobals.hostWindow->IsEnabled());
            EXPECT_TRUE(Click(7));
            sADMDialog->EndModal(static_cast<AdmDialogHandle>(data), 2);
            return G_SOURCE_REMOVE;
        },
        dialog);
    return 0;
}

} // namespace

TEST_F(Launcher, ClickWhileAModalDialogRunsDoesNothing) {
    gTestGlobals.previousPanelProc = reinterpret_cast<void*>(PreviousProc);
    sADMDialog->Modal(gTestGlobals.pluginRef, "modal", 0, 0, ClickWhileShown, nullptr);
    EXPECT_TRUE(Alerts().empty());
    ASSERT_EQ(gPrevious.size(), 1u);
    EXPECT_EQ(gPrevious[0].message, WM_COMMAND);
    EXPECT_EQ(gPrevious[0].wParam, 7u);
    EXPECT_TRUE(gTestGlobals.hostWindow->IsEnabled());
}

// After a Reload the suites are released after every host message; a click between messages
// holds them for itself.
TEST_F(Launcher, ClickAfterAReloadStillRunsTheCommand) {
    ResetSuiteNesting();
    // What the release after a host message leaves of the suites the click needs.
    sAIContext = nullptr;
    sAIUser = nullptr;
    sSPAccess = nullptr;
    EXPECT_TRUE(Click(7));
    EXPECT_EQ(Alerts(), std::vector<std::string>{kNoDocument});
    EXPECT_EQ(SuiteNestingCount(), 0);
    AcquireSuites(const_cast<SPBasicSuite*>(gTestGlobals.basic));
}

// With nothing saved the window keeps the procedure it has rather than a null one.
TEST_F(Launcher, NoProcedureIsPutBackWhenNoneWasSaved) {
    gTestGlobals.previousPanelProc = nullptr;
    SetLastError(0);
    DestroyLauncherPanel();
    EXPECT_EQ(GetLastError(), 0u);
    EXPECT_EQ(gTestGlobals.launcherPanel, nullptr);
    EXPECT_FALSE(Click(1));
}

// A host failure while the panel is made leaves no panel and the context stack as it was.
TEST_F(Launcher, FailureWhileMakingThePanelLeavesNone) {
    DestroyLauncherPanel();
    const char* failing[] = {"Create", "GetPlatformWindow", "GetPluginFileSpecification"};
    for (const char* function : failing) {
        SCOPED_TRACE(function);
        host_record_calls(gHost, true);
        host_clear_calls(gHost);
        host_start_counting(gHost);
        host_fail_call(gHost, 1, kCantHappenErr, function);
        EXPECT_EQ(CreateLauncherPanel(), kCantHappenErr);
        EXPECT_EQ(gTestGlobals.launcherPanel, nullptr);
        EXPECT_FALSE(Click(1));
        int open = 0;
        for (const HostCall& call : host_calls(gHost)) {
            if (call.function == "PushAppContext" && call.result == 0) ++open;
            if (call.function == "PopAppContext" && call.result == 0) --open;
        }
        EXPECT_EQ(open, 0);
        host_record_calls(gHost, false);
    }
    ASSERT_EQ(CreateLauncherPanel(), 0);
}

// A host without the panels makes no palette, rather than a call through a null suite.
TEST_F(Launcher, HostWithoutPanelsHasNoPalette) {
    DestroyLauncherPanel();
    AIPanelSuite* panels = sAIPanel;
    sAIPanel = nullptr;
    EXPECT_EQ(CreateLauncherPanel(), kSPSuiteNotFoundError);
    EXPECT_EQ(gTestGlobals.launcherPanel, nullptr);
    sAIPanel = panels;
    ASSERT_EQ(CreateLauncherPanel(), 0);
}
