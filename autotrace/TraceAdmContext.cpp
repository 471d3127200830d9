// What the dialog layer reads from this plug-in: the host window and the saved locale in
// TraceGlobals, and the plug-in's own pictures, icons and cursors.
#include "AdmPluginContext.h"
#include "PluginResources.h"
#include "TraceGlobals.h"

wxWindow* AdmGetHostWindow() {
    return gTraceGlobals ? gTraceGlobals->hostWindow : nullptr;
}

void AdmSetHostWindow(wxWindow* window) {
    if (gTraceGlobals != nullptr) {
        gTraceGlobals->hostWindow = window;
    }
}

const char* AdmGetSavedLocale() {
    return gTraceGlobals ? gTraceGlobals->savedLocale : "";
}

const AdmResource* AdmFindResource(int32_t id, AdmResourceKind kind) {
    return AdmLookupResource(kPluginResources, kPluginResourceCount, id, kind);
}
