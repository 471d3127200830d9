// The plug-in's icons as the window layer loads them (LoadImageW).
#include "PluginResources.h"
#include "window_handles.h"

const unsigned char* ModuleIconPng(int id, size_t* size) {
    const AdmResource* icon = AdmFindResource(id, kAdmIconResource);
    *size = icon != nullptr ? icon->size : 0;
    return icon != nullptr ? icon->png : nullptr;
}
