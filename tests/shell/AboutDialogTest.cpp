// The About box as the user meets it: the version and items of its table, the check box that
// starts the news program at the first document, and the button that starts it at once.
#include "DialogFixture.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "AboutDialog.h"
#include "Commands.h"
#include "ModalDialogDriver.h"
#include "PluginGlobals.h"
#include "Preferences.h"
#include "SPMessages.h"
#include "SuitePointers.h"

namespace fs = std::filesystem;

namespace {

enum : int32_t { kOk = 1, kProduct = 2, kNewsButton = 3, kNewsCheck = 4, kVersion = 5 };

std::string Text(AdmDialogHandle dialog, int32_t id) {
    char text[256] = "";
    sADMItem->GetText(sADMDialog->GetItem(dialog, id), text, sizeof text);
    return text;
}

// No plug-in file is loaded here: the plug-in's file is said to lie in plugins/AI23/ under the
// test's folder.
fs::path gPluginFile;
SPErr PluginFile(SPPluginRef, SPPlatformFileSpecification* file) {
    const std::wstring path = gPluginFile.wstring();
    path.copy(file->path, kSPMaxPathLength - 1);
    file->path[std::min<size_t>(path.size(), kSPMaxPathLength - 1)] = L'\0';
    return 0;
}

struct AboutDialog : DialogFixture {
    fs::path config;
    SPPluginsSuite* hostPlugins = nullptr;
    SPPluginsSuite plugins{};
    void SetUp() override {
        char folder[] = "/tmp/qm-about-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        config = folder;
        gPluginFile = config / "plugins/AI23/QuillmarchAI23.so";
        hostPlugins = sSPPlugins;
        plugins = *sSPPlugins;
        plugins.GetPluginFileSpecification = PluginFile;
        sSPPlugins = &plugins;
        setenv("XDG_CONFIG_HOME", folder, 1);
        gPluginGlobals->hostVersion = 23.0f;
        std::strcpy(gPluginGlobals->languageName, "ENGLISH");
        host_record_process_starts(host, true);
        host_clear_alerts(host);
        // Should the test's clicks not end the box, Return does.
        host_set_dialog_script(host, HostDialogAnswer::Ok);
    }
    void TearDown() override {
        sSPPlugins = hostPlugins;
        host_set_dialog_script(host, HostDialogAnswer::None);
        host_record_process_starts(host, false);
        unsetenv("XDG_CONFIG_HOME");
        fs::remove_all(config);
    }
    // The About command with its buttons clicked in turn; what the box showed as it opened.
    int32_t Run(const std::vector<int32_t>& clicks, std::vector<std::string>* shown = nullptr) {
        SPMessageData message{};
        int32_t result = -1;
        RunModal([&] { result = ShowAboutDialog(&message); },
                 [&](AdmDialogHandle dialog) {
                     if (shown != nullptr)
                         for (int32_t id : {kOk, kProduct, kNewsButton, kNewsCheck, kVersion})
                             shown->push_back(Text(dialog, id));
                     for (int32_t id : clicks)
                         ClickButton(sADMDialog->GetItem(dialog, id));
                 });
        return result;
    }
    std::vector<std::string> ErrorAlerts() {
        std::vector<std::string> texts;
        for (const HostAlert& alert : host_alerts(host))
            if (alert.error) texts.push_back(alert.text);
        return texts;
    }
};

TEST_F(AboutDialog, ShowsItsTableAndTheVersion) {
    std::vector<std::string> shown;
    EXPECT_EQ(Run({kOk}, &shown), kOk);
    const std::vector<std::string> expected = {
        "OK", "Quillmarch Plug-in ", "Show Quillmarch news now",
        "Check for Quillmarch news when the first document opens", "1.9.0"};
    EXPECT_EQ(shown, expected);
}

// OK takes the check box over, for the next document opening; the start itself is the
// dispatcher's and is tested with it.
TEST_F(AboutDialog, OkStoresTheCheckBox) {
    const struct {
        int32_t start;
        std::vector<int32_t> clicks;
        int32_t after;
    } cases[] = {
        {1, {kNewsCheck, kOk}, 0},
        {0, {kNewsCheck, kOk}, 1},
        {1, {kOk}, 1},
        {1, {kNewsCheck, kNewsCheck, kOk}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.clicks));
        gPluginGlobals->onlineInfoCheck = c.start;
        PutBooleanPref("OnlineInfoCheck", c.start);
        EXPECT_EQ(Run(c.clicks), kOk);
        EXPECT_EQ(gPluginGlobals->onlineInfoCheck, c.after);
        int32_t stored = -1;
        EXPECT_EQ(GetBooleanPref("OnlineInfoCheck", &stored), 0);
        EXPECT_EQ(stored, c.after);
    }
    EXPECT_TRUE(host_started_processes(host).empty());
    EXPECT_TRUE(ErrorAlerts().empty());
}

// Each press starts the program in normal mode; the box stays open.
TEST_F(AboutDialog, NewsButtonStartsTheProgramEachTime) {
    gPluginGlobals->hostVersion = 24.0f;
    EXPECT_EQ(Run({kNewsButton, kNewsButton, kNewsButton, kOk}), kOk);
    const std::string folder = (config / "Orvane/QuillmarchPlugin/AI24/ENGLISH").string();
    std::vector<HostStartedProcess> started = host_started_processes(host);
    ASSERT_EQ(started.size(), 3u);
    for (const HostStartedProcess& start : started) {
        EXPECT_EQ(start.program, config / "bin/Heraldix");
        EXPECT_EQ(start.args, (std::vector<std::string>{"-P:3001", "-S:" + folder, "-V:1.9.0.0"}));
    }
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(ErrorAlerts().empty());
}

// A start that fails is shown and the box stays open for another try.
TEST_F(AboutDialog, FailedStartIsShownAndTheBoxStays) {
    const std::string tooLong =
        config.string() + "/" + std::string(250, 'x') + "/" + std::string(100, 'y');
    const struct {
        const char* record; // where starts are recorded; null: as set up
        std::string configHome;
        const char* alert;
    } cases[] = {
        {"/nonexistent-folder/starts.jsonl", config.string(), "Input/output error"},
        {nullptr, tooLong, "The file name is too long. Choose a shorter name or folder."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alert);
        if (c.record != nullptr) setenv("QM_PROCESS_START_RECORD", c.record, 1);
        setenv("XDG_CONFIG_HOME", c.configHome.c_str(), 1);
        host_clear_alerts(host);
        EXPECT_EQ(Run({kNewsButton, kNewsButton, kOk}), kOk);
        EXPECT_EQ(ErrorAlerts(), (std::vector<std::string>{c.alert, c.alert}));
        host_record_process_starts(host, true);
    }
    EXPECT_TRUE(host_started_processes(host).empty());
    EXPECT_FALSE(fs::exists(tooLong));
}

struct AboutDialogLook : DialogFixture, ::testing::WithParamInterface<const char*> {};

// Every label fits its item in the font it was given, in every language.
TEST_P(AboutDialogLook, ItemsFitTheirTexts) {
    gPluginGlobals->onlineInfoCheck = 1;
    ExpectDialogFits("About Dialog", 16050, InitAboutBox, GetParam(), "about-dialog");
}

INSTANTIATE_TEST_SUITE_P(Languages, AboutDialogLook, ::testing::ValuesIn(kLanguageFiles));

} // namespace
