// What the dialog fixtures of both plug-ins share: their host and the toolkit's start, the
// toolkit's pending work, a picture of a dialog as the display shows it, and an item's window.
#include "DialogFixture.h"

#include <algorithm>

#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/utils.h>

#include "SPBasic.h"
#include "WxADMDialog.h"
#include "WxADMItem.h"
#include "WxWidgetsApp.h"

Host* DialogFixture::host = nullptr;

void DialogFixture::StartPlugin(const wxChar* program,
                                const std::function<void(SPBasicSuite* basic)>& pluginPart) {
    HostConfig config;
    config.gui = true;
    std::string error;
    host = host_create(config, &error);
    ASSERT_NE(host, nullptr) << error;
    pluginPart(const_cast<SPBasicSuite*>(host_basic_suite(host)));
    if (HasFatalFailure()) return;
    wxApp::SetInstance(new WxWidgetsApp);
    static wxChar* argv[] = {const_cast<wxChar*>(program), nullptr};
    int argc = 1;
    ASSERT_TRUE(wxEntryStart(argc, argv));
    wxTheApp->CallOnInit();
    AdmInstallAssertHandler();
}

void DialogFixture::Pump() {
    for (int i = 0; i < 10; ++i) {
        while (gtk_events_pending())
            gtk_main_iteration_do(FALSE);
        if (wxTheApp) wxTheApp->ProcessPendingEvents();
        wxMilliSleep(10);
    }
}

wxImage DialogFixture::Screen(AdmDialogHandle dialog) {
    wxWindow* window = dialog;
    Pump();
    gdk_display_sync(gdk_display_get_default());
    const wxPoint at = window->ClientToScreen(wxPoint(0, 0));
    const wxSize size = window->GetClientSize();
    wxImage image(std::max(size.x, 1), std::max(size.y, 1));
    GdkPixbuf* shot = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), at.x, at.y,
                                                 image.GetWidth(), image.GetHeight());
    if (shot == nullptr) {
        ADD_FAILURE() << "the screen could not be read";
        return image;
    }
    const int channels = gdk_pixbuf_get_n_channels(shot);
    const int stride = gdk_pixbuf_get_rowstride(shot);
    const guchar* pixels = gdk_pixbuf_get_pixels(shot);
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x) {
            const guchar* p = pixels + y * stride + x * channels;
            image.SetRGB(x, y, p[0], p[1], p[2]);
        }
    g_object_unref(shot);
    return image;
}

wxWindow* DialogFixture::Window(AdmItemHandle item) {
    return item->GetControl();
}
