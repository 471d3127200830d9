// The message sequence as a plug-in sees it: start-up, menus, notifiers, About, unload and
// reload, shutdown.
#include "TestHost.h"

#include <algorithm>

using Texts = std::vector<std::string>;

namespace {

struct Messages : HostFixture {
    void SetUp() override {
        Create();
        LoadTestPlugin();
    }
    HostMenuItem Item(const std::string& name) {
        for (const auto& item : host_menu_items(host))
            if (item.name == name) return item;
        ADD_FAILURE() << "no item " << name;
        return {};
    }
};

TEST_F(Messages, StartupAddsMenusAndNotifiersInTheirGroups) {
    ASSERT_EQ(host_startup(host), 0);
    auto items = host_menu_items(host);
    std::erase_if(items, [](const HostMenuItem& item) { return item.plugin.empty(); }); // host's
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].name, "Test Hello");
    EXPECT_EQ(items[0].text, "Hello");
    EXPECT_EQ(items[0].group, "Test Group");
    EXPECT_EQ(items[0].plugin, "TestPlugin");
    EXPECT_EQ(items[2].group, "Tool Palettes");
    EXPECT_EQ(items[2].options, kMenuItemWantsUpdateOption);
    auto groups = host_menu_groups(host);
    EXPECT_NE(std::find(groups.begin(), groups.end(), "Test Group"), groups.end());
    auto notifiers = host_notifiers(host);
    ASSERT_EQ(notifiers.size(), 2u);
    EXPECT_EQ(notifiers[0].type, kAIApplicationStartedNotifier);
    EXPECT_NE(host_plugin_globals(host, 0), nullptr);
}

TEST_F(Messages, MenuCommandsReachTheOwnerOfTheItem) {
    ASSERT_EQ(host_startup(host), 0);
    std::string error;
    EXPECT_EQ(host_menu_command(host, "Test Hello", &error), 0);
    EXPECT_EQ(host_menu_command(host, "Test Hello", &error), 0);
    EXPECT_EQ(Events(), (Texts{"go hello 1", "go hello 2"}));
    EXPECT_EQ(host_menu_command(host, "Test Nothing", &error), kSPBadParameterError);
    EXPECT_NE(error.find("no menu item \"Test Nothing\""), std::string::npos);
    EXPECT_TRUE(Events().empty());
}

TEST_F(Messages, UpdatesGoOnlyToItemsThatAskForThem) {
    ASSERT_EQ(host_startup(host), 0);
    EXPECT_EQ(host_update_menus(host), 0);
    EXPECT_EQ(Events(), (Texts{"update watch"}));
}

TEST_F(Messages, NotificationsSkipInactiveNotifiers) {
    ASSERT_EQ(host_startup(host), 0);
    EXPECT_EQ(host_application_started(host), 0);
    EXPECT_EQ(Events(), (Texts{"notify started AI Application Started Notifier"}));
    // The plug-in switches its document notifier off at the first document.
    EXPECT_EQ(host_open_document(host, "one"), 0);
    EXPECT_EQ(host_open_document(host, "two"), 0);
    EXPECT_EQ(Events(), (Texts{"notify opened AI Document Opened Notifier"}));
    EXPECT_FALSE(host_notifiers(host)[1].active);
}

TEST_F(Messages, AboutReachesThePlugin) {
    ASSERT_EQ(host_startup(host), 0);
    EXPECT_EQ(host_about(host, 0), 0);
    EXPECT_EQ(Events(), (Texts{"about"}));
}

TEST_F(Messages, UnloadAndReloadHandTheGlobalsBack) {
    ASSERT_EQ(host_startup(host), 0);
    void* globals = host_plugin_globals(host, 0);
    std::string error;
    ASSERT_EQ(host_menu_command(host, "Test Hello", &error), 0);
    ASSERT_EQ(host_unload(host, 0), 0);
    EXPECT_FALSE(host_plugin_loaded(host, 0));
    EXPECT_EQ(host_plugin_globals(host, 0), globals);
    Events();
    // The next message loads the code again: it starts from nothing and gets "Reload" first.
    ASSERT_EQ(host_menu_command(host, "Test Hello", &error), 0);
    EXPECT_TRUE(host_plugin_loaded(host, 0));
    EXPECT_EQ(Events(), (Texts{"reload seen 0", "go hello 2"}));
    EXPECT_EQ(host_unload(host, 0), 0);
    EXPECT_EQ(host_reload(host, 0), 0);
    EXPECT_EQ(Events(), (Texts{"reload seen 0"}));
}

TEST_F(Messages, AnAccessKeepsTheCodeLoadedAcrossUnload) {
    ASSERT_EQ(host_startup(host), 0);
    const void* suite = nullptr;
    ASSERT_EQ(host_basic_suite(host)->AcquireSuite(kSPAccessSuite, 3, &suite), 0);
    auto* access = static_cast<const SPAccessSuite*>(suite);
    SPAccessRef held = nullptr;
    ASSERT_EQ(access->AcquirePlugin(host_plugin(host, 0), &held), 0);
    ASSERT_EQ(host_unload(host, 0), 0);
    Events();
    ASSERT_EQ(host_reload(host, 0), 0);
    EXPECT_EQ(Events(), (Texts{"reload seen 2"})); // its statics survived: Startup, Unload
    EXPECT_EQ(access->ReleasePlugin(held), 0);
    EXPECT_EQ(access->ReleasePlugin(held), kSPBadParameterError);
}

TEST_F(Messages, ShutdownFreesThePluginsMemoryAndEndsItsMessages) {
    ASSERT_EQ(host_startup(host), 0);
    EXPECT_EQ(host_live_blocks(host), 1u);
    EXPECT_EQ(host_shutdown(host), 0);
    EXPECT_EQ(host_live_blocks(host), 0u);
    EXPECT_EQ(host_plugin_globals(host, 0), nullptr);
    std::string error;
    EXPECT_EQ(host_menu_command(host, "Test Hello", &error), kSPBadParameterError);
    EXPECT_NE(error.find("stopped"), std::string::npos);
}

TEST(MessagesThrowing, AnExceptionStopsAtTheEntryPoint) {
    HostConfig config;
    config.gui = false;
    std::string error;
    Host* host = host_create(config, &error);
    ASSERT_NE(host, nullptr) << error;
    ASSERT_EQ(host_load_plugin(host, THROWING_PLUGIN, &error), 0) << error;
    ASSERT_EQ(host_startup(host), 0);
    EXPECT_EQ(host_about(host, 0), kCantHappenErr);
    EXPECT_EQ(host_shutdown(host), kCantHappenErr);
    host_destroy(host);
}

TEST(MessagesOldHost, AFailedStartupGetsNoFurtherMessages) {
    TempFolder temp;
    HostConfig config;
    config.gui = false;
    config.host_version = 13;
    std::string error;
    Host* host = host_create(config, &error);
    ASSERT_NE(host, nullptr) << error;
    ASSERT_EQ(host_load_plugin(host, TEST_PLUGIN, &error), 0) << error;
    EXPECT_EQ(host_startup(host), 0x7001);
    EXPECT_EQ(host_application_started(host), 0);
    EXPECT_EQ(host_about(host, 0), kSPBadParameterError);
    EXPECT_EQ(host_shutdown(host), 0);
    EXPECT_TRUE(host_alerts(host).empty());
    host_destroy(host);
}

} // namespace
