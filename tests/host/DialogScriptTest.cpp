// The dialog script answers a modal dialog over the main window with Return or Escape, at GTK
// level, and closes a dialog that does not end on its key.
#include "Host.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

namespace {

// Each test gets its own host with the default config, destroyed in TearDown.
struct DialogScript : ::testing::Test {
    Host* host = nullptr;
    void SetUp() override {
        HostConfig config;
        std::string error;
        host = host_create(config, &error);
        ASSERT_NE(host, nullptr) << error;
    }
    void TearDown() override { host_destroy(host); }

    // Builds a modal dialog over the host's main window with Cancel and OK, OK as its default, and
    // an entry in its content area; gtk_dialog_run blocks in its own loop until the host's script
    // answers, and the dialog is destroyed before its response is returned.
    int RunDialog() {
        GtkWidget* dialog = gtk_dialog_new_with_buttons(
            "Test", GTK_WINDOW(host_main_window(host)), GTK_DIALOG_MODAL, "_Cancel",
            GTK_RESPONSE_CANCEL, "_OK", GTK_RESPONSE_OK, nullptr);
        gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
        gtk_container_add(GTK_CONTAINER(gtk_dialog_get_content_area(GTK_DIALOG(dialog))),
                          gtk_entry_new());
        int response = gtk_dialog_run(GTK_DIALOG(dialog));
        gtk_widget_destroy(dialog);
        return response;
    }
};

TEST_F(DialogScript, OkPressesReturn) {
    host_set_dialog_script(host, HostDialogAnswer::Ok);
    EXPECT_EQ(RunDialog(), GTK_RESPONSE_OK);
    // The script stays in force: a second dialog is answered the same way and counted again.
    EXPECT_EQ(RunDialog(), GTK_RESPONSE_OK);
    EXPECT_EQ(host_dialogs_answered(host), 2);
    EXPECT_EQ(host_dialog_failures(host), 0);
}

TEST_F(DialogScript, CancelPressesEscape) {
    host_set_dialog_script(host, HostDialogAnswer::Cancel);
    int response = RunDialog();
    EXPECT_NE(response, GTK_RESPONSE_OK);
    // Escape on a GtkDialog may end it as a cancel or as a close, which gtk_dialog_run reports as
    // GTK_RESPONSE_DELETE_EVENT, so either is accepted; only OK would be wrong.
    EXPECT_TRUE(response == GTK_RESPONSE_CANCEL || response == GTK_RESPONSE_DELETE_EVENT)
        << response;
    EXPECT_EQ(host_dialogs_answered(host), 1);
}

TEST_F(DialogScript, ADialogThatIgnoresItsKeyIsClosedAndCounted) {
    host_set_dialog_script(host, HostDialogAnswer::Ok);
    // A plain modal window has no default response, so Return ends nothing and the host must close
    // it itself.
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_modal(GTK_WINDOW(window), TRUE);
    gtk_window_set_transient_for(GTK_WINDOW(window), GTK_WINDOW(host_main_window(host)));
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    // Destroying the window quits the loop; without this the test would block for ever.
    g_signal_connect_swapped(window, "destroy", G_CALLBACK(g_main_loop_quit), loop);
    gtk_widget_show(window);
    g_main_loop_run(loop); // ends when the host closes the window
    g_main_loop_unref(loop);
    EXPECT_EQ(host_dialogs_answered(host), 1);
    // The window still counts as answered, and once as a failure because its key did not end it.
    EXPECT_EQ(host_dialog_failures(host), 1);
}

TEST_F(DialogScript, PluginsGetTheRealizedMainWindow) {
    const void* suite = nullptr;
    // The context suite is acquired straight from the basic suite, at version 9.
    ASSERT_EQ(host_basic_suite(host)->AcquireSuite(kAIContextSuite, 9, &suite), 0);
    AIWindowRef window = nullptr;
    ASSERT_EQ(static_cast<const AIContextSuite*>(suite)->GetPlatformAppWindow(&window), 0);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(GDK_IS_WINDOW(window));
    // The handle given to plug-ins is the GdkWindow of the main window widget, so it must already
    // be realized when plug-ins ask for it.
    EXPECT_EQ(window, gtk_widget_get_window(GTK_WIDGET(host_main_window(host))));
}

} // namespace
