// The program under Xvfb against a loopback service: the list dialog, its marks and the file,
// notify mode, and a second instance.
#include "field_cipher.h"
#include "info_file.h"
#include "loopback_soap_server.h"
#include "news_dialog.h"
#include "news_messages.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <chrono>
#include <functional>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace {

class WxEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        // These are static so that the storage handed to wxEntryStart stays alive for the whole
        // test run and not just for this call.
        static int argc = 1;
        static char name[] = "onlineinfo_gui_test";
        static char* argv[] = {name, nullptr};
        // The application object has to be installed before wxEntryStart, which initialises
        // whatever instance is set.
        wxApp::SetInstance(new wxApp);
        ASSERT_TRUE(wxEntryStart(argc, argv));
        wxTheApp->CallOnInit();
    }
    void TearDown() override { wxEntryCleanup(); }
};
// This registers the environment during static initialisation, and gtest takes ownership of it. As
// a result, SetUp runs once before the first test of the binary and TearDown once after the last
// one.
const auto* const kWx = ::testing::AddGlobalTestEnvironment(new WxEnvironment);

// A settings file for the loopback service, the runtime folder for the instance lock and a
// desktop opener that records what it opens.
class GuiRun : public ::testing::Test {
  protected:
    // The script appends its first argument to opened_, one line per call. Putting the temp folder
    // first on PATH means it is found before any other xdg-open. The data folder name contains a
    // space, so paths with spaces get exercised. The lock lives in this test's own runtime folder,
    // and English is forced so that the English labels match.
    void SetUp() override {
        data_ = temp_.path() + "/data folder";
        settings_ = temp_.path() + "/Heraldix.conf";
        opened_ = temp_.path() + "/opened";
        std::string opener = temp_.path() + "/xdg-open";
        WriteFileBytes(opener, "#!/bin/sh\necho \"$1\" >> '" + opened_ + "'\n");
        // Without the execute bit the program could not run the script through PATH.
        chmod(opener.c_str(), 0700);
        setenv("PATH", (temp_.path() + ":" + std::getenv("PATH")).c_str(), 1);
        setenv("HERALDIX_SETTINGS", settings_.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", temp_.path().c_str(), 1);
        setenv("LANG", "en_US.UTF-8", 1);
    }
    // This must be called before the program starts, because the program reads its settings from
    // the file named by HERALDIX_SETTINGS. The timeout is 5 seconds.
    void UseService(const std::string& endpoint) {
        WriteFileBytes(settings_, "endpoint = " + endpoint + "\nnamespace = " + kTestNamespace +
                                      "\nkey = Q7#kT2!wZr9$uL\niv = H4t&Wq8*Xc\ntimeout = 5\n");
    }
    std::vector<std::string> Args(bool notify) {
        std::vector<std::string> args = {"Heraldix", "-P:3001", "-S:" + data_, "-V:1.9.0.0"};
        if (notify) args.insert(args.begin() + 1, "-N");
        return args;
    }
    // Item i gets the date "2019-04-0i" and the title "Item i", the same pair the numbered answers
    // deliver, so the merge matches them. For example, {0, 1, 0} stores Item 2 as ticked. The date
    // pattern only holds for up to 9 items.
    void SeedFile(const std::vector<int>& ticks) {
        NewsAppData seed;
        seed.data_folder = data_;
        for (size_t i = 0; i < ticks.size(); ++i) {
            InfoItem item;
            item.confirmed = ticks[i];
            item.release_date = "2019-04-0" + std::to_string(i + 1);
            item.title = "Item " + std::to_string(i + 1);
            seed.current.push_back(item);
        }
        RecordingUi ui;
        // A fatal assertion here returns from SeedFile only. The calling test carries on.
        ASSERT_EQ(SaveInfoFile(seed, ui.Table()), 0);
    }

    TempFolder temp_;
    std::string data_, settings_, opened_;
};

// This returns nullptr once the dialog has closed, which is how the tests check that a key or
// button closed it.
CVEZivideDaveDlg* ShownDialog() {
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* d = dynamic_cast<CVEZivideDaveDlg*>(w); d && d->IsShown()) return d;
    return nullptr;
}

// Runs `act` on the list dialog once it shows; a dialog still open after the deadline is
// closed so that a failing test ends.
class DialogDriver : public wxTimer {
  public:
    // The timer polls every 50 ms from whichever event loop is running, so act_ runs inside the
    // program's modal dialog loop. The deadline is 30 seconds.
    explicit DialogDriver(std::function<void(CVEZivideDaveDlg&)> act) : act_(std::move(act)) {
        until_ = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        Start(50);
    }
    void Notify() override {
        CVEZivideDaveDlg* dialog = ShownDialog();
        // acted_ is set and the timer stopped before act_ runs. act_ pumps events through Yield,
        // and a nested Notify would otherwise run act_ a second time.
        if (dialog && !acted_) {
            acted_ = true;
            Stop();
            act_(*dialog);
        } else if (std::chrono::steady_clock::now() > until_) {
            Stop();
            if (dialog) dialog->EndModal(wxID_CANCEL);
        }
    }
    bool acted() const { return acted_; }

  private:
    std::function<void(CVEZivideDaveDlg&)> act_;
    std::chrono::steady_clock::time_point until_;
    bool acted_ = false;
};

// This returns nullptr when no child has that id or when the child is not a T.
template <typename T> T* Control(wxWindow& dialog, int id) {
    return dynamic_cast<T*>(dialog.FindWindow(id));
}

// Events are pumped for about ms milliseconds while act_ is still on the stack, so simulated input
// and label updates reach the dialog. Passing true to Yield avoids a wx error when a yield is
// already in progress.
void Yield(int ms) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) {
        wxTheApp->Yield(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Starts the program and waits for it; -1 when it did not end in time (it is then killed).
int RunProgram(
    const std::vector<std::string>& args, int wait_ms,
    const std::function<void()>& while_waiting = [] {}) {
    // Only argv[0] is replaced by the built program path; the other arguments pass unchanged. The
    // data() pointers stay valid as long as argv_text does.
    std::vector<std::string> argv_text = args;
    argv_text[0] = HERALDIX_PROGRAM;
    std::vector<char*> argv;
    for (std::string& a : argv_text)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid;
    // -2 means the spawn failed. environ passes this process's environment, so the PATH, settings
    // and locale set by the fixture reach the child.
    if (posix_spawn(&pid, HERALDIX_PROGRAM, nullptr, nullptr, argv.data(), environ) != 0) return -2;
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
    while (std::chrono::steady_clock::now() < until) {
        int status;
        // WNOHANG polls without blocking. A child ended by a signal gives -3.
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -3;
        // The caller can pump its own events here, for example so that the first instance's dialog
        // answers the child's raise request.
        while_waiting();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The child is reaped after the kill so that no zombie is left behind.
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

} // namespace

TEST_F(GuiRun, DialogShowsItemsAndEscapeClosesAndStoresTheTick) {
    // There is one reply, so the service answers a single connection.
    LoopbackSoapServer server({{NumberedItemsAnswer(3)}});
    UseService(server.Endpoint());
    std::vector<std::string> titles, dates;
    std::string details, url;
    bool escape_closed = false;
    DialogDriver driver([&](CVEZivideDaveDlg& dialog) {
        EXPECT_EQ(dialog.GetTitle(), "QuillmarchTools Online Information");
        auto* list = Control<wxListCtrl>(dialog, kIdNewsList);
        ASSERT_NE(list, nullptr);
        for (long row = 0; row < list->GetItemCount(); ++row) {
            dates.push_back(list->GetItemText(row, 1).utf8_string());
            titles.push_back(list->GetItemText(row, 2).utf8_string());
        }
        EXPECT_EQ(list->GetColumnCount(), 3);
        // The first two columns are fixed at 80 and 100 pixels. Topics takes the rest of the
        // client width, minus 180. For example, a 500-pixel client gives 320.
        const std::pair<const char*, int> columns[] = {{"Check", 80}, {"Release Date", 100}};
        for (int c = 0; c < 2; ++c) {
            wxListItem column;
            column.SetMask(wxLIST_MASK_TEXT);
            list->GetColumn(c, column);
            EXPECT_EQ(column.GetText(), columns[c].first);
            EXPECT_EQ(list->GetColumnWidth(c), columns[c].second);
        }
        wxListItem topics;
        topics.SetMask(wxLIST_MASK_TEXT);
        list->GetColumn(2, topics);
        EXPECT_EQ(topics.GetText(), "Topics");
        EXPECT_EQ(list->GetColumnWidth(2), list->GetClientSize().GetWidth() - 180);
        EXPECT_TRUE(list->HasCheckBoxes());
        EXPECT_EQ(Control<wxStaticText>(dialog, kIdDetails)->GetLabel(), "") << "nothing selected";
        // Selecting row 1, the second item, should fill in the details and URL of item 2.
        list->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        Yield(100);
        details = Control<wxStaticText>(dialog, kIdDetails)->GetLabel().utf8_string();
        wxWindow* url_text = dialog.FindWindow(kIdUrl);
        url = url_text->GetLabel().utf8_string();
        // A click on the URL opens it.
        wxMouseEvent click(wxEVT_LEFT_UP);
        click.SetEventObject(url_text);
        url_text->GetEventHandler()->ProcessEvent(click);
        // Ticking row 1 is what should appear as confirmed for the second saved item.
        list->CheckItem(1, true);
        Yield(50);
        // Without a window manager the X server gives the keyboard to the window under the
        // pointer: the key is pressed over the list, which has the focus.
        list->SetFocus();
        wxUIActionSimulator sim;
        // The pointer is placed 4 pixels below the top of the list, halfway across, so the
        // keyboard goes to the list.
        sim.MouseMove(list->ClientToScreen(wxPoint(list->GetClientSize().x / 2, 4)));
        Yield(100);
        sim.Char(WXK_ESCAPE);
        Yield(300);
        escape_closed = ShownDialog() == nullptr;
        // Ended without the marks, so that a failing test shows in the file too.
        if (!escape_closed) dialog.EndModal(wxID_CANCEL);
    });
    // The driver's timer does its work while the program runs in this process and its dialog is
    // modal.
    EXPECT_EQ(RunHeraldix("HeraldixGuiTest", Args(false)), 0);
    ASSERT_TRUE(driver.acted()) << "the dialog never showed";
    EXPECT_EQ(titles, (std::vector<std::string>{"Item 1", "Item 2", "Item 3"}));
    EXPECT_EQ(dates, (std::vector<std::string>{"2019-04-01", "2019-04-02", "2019-04-03"}));
    EXPECT_TRUE(escape_closed) << "Escape closes the dialog";
    EXPECT_EQ(details, "Details 2");
    EXPECT_EQ(url, "http://news.test/2");
    // Exactly one line means the URL was opened once, by the click.
    EXPECT_EQ(ReadFileBytes(opened_), "http://news.test/2\n");

    std::vector<InfoItem> saved;
    // Only row 1 was ticked, so the stored marks read 0, 1, 0.
    ASSERT_EQ(ReadInfoArchive(ReadFileBytes(InfoFilePath(data_)), saved), 0);
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_EQ(saved[0].confirmed, 0);
    EXPECT_EQ(saved[1].confirmed, 1);
    EXPECT_EQ(saved[2].confirmed, 0);
}

TEST_F(GuiRun, DoubleClickOpensTheRowUnlessOnTheCheckBox) {
    LoopbackSoapServer server({{NumberedItemsAnswer(2)}});
    UseService(server.Endpoint());
    bool box_ticked = false;
    std::string opened_by_box = "unset";
    DialogDriver driver([&](CVEZivideDaveDlg& dialog) {
        auto* list = Control<wxListCtrl>(dialog, kIdNewsList);
        wxRect row;
        // This is the rectangle of the second row, in list client coordinates.
        list->GetItemRect(1, row);
        wxUIActionSimulator sim;
        // On the check box, 8 pixels from the left edge: ticks, opens nothing.
        sim.MouseMove(list->ClientToScreen(wxPoint(row.x + 8, row.y + row.height / 2)));
        Yield(100);
        sim.MouseDblClick();
        Yield(400);
        box_ticked = list->IsItemChecked(1);
        // The opener log is read before the second double click, so the two clicks can be told
        // apart.
        opened_by_box = ReadFileBytes(opened_);
        // On the title: opens the row's URL.
        sim.MouseMove(list->ClientToScreen(wxPoint(row.x + 250, row.y + row.height / 2)));
        Yield(100);
        sim.MouseDblClick();
        Yield(400);
        dialog.EndModal(wxID_CANCEL);
    });
    EXPECT_EQ(RunHeraldix("HeraldixGuiTest", Args(false)), 0);
    ASSERT_TRUE(driver.acted());
    // An empty log shows the double click on the box opened nothing.
    EXPECT_EQ(opened_by_box, "");
    EXPECT_TRUE(box_ticked) << "the click on the box ticks it";
    // A single line shows that only the double click on the title opened a URL.
    EXPECT_EQ(ReadFileBytes(opened_), "http://news.test/2\n");
}

TEST_F(GuiRun, JapaneseUserGetsTheJapaneseDialog) {
    // LC_ALL and LC_MESSAGES take precedence over LANG, so they are removed to let LANG decide the
    // language.
    setenv("LANG", "ja_JP.UTF-8", 1);
    for (const char* var : {"LC_ALL", "LC_MESSAGES"})
        unsetenv(var);
    LoopbackSoapServer server({{NumberedItemsAnswer(1)}});
    UseService(server.Endpoint());
    std::string title, topics, close, box;
    wxPoint url_at, url_expected;
    DialogDriver driver([&](CVEZivideDaveDlg& dialog) {
        title = dialog.GetTitle().utf8_string();
        wxListItem column;
        column.SetMask(wxLIST_MASK_TEXT);
        Control<wxListCtrl>(dialog, kIdNewsList)->GetColumn(2, column);
        topics = column.GetText().utf8_string();
        close = dialog.FindWindow(wxID_CANCEL)->GetLabel().utf8_string();
        box = dialog.FindWindow(kIdDescriptionBox)->GetLabel().utf8_string();
        url_at = dialog.FindWindow(kIdUrl)->GetPosition();
        // The expected position is converted from dialog units with the dialog's own font, so the
        // check does not depend on font size.
        url_expected = dialog.ConvertDialogToPixels(wxPoint(51, 155));
        dialog.EndModal(wxID_CANCEL);
    });
    EXPECT_EQ(RunHeraldix("HeraldixGuiTest", Args(false)), 0);
    ASSERT_TRUE(driver.acted());
    EXPECT_EQ(title, "QuillmarchToolsオンライン・インフォメーション");
    EXPECT_EQ(topics, "タイトル");
    EXPECT_EQ(close, "閉じる");
    EXPECT_EQ(box, "概要：");
    EXPECT_EQ(url_at, url_expected);
}

TEST_F(GuiRun, EnterClosesLikeTheCloseButtonAndOpensNothing) {
    LoopbackSoapServer server({{NumberedItemsAnswer(3)}});
    UseService(server.Endpoint());
    bool closed = false;
    DialogDriver driver([&](CVEZivideDaveDlg& dialog) {
        auto* list = Control<wxListCtrl>(dialog, kIdNewsList);
        // Row 0 is selected and focused, so Enter reaching the list could act on that row.
        list->SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                           wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        // The tick checks that closing with Enter stores the marks just as the close button does.
        list->CheckItem(2, true);
        // The pointer over a title, where a double click would open the row.
        wxRect row;
        list->GetItemRect(0, row);
        wxUIActionSimulator().MouseMove(list->ClientToScreen(wxPoint(row.x + 250, row.y + 2)));
        Yield(100);
        // A char-hook event sent to the list goes up to the dialog before the list handles the
        // key. The dialog should treat it as a press of the default button.
        wxKeyEvent enter(wxEVT_CHAR_HOOK);
        enter.m_keyCode = WXK_RETURN;
        enter.SetEventObject(list);
        list->HandleWindowEvent(enter);
        Yield(100);
        closed = ShownDialog() == nullptr;
        if (!closed) dialog.EndModal(wxID_CANCEL);
    });
    EXPECT_EQ(RunHeraldix("HeraldixGuiTest", Args(false)), 0);
    ASSERT_TRUE(driver.acted());
    EXPECT_TRUE(closed) << "Enter answers the default button";
    // An empty log shows that Enter opened no row.
    EXPECT_EQ(ReadFileBytes(opened_), "");
    std::vector<InfoItem> saved;
    ASSERT_EQ(ReadInfoArchive(ReadFileBytes(InfoFilePath(data_)), saved), 0);
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_EQ(saved[2].confirmed, 1);
}

TEST_F(GuiRun, UrlIsShownAndOpenedAsItIs) {
    const std::string url = "http://news.test/list?a=1&b=2&&c";
    // The reply carries one item whose fields are each encrypted. Its URL contains "&" and "&&".
    LoopbackSoapServer server(
        {{SoapResponse("<versionTitle><string>" + EncryptedField("<Title><Details>") +
                       "</string></versionTitle><infoUrl><string>" + EncryptedField(url) +
                       "</string></infoUrl><updataSize><string>" + EncryptedField("20190401") +
                       "</string></updataSize>")}});
    UseService(server.Endpoint());
    std::string shown;
    DialogDriver driver([&](CVEZivideDaveDlg& dialog) {
        auto* list = Control<wxListCtrl>(dialog, kIdNewsList);
        list->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        Yield(100);
        auto* url_text = Control<wxControl>(dialog, kIdUrl);
        // GetLabelText removes mnemonic markers. Getting the URL back whole shows that every "&"
        // was kept.
        shown = url_text->GetLabelText().utf8_string();
        wxMouseEvent click(wxEVT_LEFT_UP);
        click.SetEventObject(url_text);
        url_text->GetEventHandler()->ProcessEvent(click);
        dialog.EndModal(wxID_CANCEL);
    });
    EXPECT_EQ(RunHeraldix("HeraldixGuiTest", Args(false)), 0);
    ASSERT_TRUE(driver.acted());
    EXPECT_EQ(shown, url) << "no character taken as a mnemonic";
    EXPECT_EQ(ReadFileBytes(opened_), url + "\n");
}

TEST_F(GuiRun, NotifyModeListsOnlyUntickedItemsAndKeepsTheOtherTicks) {
    // The file holds Item 2 ticked and Items 1 and 3 unticked.
    SeedFile({0, 1, 0});
    LoopbackSoapServer server({{NumberedItemsAnswer(3)}});
    UseService(server.Endpoint());
    std::vector<std::string> titles;
    DialogDriver driver([&](CVEZivideDaveDlg& dialog) {
        auto* list = Control<wxListCtrl>(dialog, kIdNewsList);
        for (long row = 0; row < list->GetItemCount(); ++row)
            titles.push_back(list->GetItemText(row, 2).utf8_string());
        list->CheckItem(1, true); // the second row shows the third item
        // The close button's event is processed directly, so the dialog closes the way a click
        // would close it.
        wxCommandEvent close(wxEVT_BUTTON, wxID_CANCEL);
        dialog.FindWindow(wxID_CANCEL)->GetEventHandler()->ProcessEvent(close);
    });
    EXPECT_EQ(RunHeraldix("HeraldixGuiTest", Args(true)), 0);
    ASSERT_TRUE(driver.acted());
    // Item 2 is ticked, so notify mode leaves it out.
    EXPECT_EQ(titles, (std::vector<std::string>{"Item 1", "Item 3"}));
    std::vector<InfoItem> saved;
    ASSERT_EQ(ReadInfoArchive(ReadFileBytes(InfoFilePath(data_)), saved), 0);
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_EQ(saved[0].confirmed, 0);
    EXPECT_EQ(saved[1].confirmed, 1) << "not listed, still ticked";
    EXPECT_EQ(saved[2].confirmed, 1);
}

// Nothing is expected to show, so the real program runs as a separate process with no driver. If a
// dialog did show, it would wait until the child is killed after 60 s, and the result would be -1.
TEST_F(GuiRun, NotifyModeWithAllTickedShowsNothingAndKeepsTheFile) {
    SeedFile({1, 1, 1});
    std::string before = ReadFileBytes(InfoFilePath(data_));
    LoopbackSoapServer server({{NumberedItemsAnswer(3)}});
    UseService(server.Endpoint());
    EXPECT_EQ(RunProgram(Args(true), 60000), 0) << "the program showed something and waited";
    // One request shows that the program fetched before deciding to show nothing.
    EXPECT_EQ(server.Requests().size(), 1u);
    // Byte-for-byte equality means the file was not written again.
    EXPECT_EQ(ReadFileBytes(InfoFilePath(data_)), before);
}

TEST_F(GuiRun, SecondStartRaisesTheFirstAndEnds) {
    LoopbackSoapServer server({{NumberedItemsAnswer(1)}});
    UseService(server.Endpoint());
    // -4 is a value RunProgram never returns, so a second instance that never ran is told apart
    // from one that failed or was killed.
    int second = -4;
    // raised_other starts out true, so the check fails unless the asker thread really gets a
    // refusal.
    bool raised_own = false, raised_other = true;
    DialogDriver driver([&](CVEZivideDaveDlg& dialog) {
        // The first instance answers while the second runs; whatever its arguments.
        second = RunProgram({"Heraldix", "-P:x"}, 60000, [] { wxTheApp->Yield(true); });
        // The dialog answers a request for its own title, and only for that.
        bool done = false;
        // The asker blocks on its requests. This thread yields in the meantime so the dialog can
        // answer them, for up to 1000 rounds of at least 10 ms each.
        std::thread asker([&] {
            raised_own = RaiseOwnerWindow("Heraldix", "QuillmarchTools Online Information", 5000);
            raised_other = RaiseOwnerWindow("Heraldix", "Another window", 5000);
            done = true;
        });
        for (int i = 0; i < 1000 && !done; ++i)
            Yield(10);
        asker.join();
        dialog.EndModal(wxID_CANCEL);
    });
    // The first instance here runs under the same name that RaiseOwnerWindow asks for below.
    EXPECT_EQ(RunHeraldix("Heraldix", Args(false)), 0);
    EXPECT_EQ(second, 0);
    EXPECT_TRUE(raised_own);
    EXPECT_FALSE(raised_other);
    // A single request means only the first instance reached the service.
    EXPECT_EQ(server.Requests().size(), 1u) << "the second instance fetched nothing";
}
