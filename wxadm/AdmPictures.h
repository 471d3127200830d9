// Pictures and cursors by numeric id from the plug-in's compiled-in resources.
#pragma once

#include <cstdint>

#include <wx/bitmap.h>
#include <wx/cursor.h>

struct AdmPicture {
    wxBitmap bitmap; // invalid when nothing loaded
    bool isIcon = false;
    bool IsOk() const { return bitmap.IsOk(); }
};

// The icon of that id, else the bitmap of that id; nothing for id 0 or an unknown id.
AdmPicture AdmLoadPicture(int32_t id);
// The cursor of that id with its hot spot; an invalid cursor when there is none.
wxCursor AdmLoadCursor(int32_t id);
