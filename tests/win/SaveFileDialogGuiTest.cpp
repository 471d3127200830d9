// The save-file dialog with a display and no queue: the toolkit's dialog opens in the folder of
// the initial name, above its owner, and its answer comes back with the default extension.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/init.h>

#include "save_file_dialog.h"
#include "save_file_queue.h"

namespace {

// Starts wxWidgets once for every test in this program. Without a display the assertion fails with
// "no display".
class WxEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        // These are static so argc and argv outlive SetUp, because wxEntryStart takes them by
        // reference and by pointer.
        static int argc = 1;
        static char name[] = "win_dialog_gui";
        static char* argv[] = {name, nullptr};
        wxApp::SetInstance(new wxApp);
        ASSERT_TRUE(wxEntryStart(argc, argv)) << "no display";
        wxTheApp->CallOnInit();
    }
    void TearDown() override { wxEntryCleanup(); }
};
const auto* const kWx = ::testing::AddGlobalTestEnvironment(new WxEnvironment);

// What the chooser showed when it opened, filled in by AnswerWhenOpen before it answers.
struct Seen {
    std::string folder, name;
    bool overwritePrompt = false;
    GtkWindow* owner = nullptr;
};

// Returns the last visible file chooser among the toplevel windows, or null. Only the list is
// freed, not the widgets in it.
GtkWidget* OpenFileChooser() {
    GtkWidget* found = nullptr;
    GList* windows = gtk_window_list_toplevels();
    for (GList* at = windows; at != nullptr; at = at->next)
        if (GTK_IS_FILE_CHOOSER_DIALOG(at->data) && gtk_widget_get_visible(GTK_WIDGET(at->data)))
            found = GTK_WIDGET(at->data);
    g_list_free(windows);
    return found;
}

// Answers the file dialog once it shows: types name and accepts, or cancels when name is empty.
void AnswerWhenOpen(const std::string& name, Seen* seen, int tries = 500) {
    // CallAfter runs the lambda later from the application's event loop, so it must be queued
    // before ShowSaveFileDialog blocks. Each pass that finds no visible chooser queues another
    // pass, 500 at most by default, and then gives up without answering.
    wxTheApp->CallAfter([name, seen, tries] {
        GtkWidget* widget = OpenFileChooser();
        if (widget == nullptr) {
            if (tries > 0) AnswerWhenOpen(name, seen, tries - 1);
            return;
        }
        GtkFileChooser* chooser = GTK_FILE_CHOOSER(widget);
        // Both strings belong to the caller and are freed with g_free once copied. A null becomes
        // an empty string.
        gchar* folder = gtk_file_chooser_get_current_folder(chooser);
        gchar* current = gtk_file_chooser_get_current_name(chooser);
        seen->folder = folder ? folder : "";
        seen->name = current ? current : "";
        g_free(folder);
        g_free(current);
        seen->overwritePrompt = gtk_file_chooser_get_do_overwrite_confirmation(chooser);
        seen->owner = gtk_window_get_transient_for(GTK_WINDOW(widget));
        // The typed name has no extension, and the test expects ShowSaveFileDialog to add the
        // default one.
        if (!name.empty()) gtk_file_chooser_set_current_name(chooser, name.c_str());
        gtk_dialog_response(GTK_DIALOG(widget),
                            name.empty() ? GTK_RESPONSE_CANCEL : GTK_RESPONSE_ACCEPT);
    });
}

TEST(SaveFileDialogGui, TheToolkitsDialogAnswersAboveItsOwner) {
    unsetenv(kSaveFileQueueVariable);
    GtkWidget* owner = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_widget_realize(owner);
    // The initial name is in /tmp, which is why the chooser is expected to open there with
    // poster.eps as its name.
    wchar_t file[260] = L"/tmp/poster.eps";
    SaveFileDialog dialog;
    dialog.owner = gtk_widget_get_window(owner);
    dialog.file = file;
    dialog.fileCapacity = std::size(file);
    dialog.filterName = L"eps";
    dialog.defaultExtension = L"eps";
    int error = -1;

    Seen seen;
    // Queued before the call, because ShowSaveFileDialog does not return until the chooser
    // answers.
    AnswerWhenOpen("chosen", &seen);
    ASSERT_TRUE(ShowSaveFileDialog(dialog, &error));
    EXPECT_EQ(seen.folder, "/tmp");
    EXPECT_EQ(seen.name, "poster.eps");
    EXPECT_FALSE(seen.overwritePrompt);
    EXPECT_EQ(seen.owner, GTK_WINDOW(owner));
    EXPECT_EQ(std::wstring(file), L"/tmp/chosen.eps");

    Seen cancelled;
    AnswerWhenOpen("", &cancelled);
    // A cancel returns false with error 0. The name shown is the one the first answer left in
    // file.
    EXPECT_FALSE(ShowSaveFileDialog(dialog, &error));
    EXPECT_EQ(error, 0);
    EXPECT_EQ(cancelled.name, "chosen.eps");
    EXPECT_EQ(std::wstring(file), L"/tmp/chosen.eps"); // the buffer keeps the initial name
    gtk_widget_destroy(owner);
}

} // namespace
