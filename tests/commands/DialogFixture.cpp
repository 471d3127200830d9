#include "DialogFixture.h"

#include <unistd.h>

#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/utils.h>

#include "LanguageFile.h"
#include "MemoryBlocks.h"
#include "PluginGlobals.h"
#include "SPBasic.h"
#include "SuiteImport.h"
#include "WxADMDialog.h"
#include "WxADMItem.h"
#include "WxWidgetsApp.h"

Host* DialogFixture::host = nullptr;

namespace {
PluginGlobals gTestGlobals{};
}

void DialogFixture::SetUpTestSuite() {
    if (host != nullptr) return;
    HostConfig config;
    config.gui = true;
    std::string error;
    host = host_create(config, &error);
    ASSERT_NE(host, nullptr) << error;
    AcquireSuites(const_cast<SPBasicSuite*>(host_basic_suite(host)));
    gPluginGlobals = &gTestGlobals;
    wxApp::SetInstance(new WxWidgetsApp);
    static wxChar programName[] = wxT("QuillmarchAI");
    static wxChar* argv[] = {programName, nullptr};
    int argc = 1;
    ASSERT_TRUE(wxEntryStart(argc, argv));
    wxTheApp->CallOnInit();
    AdmInstallAssertHandler();
    UseLanguage("English.tfd");
}

namespace {

void ReadLanguage(const std::string& path) {
    PluginGlobals& g = *gPluginGlobals;
    if (g.languageTable != nullptr) FreeBlockMemory(g.languageTable);
    g.languageTable = nullptr;
    g.languageCount = 0;
    ASSERT_EQ(ReadLanguageFileAt(path.c_str(), &g.languageTable, &g.languageCount), 0) << path;
}

} // namespace

void DialogFixture::UseLanguage(const std::string& file) {
    ReadLanguage(std::string(QM_LANGUAGE_DIR) + "/" + file);
}

void DialogFixture::UseLanguageText(const std::string& text) {
    char path[] = "/tmp/qm-language-XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, text.data(), text.size()), ssize_t(text.size()));
    close(fd);
    ReadLanguage(path);
    unlink(path);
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
