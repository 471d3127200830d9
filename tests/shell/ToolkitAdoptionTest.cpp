// When another plug-in of the process has started the toolkit, the main plug-in adopts it and
// leaves it running at its shutdown. A process of its own: a plug-in whose start-up failed after
// it started the toolkit leaves that toolkit behind, as it must, and would be adopted instead.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/init.h>

#include "Host.h"

namespace fs = std::filesystem;

TEST(ToolkitAdoption, RunningToolkitIsAdoptedAndLeftRunning) {
    fs::path folder = fs::temp_directory_path() / ("qmshell-adopt-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "Language");
    fs::copy_file(QM_PLUGIN_FILE, folder / "QuillmarchAI23.so");
    fs::copy_file(fs::path(QM_LANGUAGE_DIR) / "English.tfd", folder / "Language" / "English.tfd");
    std::string error;
    Host* host = host_create(HostConfig{}, &error);
    ASSERT_NE(host, nullptr) << error;
    ASSERT_EQ(host_load_plugins(host, folder.string(), &error), 1) << error;

    ASSERT_EQ(wxApp::GetInstance(), nullptr);
    wxApp::SetInstance(new wxApp);
    static wxChar name[] = wxT("other-plugin");
    static wxChar* argv[] = {name, nullptr};
    int argc = 1;
    ASSERT_TRUE(wxEntryStart(argc, argv));
    wxAppConsole* other = wxApp::GetInstance();

    ASSERT_EQ(host_startup(host), 0);
    EXPECT_EQ(wxApp::GetInstance(), other);
    ASSERT_EQ(host_menu_command(host, "Quillmarch Braille", &error), 0) << error;
    std::vector<std::string> alerts;
    for (const HostAlert& alert : host_alerts(host))
        alerts.push_back(alert.text);
    EXPECT_EQ(alerts, std::vector<std::string>{"No document is open, or it has fewer than the two "
                                               "visible layers this command needs."});
    ASSERT_EQ(host_shutdown(host), 0);
    EXPECT_EQ(wxApp::GetInstance(), other);
    wxEntryCleanup();
    host_destroy(host);
    fs::remove_all(folder);
}
