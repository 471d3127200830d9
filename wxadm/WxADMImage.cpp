#include "WxADMImage.h"

#include <algorithm>

#include <wx/app.h>
#include <wx/settings.h>
#include <wx/window.h>

#include "WxADMDrawer.h"

// An empty or negative size still makes a (one-pixel) bitmap: drawing on an invalid bitmap's
// context would crash the toolkit.
WxADMImage::WxADMImage(int32_t w, int32_t h)
    : wxBitmap(std::max(w, 1), std::max(h, 1), wxBITMAP_SCREEN_DEPTH), width(w), height(h) {}

WxADMImage::~WxADMImage() {
    EndDrawer();
}

uint8_t* WxADMImage::BeginPixelAccess() {
    if (dc) {
        // Drawing done through the open drawer reaches the bitmap once it is deselected.
        const wxFont font = dc->GetFont();
        const wxBrush background = dc->GetBackground();
        const wxRasterOperationMode mode = dc->GetLogicalFunction();
        dc->SelectObject(wxNullBitmap);
        scratch = ConvertToImage();
        dc->SelectObject(*this);
        dc->SetFont(font);
        dc->SetBackground(background);
        dc->SetLogicalFunction(mode);
    } else {
        scratch = ConvertToImage();
    }
    return scratch.IsOk() ? scratch.GetData() : nullptr;
}

void WxADMImage::EndPixelAccess() {
    if (!scratch.IsOk()) return;
    const wxBitmap pixels(scratch, wxBITMAP_SCREEN_DEPTH);
    if (dc) {
        dc->DrawBitmap(pixels, 0, 0, false);
        return;
    }
    wxMemoryDC temporary(*this);
    temporary.DrawBitmap(pixels, 0, 0, false);
    temporary.SelectObject(wxNullBitmap);
}

WxADMDrawer* WxADMImage::BeginDrawer() {
    if (drawer) return drawer;
    dc = new wxMemoryDC(*this);
    dc->SetBrush(*wxBLACK_BRUSH);
    dc->SetPen(*wxTRANSPARENT_PEN);
    wxWindow* top = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    const wxColour background =
        top ? top->GetBackgroundColour() : wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    dc->SetBackground(wxBrush(background));
    dc->SetFont(*wxNORMAL_FONT);
    drawer = new WxADMDrawer{dc, *wxBLACK};
    return drawer;
}

void WxADMImage::EndDrawer() {
    delete drawer;
    drawer = nullptr;
    if (dc) dc->SelectObject(wxNullBitmap);
    delete dc;
    dc = nullptr;
}
