// Notifier and tracker records: made on the stack by an event handler, handed to one procedure
// call, gone when it returns.
#pragma once

#include <wx/event.h>
#include <wx/string.h>

#include "AdmSuites.h"

struct WxADMNotifier {
    void* target;           // the item, list or dialog that raised it
    AdmDialogHandle dialog; // the dialog the target belongs to
    wxString type;
};

struct WxADMTracker {
    void* target; // the item or list
    wxMouseEvent mouse;
    wxKeyEvent key;
    int32_t isMouse;        // 1: made from a mouse event; 0: from a key event
    int32_t verticalOffset; // subtracted from positions
};

// The mouse events a track procedure's action mask selects, and the mask bits that select each.
struct AdmTrackMouseEvent {
    uint32_t bits;
    wxEventTypeTag<wxMouseEvent> type;
};
extern const AdmTrackMouseEvent kAdmTrackMouseEvents[6];
