// The news program and the setting dialog through qmhost, as a user meets them: the program
// asked for at the first document only, with its data folder made; the dialog answered by the
// host's script, its settings kept in the preference file.
#include <gtest/gtest.h>

#include <unistd.h>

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
        {{"--host-version", "21"}, "AI21/ENGLISH"},
        {{"--host-version", "24", "--locale", "fr_FR"}, "AI24/FRENCH"},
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
        // The build's own, beside qmhost, as the plug-ins' folder lies beside it.
        std::error_code ec;
        EXPECT_TRUE(fs::equivalent(starts[0].program,
                                   fs::path(QM_QMHOST).parent_path() / "Heraldix", ec))
            << starts[0].program;
        EXPECT_EQ(starts[0].args, (std::vector<std::string>{
                                      "-N", "-P:3001", "-S:" + folder.string(), "-V:1.9.0.0"}));
        EXPECT_TRUE(fs::is_directory(folder));
    }
}

// Run by hand from a layout of its own, the plug-ins start the news program in bin/ beside
// their folder, and say so when there is none.
TEST_F(OnlineInfoRun, NewsProgramIsStartedFromBesideThePlugins) {
    const fs::path top = temp / "layout";
    const fs::path plugins = top / "plugins/AI23";
    fs::create_directories(plugins);
    const fs::path built = fs::path(QM_QMHOST).parent_path().parent_path() / "plugins/AI23";
    for (const auto& entry : fs::directory_iterator(built))
        fs::create_symlink(entry.path(), plugins / entry.path().filename());
    setenv(kProcessStartRecordVariable, "", 1); // real starts
    const std::vector<std::string> args = {"--plugins", plugins.string(), "--open", document};

    QmhostResult missing = RunQmhost(args);
    EXPECT_EQ(missing.status, 0) << missing.err;
    EXPECT_NE(missing.err.find("alert: No such file or directory\n"), std::string::npos)
        << missing.err;

    // A stand-in program that writes down its arguments.
    const fs::path ran = temp / "ran.txt";
    fs::create_directories(top / "bin");
    const std::string part = "'" + ran.string() + ".part'";
    std::ofstream(top / "bin/Heraldix")
        << "#!/bin/sh\necho \"$@\" > " << part << " && mv " << part << " '" << ran.string() << "'\n";
    fs::permissions(top / "bin/Heraldix", fs::perms::owner_all);
    QmhostResult started = RunQmhost(args);
    EXPECT_EQ(started.status, 0) << started.err;
    EXPECT_EQ(started.err.find("alert:"), std::string::npos) << started.err;
    // The host does not wait for the program.
    for (int i = 0; i < 200 && !fs::exists(ran); ++i) usleep(50000);
    std::ifstream in(ran);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line.rfind("-N -P:3001 -S:", 0), 0u) << line;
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
