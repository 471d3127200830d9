// The setting dialog as the user meets it: its items start from the settings, clicks change
// them, OK stores them and Cancel leaves them; the next output follows what was stored.
#include "DialogFixture.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "Commands.h"
#include "ModalDialogDriver.h"
#include "PluginGlobals.h"
#include "Preferences.h"
#include "QmhostRun.h"
#include "SettingDialog.h"
#include "SuitePointers.h"

namespace fs = std::filesystem;

namespace {

// The two braille values the radios stand for. kStored is a marker that Start writes to the store,
// so a Cancel can be seen to have left it alone.
constexpr const char* kJis = "<kSettingBrailleJISRadio>";
constexpr const char* kAda = "<kSettingBrailleADARadio>";
constexpr const char* kStored = "stored before";

// Item ids of the setting dialog as the tests address them.
enum : int32_t {
    kOk = 1,
    kCancel = 2,
    kLayerCheck = 3,
    kJisRadio = 4,
    kAdaRadio = 5,
    kBrailleLabel = 6
};

struct Settings {
    int32_t printLayerCheck;
    std::string brailleType;
    bool operator==(const Settings&) const = default;
};

void PrintTo(const Settings& s, std::ostream* out) {
    *out << "{" << s.printLayerCheck << ", " << s.brailleType << "}";
}

Settings Globals() {
    return {gPluginGlobals->printLayerCheck, gPluginGlobals->brailleType};
}

// Starts at -1 and empty text, values no case expects, so a preference that cannot be read cannot
// pass as one.
Settings Stored() {
    Settings s{-1, ""};
    char text[1052] = "";
    GetBooleanPref("PrintLayerCheck", &s.printLayerCheck);
    GetStringPref("BrailleType", text, sizeof text);
    s.brailleType = text;
    return s;
}

struct States {
    int32_t check, jis, ada;
    bool operator==(const States&) const = default;
};

// Reads the check box and both radios in one go, for comparing whole dialog states.
States ItemStates(AdmDialogHandle dialog) {
    return {sADMItem->GetBooleanValue(sADMDialog->GetItem(dialog, kLayerCheck)),
            sADMItem->GetBooleanValue(sADMDialog->GetItem(dialog, kJisRadio)),
            sADMItem->GetBooleanValue(sADMDialog->GetItem(dialog, kAdaRadio))};
}

struct SettingDialog : DialogFixture {
    void SetUp() override {
        // Every test starts with the "setting" document open.
        ASSERT_EQ(host_open_document(host, "setting"), 0);
        // Should the test's clicks not end the dialog, Escape does.
        host_set_dialog_script(host, HostDialogAnswer::Cancel);
    }
    // Clears the Cancel script, so later fixtures do not inherit it.
    void TearDown() override { host_set_dialog_script(host, HostDialogAnswer::None); }
    // The globals get the case's start values while the store gets (0, kStored). Because the two
    // disagree, Globals() and Stored() show whether OK wrote both or Cancel wrote neither.
    void Start(const Settings& s) {
        gPluginGlobals->printLayerCheck = s.printLayerCheck;
        std::strcpy(gPluginGlobals->brailleType, s.brailleType.c_str());
        PutBooleanPref("PrintLayerCheck", 0);
        PutStringPref("BrailleType", kStored);
    }
    // The setting command with the items clicked in turn, then the button that ends it; the
    // item states as the dialog opened.
    States Run(const std::vector<int32_t>& clicks) {
        // If the callback never runs, -1 in every state shows the dialog never opened.
        States opened{-1, -1, -1};
        RunModal(SettingCommand, [&](AdmDialogHandle dialog) {
            opened = ItemStates(dialog);
            for (int32_t id : clicks) {
                AdmItemHandle item = sADMDialog->GetItem(dialog, id);
                // The radios go through ClickRadio, and the check box and both buttons go through
                // ClickButton.
                if (id == kJisRadio || id == kAdaRadio)
                    ClickRadio(item);
                else
                    ClickButton(item);
            }
        });
        return opened;
    }
};

TEST_F(SettingDialog, OkStoresWhatWasClickedAndCancelNothing) {
    const struct {
        const char* name;
        Settings start;
        States opened;
        std::vector<int32_t> clicks; // the last ends the dialog
        Settings after;              // when stored; Cancel leaves the start
    } cases[] = {
        {"check on, JIS", {0, kAda}, {0, 0, 1}, {kLayerCheck, kJisRadio, kOk}, {1, kJis}},
        {"check off, ADA", {1, kJis}, {1, 1, 0}, {kLayerCheck, kAdaRadio, kOk}, {0, kAda}},
        {"radios back and forth", {0, kAda}, {0, 0, 1}, {kJisRadio, kAdaRadio, kOk}, {0, kAda}},
        {"OK alone", {1, kJis}, {1, 1, 0}, {kOk}, {1, kJis}},
        {"neither key: JIS stored", {0, "<kBrailleOther>"}, {0, 0, 0}, {kOk}, {0, kJis}},
        {"cancel after clicks", {0, kAda}, {0, 0, 1}, {kLayerCheck, kJisRadio, kCancel}, {}},
        {"cancel, neither key", {1, "<kBrailleOther>"}, {1, 0, 0}, {kAdaRadio, kCancel}, {}},
    };
    // The cases share one dialog fixture, so Start resets globals and store before each run.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.start);
        host_clear_alerts(host);
        EXPECT_EQ(Run(c.clicks), c.opened);
        // The last click decides which result is expected.
        if (c.clicks.back() == kOk) {
            EXPECT_EQ(Globals(), c.after);
            EXPECT_EQ(Stored(), c.after);
        } else {
            EXPECT_EQ(Globals(), c.start);
            // After a Cancel, the store still holds exactly what Start wrote.
            EXPECT_EQ(Stored(), (Settings{0, kStored}));
        }
        // No case may raise an alert.
        EXPECT_TRUE(host_alerts(host).empty());
    }
    // Dialog failures are counted over all the cases together.
    EXPECT_EQ(host_dialog_failures(host), 0);
}

// Clicking a radio button turns it on and the other off, whatever they were.
TEST_F(SettingDialog, RadioButtonsActAsOneGroup) {
    // Clicking ADA twice shows that a checked radio stays on when clicked again; JIS then takes
    // over from it.
    Start({0, kJis});
    std::vector<States> seen;
    RunModal(SettingCommand, [&](AdmDialogHandle dialog) {
        for (int32_t id : {kAdaRadio, kAdaRadio, kJisRadio}) {
            ClickRadio(sADMDialog->GetItem(dialog, id));
            seen.push_back(ItemStates(dialog));
        }
        ClickButton(sADMDialog->GetItem(dialog, kCancel));
    });
    EXPECT_EQ(seen, (std::vector<States>{{0, 0, 1}, {0, 0, 1}, {0, 1, 0}}));
}

// The stored setting decides the next output: one file per ink, or one for the document.
TEST_F(SettingDialog, NextOutputFollowsTheStoredSetting) {
    char folder[] = "/tmp/qm-setting-output-XXXXXX";
    // mkdtemp replaces the X's in place and creates the folder, so `folder` then names it.
    ASSERT_NE(mkdtemp(folder), nullptr);
    const fs::path temp = folder;
    // One layer holds two filled paths, one of them tied to the custom ink RawWhite; layered
    // output is expected to write two files.
    std::ofstream(temp / "job.svg")
        << "<svg xmlns='http://www.w3.org/2000/svg' "
           "xmlns:inkscape='http://www.inkscape.org/namespaces/inkscape' "
           "xmlns:qm='urn:x-quillmarch:document:1' width='100pt' height='100pt' "
           "viewBox='0 -100 100 100'><qm:document><qm:custom-color name='RawWhite' "
           "cmyk='0 0 0 0.1'/></qm:document><g inkscape:groupmode='layer' "
           "inkscape:label='Art'><path d='M0 0 h100 v-100 h-100 Z' fill='#eee' "
           "qm:fill-custom='RawWhite'/><path d='M10 -10 h60 v-60 h-60 Z' fill='#c33'/>"
           "</g></svg>\n";
    for (int32_t layered : {1, 0}) {
        SCOPED_TRACE(layered);
        // Starts at the opposite of `layered`, so the single check-box click brings it to
        // `layered`: for 1, it starts at 0 and the click makes it 1.
        Start({!layered, kAda});
        Run({kLayerCheck, kOk});
        ASSERT_EQ(gPluginGlobals->printLayerCheck, layered);
        // The host's preferences, as the dialog stored them, are written out for the separate
        // qmhost run to read.
        std::ofstream(temp / "prefs.json") << host_prefs_json(host);
        const fs::path out = temp / (layered ? "layered" : "whole");
        fs::create_directory(out);
        // The news program is not asked for at the document.
        QmhostResult run = RunQmhost(
            {"--prefs", (temp / "prefs.json").string(), "--pref",
             "Quillmarch.OnlineInfoCheck=false", "--open", (temp / "job.svg").string(),
             "--save-file", (out / "job.eps").string(), "--menu", "Quillmarch Quillmarch Output"});
        // The standard error of the run is shown if it fails.
        EXPECT_EQ(run.status, 0) << run.err;
        std::vector<std::string> written;
        // Collects the names of all files the output wrote into its own folder.
        for (const auto& entry : fs::directory_iterator(out))
            written.push_back(entry.path().filename().string());
        if (layered) {
            EXPECT_EQ(written.size(), 2u);
            for (const std::string& name : written)
                EXPECT_NE(name.find("job_QM_LAYER_"), std::string::npos) << name;
        } else {
            // Without layers, only the requested save file appears.
            EXPECT_EQ(written, std::vector<std::string>{"job.eps"});
        }
    }
    // Removes the folder and everything both runs wrote.
    fs::remove_all(temp);
}

// Parameterised by one language file per instance.
struct SettingDialogLook : DialogFixture, ::testing::WithParamInterface<const char*> {};

// Every label fits its item in the font it was given, in every language.
TEST_P(SettingDialogLook, ItemsFitTheirTexts) {
    // Lays out the dialog with InitSettingDialog in the given language and checks every item
    // against its text.
    ExpectDialogFits("QuillmarchTools Setting Dialog", 16062, InitSettingDialog, GetParam(),
                     "setting-dialog");
}

// One instance runs for each entry in kLanguageFiles.
INSTANTIATE_TEST_SUITE_P(Languages, SettingDialogLook, ::testing::ValuesIn(kLanguageFiles));

} // namespace
