// The toolkit's application object and the window standing for the host's main window.
//
// The shell starts the toolkit without a main loop of its own: wxApp::SetInstance(new
// WxWidgetsApp), wxEntryStart, then OnInit called directly; at shutdown OnExit, then
// wxEntryCleanup. The host's message loop drives every window.
#pragma once

#include <wx/app.h>

class wxWindow;

class WxWidgetsApp : public wxApp {
  public:
    ~WxWidgetsApp() override;
    // Makes the host window object, makes it the top window and registers the image handlers.
    // Returns true, also when the host gives no window.
    bool OnInit() override;
};

// Wraps the host's main window (AI Context suite, GetPlatformAppWindow) in a toolkit window,
// stores it with AdmSetHostWindow and returns it; null when the host gave no window. A plug-in
// that adopts a toolkit another plug-in started calls this instead of OnInit. The object is never
// deleted by the layer: the native window belongs to the host.
wxWindow* AdmAttachHostWindow();

// Starts the toolkit for a plug-in without a main loop of its own (a WxWidgetsApp, wxEntryStart
// with programName, then OnInit), or adopts the one another plug-in of the process started:
// there is one application object per process, so the adopting plug-in only wraps the host
// window. *started tells whether this call started it; only that plug-in ends it
// (AdmEndToolkit). False when the toolkit cannot start (no display): nothing of it may run then.
bool AdmStartToolkit(const char* programName, bool* started);
// Ends the toolkit this plug-in started.
void AdmEndToolkit();

// Routes toolkit assertion failures to standard error instead of a message box.
void AdmInstallAssertHandler();
