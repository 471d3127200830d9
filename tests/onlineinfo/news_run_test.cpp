// The order of a run: arguments, stored marks, fetch, merge, then dialog or message.
#include "field_cipher.h"
#include "info_file.h"
#include "loopback_soap_server.h"
#include "news_errors.h"
#include "news_messages.h"
#include "news_run.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// n from 1 to 9 gives the same date and title as item n of the numbered answers.
InfoItem Stored(int n, int confirmed) {
    InfoItem item;
    item.confirmed = confirmed;
    item.release_date = "2019-04-0" + std::to_string(n);
    item.title = "Item " + std::to_string(n);
    return item;
}

// A run inside this process: RecordingUi records the messages and dialogs instead of showing them,
// and app is where RunNews works.
struct NewsRunCase {
    TempFolder temp;
    RecordingUi ui;
    NewsAppData app;
    int32_t result = 0;
    size_t requests = 0; // that reached the service

    // The server lives only during Go, and its request count is read after RunNews returns. Each
    // call answers one connection with answer.
    void Go(const std::string& answer, std::vector<std::string> args) {
        LoopbackSoapServer server({{answer}});
        NewsSettings settings;
        settings.endpoint = server.Endpoint();
        settings.service_namespace = kTestNamespace;
        // The same key and iv text as in the GUI tests' settings file.
        MakeCipherKeys("Q7#kT2!wZr9$uL", "H4t&Wq8*Xc", settings.keys);
        settings.timeout_seconds = 5;
        result = RunNews(args, app, settings, ui.Table());
        requests = server.Requests().size();
    }
    std::vector<std::string> Args(bool notify) {
        std::vector<std::string> args = {"Heraldix", "-P:3001", "-S:" + temp.path(), "-V:1.9.0.0"};
        if (notify) args.insert(args.begin() + 1, "-N");
        return args;
    }
    std::string File() { return InfoFilePath(temp.path()); }
};

// The text comes in the language of the current locale, so the expectations follow whatever locale
// the test runs with.
std::string Msg(int id) {
    return NewsMessage(id, UserNewsLanguage());
}

} // namespace

TEST(NewsRun, BadCommandLineShows133AndFetchesNothing) {
    for (std::vector<std::string> args :
         {std::vector<std::string>{"Heraldix"}, {"Heraldix", "-P:1", "-V:1"}}) {
        NewsRunCase run;
        run.Go(NumberedItemsAnswer(1), args);
        EXPECT_EQ(run.ui.messages, std::vector<std::string>{Msg(kMsgBadParameter)});
        EXPECT_TRUE(run.ui.dialogs.empty());
        EXPECT_NE(run.result, 0);
        // Zero requests show that the arguments are checked before any fetch.
        EXPECT_EQ(run.requests, 0u);
    }
}

TEST(NewsRun, NoItemsShows136OnlyOutsideNotifyMode) {
    NewsRunCase normal;
    normal.Go(NumberedItemsAnswer(0), normal.Args(false));
    EXPECT_EQ(normal.ui.messages, std::vector<std::string>{Msg(kMsgNoInformation)});
    NewsRunCase notify;
    notify.Go(NumberedItemsAnswer(0), notify.Args(true));
    // In notify mode an empty answer produces neither a message nor a dialog.
    EXPECT_TRUE(notify.ui.messages.empty());
    EXPECT_TRUE(notify.ui.dialogs.empty());
}

TEST(NewsRun, MergesStoredMarksAndSavesOnlyCurrentItems) {
    NewsRunCase run;
    run.app.current.clear();
    NewsAppData seed;
    seed.data_folder = run.temp.path();
    // Item 9 is not delivered, so it must drop out of the saved file.
    InfoItem gone = Stored(9, 1);
    InfoItem renamed = Stored(2, 1);
    // Titles match case-sensitively, so this stored tick is lost and row 1 shows 0.
    renamed.title = "item 2"; // case differs: no match
    seed.current = {Stored(1, 1), gone, renamed};
    SaveInfoFile(seed, run.ui.Table());

    // The recording UI ticks row 2 when the dialog closes, and that tick should reach the file.
    run.ui.tick_on_close = {2};
    run.Go(NumberedItemsAnswer(3), run.Args(false));
    ASSERT_EQ(run.ui.dialogs.size(), 1u);
    const auto& shown = run.ui.dialogs[0];
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].confirmed, 1);
    EXPECT_EQ(shown[1].confirmed, 0);
    EXPECT_EQ(shown[2].confirmed, 0);
    EXPECT_EQ(shown[0].details, "Details 1");

    std::vector<InfoItem> saved;
    ASSERT_EQ(ReadInfoArchive(ReadFileBytes(run.File()), saved), 0);
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_EQ(saved[0].confirmed, 1);
    EXPECT_EQ(saved[2].confirmed, 1);
    // The saved item carries the delivered URL, not just its mark.
    EXPECT_EQ(saved[2].url, "http://news.test/3");
}

TEST(NewsRun, NotifyModeHidesTickedItemsAndKeepsTheirMarks) {
    NewsRunCase run;
    NewsAppData seed;
    seed.data_folder = run.temp.path();
    seed.current = {Stored(1, 1), Stored(2, 0)};
    SaveInfoFile(seed, run.ui.Table());
    run.Go(NumberedItemsAnswer(2), run.Args(true));
    ASSERT_EQ(run.ui.dialogs.size(), 1u);
    // In notify mode the ticked Item 1 is hidden but keeps its mark, as the saved file shows.
    EXPECT_EQ(run.ui.dialogs[0][0].hidden, 1);
    EXPECT_EQ(run.ui.dialogs[0][1].hidden, 0);
    std::vector<InfoItem> saved;
    ASSERT_EQ(ReadInfoArchive(ReadFileBytes(run.File()), saved), 0);
    EXPECT_EQ(saved.at(0).confirmed, 1);
}

TEST(NewsRun, NotifyModeWithEverythingTickedShowsNothingAndKeepsTheFile) {
    NewsRunCase run;
    NewsAppData seed;
    seed.data_folder = run.temp.path();
    for (int n = 1; n <= 5; ++n)
        seed.current.push_back(Stored(n, 1));
    // The file is left exactly as it was, including this undelivered item 7.
    seed.current.push_back(Stored(7, 0)); // no longer delivered, still in the file
    SaveInfoFile(seed, run.ui.Table());
    std::string before = ReadFileBytes(run.File());
    run.Go(NumberedItemsAnswer(5), run.Args(true));
    EXPECT_EQ(run.result, 0);
    EXPECT_TRUE(run.ui.dialogs.empty());
    EXPECT_TRUE(run.ui.messages.empty());
    EXPECT_EQ(ReadFileBytes(run.File()), before);
}

// A cut data file no longer stops the program: its whole records keep their marks, in both
// modes, and the damaged bytes are kept aside.
TEST(NewsRun, CutDataFileKeepsTheMarksReadAndGoesOn) {
    for (bool notify : {false, true}) {
        NewsRunCase run;
        std::string whole = WriteInfoArchive({Stored(1, 1), Stored(2, 1)});
        // Dropping the last 2 bytes cuts the second record. Item 1 keeps its tick and Item 2 comes
        // back as 0.
        std::string cut = whole.substr(0, whole.size() - 2);
        WriteFileBytes(run.File(), cut);
        run.Go(NumberedItemsAnswer(2), run.Args(notify));
        EXPECT_EQ(run.result, 0) << notify;
        EXPECT_TRUE(run.ui.messages.empty()) << notify;
        EXPECT_EQ(run.requests, 1u) << notify;
        ASSERT_EQ(run.ui.dialogs.size(), 1u) << notify;
        const std::vector<InfoItem>& shown = run.ui.dialogs[0];
        ASSERT_EQ(shown.size(), 2u) << notify;
        EXPECT_EQ(shown[0].confirmed, 1) << notify;
        EXPECT_EQ(shown[0].hidden, notify ? 1 : 0);
        EXPECT_EQ(shown[1].confirmed, 0) << notify;
        // The cut bytes are kept in a file next to the data file, with ".damaged" appended to its
        // name.
        EXPECT_TRUE(ReadFileBytes(run.File() + ".damaged") == cut) << notify;
    }
}

// Without a service address every run would otherwise report a network fault: the message
// says what is missing and in which file, and notify mode stays quiet.
TEST(NewsRun, ShippedSettingsSayTheServiceAddressIsNotSet) {
    for (bool notify : {false, true}) {
        NewsRunCase run;
        // These are the settings as shipped, where no endpoint is set. No server is started, and
        // RunNews is called directly.
        NewsSettings settings = LoadNewsSettings(SHIPPED_SETTINGS);
        run.result = RunNews(run.Args(notify), run.app, settings, run.ui.Table());
        EXPECT_EQ(run.result, kErrBadConfiguration);
        EXPECT_TRUE(run.ui.dialogs.empty());
        // Notify mode returns the same error but shows nothing.
        if (notify) {
            EXPECT_TRUE(run.ui.messages.empty());
            continue;
        }
        ASSERT_EQ(run.ui.messages.size(), 1u);
        const std::string& text = run.ui.messages[0];
        EXPECT_EQ(text, "The address of the news service is not set: set \"endpoint\" in " +
                            std::string(SHIPPED_SETTINGS) + ".");
    }
}

TEST(NewsRun, MessagesFollowTheUserLocale) {
    // LC_ALL is saved here and restored right after the run, before any expectation, so a failure
    // cannot leave it set for later tests.
    const char* saved = std::getenv("LC_ALL");
    std::string saved_value = saved ? saved : "";
    setenv("LC_ALL", "ja_JP.UTF-8", 1);
    NewsRunCase run;
    run.Go(NumberedItemsAnswer(0), run.Args(false));
    saved ? setenv("LC_ALL", saved_value.c_str(), 1) : unsetenv("LC_ALL");
    EXPECT_EQ(run.ui.messages,
              std::vector<std::string>{"現在QuillmarchToolsに関する情報はありません。"});
}

TEST(MergeStoredMarks, FirstItemWithTheSameDateAndTitleTakesTheMark) {
    for (int notify : {0, 1}) {
        NewsAppData app;
        app.notify = notify;
        InfoItem other_date = Stored(1, 0);
        other_date.release_date = "2019-04-09";
        // current holds Item 1 dated 9th, Item 1, Item 1 again, and Item 2 ticked. stored holds
        // Item 1 ticked and Item 2 unticked.
        app.current = {other_date, Stored(1, 0), Stored(1, 0), Stored(2, 1)};
        app.stored = {Stored(1, 1), Stored(2, 0)};
        MergeStoredMarks(app);
        EXPECT_EQ(app.current[0].confirmed, 0) << "the date differs";
        EXPECT_EQ(app.current[1].confirmed, 1);
        EXPECT_EQ(app.current[2].confirmed, 0) << "only the first match";
        EXPECT_EQ(app.current[3].confirmed, 0) << "the stored mark wins, also when it is 0";
        // hidden follows notify only for the item that took a tick.
        EXPECT_EQ(app.current[1].hidden, notify);
        EXPECT_EQ(app.current[2].hidden, 0);
        EXPECT_EQ(app.current[3].hidden, 0);
    }
}
