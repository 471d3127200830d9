// Whole runs of the main plug-in through qmhost.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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

// Each locale reaches its own file beside the plug-in; one the table lacks gets English.
TEST(QuillmarchRun, MenuTextsFollowTheLocale) {
    const struct {
        const char* locale;
        const char* cutline;
    } cases[] = {
        {"ja_JP", "カットラインに変換"},
        {"fr_FR", "Convertir en ligne de découpe"},
        {"de_DE", "In Schneidelinie umwandeln"},
        {"ru_RU", "Преобразовать в линию реза"},
        {"zh_TW", "轉換為裁切線"},
        {"pt_BR", "Convert to Cutline"},
    };
    for (const auto& c : cases) {
        QmhostResult run = RunQmhost({"--locale", c.locale, "--list-menus"});
        ASSERT_EQ(run.status, 0) << c.locale << run.err;
        EXPECT_NE(run.out.find(c.cutline), std::string::npos) << c.locale << "\n" << run.out;
    }
}

TEST(QuillmarchRun, CommandWithoutADocumentSaysSo) {
    QmhostResult run = RunQmhost({"--menu", "Quillmarch Braille"});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("alert: No document is open, or it has fewer than the two visible "
                           "layers this command needs."),
              std::string::npos)
        << run.err;
}

// Where qmhost's plug-ins record the programs they start, instead of starting them.
class StartRecord {
  public:
    explicit StartRecord(const std::string& name) : path_(TempFile(name)) {
        fs::remove(path_);
        setenv("QM_PROCESS_START_RECORD", path_.c_str(), 1);
    }
    ~StartRecord() {
        unsetenv("QM_PROCESS_START_RECORD");
        fs::remove(path_);
    }
    // One line per start.
    std::vector<std::string> Starts() const {
        std::vector<std::string> lines;
        std::ifstream in(path_);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

  private:
    fs::path path_;
};

// The plug-in reads its settings from the host's store and writes back only the language it
// loaded: a setting stored as off stays off through later runs, and keeps the news program
// from being asked for at the first document, which it is when nothing is stored.
TEST(QuillmarchRun, PreferencesRoundTrip) {
    fs::path document = TempFile("empty.svg");
    std::ofstream(document) << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" "
                               "height=\"10\"/>\n";
    fs::path prefs = TempFile("prefs.json");
    fs::remove(prefs);
    {
        StartRecord record("starts-1");
        QmhostResult run =
            RunQmhost({"--prefs", prefs.string(), "--pref", "Quillmarch.OnlineInfoCheck=false",
                       "--pref", "Quillmarch.ExtractFrameOffset=1.5", "--open", document.string()});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(record.Starts().empty()) << "the setting the host stored was read";
    }
    std::string stored = ReadFile(prefs);
    EXPECT_NE(stored.find("\"OnlineInfoCheck\": false"), std::string::npos) << stored;
    EXPECT_NE(stored.find("\"ExtractFrameOffset\": 1.5"), std::string::npos) << stored;
    EXPECT_NE(stored.find("\"Language\": \"ENGLISH\""), std::string::npos) << stored;
    {
        StartRecord record("starts-2");
        QmhostResult run = RunQmhost(
            {"--prefs", prefs.string(), "--locale", "ja_JP", "--open", document.string()});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(record.Starts().empty()) << "the setting stored in the file was read";
    }
    stored = ReadFile(prefs);
    EXPECT_NE(stored.find("\"OnlineInfoCheck\": false"), std::string::npos) << stored;
    EXPECT_NE(stored.find("\"ExtractFrameOffset\": 1.5"), std::string::npos) << stored;
    EXPECT_NE(stored.find("\"Language\": \"JAPANESE\""), std::string::npos) << stored;

    fs::remove(prefs);
    {
        StartRecord record("starts-3");
        QmhostResult run = RunQmhost(
            {"--prefs", prefs.string(), "--locale", "ja_JP", "--open", document.string()});
        ASSERT_EQ(run.status, 0) << run.err;
        std::vector<std::string> starts = record.Starts();
        ASSERT_EQ(starts.size(), 1u) << "nothing stored: the default is on";
        EXPECT_NE(starts[0].find("/Orvane/QuillmarchPlugin/AI23/JAPANESE\""), std::string::npos)
            << starts[0];
    }
    fs::remove(prefs);
    fs::remove(document);
}

// A host older than version 14 gets the cancel code from start-up, silently: qmhost reports the
// failed start-up and runs no step. (The auto-trace plug-in, for host 23 only, is left out: it
// would fail first, for want of its suites.)
TEST(QuillmarchRun, OldHostStartsNothing) {
    const fs::path plugins = TempFile("main-only");
    fs::create_directories(plugins / "Language");
    fs::copy_file(QM_MAIN_PLUGIN_FILE, plugins / "QuillmarchAI23.so");
    fs::copy_file(fs::path(QM_LANGUAGE_DIR) / "English.tfd", plugins / "Language" / "English.tfd");
    QmhostResult run =
        RunQmhost({"--plugins", plugins.string(), "--host-version", "13", "--list-menus"});
    fs::remove_all(plugins);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "qmhost: start-up failed with code 28673\n");
    EXPECT_EQ(run.out, "");
}
