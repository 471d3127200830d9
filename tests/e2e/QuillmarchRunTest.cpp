// Whole runs of the main plug-in through qmhost.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "QmhostRun.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

fs::path TempFile(const std::string& name) {
    return fs::temp_directory_path() / ("qm-e2e-" + std::to_string(getpid()) + "-" + name);
}

} // namespace

TEST(QuillmarchRun, ListsTheMenus) {
    QmhostResult run = RunQmhost({"--list-menus"});
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* item : {"Quillmarch Group", "Quillmarch Cutline", "Quillmarch Outline",
                             "Quillmarch Quillmarch Output", "Quillmarch Launcher",
                             "Quillmarch Subtract", "Quillmarch Setting"}) {
        EXPECT_NE(run.out.find(std::string(item) + "\t"), std::string::npos) << item;
    }
    EXPECT_EQ(run.err.find("alert:"), std::string::npos) << run.err;
    // The toolkit's start inside the host's own says nothing on standard error.
    EXPECT_EQ(run.err.find("gtk_disable_setlocale"), std::string::npos) << run.err;
}

TEST(QuillmarchRun, MenuTextsFollowTheLocale) {
    QmhostResult run = RunQmhost({"--locale", "ja_JP", "--list-menus"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("カットラインに変換"), std::string::npos);
    run = RunQmhost({"--locale", "pt_BR", "--list-menus"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Convert to Cutline"), std::string::npos);
}

TEST(QuillmarchRun, CommandNotYetBuiltSaysSo) {
    QmhostResult run = RunQmhost({"--menu", "Quillmarch Outline"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("alert: This command is not available in this version of Quillmarch."),
              std::string::npos)
        << run.err;
}

// Settings given on the command line are kept in the preference file; the plug-in adds the
// language it loaded, and a later run keeps what the earlier one stored.
TEST(QuillmarchRun, PreferencesRoundTrip) {
    fs::path prefs = TempFile("prefs.json");
    fs::remove(prefs);
    QmhostResult run =
        RunQmhost({"--prefs", prefs.string(), "--pref", "Quillmarch.PrintLayerCheck=true", "--pref",
                   "Quillmarch.ExtractFrameOffset=1.5", "--list-menus"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::string stored = ReadFile(prefs);
    EXPECT_NE(stored.find("\"PrintLayerCheck\": true"), std::string::npos) << stored;
    EXPECT_NE(stored.find("\"ExtractFrameOffset\": 1.5"), std::string::npos) << stored;
    EXPECT_NE(stored.find("\"Language\": \"ENGLISH\""), std::string::npos) << stored;

    run = RunQmhost({"--prefs", prefs.string(), "--locale", "ja_JP", "--list-menus"});
    ASSERT_EQ(run.status, 0) << run.err;
    stored = ReadFile(prefs);
    EXPECT_NE(stored.find("\"PrintLayerCheck\": true"), std::string::npos) << stored;
    EXPECT_NE(stored.find("\"ExtractFrameOffset\": 1.5"), std::string::npos) << stored;
    EXPECT_NE(stored.find("\"Language\": \"JAPANESE\""), std::string::npos) << stored;
    fs::remove(prefs);
}

TEST(QuillmarchRun, OldHostStartsNothing) {
    QmhostResult run = RunQmhost({"--host-version", "13", "--list-menus"});
    EXPECT_EQ(run.out.find("Quillmarch Cutline"), std::string::npos) << run.out;
    EXPECT_EQ(run.err.find("alert:"), std::string::npos) << run.err;
}
