#include "WxWidgetsApp.h"

#include <cstdio>
#include <string>

#include <gtk/gtk.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/nativewin.h>

#include "AdmHostSuites.h"
#include "AdmPluginContext.h"

namespace {

// The host's main window as a toolkit window. Disabling it makes the host's own GTK window
// insensitive too, so the host takes no input while a modal dialog runs.
class HostWindow : public wxNativeContainerWindow {
  public:
    explicit HostWindow(GdkWindow* native) : wxNativeContainerWindow(native), native_(native) {}
    // The toolkit deletes its top-level windows when it ends (the host's native window stays);
    // the plug-in then holds no pointer to this one.
    ~HostWindow() override {
        if (AdmGetHostWindow() == this) AdmSetHostWindow(nullptr);
    }
    bool Enable(bool enable = true) override {
        const bool changed = wxNativeContainerWindow::Enable(enable);
        gpointer owner = nullptr;
        gdk_window_get_user_data(native_, &owner);
        if (owner && GTK_IS_WIDGET(owner))
            gtk_widget_set_sensitive(gtk_widget_get_toplevel(GTK_WIDGET(owner)), enable);
        return changed;
    }

  private:
    GdkWindow* native_;
};

} // namespace

WxWidgetsApp::~WxWidgetsApp() = default;

bool WxWidgetsApp::OnInit() {
    AdmInstallAssertHandler();
    wxWindow* host = AdmAttachHostWindow();
    if (host) SetTopWindow(host);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxInitAllImageHandlers(); // once per process
    return true;
}

wxWindow* AdmAttachHostWindow() {
    AIWindowRef native = nullptr;
    if (sAIContext && sAIContext->GetPlatformAppWindow)
        sAIContext->GetPlatformAppWindow(&native); // a failure leaves no window: dialogs go unowned
    wxWindow* host = nullptr;
    if (native) {
        auto* container = new HostWindow(static_cast<GdkWindow*>(native));
        if (container->GetHandle()) {
            host = container;
        } else {
            container->Destroy();
        }
    }
    AdmSetHostWindow(host);
    return host;
}

bool AdmStartToolkit(const char* programName, bool* started) {
    *started = false;
    if (wxApp::GetInstance() != nullptr) {
        AdmAttachHostWindow();
        return true;
    }
    wxApp::SetInstance(new WxWidgetsApp);
    // The toolkit keeps the argument vector for the life of the application.
    static std::wstring name;
    static wxChar* argv[2] = {nullptr, nullptr};
    name = wxString::FromUTF8(programName).ToStdWstring();
    argv[0] = name.data();
    int argc = 1;
    if (!wxEntryStart(argc, argv)) {
        // wxEntryStart has deleted the application object.
        wxApp::SetInstance(nullptr);
        return false;
    }
    *started = true;
    wxTheApp->CallOnInit();
    return true;
}

void AdmEndToolkit() {
    if (wxTheApp == nullptr) return;
    wxTheApp->OnExit();
    wxEntryCleanup();
}

static void LogAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                      const wxString& msg) {
    std::fprintf(stderr, "wx assert: %s:%d %s: %s %s\n", (const char*)file.utf8_str(), line,
                 (const char*)func.utf8_str(), (const char*)cond.utf8_str(),
                 (const char*)msg.utf8_str());
}

void AdmInstallAssertHandler() {
    wxSetAssertHandler(LogAssert);
}
