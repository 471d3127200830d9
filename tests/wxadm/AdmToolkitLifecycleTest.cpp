// The toolkit's whole life in a host process, in the order the shell runs it: the host's own
// window outlives the toolkit.
#include <clocale>

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/window.h>

#include "AdmHostSuites.h"
#include "AdmPluginContext.h"
#include "WxWidgetsApp.h"

namespace {

GtkWidget* gMain = nullptr;
wxWindow* gHostWindow = nullptr;

AIErr GetPlatformAppWindow(AIWindowRef* window) {
    *window = gMain ? gtk_widget_get_window(gMain) : nullptr;
    return *window ? kSPNoError : kCantHappenErr;
}

AIContextSuite gContext = {GetPlatformAppWindow, nullptr, nullptr};

} // namespace

AIUserSuite* sAIUser = nullptr;
AIDocumentSuite* sAIDocument = nullptr;
AIContextSuite* sAIContext = &gContext;
AIUnicodeStringSuite* sAIUnicodeString = nullptr;

wxWindow* AdmGetHostWindow() {
    return gHostWindow;
}
void AdmSetHostWindow(wxWindow* window) {
    gHostWindow = window;
}
const char* AdmGetSavedLocale() {
    return "C";
}
const AdmResource* AdmFindResource(int32_t, AdmResourceKind) {
    return nullptr;
}

TEST(ToolkitLifecycle, HostWindowOutlivesTheToolkit) {
    ASSERT_TRUE(gtk_init_check(nullptr, nullptr));
    gMain = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_widget_show(gMain);
    gtk_widget_realize(gMain);
    GdkWindow* native = gtk_widget_get_window(gMain);
    g_object_ref(native);

    wxApp::SetInstance(new WxWidgetsApp);
    int argc = 0;
    ASSERT_TRUE(wxEntryStart(argc, static_cast<wxChar**>(nullptr)));
    EXPECT_TRUE(wxTheApp->CallOnInit());
    ASSERT_NE(nullptr, AdmGetHostWindow());
    EXPECT_EQ(AdmGetHostWindow(), wxTheApp->GetTopWindow());
    AdmGetHostWindow()->Disable(); // the host's own window follows
    EXPECT_FALSE(gtk_widget_get_sensitive(gMain));
    AdmGetHostWindow()->Enable();
    EXPECT_TRUE(gtk_widget_get_sensitive(gMain));

    wxTheApp->OnExit();
    wxEntryCleanup();
    while (gtk_events_pending())
        gtk_main_iteration_do(FALSE);

    EXPECT_EQ(nullptr, AdmGetHostWindow()); // the toolkit deleted its window object
    EXPECT_FALSE(gdk_window_is_destroyed(native));
    EXPECT_TRUE(gtk_widget_get_realized(gMain));
    EXPECT_EQ(native, gtk_widget_get_window(gMain));
    g_object_unref(native);
    gtk_widget_destroy(gMain);
}
