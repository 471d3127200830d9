// What the dialog fixtures of both plug-ins share: their host and the toolkit's start, the
// toolkit's pending work, a picture of a dialog as the display shows it, and an item's window.
#include "DialogFixture.h"

#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/utils.h>

#include "SPBasic.h"
#include "ScreenRead.h"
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
    Pump();
    return ReadScreen(dialog);
}

wxWindow* DialogFixture::Window(AdmItemHandle item) {
    return item->GetControl();
}
