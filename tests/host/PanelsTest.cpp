// Host panels are native windows over the main window, hidden until shown.
#include "TestHost.h"

#include <gtk/gtk.h>

namespace {

// Walks one panel through its life: it is created hidden, shown, hidden again and destroyed, after
// which the handle is refused.
TEST(Panels, CreateShowAndDestroy) {
    TempFolder temp;
    HostConfig config;
    config.prefs_file = temp / "p.json";
    std::string error;
    Host* host = host_create(config, &error);
    ASSERT_NE(host, nullptr) << error;
    ASSERT_EQ(host_load_plugin(host, TEST_PLUGIN, &error), 0) << error;
    const void* found = nullptr;
    auto* basic = host_basic_suite(host);
    ASSERT_EQ(basic->AcquireSuite(kAIPanelSuite, 4, &found), 0);
    auto* panels = static_cast<const AIPanelSuite*>(found);
    ASSERT_EQ(basic->AcquireSuite(kAIUnicodeStringSuite, 8, &found), 0);
    auto* strings = static_cast<const AIUnicodeStringSuite*>(found);

    AIUnicodeStringRef id = nullptr, title = nullptr;
    strings->NewFromPlatform("QuillmarchTools Launcher Dialog", &id);
    strings->NewFromPlatform("Launcher", &title);
    AISize minimum = {205, 60};
    // Its address goes in as the panel's user data, and GetUserData must hand back that same
    // pointer.
    int data = 0;
    AIPanelRef panel = nullptr;
    ASSERT_EQ(
        panels->Create(host_plugin(host, 0), id, title, 1, &minimum, 0, nullptr, &data, &panel), 0);
    // Both strings are disposed right after Create, so the checks below pass only if the panel
    // does not need them afterwards.
    strings->Dispose(id);
    strings->Dispose(title);

    // Starts at 1 so that reading 0 proves IsShown wrote the value.
    AIBoolean shown = 1;
    EXPECT_EQ(panels->IsShown(panel, &shown), 0);
    EXPECT_EQ(shown, 0);
    AIPanelPlatformWindow window = nullptr;
    ASSERT_EQ(panels->GetPlatformWindow(panel, &window), 0);
    EXPECT_TRUE(GDK_IS_WINDOW(window));
    void* user_data = nullptr;
    EXPECT_EQ(panels->GetUserData(panel, &user_data), 0);
    EXPECT_EQ(user_data, &data);
    EXPECT_EQ(panels->Show(panel, 1), 0);
    EXPECT_EQ(panels->IsShown(panel, &shown), 0);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(panels->Show(panel, 0), 0);
    EXPECT_EQ(panels->IsShown(panel, &shown), 0);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(panels->Destroy(panel), 0);
    // A destroyed panel is no longer known, so queries on it answer kSPBadParameterError.
    EXPECT_EQ(panels->IsShown(panel, &shown), kSPBadParameterError);
    host_destroy(host);
}

} // namespace
