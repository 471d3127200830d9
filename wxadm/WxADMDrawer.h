// The drawer record: a device context and the current colour. Paint handlers make one for the
// length of one draw-procedure call; an image makes one between its Begin and End drawer.
#pragma once

#include <wx/colour.h>
#include <wx/dc.h>

#include "AdmSuites.h"

struct WxADMDrawer {
    wxDC* dc;            // not owned
    wxColour color;      // black when made
    bool invert = false; // lines and shapes invert what they cover (draw mode 1)
};

inline WxADMDrawer AdmMakeDrawer(wxDC& dc) {
    return WxADMDrawer{&dc, *wxBLACK};
}
