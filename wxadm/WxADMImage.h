// An off-screen picture: drawn on through a drawer, read and written pixel by pixel, then drawn
// into a dialog.
#pragma once

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "AdmSuites.h"

class WxADMImage : public wxBitmap {
  public:
    WxADMImage(int32_t width, int32_t height);
    // Ends a drawer left open and drops the scratch image.
    ~WxADMImage() override;

    int32_t width;
    int32_t height;
    WxADMDrawer* drawer = nullptr;
    wxMemoryDC* dc = nullptr;
    wxImage scratch; // pixel access copy

    uint8_t* BeginPixelAccess();
    void EndPixelAccess();
    WxADMDrawer* BeginDrawer();
    void EndDrawer();
};
