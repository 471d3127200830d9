// The provider's table, the application object and host window, and the Basic, Host, Icon and
// Dialog Group suites.
#include <cstring>
#include <string>

#include <gtest/gtest.h>
#include <wx/nativewin.h>

#include "AdmBasicSuite.h"
#include "AdmTestHost.h"
#include "WxWidgetsApp.h"

namespace {

class BasicSuiteTest : public ::testing::Test {
  protected:
    // TestHost is shared by every test in the process, so the recorded alerts and the scripted
    // dialog answer are cleared here. haveDocument is set back to true because
    // UnitCodesRoundTripThroughTheDocument turns it off.
    void SetUp() override {
        StartTestToolkit();
        InitAllSuites();
        TestHost().errorAlerts.clear();
        TestHost().messageAlerts.clear();
        TestHost().dialogAnswer.clear();
        TestHost().haveDocument = true;
    }
    ADMBasicSuite* basic = &AdmBasicSuite;
};

TEST_F(BasicSuiteTest, ProviderTableNamesTwelveSuitesInOrder) {
    const struct {
        const char* name;
        int32_t version;
    } expected[] = {
        {"ADM Basic Suite", 5},  {"ADM Dialog Suite", 3},       {"ADM Item Suite", 4},
        {"ADM Drawer Suite", 7}, {"ADM Notifier Suite", 1},     {"ADM Icon Suite", 1},
        {"ADM List Suite", 1},   {"ADM Entry Suite", 2},        {"ADM Tracker Suite", 2},
        {"ADM Image Suite", 1},  {"ADM Dialog Group Suite", 1}, {"ADM Host Suite", 6}};
    // The sizes are checked with an ASSERT first, so the loop below never indexes past the end of
    // the shorter table.
    ASSERT_EQ(std::size(expected), std::size(AdmSuiteTable));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_STREQ(expected[i].name, AdmSuiteTable[i].name) << i;
        EXPECT_EQ(expected[i].version, AdmSuiteTable[i].version) << i;
        EXPECT_NE(nullptr, AdmSuiteTable[i].table);
        EXPECT_NE(nullptr, AdmSuiteTable[i].init);
    }
    // Besides every entry being filled in, the first and last entries must point at the very
    // tables these tests call through.
    EXPECT_EQ(&AdmBasicSuite, AdmSuiteTable[0].table);
    EXPECT_EQ(&AdmHostSuite, AdmSuiteTable[11].table);
}

TEST_F(BasicSuiteTest, ServedSlotsAreExactlyTheListedOnes) {
    EXPECT_EQ((std::vector<int>{2, 3, 5, 10, 11, 12, 13, 14, 15, 23, 24, 30, 31, 32}),
              ServedSlots(AdmBasicSuite));
    EXPECT_EQ(std::vector<int>{17}, ServedSlots(AdmHostSuite));
    EXPECT_TRUE(ServedSlots(AdmIconSuite).empty());
    EXPECT_TRUE(ServedSlots(AdmDialogGroupSuite).empty());
    // Filling again changes nothing.
    InitAdmBasicSuite();
    EXPECT_EQ(14u, ServedSlots(AdmBasicSuite).size());
}

TEST_F(BasicSuiteTest, HostWindowWrapsTheHostsMainWindow) {
    // The host window is a wxNativeContainerWindow wrapped around the host's own main window and
    // made the application's top window. The PNG check shows that image handlers were registered
    // when the toolkit started.
    wxWindow* host = AdmGetHostWindow();
    ASSERT_NE(nullptr, host);
    EXPECT_EQ(host, wxTheApp->GetTopWindow());
    auto* container = dynamic_cast<wxNativeContainerWindow*>(host);
    ASSERT_NE(nullptr, container);
    EXPECT_NE(nullptr, container->GetHandle());
    EXPECT_TRUE(wxImage::FindHandler(wxBITMAP_TYPE_PNG) != nullptr);
}

TEST_F(BasicSuiteTest, ToolkitAssertionsAreLoggedNotShown) {
    // wxSetAssertHandler returns the previous handler, so the test runner's handler is kept in
    // tests and put back at the end, whatever the layer's handler did.
    wxAssertHandler_t tests = wxSetAssertHandler(nullptr);
    AdmInstallAssertHandler();
    // Capturing stderr lets the test find both the "wx assert" prefix and the message. That shows
    // the failed check was written out rather than shown in a dialog.
    testing::internal::CaptureStderr();
    wxFAIL_MSG("a check that failed");
    const std::string logged = testing::internal::GetCapturedStderr();
    wxSetAssertHandler(tests);
    EXPECT_NE(std::string::npos, logged.find("wx assert"));
    EXPECT_NE(std::string::npos, logged.find("a check that failed"));
}

TEST_F(BasicSuiteTest, NoHostWindowLeavesDialogsUnowned) {
    wxWindow* before = AdmGetHostWindow();
    TestHost().giveWindow = false;
    // Running OnInit again while the test host gives no window leaves the layer with no host
    // window. The lines after it restore the flag, the saved window and the top window, because
    // later tests rely on them and SetUp does not put them back.
    EXPECT_TRUE(wxTheApp->OnInit());
    EXPECT_EQ(nullptr, AdmGetHostWindow());
    TestHost().giveWindow = true;
    AdmSetHostWindow(before);
    wxTheApp->SetTopWindow(before);
}

TEST_F(BasicSuiteTest, AlertsGoToTheHost) {
    basic->ErrorAlert("Something failed: é");
    basic->MessageAlert("Done");
    // A null message still reaches the host, as an empty string, so two error alerts are recorded.
    // The UTF-8 text arrives byte for byte.
    basic->ErrorAlert(nullptr);
    ASSERT_EQ(2u, TestHost().errorAlerts.size());
    EXPECT_EQ("Something failed: é", TestHost().errorAlerts[0]);
    EXPECT_EQ("", TestHost().errorAlerts[1]);
    ASSERT_EQ(1u, TestHost().messageAlerts.size());
    EXPECT_EQ("Done", TestHost().messageAlerts[0]);
}

TEST_F(BasicSuiteTest, UnitCodesRoundTripThroughTheDocument) {
    const struct {
        int32_t adm;
        int16_t ruler;
        int32_t back;
    } cases[] = {{0, 0, 0}, {1, 3, 1}, {2, 1, 2},   {3, 5, 3}, {4, 2, 4},
                 {5, 4, 5}, {8, 7, 8}, {10, 6, 10}, {9, 0, 0}, {-1, 0, 0}};
    for (const auto& c : cases) {
        basic->SetAppUnits(0, c.adm);
        EXPECT_EQ(c.ruler, TestHost().rulerUnits) << c.adm;
        EXPECT_EQ(c.back, basic->GetAppUnits(0)) << c.adm;
    }
    EXPECT_EQ(0, AdmUnitsFromRulerUnits(8));
    // Without a document, GetAppUnits answers 0 instead of reading a ruler.
    TestHost().haveDocument = false;
    EXPECT_EQ(0, basic->GetAppUnits(0));
}

TEST_F(BasicSuiteTest, WorkAreasAndScreenDimensions) {
    AdmRect work{}, inset{}, dims{};
    ASSERT_EQ(1, basic->GetWorkArea(&work));
    ASSERT_EQ(1, basic->GetInsetWorkArea(&inset));
    const wxRect r = wxGetClientDisplayRect();
    EXPECT_EQ(r.x, work.left);
    EXPECT_EQ(r.GetRight() + 1, work.right);
    // The inset area is the client display rectangle shrunk by 4 on the left and top, by 12 on the
    // right and by 32 at the bottom.
    EXPECT_EQ(work.left + 4, inset.left);
    EXPECT_EQ(work.top + 4, inset.top);
    EXPECT_EQ(work.right - 12, inset.right);
    EXPECT_EQ(work.bottom - 32, inset.bottom);
    // A point on the inset area's right and bottom edges still counts as inside and yields the
    // inset rectangle. A point one pixel past the right edge, or one above the top, gives 0.
    EXPECT_EQ(1, basic->GetScreenDimensions({inset.right, inset.bottom}, &dims));
    EXPECT_EQ(inset.left, dims.left);
    EXPECT_EQ(inset.bottom, dims.bottom);
    EXPECT_EQ(0, basic->GetScreenDimensions({inset.right + 1, inset.top}, &dims));
    EXPECT_EQ(0, basic->GetScreenDimensions({inset.left, inset.top - 1}, &dims));
}

TEST_F(BasicSuiteTest, FileDialogsDeliverTheChosenPathOrLeaveTheBuffer) {
    char path[kADMMaxPathLength];
    std::strcpy(path, "untouched");
    // With no answer from the host, the dialog counts as cancelled and the buffer keeps its old
    // contents. The expected filter string pairs the description with a "*" pattern when no filter
    // is given.
    EXPECT_EQ(0, basic->GetFileDialog("Open", "Pictures", "/tmp", nullptr, path));
    EXPECT_STREQ("untouched", path);
    EXPECT_EQ("Open", TestHost().lastDialogTitle);
    EXPECT_EQ("Pictures|*", TestHost().lastFilterDescription);
    EXPECT_EQ("/tmp", TestHost().lastStartPath);

    TestHost().dialogAnswer = "/home/user/ファイル.eps";
    EXPECT_EQ(1, basic->GetFileDialog("Open", "Pictures", "/tmp", nullptr, path));
    EXPECT_STREQ("/home/user/ファイル.eps", path);
    EXPECT_EQ(1, basic->GetDirectoryDialog("Folder", "/home", path));
    EXPECT_EQ(1, basic->PutFileDialog("Save", "EPS", "/out", "a.eps", path));
    // The test host records the title joined with the suggested name, which is how the test sees
    // that PutFileDialog passed a.eps on.
    EXPECT_EQ("Save|a.eps", TestHost().lastDialogTitle);
    EXPECT_STREQ("/home/user/ファイル.eps", path);

    // A path that does not fit the documented buffer is refused, not cut.
    TestHost().dialogAnswer = std::string(kADMMaxPathLength, 'x');
    std::strcpy(path, "untouched");
    // kADMMaxPathLength characters plus the terminating null need one byte more than path holds,
    // so the call returns 0.
    EXPECT_EQ(0, basic->PutFileDialog("Save", "EPS", "/out", "a.eps", path));
    EXPECT_STREQ("untouched", path);
}

TEST_F(BasicSuiteTest, HostLocaleIsCutToTheShellsBuffer) {
    char buffer[kADMLocaleBufferSize + 8];
    // Filling the buffer with '#' makes any byte written past the terminator show up.
    std::memset(buffer, '#', sizeof buffer);
    AdmHostSuite.GetLocale(buffer);
    EXPECT_STREQ("en_US", buffer);
    TestHost().localeCode = std::string(40, 'j');
    std::memset(buffer, '#', sizeof buffer);
    AdmHostSuite.GetLocale(buffer);
    // Of the 40 characters only 33 are kept. The byte at kADMLocaleBufferSize is still '#', so the
    // copy stays inside the shell's buffer size even though this buffer is larger.
    EXPECT_EQ(std::string(33, 'j'), buffer);
    EXPECT_EQ('#', buffer[kADMLocaleBufferSize]);
    // localeCode is shared host state, so the default is put back for the tests that follow.
    TestHost().localeCode = "en_US";
}

// Answers the host's colour chooser once it is shown.
struct ColourAnswer {
    bool accept;
    GdkRGBA colour;
};

// Runs as a GLib timeout while ChooseColor's dialog loop spins. It sets the wanted colour through
// whichever chooser API the dialog offers, then sends OK or Cancel to each visible dialog.
// Returning G_SOURCE_CONTINUE until something is answered keeps the timeout firing until the
// dialog appears.
gboolean AnswerColourChooser(gpointer data) {
    auto* answer = static_cast<ColourAnswer*>(data);
    GList* windows = gtk_window_list_toplevels();
    bool answered = false;
    for (GList* w = windows; w; w = w->next) {
        if (!GTK_IS_DIALOG(w->data) || !gtk_widget_get_visible(GTK_WIDGET(w->data))) continue;
        G_GNUC_BEGIN_IGNORE_DEPRECATIONS
        if (GTK_IS_COLOR_SELECTION_DIALOG(w->data)) {
            GtkWidget* selection =
                gtk_color_selection_dialog_get_color_selection(GTK_COLOR_SELECTION_DIALOG(w->data));
            gtk_color_selection_set_current_rgba(GTK_COLOR_SELECTION(selection), &answer->colour);
        }
        G_GNUC_END_IGNORE_DEPRECATIONS
        if (GTK_IS_COLOR_CHOOSER(w->data))
            gtk_color_chooser_set_rgba(GTK_COLOR_CHOOSER(w->data), &answer->colour);
        {
            gtk_dialog_response(GTK_DIALOG(w->data),
                                answer->accept ? GTK_RESPONSE_OK : GTK_RESPONSE_CANCEL);
            answered = true;
        }
    }
    // gtk_window_list_toplevels returns a new list whose windows carry no added reference, so only
    // the list itself is freed.
    g_list_free(windows);
    return answered ? G_SOURCE_REMOVE : G_SOURCE_CONTINUE;
}

TEST_F(BasicSuiteTest, ChooseColorReturnsTheChoiceOrLeavesTheColour) {
    const AdmRGBColor in{0x1200, 0x3400, 0x5600};
    AdmRGBColor out{1, 2, 3};
    ColourAnswer cancel{false, {1, 0, 0, 1}};
    // The timer is set before ChooseColor because that call blocks until the dialog is answered.
    // cancel lives on this test's stack, which outlasts the call.
    g_timeout_add(50, AnswerColourChooser, &cancel);
    EXPECT_EQ(0, basic->ChooseColor({10, 10}, &in, &out));
    // On cancel the result is 0, and out keeps the 1, 2, 3 it held rather than taking the colour
    // passed in.
    EXPECT_EQ(1, out.red);
    EXPECT_EQ(3, out.blue);

    ColourAnswer accept{true, {1, 0, 128 / 255.0, 1}};
    g_timeout_add(50, AnswerColourChooser, &accept);
    EXPECT_EQ(1, basic->ChooseColor({10, 10}, &in, &out));
    // Channels come back as 8-bit values times 256. Red 1.0 is 255, giving 65280, and blue 128/255
    // is 128, giving 32768.
    EXPECT_EQ(255 * 256, out.red);
    EXPECT_EQ(0, out.green);
    EXPECT_EQ(128 * 256, out.blue);
}

} // namespace
