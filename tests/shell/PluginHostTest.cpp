// The main plug-in loaded into the stand-in host: start-up, menus, language files, dispatch,
// unload and reload, notifications and shutdown.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Host.h"
#include "process_start.h"

namespace fs = std::filesystem;

namespace {

// What a command run without a document shows.
const char kNoDocument[] =
    "No document is open, or it has fewer than the two visible layers this command needs.";

struct HostOptions {
    int hostVersion = 23;
    int reportedVersion = 0; // 0: hostVersion
    std::string locale = "en_US";
    // Language files beside the plug-in: name -> contents; "*" copies the real ones.
    std::vector<std::pair<std::string, std::string>> languageFiles = {{"*", ""}};
    // Each entry is passed to host_set_pref before the plug-in is loaded, so start-up already sees
    // it.
    std::vector<std::string> prefs;
};

// Each test builds its host with Create; TearDown calls Destroy, so a test that stops at a failed
// assertion still removes its host and folder.
class PluginHostTest : public ::testing::Test {
  protected:
    void TearDown() override { Destroy(); }

    // Clears both members, so calling it again, or a loop's Destroy followed by TearDown, does
    // nothing twice.
    void Destroy() {
        if (host) host_destroy(host);
        host = nullptr;
        if (!root.empty()) fs::remove_all(root);
        root.clear();
    }

    // A plug-ins folder of its own holding the plug-in and the chosen language files, laid out
    // as the build's (plugins/AI23 under the test's folder).
    void Create(const HostOptions& options = {}) {
        // The process id and test name keep each test's folder apart; removing it first clears
        // what an earlier run may have left there.
        root = fs::temp_directory_path() /
               ("qmshell-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        folder = root / "plugins" / "AI23";
        fs::create_directories(folder / "Language");
        fs::copy_file(QM_PLUGIN_FILE, folder / "QuillmarchAI23.so");
        // "*" copies only the English and Japanese files; any other name is written with the given
        // text, and an empty list leaves the Language folder empty.
        for (const auto& [name, text] : options.languageFiles) {
            if (name == "*") {
                for (const char* file : {"English.tfd", "Japanese.tfd"})
                    fs::copy_file(fs::path(QM_LANGUAGE_DIR) / file, folder / "Language" / file);
            } else {
                std::ofstream(folder / "Language" / name) << text;
            }
        }
        HostConfig config;
        config.host_version = options.hostVersion;
        config.reported_version = options.reportedVersion;
        config.locale = options.locale;
        std::string error;
        host = host_create(config, &error);
        ASSERT_NE(host, nullptr) << error;
        for (const std::string& pref : options.prefs)
            ASSERT_TRUE(host_set_pref(host, pref, &error)) << error;
        // Exactly one plug-in must load from the folder.
        ASSERT_EQ(host_load_plugins(host, folder.string(), &error), 1) << error;
    }

    // The pointer returned points into items, which the next Item or CountItems call replaces, so
    // it stays valid only until then.
    const HostMenuItem* Item(const std::string& name) {
        items = host_menu_items(host);
        for (const HostMenuItem& item : items)
            if (item.name == name) return &item;
        return nullptr;
    }
    int CountItems(const std::string& name) {
        items = host_menu_items(host);
        return std::count_if(items.begin(), items.end(),
                             [&](const HostMenuItem& i) { return i.name == name; });
    }
    // Only alerts flagged as errors are kept.
    std::vector<std::string> ErrorAlerts() {
        std::vector<std::string> texts;
        for (const HostAlert& alert : host_alerts(host))
            if (alert.error) texts.push_back(alert.text);
        return texts;
    }
    // When no notifier has the name, a value-initialised one comes back, so a lookup never fails
    // outright.
    HostNotifier Notifier(const std::string& name) {
        for (const HostNotifier& n : host_notifiers(host))
            if (n.name == name) return n;
        return {};
    }
    // The host must report no error of its own; the value returned is the plug-in's result for the
    // command.
    SPErr Menu(const std::string& name) {
        std::string error;
        SPErr result = host_menu_command(host, name, &error);
        EXPECT_EQ(error, "");
        return result;
    }

    Host* host = nullptr;
    fs::path root;
    fs::path folder;
    std::vector<HostMenuItem> items;
};

} // namespace

// Start-up with the real files under en_US: no error alerts and the plug-in named as expected.
TEST_F(PluginHostTest, StartupAddsGroupsItemsAndNotifiers) {
    Create();
    ASSERT_EQ(host_startup(host), 0);
    EXPECT_TRUE(ErrorAlerts().empty());
    EXPECT_EQ(host_plugin_name(host, 0), "QuillmarchAI");

    // The item opening the sub-menu sits in "Export Document"; the commands go into the group
    // "Quillmarch Quillmarch Group" made for it.
    const HostMenuItem* opener = Item("Quillmarch Group");
    ASSERT_NE(opener, nullptr);
    EXPECT_EQ(opener->group, "Export Document");
    EXPECT_EQ(opener->text, "Quillmarch");
    struct Expected {
        const char* name;
        const char* group;
        const char* text;
        int options;
        bool enabled;
    } expected[] = {
        {"Quillmarch About", "Quillmarch Quillmarch Group", "About Quillmarch...", 2, true},
        {"Quillmarch Cutline", "Quillmarch Quillmarch Group", "Convert to Cutline", 2, true},
        {"Quillmarch Outline", "Quillmarch Quillmarch Group", "Outline Offset...", 2, true},
        {"Quillmarch Quillmarch Output", "Quillmarch Quillmarch Group", "Quillmarch Output...", 2,
         true},
        {"Quillmarch Subtract", "Quillmarch Quillmarch Group", "Subtract", 2, true},
        {"Quillmarch MultiLayer", "Quillmarch Quillmarch Group", "Create White/Black Layers...", 2,
         true},
        {"Quillmarch Braille", "Quillmarch Quillmarch Group", "Braille", 2, true},
        {"Quillmarch 2.5D QM Output", "Quillmarch Quillmarch Group", "2.5D QM Output", 2, true},
        {"Quillmarch Setting", "Quillmarch Quillmarch Group", "Quillmarch Settings...", 2, true},
        {"Quillmarch Launcher", "Tool Palettes", "Quillmarch Launcher", 1, true},
    };
    // Every command is checked for its group, text, options and enabled state, and the launcher
    // for its own palette group.
    for (const Expected& e : expected) {
        const HostMenuItem* item = Item(e.name);
        ASSERT_NE(item, nullptr) << e.name;
        EXPECT_EQ(item->group, e.group) << e.name;
        EXPECT_EQ(item->text, e.text) << e.name;
        EXPECT_EQ(item->options, e.options) << e.name;
        EXPECT_EQ(item->enabled, e.enabled) << e.name;
    }
    std::vector<std::string> groups = host_menu_groups(host);
    // Each of the two groups exists once after start-up.
    EXPECT_EQ(std::count(groups.begin(), groups.end(), "Quillmarch Group"), 1);
    EXPECT_EQ(std::count(groups.begin(), groups.end(), "Quillmarch Quillmarch Group"), 1);

    EXPECT_EQ(Notifier("notifierName").type, "AI Application Started Notifier");
    EXPECT_EQ(Notifier("Quillmarch Open Document").type, "AI Document Opened Notifier");
    EXPECT_TRUE(Notifier("Quillmarch Open Document").active);
    // Under en_US the language stored in the preferences is "ENGLISH".
    EXPECT_NE(host_prefs_json(host).find("\"ENGLISH\""), std::string::npos);
}

// The auto-trace plug-in may have made the shared sub-menu first: it is reused, not doubled.
TEST_F(PluginHostTest, ExistingSharedGroupIsReused) {
    Create();
    // The host makes the item and group itself, as another plug-in would, before this plug-in
    // starts.
    ASSERT_EQ(host_add_menu_item(host, "Export Document", "Quillmarch Group", "Quillmarch"), 0);
    ASSERT_EQ(host_add_menu_group(host, "Quillmarch Group", "Export Document"), 0);
    ASSERT_EQ(host_startup(host), 0);
    // One item of that name remains and it belongs to no plug-in, so start-up reused it instead of
    // adding a second.
    EXPECT_EQ(CountItems("Quillmarch Group"), 1);
    EXPECT_EQ(Item("Quillmarch Group")->plugin, "");
    std::vector<std::string> groups = host_menu_groups(host);
    EXPECT_EQ(std::count(groups.begin(), groups.end(), "Quillmarch Group"), 1);
    EXPECT_EQ(Item("Quillmarch Cutline")->group, "Quillmarch Quillmarch Group");
}

// Which language file start-up reads, and what it does when files are missing or invalid.
TEST_F(PluginHostTest, LanguageFileChoice) {
    // Three file texts: one valid entry, a file with an entry lacking "=", and a file holding a
    // byte that is not UTF-8.
    const std::string valid = "<kConvCutlineMenuText>=Cut it\n";
    const std::string invalid = "<kConvCutlineMenuText>=カット\n<kSubtractMenuText>\n";
    const std::string notUtf8 = "<kConvCutlineMenuText>=Cut\n<kSubtractMenuText>=Soustraire \xE0\n";
    struct Case {
        const char* name;
        const char* locale;
        std::vector<std::pair<std::string, std::string>> files;
        SPErr startup;
        const char* cutlineText; // null: no items were added
        const char* language;    // the "Language" preference; null: none stored
        std::vector<std::string> alerts;
    } cases[] = {
        {"host language", "ja_JP", {{"*", ""}}, 0, "カットラインに変換", "JAPANESE", {}},
        {"other locale: English", "pt_BR", {{"*", ""}}, 0, "Convert to Cutline", "ENGLISH", {}},
        {"entry without '=' makes the file invalid: English",
         "ja_JP",
         {{"Japanese.tfd", invalid}, {"English.tfd", valid}},
         0,
         "Cut it",
         "ENGLISH",
         {}},
        {"bytes that are not UTF-8 make the file invalid: English",
         "ja_JP",
         {{"Japanese.tfd", notUtf8}, {"English.tfd", valid}},
         0,
         "Cut it",
         "ENGLISH",
         {}},
        {"English not UTF-8 either",
         "fr_FR",
         {{"English.tfd", notUtf8}},
         0x7004,
         nullptr,
         nullptr,
         {"The language file used by Quillmarch is not found."}},
        {"host language missing: English",
         "ja_JP",
         {{"English.tfd", valid}},
         0,
         "Cut it",
         "ENGLISH",
         {}},
        {"no file: the fixed sentence",
         "fr_FR",
         {},
         0x7004,
         nullptr,
         nullptr,
         {"The language file used by Quillmarch is not found."}},
        {"English invalid too",
         "ja_JP",
         {{"English.tfd", invalid}},
         0x7004,
         nullptr,
         nullptr,
         {"The language file used by Quillmarch is not found."}},
    };
    // Each case gets its own host and folder and destroys them at the end, so the next Create
    // starts clean.
    for (const Case& c : cases) {
        HostOptions options;
        options.locale = c.locale;
        options.languageFiles = c.files;
        Create(options);
        // A failed start-up returns 0x7004, adds no items, stores no language and shows one alert
        // in a fixed sentence.
        EXPECT_EQ(host_startup(host), c.startup) << c.name;
        const HostMenuItem* cutline = Item("Quillmarch Cutline");
        if (c.cutlineText) {
            ASSERT_NE(cutline, nullptr) << c.name;
            EXPECT_EQ(cutline->text, c.cutlineText) << c.name;
        } else {
            EXPECT_EQ(cutline, nullptr) << c.name;
        }
        std::string prefs = host_prefs_json(host);
        if (c.language) {
            EXPECT_NE(prefs.find("\"" + std::string(c.language) + "\""), std::string::npos)
                << c.name << prefs;
        } else {
            // With no language stored, the preferences hold no "Language" key at all.
            EXPECT_EQ(prefs.find("Language"), std::string::npos) << c.name << prefs;
        }
        EXPECT_EQ(ErrorAlerts(), c.alerts) << c.name;
        Destroy();
    }
}

// A translation missing from the file shows as its key; messages follow the language too.
TEST_F(PluginHostTest, TextsComeFromTheLoadedFile) {
    HostOptions options;
    options.locale = "ja_JP";
    // The Japanese file holds only the Subtract entry.
    options.languageFiles = {{"Japanese.tfd", "<kSubtractMenuText>=サブ\n"}};
    Create(options);
    ASSERT_EQ(host_startup(host), 0);
    EXPECT_EQ(Item("Quillmarch Subtract")->text, "サブ");
    // The missing Cutline entry shows as its key in angle brackets.
    EXPECT_EQ(Item("Quillmarch Cutline")->text, "<kConvCutlineMenuText>");
    host_clear_alerts(host);
    Destroy();

    // With the real Japanese file, messages from a command come in that file's text too.
    options.languageFiles = {{"*", ""}};
    Create(options);
    ASSERT_EQ(host_startup(host), 0);
    ASSERT_EQ(Menu("Quillmarch Subtract"), 0);
    EXPECT_EQ(ErrorAlerts(),
              std::vector<std::string>{"ドキュメントが開かれていないか、このコマンドに必要な 2 "
                                       "つ以上の表示レイヤーがありません。"});
}

// A host of version 13 ends start-up with 0x7001 and shows nothing, adds no items and stores no
// language.
TEST_F(PluginHostTest, OldHostStopsStartupSilently) {
    HostOptions options;
    options.hostVersion = 13;
    Create(options);
    EXPECT_EQ(host_startup(host), 0x7001);
    EXPECT_TRUE(host_alerts(host).empty());
    EXPECT_EQ(Item("Quillmarch Cutline"), nullptr);
    EXPECT_EQ(host_prefs_json(host).find("Language"), std::string::npos);
}

// A host that old serves older suites, some of another layout, which the build refuses: it
// reports 14 here with the suites of the build's own host, so that only the version is tested.
TEST_F(PluginHostTest, HostVersion14Starts) {
    // The host serves the suites of its own version 23 but reports 14, so the result depends only
    // on the version number.
    HostOptions options;
    options.reportedVersion = 14;
    Create(options);
    EXPECT_EQ(host_startup(host), 0);
    EXPECT_NE(Item("Quillmarch Cutline"), nullptr);
}

// A host failure while adding the menus is shown through "<kErrorMsg>" and ends start-up.
TEST_F(PluginHostTest, MenuFailureIsReportedWithItsCode) {
    Create();
    // Counting is turned on so that the third AddMenuItem call fails with kCantHappenErr.
    host_start_counting(host);
    host_fail_call(host, 3, kCantHappenErr, "AddMenuItem");
    EXPECT_EQ(host_startup(host), kCantHappenErr);
    // The alert gives the failure as a decimal code through the "<kErrorMsg>" text.
    EXPECT_EQ(ErrorAlerts(), std::vector<std::string>{"An error occurred (code 1128353364)."});
    // Items that would have followed the failed call are not added.
    EXPECT_EQ(Item("Quillmarch Outline"), nullptr);
}

// A host without a suite the plug-in calls, at the version asked for or the one below, cannot
// run it: start-up stops with a clear code instead of calling through an empty table later.
TEST_F(PluginHostTest, MissingSuitesStopStartup) {
    // The alert seen when start-up stops with menus or preferences missing, with its code in
    // decimal.
    const std::string menuFailure = "An error occurred (code 1394689636).";
    struct Case {
        const char* name;
        int hostVersion;
        const char* withheld; // empty: none
        std::vector<std::string> alerts;
    } cases[] = {
        {"newer host: the runtime only at version 13", 24, "", {}},
        {"older host: the user suite only at version 14", 21, "", {}},
        {"no blocks", 23, "SP Blocks Suite", {}},
        {"no host memory", 23, "AI Block Suite", {}},
        {"no menus: shown, the texts are read", 23, "AI Menu Suite", {menuFailure}},
        {"no preferences", 23, "AI Preference Suite", {menuFailure}},
        {"no alerts", 23, "AI User Suite", {}},
    };
    // Each case either withholds one suite from a version 23 host or uses a host version whose
    // suites lack one the plug-in asks for; start-up always ends with kSPSuiteNotFoundError and
    // adds no Cutline item.
    for (const Case& c : cases) {
        HostOptions options;
        options.hostVersion = c.hostVersion;
        Create(options);
        // An empty withheld string means no suite is withheld.
        if (*c.withheld) host_withhold_suite(host, c.withheld);
        EXPECT_EQ(host_startup(host), kSPSuiteNotFoundError) << c.name;
        EXPECT_EQ(Item("Quillmarch Cutline"), nullptr) << c.name;
        EXPECT_EQ(ErrorAlerts(), c.alerts) << c.name;
        Destroy();
    }
}

TEST_F(PluginHostTest, SpAccessMessagesAcquireNoSuites) {
    Create();
    ASSERT_EQ(host_startup(host), 0);
    // Calls are recorded only from here, so start-up's own calls are not counted.
    host_record_calls(host, true);
    host_clear_calls(host);
    SPAccessMessage message{};
    EXPECT_EQ(host_send(host, 0, "SP Access", "Something", &message), 0);
    // An "SP Access" message makes no host call at all.
    EXPECT_TRUE(host_calls(host).empty());

    SPInterfaceMessage other{};
    EXPECT_EQ(host_send(host, 0, "SP Interface", "Something", &other), 0);
    std::vector<HostCall> calls = host_calls(host);
    // Any other "SP Interface" selector still acquires suites.
    EXPECT_TRUE(std::any_of(calls.begin(), calls.end(),
                            [](const HostCall& c) { return c.function == "AcquireSuite"; }));
    EXPECT_TRUE(host_alerts(host).empty());
}

TEST_F(PluginHostTest, MessagesItDoesNotHandleReturnZeroAndRunNothing) {
    Create();
    ASSERT_EQ(host_startup(host), 0);
    int marker = 0;
    AIMenuMessage menu{};
    // The marker's address is only a handle that matches none of the plug-in's items or notifiers.
    menu.menuItem = reinterpret_cast<AIMenuItemHandle>(&marker); // none of its items
    EXPECT_EQ(host_send(host, 0, "AI Menu", "AI Go", &menu), 0);
    EXPECT_EQ(host_send(host, 0, "AI Menu", "AI Update", &menu), 0);
    EXPECT_EQ(host_send(host, 0, "AI Menu", "Something", &menu), 0);
    AINotifierMessage notify{};
    notify.notifier = reinterpret_cast<AINotifierHandle>(&marker);
    EXPECT_EQ(host_send(host, 0, "AI Notifier", "AI Notify", &notify), 0);
    EXPECT_EQ(host_send(host, 0, "Some Caller", "Some Selector", &notify), 0);
    // None of these messages shows anything or turns off the document notifier.
    EXPECT_TRUE(host_alerts(host).empty());
    EXPECT_TRUE(Notifier("Quillmarch Open Document").active);
}

TEST_F(PluginHostTest, SuiteFoundOnlyOneVersionLowerIsUsed) {
    Create();
    // The user suite is offered at version 15 only, and start-up still acquires it.
    host_offer_suite_version(host, "AI User Suite", 15);
    ASSERT_EQ(host_startup(host), 0);
    EXPECT_GT(host_suite_acquisitions(host, "AI User Suite"), 0);
    // Alerts reach the host through the suite found at version 15.
    ASSERT_EQ(Menu("Quillmarch Braille"), 0);
    EXPECT_EQ(ErrorAlerts(), std::vector<std::string>{kNoDocument});
}

namespace {
// Counts calls that reach the host's own table instead of the plug-in's.
int gHostsAdmAlerts = 0;
void HostsAdmErrorAlert(const char*) {
    ++gHostsAdmAlerts;
}
} // namespace

// A host that serves a dialog-manager suite of its own still gets the plug-in's table used.
TEST_F(PluginHostTest, PluginsOwnDialogManagerTablesWin) {
    Create();
    // Static so the table stays in place for as long as the host holds it; only slot 2 is filled,
    // with the counting function.
    static void* hostsBasic[33] = {};
    hostsBasic[2] = reinterpret_cast<void*>(&HostsAdmErrorAlert);
    host_add_suite(host, "ADM Basic Suite", 5, hostsBasic);
    ASSERT_EQ(host_startup(host), 0);
    ASSERT_EQ(Menu("Quillmarch Braille"), 0);
    // The no-document alert went out without touching the host's table.
    EXPECT_EQ(gHostsAdmAlerts, 0);
    EXPECT_EQ(ErrorAlerts(), std::vector<std::string>{kNoDocument});
}

TEST_F(PluginHostTest, GlobalsSurviveUnloadAndReload) {
    Create();
    ASSERT_EQ(host_startup(host), 0);
    // After unload the globals stay with the host and the plug-in is marked not loaded.
    ASSERT_EQ(host_unload(host, 0), 0);
    EXPECT_FALSE(host_plugin_loaded(host, 0));
    EXPECT_NE(host_plugin_globals(host, 0), nullptr);
    ASSERT_EQ(host_reload(host, 0), 0);
    EXPECT_TRUE(host_plugin_loaded(host, 0));
    // The menu handles and the language table came back with the globals.
    ASSERT_EQ(Menu("Quillmarch Braille"), 0);
    EXPECT_EQ(ErrorAlerts(), std::vector<std::string>{kNoDocument});
    ASSERT_EQ(host_shutdown(host), 0);
    // Shutdown releases the globals.
    EXPECT_EQ(host_plugin_globals(host, 0), nullptr);
}

TEST_F(PluginHostTest, CommandsWithoutADocumentSaySo) {
    Create();
    ASSERT_EQ(host_startup(host), 0);
    // The application-started notification is sent first, as a running host would.
    ASSERT_EQ(host_application_started(host), 0);
    const char* commands[] = {"Quillmarch Subtract", "Quillmarch MultiLayer", "Quillmarch Braille",
                              "Quillmarch 2.5D QM Output"};
    // Each command run without a document returns 0 and shows only the no-document alert.
    for (const char* command : commands) {
        host_clear_alerts(host);
        EXPECT_EQ(Menu(command), 0) << command;
        EXPECT_EQ(ErrorAlerts(), std::vector<std::string>{kNoDocument}) << command;
    }
    EXPECT_EQ(host_update_menus(host), 0);
    // Updating the menus leaves the launcher item unchecked.
    EXPECT_FALSE(Item("Quillmarch Launcher")->checked);
}

TEST_F(PluginHostTest, FirstDocumentAsksForTheNewsProgramOnce) {
    Create();
    ASSERT_EQ(host_startup(host), 0);
    host_record_process_starts(host, true);
    // Two documents are opened, yet only one program start is recorded.
    ASSERT_EQ(host_open_document(host, "one"), 0);
    ASSERT_EQ(host_open_document(host, "two"), 0);
    std::vector<HostStartedProcess> started = host_started_processes(host);
    ASSERT_EQ(started.size(), 1u);
    // In bin/ beside the plug-ins' folder.
    EXPECT_EQ(started[0].program, (root / "bin/Heraldix").string());
    // Four arguments: -N, the port, the data folder ending in the host version and language, and
    // the version.
    ASSERT_EQ(started[0].args.size(), 4u);
    EXPECT_EQ(started[0].args[0], "-N");
    EXPECT_EQ(started[0].args[1], "-P:3001");
    EXPECT_EQ(started[0].args[2].substr(0, 3), "-S:");
    EXPECT_TRUE(started[0].args[2].ends_with("/Orvane/QuillmarchPlugin/AI23/ENGLISH"));
    EXPECT_EQ(started[0].args[3], "-V:1.9.0.0");
    // After the first document the notifier is inactive, so later documents start nothing.
    EXPECT_FALSE(Notifier("Quillmarch Open Document").active);
    EXPECT_TRUE(host_alerts(host).empty());
}

TEST_F(PluginHostTest, NewsProgramIsNotAskedForWhenTheSettingIsOff) {
    HostOptions options;
    // The online-info check is turned off before the plug-in loads.
    options.prefs = {"Quillmarch.OnlineInfoCheck=false"};
    Create(options);
    ASSERT_EQ(host_startup(host), 0);
    host_record_process_starts(host, true);
    ASSERT_EQ(host_open_document(host, "one"), 0);
    EXPECT_TRUE(host_started_processes(host).empty());
    // The notifier is turned off all the same, so later documents start nothing either.
    EXPECT_FALSE(Notifier("Quillmarch Open Document").active);
}

TEST_F(PluginHostTest, ShutdownFreesEveryBlock) {
    Create();
    ASSERT_EQ(host_startup(host), 0);
    // Start-up leaves host blocks in use, and shutdown frees every one of them and clears the
    // globals.
    EXPECT_GT(host_live_blocks(host), 0u);
    ASSERT_EQ(host_shutdown(host), 0);
    EXPECT_EQ(host_live_blocks(host), 0u);
    EXPECT_EQ(host_plugin_globals(host, 0), nullptr);
}
