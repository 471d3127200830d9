/*
 * Converts between the trace dialog's preview and overview items and the picture, and handles the
 * zoom and pan tools. SetUpTraceView must run first: it fills the sizes, centre, zoom limits and
 * overview scale in TraceGlobals that every other function reads. The zoom and pan functions
 * change only the centre and the zoom. The point conversions, the view matrices, VisiblePart and
 * the pixel lookup then turn those two values into positions. The tab and dash helpers are plain
 * integer geometry on item coordinates.
 */
#include "TraceView.h"

#include <algorithm>
#include <cmath>

#include "TraceSuites.h"

double LowestToolZoom() {
    return double(0.002f);
}

void SetUpTraceView(TraceGlobals& g, const AIRealRect& bounds, const AdmRect& preview,
                    const AdmRect& overview) {
    g.artBounds[0] = bounds.left;
    g.artBounds[1] = bounds.top;
    g.artBounds[2] = bounds.right;
    g.artBounds[3] = bounds.bottom;
    // Height is top minus bottom because the document's y grows upward, so top is the larger
    // value.
    g.artWidth = bounds.right - bounds.left;
    g.artHeight = bounds.top - bounds.bottom;
    g.previewCenterX = g.artWidth / 2;
    g.previewCenterY = g.artHeight / 2;
    g.previewWidth = preview.right - preview.left;
    g.previewHeight = preview.bottom - preview.top;
    g.overviewWidth = overview.right - overview.left;
    g.overviewHeight = overview.bottom - overview.top;
    // Fit zoom example: a 410 x 310 preview and 200 x 100 art give min(400 / 200, 300 / 100) = 2.
    // Because minZoom is this value, zooming out with the buttons or slider never shows the
    // picture smaller than the fitted view.
    g.zoom = std::min((g.previewWidth - kViewMargin) / g.artWidth,
                      (g.previewHeight - kViewMargin) / g.artHeight);
    g.minZoom = g.zoom;
    g.maxZoom = kMaxTraceZoom;
    g.overviewScale = std::min((g.overviewWidth - kViewMargin) / g.artWidth,
                               (g.overviewHeight - kViewMargin) / g.artHeight);
}

AIRealPoint PreviewToArt(const TraceGlobals& g, double x, double y) {
    // Inverse of the preview mapping: the offset from the item's middle, divided by the zoom,
    // added to the centre.
    return {(x - g.previewWidth / 2) / g.zoom + g.previewCenterX,
            (y - g.previewHeight / 2) / g.zoom + g.previewCenterY};
}

AIRealPoint OverviewToArt(const TraceGlobals& g, double x, double y) {
    const double s = g.overviewScale;
    return {(x - g.overviewWidth / 2) / s + g.artWidth / 2,
            (y - g.overviewHeight / 2) / s + g.artHeight / 2};
}

AIRealMatrix PreviewViewMatrix(const TraceGlobals& g) {
    AIRealMatrix m{};
    // Translating by W / (2 zoom) - cx and then scaling by zoom gives (x - cx) * zoom + W / 2, the
    // preview mapping.
    sAIRealMath->AIRealMatrixSetTranslate(&m, g.previewWidth / (2 * g.zoom) - g.previewCenterX,
                                          g.previewHeight / (2 * g.zoom) - g.previewCenterY);
    sAIRealMath->AIRealMatrixConcatScale(&m, g.zoom, g.zoom);
    return m;
}

AIRealMatrix OverviewViewMatrix(const TraceGlobals& g) {
    const double s = g.overviewScale;
    AIRealMatrix m{};
    sAIRealMath->AIRealMatrixSetScale(&m, s, s);
    // The offset centres the scaled picture: the item's size less the picture's scaled size,
    // halved on each side.
    sAIRealMath->AIRealMatrixConcatTranslate(&m, (g.overviewWidth - s * g.artWidth) / 2,
                                             (g.overviewHeight - s * g.artHeight) / 2);
    return m;
}

AIRealRect VisiblePart(const TraceGlobals& g) {
    const double L = g.artBounds[0], T = g.artBounds[1];
    const double halfW = g.previewWidth / (2 * g.zoom), halfH = g.previewHeight / (2 * g.zoom);
    // Art y grows downward while document y grows upward, so the top edge is T minus the smaller
    // art y. With zoom 2, W = 400 and cx = 100, the visible x runs from L + 0 to L + 200.
    return {L + g.previewCenterX - halfW, T - (g.previewCenterY - halfH),
            L + g.previewCenterX + halfW, T - (g.previewCenterY + halfH)};
}

void ZoomInStep(TraceGlobals& g) {
    g.zoom = std::min(g.zoom * 2, g.maxZoom);
}

void ZoomOutStep(TraceGlobals& g) {
    g.zoom = std::max(g.zoom * 0.5, g.minZoom);
}

void ZoomToSlider(TraceGlobals& g, double value) {
    g.zoom = std::max(value, g.minZoom);
}

// Truncation goes toward zero, so a coordinate of -1.2 becomes int32_t(-0.7) = 0.
AdmPoint RoundedPoint(double x, double y) {
    return {int32_t(x + 0.5), int32_t(y + 0.5)};
}

namespace {

// Moves the centre so that item point (x, y) becomes the middle of the preview. It uses the
// current zoom, so callers must run it before they change the zoom.
void CentreOn(TraceGlobals& g, double x, double y) {
    g.previewCenterX += (x - g.previewWidth / 2) / g.zoom;
    g.previewCenterY += (y - g.previewHeight / 2) / g.zoom;
}

} // namespace

bool ZoomRelease(TraceGlobals& g, bool zoomIn, AdmPoint press, AdmPoint release) {
    // Only a press and release at the same rounded point counts as a click; any other pair is a
    // dragged rectangle.
    const bool click = press.x == release.x && press.y == release.y;
    if (!zoomIn) {
        if (g.zoom <= LowestToolZoom()) return false;
        CentreOn(g, release.x, release.y);
        g.zoom = std::max(g.zoom * 0.5, g.minZoom);
        return true;
    }
    if (click) {
        if (g.zoom >= kMaxTraceZoom) return false;
        CentreOn(g, release.x, release.y);
        g.zoom = std::min(g.zoom * 2, g.maxZoom);
        return true;
    }
    CentreOn(g, (press.x + release.x) / 2.0, (press.y + release.y) / 2.0);
    // A rectangle flat in one direction is measured by the other alone.
    const double across = std::abs(release.x - press.x), down = std::abs(release.y - press.y);
    // Drag example: a 400 x 300 preview and a 100 x 50 drag give min(400 / 100, 300 / 50) = 4, so
    // the wider side of the rectangle fills the preview. Since a drag is never a click, across and
    // down are never both zero here.
    double factor = across > 0 ? g.previewWidth / across : g.previewHeight / down;
    if (across > 0 && down > 0) factor = std::min(factor, g.previewHeight / down);
    g.zoom = std::clamp(g.zoom * factor, LowestToolZoom(), kMaxTraceZoom);
    return true;
}

void PanView(TraceGlobals& g, double startCx, double startCy, AdmPoint start, AdmPoint now) {
    // Each call starts from the centre at the start of the drag and uses the whole offset, so
    // repeated calls do not add up. Dragging right moves the centre left, so the picture follows
    // the hand.
    g.previewCenterX = startCx - (now.x - start.x) / g.zoom;
    g.previewCenterY = startCy - (now.y - start.y) / g.zoom;
}

bool PixelAtPreviewPoint(const TraceGlobals& g, double x, double y, int32_t* column,
                         int32_t* row) {
    const AIRealPoint v = PreviewToArt(g, x, y);
    AIReal angle = 0, sx = 0, sy = 0;
    sAIRealMath->AIRealMatrixGetRotate(&g.rasterMatrix, &angle);
    sAIRealMath->AIRealMatrixGetScale(&g.rasterMatrix, &sx, &sy);
    // A picture without width or height in a direction has no pixel to find there.
    if (sx == 0 || sy == 0 || !std::isfinite(sx) || !std::isfinite(sy)) return false;
    AIRealMatrix m{};
    // Moves the origin to the picture's middle before rotating, so the rotation is about the
    // centre.
    sAIRealMath->AIRealMatrixSetTranslate(&m, -g.artWidth / 2, -g.artHeight / 2);
    sAIRealMath->AIRealMatrixConcatRotate(&m, angle);
    AIRealPoint q{};
    sAIRealMath->AIRealMatrixXformPoint(&m, &v, &q);
    // Whole pixels from the centre, counted down so that each pixel takes its own width.
    const double across = std::floor(q.h / sx), down = std::floor(q.v / sy);
    // Adding half the raster size turns offsets from the centre into indices from the top-left
    // pixel.
    const double c = across + g.rasterWidth / 2, r = down + g.rasterHeight / 2;
    if (!(c >= 0 && c < g.rasterWidth && r >= 0 && r < g.rasterHeight)) return false;
    *column = int32_t(c);
    *row = int32_t(r);
    return true;
}

AdmRect NormalizeRect(AdmRect rect) {
    if (rect.left > rect.right) std::swap(rect.left, rect.right);
    if (rect.top > rect.bottom) std::swap(rect.top, rect.bottom);
    return rect;
}

std::vector<DashLine> DashedRectLines(const AdmRect& r, int32_t dash) {
    std::vector<DashLine> lines;
    if (dash < 1) return lines;
    // The loop counters are 64-bit so that x + 2 * dash cannot overflow near the int32 limit.
    // Example: left 0, right 10, dash 3 gives dashes 0..3 and 6..9 on the top and bottom edges.
    for (int64_t x = r.left; x < r.right; x += 2 * int64_t(dash)) {
        const auto to = int32_t(std::min<int64_t>(x + dash, r.right));
        lines.push_back({int32_t(x), r.top, to, r.top});
        lines.push_back({int32_t(x), r.bottom, to, r.bottom});
    }
    for (int64_t y = r.top; y < r.bottom; y += 2 * int64_t(dash)) {
        const auto to = int32_t(std::min<int64_t>(y + dash, r.bottom));
        lines.push_back({r.left, int32_t(y), r.left, to});
        lines.push_back({r.right, int32_t(y), r.right, to});
    }
    return lines;
}

std::vector<int32_t> TabEdges(const std::vector<int32_t>& widths, int32_t current) {
    std::vector<int32_t> edges;
    int32_t x = 5;
    for (size_t j = 0; j < widths.size(); ++j) {
        edges.push_back(x);
        // Example: widths {30, 40} with current 1 give edges 5, 50 and 110.
        x += widths[j] + (int32_t(j) == current ? 20 : 15);
    }
    edges.push_back(x);
    return edges;
}

int32_t TabAt(const std::vector<int32_t>& edges, int32_t x) {
    // Tabs are checked against the shared edges, so x = 50 in the example above gives tab 1, and
    // anything at or beyond the last edge gives -1.
    for (size_t j = 0; j + 1 < edges.size(); ++j)
        if (x >= edges[j] && x < edges[j + 1]) return int32_t(j);
    return -1;
}
