// What the dialog layer reads from the plug-in it is linked into.
#include "AdmPluginContext.h"

#include "PluginGlobals.h"
#include "PluginResources.h"

wxWindow* AdmGetHostWindow() {
    return gPluginGlobals ? gPluginGlobals->hostWindow : nullptr;
}

void AdmSetHostWindow(wxWindow* window) {
    if (gPluginGlobals != nullptr) {
        gPluginGlobals->hostWindow = window;
    }
}

const char* AdmGetSavedLocale() {
    if (gPluginGlobals == nullptr || gPluginGlobals->savedLocale == nullptr) {
        return "";
    }
    return gPluginGlobals->savedLocale;
}

const AdmResource* AdmFindResource(int32_t id, AdmResourceKind kind) {
    return AdmLookupResource(kPluginResources, kPluginResourceCount, id, kind);
}
