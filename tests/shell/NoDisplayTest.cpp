// Without a display the toolkit cannot start: start-up ends with a clear error instead of
// running on an uninitialised toolkit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Host.h"

namespace fs = std::filesystem;

TEST(NoDisplay, StartupEndsWithAClearError) {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    setenv("GDK_BACKEND", "x11", 1);
    fs::path folder = fs::temp_directory_path() / ("qmshell-nodisplay-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "Language");
    fs::copy_file(QM_PLUGIN_FILE, folder / "QuillmarchAI23.so");
    fs::copy_file(fs::path(QM_LANGUAGE_DIR) / "English.tfd", folder / "Language" / "English.tfd");

    HostConfig config;
    config.gui = false;
    std::string error;
    Host* host = host_create(config, &error);
    ASSERT_NE(host, nullptr) << error;
    ASSERT_EQ(host_load_plugins(host, folder.string(), &error), 1) << error;
    EXPECT_EQ(host_startup(host), 0x700C);
    std::vector<HostAlert> alerts = host_alerts(host);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].text, "Quillmarch could not start its dialogs: no display is available.");
    std::vector<HostMenuItem> items = host_menu_items(host);
    for (const HostMenuItem& item : items)
        EXPECT_NE(item.name, "Quillmarch Cutline");
    // What start-up made before it failed stays until shutdown. The host sends none to a
    // plug-in whose start-up failed; sent all the same, it ends without the toolkit it never
    // started and frees every block.
    EXPECT_GT(host_live_blocks(host), 0u);
    SPInterfaceMessage shutdown{};
    EXPECT_EQ(host_send(host, 0, "SP Interface", "Shutdown", &shutdown), 0);
    EXPECT_EQ(host_live_blocks(host), 0u);
    EXPECT_EQ(host_plugin_globals(host, 0), nullptr);
    EXPECT_EQ(host_alerts(host).size(), 1u);
    host_destroy(host);
    fs::remove_all(folder);
}
