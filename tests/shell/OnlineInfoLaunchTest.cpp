// The news program's start: its command line, the data folder made before it, texts refused
// whole when they do not fit, and a failed start shown with the system's text.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ErrorCodes.h"
#include "OnlineInfo.h"
#include "ShellFakes.h"
#include "process_start.h"

namespace fs = std::filesystem;

namespace {

const std::string kSubFolder = "/Orvane/QuillmarchPlugin/";

// Sets or clears an environment variable for one test and puts it back afterwards.
class ScopedVariable {
  public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        const char* old = std::getenv(name);
        had_ = old != nullptr;
        if (had_) old_ = old;
        Set(value);
    }
    ~ScopedVariable() { Set(had_ ? old_.c_str() : nullptr); }
    void Set(const char* value) {
        if (value)
            setenv(name_.c_str(), value, 1);
        else
            unsetenv(name_.c_str());
    }

  private:
    std::string name_, old_;
    bool had_ = false;
};

struct OnlineInfoLaunch : ::testing::Test {
    FakeHost* fake = nullptr;
    fs::path base;
    // Spaces, quotes and backslashes: none may split the folder or add an argument.
    std::string config;
    ScopedVariable configHome{"XDG_CONFIG_HOME", nullptr};
    ScopedVariable home{"HOME", nullptr};
    ScopedVariable record{kProcessStartRecordVariable, nullptr};

    void SetUp() override {
        char pattern[] = "/tmp/qm-online-info-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        base = pattern;
        config = (base / "my \"config\" a\\\\\" -S:/elsewhere \"b\\c").string();
        configHome.Set(config.c_str());
        home.Set((base / "home").c_str());
        record.Set((base / "starts.jsonl").c_str());
        fake = &InstallFakeHost();
        fake->pluginFile = (base / "plugins/AI23/QuillmarchAI23.so").string();
        fake->globals.hostVersion = 23.0f;
        std::strcpy(fake->globals.languageName, "ENGLISH");
    }
    void TearDown() override {
        UninstallFakeHost();
        fs::remove_all(base);
    }
    std::vector<StartedProgram> Starts() {
        std::vector<StartedProgram> starts;
        std::string error;
        EXPECT_TRUE(ReadProgramStarts((base / "starts.jsonl").string(), &starts, &error)) << error;
        return starts;
    }
};

TEST_F(OnlineInfoLaunch, CommandLineCarriesModeProductFolderAndVersion) {
    const struct {
        int32_t notify;
        float hostVersion;
        const char* language;
        std::vector<std::string> head; // the arguments before the folder
        const char* hostFolder;
    } cases[] = {
        {1, 23.0f, "JAPANESE", {"-N", "-P:3001"}, "AI23/JAPANESE"},
        {0, 23.0f, "ENGLISH", {"-P:3001"}, "AI23/ENGLISH"},
        {1, 24.0f, "ENGLISH", {"-N", "-P:3001"}, "AI24/ENGLISH"},
        {0, 24.9f, "FRENCH", {"-P:3001"}, "AI24/FRENCH"},
    };
    size_t count = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hostFolder);
        fake->globals.hostVersion = c.hostVersion;
        std::strcpy(fake->globals.languageName, c.language);
        const fs::path folder = config + kSubFolder + c.hostFolder;
        ASSERT_FALSE(fs::exists(folder));
        EXPECT_EQ(LaunchOnlineInfo(c.notify), 0);
        std::vector<StartedProgram> starts = Starts();
        ASSERT_EQ(starts.size(), ++count);
        std::vector<std::string> expected = c.head;
        expected.push_back("-S:" + folder.string());
        expected.push_back("-V:1.9.0.0");
        EXPECT_EQ(starts.back().program, (base / "bin/Heraldix").string());
        EXPECT_EQ(starts.back().args, expected);
        // Made, with every folder above it, before the program starts.
        EXPECT_TRUE(fs::is_directory(folder));
    }
    EXPECT_TRUE(fake->errorAlerts.empty());
}

// A relative setting names no folder of the user's; without a home there is none to take.
TEST_F(OnlineInfoLaunch, ApplicationDataFolderIsAbsolute) {
    configHome.Set("relative/config");
    EXPECT_EQ(LaunchOnlineInfo(1), 0);
    ASSERT_EQ(Starts().size(), 1u);
    EXPECT_EQ(Starts()[0].args[2],
              "-S:" + (base / "home/.config").string() + kSubFolder + "AI23/ENGLISH");
    EXPECT_FALSE(fs::exists("relative"));

    configHome.Set(nullptr);
    home.Set(nullptr);
    EXPECT_EQ(LaunchOnlineInfo(1), ENOENT);
    EXPECT_EQ(Starts().size(), 1u);
}

// The data folder holds 303 characters, the command line 335: one more is refused whole,
// nothing is made and nothing started.
TEST_F(OnlineInfoLaunch, TextsThatDoNotFitAreRefused) {
    const std::string tail = kSubFolder + "AI23/ENGLISH";
    // A folder of length characters under base holding quotes quotes, in names short enough
    // for the file system.
    auto Folder = [&](size_t length, size_t quotes) {
        std::string folder = base.string() + "/" + std::string(quotes, '"');
        while (folder.size() + tail.size() < length)
            folder += (folder.size() % 200 == 0) ? '/' : 'x';
        return folder;
    };
    const struct {
        size_t length, quotes;
        int32_t notify;
        bool fits;
    } cases[] = {
        {303, 0, 1, true},
        {304, 0, 1, false},
        {400, 0, 0, false},
        // "-N -P:3001 -S:" and " -V:1.9.0.0" round the folder, its quotes and escapes.
        {290, 18, 1, true},
        {290, 19, 1, false},
        {290, 21, 0, true},
        {290, 22, 0, false},
    };
    size_t started = 0;
    for (const auto& c : cases) {
        const std::string folder = Folder(c.length, c.quotes);
        SCOPED_TRACE(folder);
        ASSERT_EQ((folder + tail).size(), c.length);
        configHome.Set(folder.c_str());
        EXPECT_EQ(LaunchOnlineInfo(c.notify), c.fits ? 0 : kFileNameTooLongError);
        started += c.fits;
        EXPECT_EQ(Starts().size(), started);
        EXPECT_EQ(fs::exists(folder + tail), c.fits);
        if (c.fits) {
            EXPECT_EQ(Starts().back().args[c.notify ? 2 : 1], "-S:" + folder + tail);
        }
    }
    EXPECT_TRUE(fake->errorAlerts.empty());
}

// The alert shows the system's own text for the start's error, and the caller hears 0.
TEST_F(OnlineInfoLaunch, FailedStartShowsTheSystemText) {
    const std::string plain = (base / "plain-file").string();
    std::ofstream(plain) << "not a program\n";
    chmod(plain.c_str(), 0644);
    const struct {
        std::string program;
        const char* record; // null: really started
        const char* text;
    } cases[] = {
        {(base / "missing").string(), nullptr, "No such file or directory"},
        {plain, nullptr, "Permission denied"},
        {plain, "/nonexistent-folder/starts.jsonl", "Input/output error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        record.Set(c.record);
        fake->errorAlerts.clear();
        EXPECT_EQ(OpenWithShell(c.program.c_str(), "-P:3001"), 0);
        EXPECT_EQ(fake->errorAlerts, std::vector<std::string>{c.text});
    }
}

// The program is looked for in bin/ beside the plug-ins' folder, wherever that lies; a path
// that does not fit its buffer is refused before anything is made or started.
TEST_F(OnlineInfoLaunch, NewsProgramIsBesideThePluginsFolder) {
    // The program's path holds 303 characters: "/bin/Heraldix" after a folder of 290.
    const std::string longFolder = "/" + std::string(250, 'p') + "/" + std::string(60, 'q');
    const struct {
        std::string pluginFile;
        std::string program; // empty: refused
    } cases[] = {
        {"/opt/qm/plugins/AI23/QuillmarchAI23.so", "/opt/qm/bin/Heraldix"},
        {"/opt/qm/./plugins/../plugins/AI21/QuillmarchAI21.so", "/opt/qm/bin/Heraldix"},
        {"relative/plugins/AI24/QuillmarchAI24.so",
         (fs::current_path() / "relative/bin/Heraldix").string()},
        {longFolder.substr(0, 290) + "/plugins/AI22/Q.so",
         longFolder.substr(0, 290) + "/bin/Heraldix"},
        {longFolder.substr(0, 291) + "/plugins/AI22/Q.so", ""},
    };
    size_t started = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pluginFile);
        fake->pluginFile = c.pluginFile;
        EXPECT_EQ(LaunchOnlineInfo(1), c.program.empty() ? kFileNameTooLongError : 0);
        started += !c.program.empty();
        ASSERT_EQ(Starts().size(), started);
        if (!c.program.empty()) {
            EXPECT_EQ(Starts().back().program, c.program);
        }
    }
    EXPECT_TRUE(fake->errorAlerts.empty());
}

// Not where the plug-in looks: the system's file-not-found text, and 0.
TEST_F(OnlineInfoLaunch, MissingNewsProgramShowsFileNotFound) {
    record.Set(nullptr);
    EXPECT_EQ(LaunchOnlineInfo(1), 0);
    EXPECT_EQ(fake->errorAlerts, std::vector<std::string>{"No such file or directory"});
}

} // namespace
