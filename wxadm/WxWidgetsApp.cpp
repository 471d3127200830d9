#include "WxWidgetsApp.h"

#include <cstdio>

#include <wx/image.h>
#include <wx/nativewin.h>

#include "AdmHostSuites.h"
#include "AdmPluginContext.h"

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
        auto* container = new wxNativeContainerWindow(static_cast<GdkWindow*>(native));
        if (container->GetHandle()) {
            host = container;
        } else {
            container->Destroy();
        }
    }
    AdmSetHostWindow(host);
    return host;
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
