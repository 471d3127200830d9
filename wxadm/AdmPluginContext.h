// What the dialog layer needs from the plug-in it is linked into. Each plug-in defines these plain
// functions over its own globals block and resource table; the layer never sees the block itself,
// so one build of the layer serves every plug-in.
#pragma once

#include <cstddef>
#include <cstdint>

class wxWindow;

// The toolkit window standing for the host's main window: parent of every dialog, disabled while
// a modal dialog runs. Null until the application's OnInit has run, or when the host gave no
// window.
wxWindow* AdmGetHostWindow();
void AdmSetHostWindow(wxWindow* window);

// The C library's locale name saved at start-up (the user's locale); modal dialogs run under it.
// Never null; an empty name means the environment's default.
const char* AdmGetSavedLocale();

// Pictures and cursors are compiled into each plug-in as PNG data keyed by numeric id.
enum AdmResourceKind : int32_t {
    kAdmIconResource = 1,
    kAdmBitmapResource = 2,
    kAdmCursorResource = 3,
};

struct AdmResource {
    int32_t id;
    AdmResourceKind kind;
    const unsigned char* png; // PNG file data
    size_t size;              // bytes of png
    int32_t hotSpotX;         // cursors only
    int32_t hotSpotY;
};

// The plug-in's resource of that id and kind, or null when it has none.
const AdmResource* AdmFindResource(int32_t id, AdmResourceKind kind);

// Lookup in a plug-in's table of `count` resources; plug-ins implement AdmFindResource with it.
const AdmResource* AdmLookupResource(const AdmResource* table, size_t count, int32_t id,
                                     AdmResourceKind kind);
