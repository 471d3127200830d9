// The trace dialog's view arithmetic: where the preview and the overview show the picture, the
// zoom's steps and limits, panning, recentring from the overview, the pixel under a point, and
// the shapes the preview draws by hand (tab strips, the dashed zoom rectangle).
//
// Art space is points from the picture's top-left corner, x right and y down; the view centre
// (cx, cy) is in art space and the zoom is preview pixels a point. The preview (W x H) shows art
// point (x, y) at ((x - cx) * zoom + W / 2, (y - cy) * zoom + H / 2); the overview (Wo x Ho)
// shows the whole picture at scale s, centred. Art point (x, y) is document point (L + x, T - y).
#pragma once

#include <cstdint>
#include <vector>

#include "AITypes.h"
#include "AdmSuites.h"
#include "TraceGlobals.h"

constexpr double kMaxTraceZoom = 64;
constexpr double kViewMargin = 10; // pixels around the picture at the fit zoom

// The zoom tool's lowest zoom: 0.002 as the single-precision number nearest it.
double LowestToolZoom();

// The view geometry for the work copy's bounds and the items' local rectangles: sizes, the centre
// at the middle of the picture, the fit zoom (also the start zoom) and the overview scale.
void SetUpTraceView(TraceGlobals& g, const AIRealRect& bounds, const AdmRect& preview,
                    const AdmRect& overview);

// Item points to art space, and the matrices that draw art space into the items.
AIRealPoint PreviewToArt(const TraceGlobals& g, double x, double y);
AIRealPoint OverviewToArt(const TraceGlobals& g, double x, double y);
AIRealMatrix PreviewViewMatrix(const TraceGlobals& g);
AIRealMatrix OverviewViewMatrix(const TraceGlobals& g);

// The document rectangle the preview shows (left, top, right, bottom; top above bottom).
AIRealRect VisiblePart(const TraceGlobals& g);

// The zoom buttons: twice the zoom up to the maximum, half of it down to the fit zoom.
void ZoomInStep(TraceGlobals& g);
void ZoomOutStep(TraceGlobals& g);
// The slider's zoom, not below the fit zoom.
void ZoomToSlider(TraceGlobals& g, double value);

// The zoom tool released: press and release are the rounded points. Zooming in, a click centres
// there and doubles the zoom (to 64 at most), a dragged rectangle centres on its middle and
// fills the preview with it (between the lowest tool zoom and 64); zooming out, a click centres
// there and halves the zoom down to the fit zoom. False when nothing changes (in at 64, out at
// the lowest tool zoom).
bool ZoomRelease(TraceGlobals& g, bool zoomIn, AdmPoint press, AdmPoint release);
// A tracker point rounded as the zoom tool takes it: each coordinate + 0.5, truncated.
AdmPoint RoundedPoint(double x, double y);

// The hand tool: the centre moved by a drag from start (when the drag began at startX, startY).
void PanView(TraceGlobals& g, double startCx, double startCy, AdmPoint start, AdmPoint now);

// The picture's pixel under a preview point: undoes the raster matrix's rotation about the
// picture's centre and its scale. False when the point is off the picture, or the raster matrix
// has no scale in a direction (nothing to undo).
bool PixelAtPreviewPoint(const TraceGlobals& g, double x, double y, int32_t* column, int32_t* row);

// Left <= right and top <= bottom.
AdmRect NormalizeRect(AdmRect rect);

// The dashes of a dashed rectangle's outline, each from (x1, y1) to (x2, y2).
struct DashLine {
    int32_t x1, y1, x2, y2;
};
std::vector<DashLine> DashedRectLines(const AdmRect& rect, int32_t dash);

// The left edges of tabs with these text widths, starting at x = 5, and one more for the end:
// the current tab takes its width + 20, the others + 15.
std::vector<int32_t> TabEdges(const std::vector<int32_t>& widths, int32_t current);
// The tab whose edges hold x (left edge in, right edge out); -1 for none.
int32_t TabAt(const std::vector<int32_t>& edges, int32_t x);
