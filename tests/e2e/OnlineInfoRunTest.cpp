// The news program and the setting dialog through qmhost, as a user meets them: the program
// asked for at the first document only, with its data folder made; the dialog answered by the
// host's script, its settings kept in the preference file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "QmhostRun.h"
#include "process_start.h"

namespace fs = std::filesystem;

namespace {

struct OnlineInfoRun : ::testing::Test {
    fs::path temp;
    // Spaces and quotes in the user's folder: the data folder stays one argument.
    fs::path config;
    std::string record, prefs, document;

    void SetUp() override {
        char folder[] = "/tmp/qm-online-info-run-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        temp = folder;
        config = temp / "my \"quoted\" config";
        record = temp / "starts.jsonl";
        prefs = temp / "prefs.json";
        document = temp / "empty.svg";
        std::ofstream(document) << "<svg xmlns='http://www.w3.org/2000/svg' width='10' "
                                   "height='10'/>\n";
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        setenv(kProcessStartRecordVariable, record.c_str(), 1);
    }
    void TearDown() override {
        unsetenv(kProcessStartRecordVariable);
        unsetenv("XDG_CONFIG_HOME");
        fs::remove_all(temp);
    }
    std::vector<StartedProgram> Starts() {
        std::vector<StartedProgram> starts;
        std::string error;
        EXPECT_TRUE(ReadProgramStarts(record, &starts, &error)) << error;
        return starts;
    }
    std::string Stored() {
        std::ifstream in(prefs);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(OnlineInfoRun, FirstDocumentStartsTheNewsProgramOnce) {
    const struct {
        std::vector<std::string> setup;
        const char* hostFolder;
    } cases[] = {
        {{}, "AI23/ENGLISH"},
        {{"--locale", "ja_JP"}, "AI23/JAPANESE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hostFolder);
        fs::remove_all(config);
        fs::remove(record);
        std::vector<std::string> args = c.setup;
        for (const char* step : {"--open", "--open"}) {
            args.push_back(step);
            args.push_back(document);
        }
        QmhostResult run = RunQmhost(args);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err.find("alert:"), std::string::npos) << run.err;
        const fs::path folder = config / "Orvane/QuillmarchPlugin" / c.hostFolder;
        std::vector<StartedProgram> starts = Starts();
        ASSERT_EQ(starts.size(), 1u);
        EXPECT_EQ(starts[0].program, QM_NEWS_PROGRAM_PATH);
        EXPECT_EQ(starts[0].args, (std::vector<std::string>{
                                      "-N", "-P:3001", "-S:" + folder.string(), "-V:1.9.0.0"}));
        EXPECT_TRUE(fs::is_directory(folder));
    }
}

// Not installed where the build put it: the system's text, and the run goes on.
TEST_F(OnlineInfoRun, MissingNewsProgramIsShown) {
    if (fs::exists(QM_NEWS_PROGRAM_PATH)) GTEST_SKIP() << "the news program is installed";
    setenv(kProcessStartRecordVariable, "", 1); // a real start
    QmhostResult run = RunQmhost({"--open", document, "--select-all"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("alert: No such file or directory\n"), std::string::npos) << run.err;
}

// The news button is the About box's topmost control; Return still ends the box through OK,
// starting nothing.
TEST_F(OnlineInfoRun, ReturnInTheAboutBoxIsOk) {
    QmhostResult run = RunQmhost({"--prefs", prefs, "--pref", "Quillmarch.OnlineInfoCheck=false",
                                  "--dialogs", "ok", "--menu", "Quillmarch About"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err.find("did not end"), std::string::npos) << run.err;
    EXPECT_TRUE(Starts().empty());
    EXPECT_NE(Stored().find("\"OnlineInfoCheck\": false"), std::string::npos) << Stored();
}

// Return keeps what the dialog showed, Escape keeps what was stored; a Braille type that is
// neither standard becomes JIS on OK.
TEST_F(OnlineInfoRun, SettingDialogStoresOnOkOnly) {
    const struct {
        const char* answer;
        const char* stored;
    } cases[] = {
        {"cancel", "\"BrailleType\": \"<kBrailleOther>\""},
        {"ok", "\"BrailleType\": \"<kSettingBrailleJISRadio>\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        fs::remove(prefs);
        QmhostResult run =
            RunQmhost({"--prefs", prefs, "--pref", "Quillmarch.BrailleType=<kBrailleOther>",
                       "--pref", "Quillmarch.PrintLayerCheck=true", "--dialogs", c.answer, "--menu",
                       "Quillmarch Setting"});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err.find("alert:"), std::string::npos) << run.err;
        const std::string stored = Stored();
        EXPECT_NE(stored.find(c.stored), std::string::npos) << stored;
        EXPECT_NE(stored.find("\"PrintLayerCheck\": true"), std::string::npos) << stored;
    }
}

} // namespace
