// "ADM Drawer Suite": drawing on a drawer's device context in its current colour.
#include <vector>

#include <wx/graphics.h>

#include "AdmBoundary.h"
#include "AdmPictures.h"
#include "AdmSuites.h"
#include "WxADMDrawer.h"
#include "WxADMImage.h"

ADMDrawerSuite AdmDrawerSuite = {};

namespace {

// Draw mode 1 inverts what lines and shapes cover, whatever the colour, as an invert raster
// operation does (text and pictures are drawn as usual). The toolkit's own invert mode draws
// nothing at all on cairo contexts, so a shape is drawn in white with the "difference"
// composition instead, which turns every pixel it covers into its inverse.
class ShapeMode {
  public:
    explicit ShapeMode(WxADMDrawer* d) : gc_(d->invert ? d->dc->GetGraphicsContext() : nullptr) {
        if (gc_) gc_->SetCompositionMode(wxCOMPOSITION_DIFF);
    }
    ~ShapeMode() {
        if (gc_) gc_->SetCompositionMode(wxCOMPOSITION_OVER);
    }
    ShapeMode(const ShapeMode&) = delete;
    ShapeMode& operator=(const ShapeMode&) = delete;
    bool Inverting() const { return gc_ != nullptr; }

  private:
    wxGraphicsContext* gc_;
};

void OutlineTools(WxADMDrawer* d, const ShapeMode& mode) {
    d->dc->SetPen(wxPen(mode.Inverting() ? *wxWHITE : d->color, 1, wxPENSTYLE_SOLID));
    d->dc->SetBrush(*wxTRANSPARENT_BRUSH);
}

void FillTools(WxADMDrawer* d, const ShapeMode& mode) {
    d->dc->SetBrush(wxBrush(mode.Inverting() ? *wxWHITE : d->color, wxBRUSHSTYLE_SOLID));
    d->dc->SetPen(*wxTRANSPARENT_PEN);
}

wxRect Box(const AdmRect* r) {
    return wxRect(r->left, r->top, r->right - r->left, r->bottom - r->top);
}

std::vector<wxPoint> Points(const AdmPoint* points, int32_t count) {
    std::vector<wxPoint> out;
    for (int32_t i = 0; points && i < count; ++i)
        out.emplace_back(points[i].x, points[i].y);
    return out;
}

void Clear(AdmDrawerHandle d) {
    AdmGuardVoid("ADM Drawer Clear", [&] { d->dc->Clear(); });
}

void GetBoundsRect(AdmDrawerHandle d, AdmRect* rect) {
    const wxSize size = d->dc->GetSize();
    *rect = {0, 0, size.x, size.y};
}

void SetRGBColor(AdmDrawerHandle d, const AdmRGBColor* c) {
    d->color = wxColour(c->red >> 8, c->green >> 8, c->blue >> 8);
}

void SetADMColor(AdmDrawerHandle d, int32_t code) {
    switch (code) {
    case 0:
        d->color = wxColour(0, 0, 0);
        break;
    case 1:
    case -1:
        d->color = wxColour(255, 255, 255);
        break;
    case 2:
        d->color = wxColour(0, 192, 255);
        break;
    case 5:
    case 10:
        d->color = d->dc->GetBackground().GetColour();
        break;
    case 6:
        d->color = wxColour(128, 128, 128);
        break;
    case 16:
        d->color = wxColour(255, 0, 0);
        break;
    case 254:
        d->color = wxColour(0, 0, 254);
        break;
    default:
        d->color = wxColour(0, 0, 0);
        break; // codes without a colour draw black
    }
}

void SetDrawMode(AdmDrawerHandle d, int32_t mode) {
    d->invert = mode == 1;
    // A context without cairo behind it inverts with the toolkit's own raster operation.
    if (!d->dc->GetGraphicsContext())
        AdmGuardVoid("ADM Drawer SetDrawMode",
                     [&] { d->dc->SetLogicalFunction(d->invert ? wxINVERT : wxCOPY); });
}

void SetFont(AdmDrawerHandle d, int32_t code) {
    AdmGuardVoid("ADM Drawer SetFont", [&] {
        if (code == kADMSmallFont) {
            wxFont font = *wxSMALL_FONT;
            font.SetPointSize(font.GetPointSize() - 1);
            d->dc->SetFont(font);
        } else {
            d->dc->SetFont(*wxNORMAL_FONT);
        }
    });
}

void DrawLine(AdmDrawerHandle d, const AdmPoint* a, const AdmPoint* b) {
    AdmGuardVoid("ADM Drawer DrawLine", [&] {
        const ShapeMode mode(d);
        OutlineTools(d, mode);
        d->dc->DrawLine(a->x, a->y, b->x, b->y);
    });
}

void DrawPolygon(AdmDrawerHandle d, const AdmPoint* points, int32_t count) {
    AdmGuardVoid("ADM Drawer DrawPolygon", [&] {
        std::vector<wxPoint> p = Points(points, count);
        if (p.size() < 2) return;
        const ShapeMode mode(d);
        OutlineTools(d, mode);
        d->dc->DrawLines(static_cast<int>(p.size()), p.data()); // the last point is not joined back
    });
}

void FillPolygon(AdmDrawerHandle d, const AdmPoint* points, int32_t count) {
    AdmGuardVoid("ADM Drawer FillPolygon", [&] {
        std::vector<wxPoint> p = Points(points, count);
        if (p.size() < 3) return;
        const ShapeMode mode(d);
        FillTools(d, mode);
        d->dc->DrawPolygon(static_cast<int>(p.size()), p.data(), 0, 0, wxODDEVEN_RULE);
    });
}

void DrawRect(AdmDrawerHandle d, const AdmRect* r) {
    AdmGuardVoid("ADM Drawer DrawRect", [&] {
        const ShapeMode mode(d);
        OutlineTools(d, mode);
        d->dc->DrawRectangle(Box(r));
    });
}

void FillRect(AdmDrawerHandle d, const AdmRect* r) {
    AdmGuardVoid("ADM Drawer FillRect", [&] {
        const ShapeMode mode(d);
        FillTools(d, mode);
        d->dc->DrawRectangle(Box(r));
    });
}

void DrawBevel(WxADMDrawer* d, const AdmRect* r, const wxPen& topLeft, const wxPen& bottomRight) {
    const ShapeMode mode(d);
    d->dc->SetBrush(*wxTRANSPARENT_BRUSH);
    d->dc->SetPen(mode.Inverting() ? *wxWHITE_PEN : topLeft);
    d->dc->DrawLine(r->left, r->top, r->right, r->top);
    d->dc->DrawLine(r->left, r->top, r->left, r->bottom);
    d->dc->SetPen(mode.Inverting() ? *wxWHITE_PEN : bottomRight);
    d->dc->DrawLine(r->right, r->bottom, r->right, r->top);
    d->dc->DrawLine(r->right, r->bottom, r->left, r->bottom);
}

void DrawSunkenRect(AdmDrawerHandle d, const AdmRect* r) {
    AdmGuardVoid("ADM Drawer DrawSunkenRect",
                 [&] { DrawBevel(d, r, *wxMEDIUM_GREY_PEN, *wxWHITE_PEN); });
}

void DrawRaisedRect(AdmDrawerHandle d, const AdmRect* r) {
    AdmGuardVoid("ADM Drawer DrawRaisedRect",
                 [&] { DrawBevel(d, r, *wxWHITE_PEN, *wxMEDIUM_GREY_PEN); });
}

void FillOval(AdmDrawerHandle d, const AdmRect* r) {
    AdmGuardVoid("ADM Drawer FillOval", [&] {
        const ShapeMode mode(d);
        FillTools(d, mode);
        d->dc->DrawEllipse(Box(r));
    });
}

// Resource pictures come from the plug-in the layer is linked into, so the plug-in ref is not
// needed to find them.
void DrawResPicture(AdmDrawerHandle d, SPPluginRef, int32_t id, const AdmPoint* at) {
    AdmGuardVoid("ADM Drawer DrawResPicture", [&] {
        const AdmPicture picture = AdmLoadPicture(id);
        if (picture.IsOk()) d->dc->DrawBitmap(picture.bitmap, at->x, at->y, true);
    });
}

void DrawResPictureCentered(AdmDrawerHandle d, SPPluginRef, int32_t id, const AdmRect* r) {
    AdmGuardVoid("ADM Drawer DrawResPictureCentered", [&] {
        const AdmPicture picture = AdmLoadPicture(id);
        if (!picture.IsOk()) return;
        const int x = r->left + (r->right - r->left - picture.bitmap.GetWidth()) / 2;
        const int y = r->top + (r->bottom - r->top - picture.bitmap.GetHeight()) / 2;
        d->dc->DrawBitmap(picture.bitmap, x, y, true);
    });
}

int32_t GetTextWidth(AdmDrawerHandle d, const char* text) {
    return AdmGuard("ADM Drawer GetTextWidth", int32_t(0),
                    [&] { return static_cast<int32_t>(d->dc->GetTextExtent(AdmWiden(text)).x); });
}

void DrawText(AdmDrawerHandle d, const char* text, const AdmPoint* at) {
    AdmGuardVoid("ADM Drawer DrawText", [&] {
        d->dc->SetTextForeground(d->color);
        d->dc->DrawText(AdmWiden(text), at->x, at->y - d->dc->GetCharHeight());
    });
}

void DrawTextLeft(AdmDrawerHandle d, const char* text, const AdmRect* r) {
    AdmGuardVoid("ADM Drawer DrawTextLeft", [&] {
        d->dc->SetTextForeground(d->color);
        d->dc->DrawText(AdmWiden(text), r->left, r->top);
    });
}

void DrawTextCentered(AdmDrawerHandle d, const char* text, const AdmRect* r) {
    AdmGuardVoid("ADM Drawer DrawTextCentered", [&] {
        d->dc->SetTextForeground(d->color);
        const wxRect box(r->left, r->top, r->right - r->left + 1, r->bottom - r->top + 1);
        d->dc->DrawLabel(AdmWiden(text), box, wxALIGN_CENTER_HORIZONTAL | wxALIGN_TOP);
    });
}

void DrawADMImage(AdmDrawerHandle d, AdmImageHandle image, const AdmPoint* at) {
    AdmGuardVoid("ADM Drawer DrawADMImage",
                 [&] { d->dc->DrawBitmap(*image, at->x, at->y, false); });
}

} // namespace

void InitAdmDrawerSuite() {
    AdmDrawerSuite.Clear = Clear;
    AdmDrawerSuite.GetBoundsRect = GetBoundsRect;
    AdmDrawerSuite.SetRGBColor = SetRGBColor;
    AdmDrawerSuite.SetADMColor = SetADMColor;
    AdmDrawerSuite.SetDrawMode = SetDrawMode;
    AdmDrawerSuite.SetFont = SetFont;
    AdmDrawerSuite.DrawLine = DrawLine;
    AdmDrawerSuite.DrawPolygon = DrawPolygon;
    AdmDrawerSuite.FillPolygon = FillPolygon;
    AdmDrawerSuite.DrawRect = DrawRect;
    AdmDrawerSuite.FillRect = FillRect;
    AdmDrawerSuite.DrawSunkenRect = DrawSunkenRect;
    AdmDrawerSuite.DrawRaisedRect = DrawRaisedRect;
    AdmDrawerSuite.FillOval = FillOval;
    AdmDrawerSuite.DrawResPicture = DrawResPicture;
    AdmDrawerSuite.DrawResPictureCentered = DrawResPictureCentered;
    AdmDrawerSuite.GetTextWidth = GetTextWidth;
    AdmDrawerSuite.DrawText = DrawText;
    AdmDrawerSuite.DrawTextLeft = DrawTextLeft;
    AdmDrawerSuite.DrawTextCentered = DrawTextCentered;
    AdmDrawerSuite.DrawADMImage = DrawADMImage;
}
