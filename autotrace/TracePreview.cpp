// The trace dialog's preview and overview, drawn by the host's Draw Art into an image port and
// copied into an off-screen image kept for repaints; the tool radios, the zoom buttons and
// slider, the progress bar and the tab strips the dialog draws by hand.
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "ErrorTrap.h"
#include "TraceDialog.h"
#include "TraceErrors.h"
#include "TraceGlobals.h"
#include "TraceOutput.h"
#include "TracePipelines.h"
#include "TraceSession.h"
#include "TraceSuites.h"
#include "TraceView.h"

namespace {

constexpr int32_t kBlack = 0, kWhite = 1, kHighlight = 2, kDialogColour = 5, kDisabledText = 7;
constexpr TraceColor kEasyTabRed{65535, 0, 0};
constexpr int32_t kLeftButtonDown = 2;

// The trackers' own state between events.
struct TrackState {
    // Where the zoom tool was pressed, rounded; the release zooms from this point.
    AdmPoint zoomPress;
    // Nonzero while a hand drag is under way; the first drag event sets it, and an event that is
    // not a drag clears it.
    int32_t panning;
    AdmPoint panStart;
    // The preview centre at the start of the drag; every later event pans from this and panStart,
    // not from the last event.
    double panCentreX, panCentreY;
    // Nonzero from the zoom tool's press until a release that zooms; PaintView draws zoomRect only
    // while it is set.
    int32_t zoomDragging;
    AdmRect zoomRect;
} gTrack;

TraceGlobals& G() {
    return *gTraceGlobals;
}

// Sets up a Draw Art record that renders into the whole port with the art's top-left bound as
// origin; erase is true for the preview and false for the overview.
AIDrawArtData DrawRecord(AIImagePortRef port, int32_t width, int32_t height,
                         const AIRealMatrix& matrix, bool erase) {
    TraceGlobals& g = G();
    AIDrawArtData data{};
    data.version = kAIDrawArtVersion;
    data.flags = kAIDrawArtPreviewMask;
    data.type = kAIDrawArtImagePortOutput;
    data.origin = {g.artBounds[0], g.artBounds[1]};
    data.matrix = matrix;
    data.eraseDestClipRect = erase;
    data.greekThreshold = 10.0;
    data.selectionColor = {0, 20224, 32768, 65280};
    data.output.imagePort.port = port;
    data.output.imagePort.rect = {0, 0, width, height};
    return data;
}

void DrawInto(AIDrawArtData& data, AIArtHandle art) {
    // A null handle, or art the host no longer reports as valid, is skipped, so a view can be
    // drawn before an art exists.
    if (art == nullptr || !sAIArt->ValidArt(art, true)) return;
    data.art = art;
    RaiseError(sAIDrawArt->BeginDrawArt(&data, kAIDrawArtPreviewMask));
    RaiseError(sAIDrawArt->DrawArt(&data));
    RaiseError(sAIDrawArt->EndDrawArt(&data, kAIDrawArtPreviewMask));
}

// Copies the port's painted pixels over the white image (3 bytes a pixel).
void CopyPort(AIImagePortRef port, AdmImageHandle image, int32_t width, int32_t height) {
    unsigned char* pixels = nullptr;
    RaiseError(sAIDrawArt->GetImagePixelData(port, &pixels, nullptr, nullptr));
    uint8_t* out = sADMImage->BeginPixelAccess(image);
    if (out != nullptr) {
        const size_t count = size_t(width) * size_t(height);
        for (size_t i = 0; i < count; ++i) {
            const unsigned char* p = pixels + i * 4;
            // Only port pixels whose first byte is nonzero overwrite the white image; their next
            // three bytes are copied to the 3-byte pixel, so unpainted areas stay white.
            if (p[0] != 0) std::memcpy(out + i * 3, p + 1, 3);
        }
    }
    // Called even when access returned null, so each Begin has its matching End.
    sADMImage->EndPixelAccess(image);
}

// The two views as last rendered. The host draws them only when what they show changes, never
// on a repaint, so exposing the dialog costs nothing and its calls to the host follow the
// user's actions alone.
struct ViewImages {
    AdmImageHandle preview;
    AdmImageHandle overview;
} gViews;

// Renders a view through the host into a new off-screen image (paint fills the host's port),
// which replaces the view's kept one; the item is then repainted from it.
template <typename Paint>
void RenderView(AdmItemHandle item, AdmImageHandle* kept, double w, double h, Paint paint) {
    AdmImageHandle image = nullptr;
    AIImagePortRef port = nullptr;
    // Errors raised inside the lambda come back as its result, so the cleanup below runs on every
    // path.
    const int32_t result = RunGuarded([&]() -> int32_t {
        const auto width = int32_t(w), height = int32_t(h);
        image = sADMImage->Create(width, height);
        if (image == nullptr) RaiseError(kTraceOutOfMemoryError);
        AdmDrawerHandle imageDrawer = sADMImage->BeginDrawer(image);
        const AdmRect all{0, 0, width, height};
        sADMDrawer->SetADMColor(imageDrawer, kWhite);
        sADMDrawer->FillRect(imageDrawer, &all);
        RaiseError(sAIDrawArt->CreateImagePort(width, height, &port));
        paint(port, width, height);
        CopyPort(port, image, width, height);
        sAIDrawArt->DestroyImagePort(port);
        port = nullptr;
        sADMDrawer->SetADMColor(imageDrawer, kBlack);
        sADMDrawer->DrawRect(imageDrawer, &all);
        sADMImage->EndDrawer(image);
        // On success the new image becomes the kept one and the old one is left in image, to be
        // destroyed below; on an error the new image stays in image, so the old view is kept.
        std::swap(*kept, image);
        return 0;
    });
    // The port is still set only when an error struck between its creation and its destruction.
    if (port != nullptr) sAIDrawArt->DestroyImagePort(port);
    if (image != nullptr) sADMImage->Destroy(image);
    // The item is repainted whether or not rendering worked, from whichever image is now kept.
    sADMItem->Invalidate(item);
    if (result == 0) return;
    // A cancel is not reported, but the cancel item is redrawn in both cases.
    if (result != kTraceCanceledError) ReportError(result);
    RedrawItem(sADMItem->GetDialog(item), kTraceCancelItem);
}

// Paints a view from its kept image (white until it has one), with the zoom tool's rectangle
// over the preview while it is dragged.
void PaintView(AdmItemHandle item, AdmDrawerHandle drawer, AdmImageHandle image, bool zoomRect) {
    sADMItem->SetStyle(item, 4);
    if (image != nullptr) {
        const AdmPoint origin{0, 0};
        sADMDrawer->DrawADMImage(drawer, image, &origin);
    } else {
        AdmRect all{};
        sADMDrawer->GetBoundsRect(drawer, &all);
        sADMDrawer->SetADMColor(drawer, kWhite);
        sADMDrawer->FillRect(drawer, &all);
        sADMDrawer->SetADMColor(drawer, kBlack);
        sADMDrawer->DrawRect(drawer, &all);
    }
    // The dashed zoom rectangle appears only on the preview and only while a zoom drag is under
    // way; it is normalised so dragging up or left still gives a proper rectangle.
    if (!zoomRect || !gTrack.zoomDragging) return;
    sADMDrawer->SetADMColor(drawer, kBlack);
    for (const DashLine& d : DashedRectLines(NormalizeRect(gTrack.zoomRect), 2)) {
        const AdmPoint from{d.x1, d.y1}, to{d.x2, d.y2};
        sADMDrawer->DrawLine(drawer, &from, &to);
    }
}

void RenderPreview(AdmItemHandle item) {
    TraceGlobals& g = G();
    RenderView(item, &gViews.preview, g.previewWidth, g.previewHeight,
               [&](AIImagePortRef port, int32_t width, int32_t height) {
                   AIDrawArtData data =
                       DrawRecord(port, width, height, PreviewViewMatrix(g), true);
                   // The easy tab (mode 0) shows the threshold preview, any other tab the work
                   // copy; selection lines only on tab 1, trace lines on every tab.
                   if (g.viewPicture)
                       DrawInto(data, g.modeTab == 0 ? g.thresholdPreview : g.workCopy);
                   if (g.viewSelectLine && g.modeTab == 1) DrawInto(data, g.selectionLineArt);
                   if (g.viewTraceLine) DrawInto(data, g.traceLineArt);
               });
}

void DrawPreview(AdmItemHandle item, AdmDrawerHandle drawer) {
    PaintView(item, drawer, gViews.preview, true);
}

// The frame of the preview's visible part on the overview.
void ShapeOverviewFrame() {
    TraceGlobals& g = G();
    // The frame path is made once, inside the first art of the frame layer, and reused; if the
    // layer or art cannot be found, nothing is made and the overview shows no frame.
    if (!g.overviewDrawn) {
        AILayerHandle layer = nullptr;
        AIArtHandle group = nullptr;
        if (GetFrameLayer(&layer) != 0 || sAIArt->GetFirstArtOfLayer(layer, &group) != 0) return;
        if (sAIArt->NewArt(kPathArt, kPlaceInsideOnTop, group, &g.overviewArt) != 0) return;
        g.overviewDrawn = 1;
    }
    AIPathStyle style{};
    style.strokePaint = true;
    style.stroke.color.kind = kGrayColor;
    style.stroke.color.c.g.gray = 1.0;
    // Dividing by the overview scale keeps the frame's stroke width on screen the same whatever
    // the overview's scale.
    style.stroke.width = 0.4 / g.overviewScale;
    style.stroke.cap = kAIButtCap;
    style.stroke.join = kAIMiterJoin;
    style.stroke.miterLimit = 2.0;
    style.resolution = 800;
    sAIPathStyle->SetPathStyle(g.overviewArt, &style);
    const AIRealRect v = VisiblePart(g);
    const AIRealPoint corners[] = {{v.left, v.top}, {v.left, v.bottom}, {v.right, v.bottom},
                                   {v.right, v.top}};
    AIPathSegment segments[4];
    // Both handles sit on the anchor, so every point is a corner and the frame has straight edges.
    for (int k = 0; k < 4; ++k) segments[k] = {corners[k], corners[k], corners[k], true};
    sAIPath->SetPathSegmentCount(g.overviewArt, 4);
    sAIPath->SetPathSegments(g.overviewArt, 0, 4, segments);
    sAIPath->SetPathClosed(g.overviewArt, true);
}

void RenderOverview(AdmItemHandle item) {
    TraceGlobals& g = G();
    RenderView(item, &gViews.overview, g.overviewWidth, g.overviewHeight,
               [&](AIImagePortRef port, int32_t width, int32_t height) {
                   AIDrawArtData data =
                       DrawRecord(port, width, height, OverviewViewMatrix(g), false);
                   DrawInto(data, g.workCopy);
                   // The frame is reshaped before each overview render, so it follows the
                   // preview's current visible part.
                   ShapeOverviewFrame();
                   DrawInto(data, g.overviewArt);
               });
}

void DrawOverview(AdmItemHandle item, AdmDrawerHandle drawer) {
    PaintView(item, drawer, gViews.overview, false);
}

// What a view shows has changed: it is rendered again at once and repainted.
void OnPreviewNotify(AdmItemHandle item, AdmNotifierHandle notifier) {
    sADMItem->DefaultNotify(item, notifier);
    // Only a user-changed notification renders the view again; other notifications just get the
    // default handling.
    if (sADMNotifier->IsNotifierType(notifier, kADMUserChangedNotifier)) RenderPreview(item);
}

void OnOverviewNotify(AdmItemHandle item, AdmNotifierHandle notifier) {
    sADMItem->DefaultNotify(item, notifier);
    if (sADMNotifier->IsNotifierType(notifier, kADMUserChangedNotifier)) RenderOverview(item);
}

// ---- Tools and zoom -------------------------------------------------------------------------

void OnPreviewToolRadio(AdmItemHandle item, AdmNotifierHandle notifier) {
    sADMItem->DefaultNotify(item, notifier);
    if (!sADMNotifier->IsNotifierType(notifier, kADMUserChangedNotifier)) return;
    AdmDialogHandle dialog = sADMItem->GetDialog(item);
    const int32_t id = sADMItem->GetID(item);
    // The arrow item gives tool 0, the zoom item 3, and any other item, the hand, gives 2; the
    // three radios are then set so only the chosen one is on.
    G().previewTool = id == kArrowToolItem ? 0 : id == kZoomToolItem ? 3 : 2;
    sADMItem->SetBooleanValue(sADMDialog->GetItem(dialog, kArrowToolItem), G().previewTool == 0);
    sADMItem->SetBooleanValue(sADMDialog->GetItem(dialog, kZoomToolItem), G().previewTool == 3);
    sADMItem->SetBooleanValue(sADMDialog->GetItem(dialog, kHandToolItem), G().previewTool == 2);
    RedrawItem(dialog, kPreviewItem);
}

void DrawPreviewToolButton(AdmItemHandle item, AdmDrawerHandle drawer) {
    AdmRect bounds{};
    sADMDrawer->GetBoundsRect(drawer, &bounds);
    // A colour stored as the item's user data fills the button's background; with none, the dialog
    // colour is used.
    const auto* colour = reinterpret_cast<const TraceColor*>(sADMItem->GetUserData(item));
    if (colour != nullptr) {
        const AdmRGBColor rgb{colour->red, colour->green, colour->blue};
        sADMDrawer->SetRGBColor(drawer, &rgb);
    } else {
        sADMDrawer->SetADMColor(drawer, kDialogColour);
    }
    sADMDrawer->FillRect(drawer, &bounds);
    if (!sADMItem->IsVisible(item)) return;
    // The picture ids come back as the function results; the out arguments are not written.
    const int32_t picture =
        !sADMItem->IsEnabled(item)        ? sADMItem->GetDisabledPictureID(item, nullptr, nullptr)
        : sADMItem->GetBooleanValue(item) ? sADMItem->GetSelectedPictureID(item, nullptr, nullptr)
                                          : sADMItem->GetPictureID(item, nullptr, nullptr);
    sADMDrawer->DrawResPictureCentered(drawer, G().pluginRef, picture, &bounds);
}

void AfterZoom(AdmDialogHandle dialog) {
    // Keeps the slider in step with a zoom set by the buttons, then restyles the line arts for the
    // new zoom.
    sADMItem->SetFloatValue(sADMDialog->GetItem(dialog, kZoomSliderItem), float(G().zoom));
    RestyleViews();
}

void OnZoomOutButton(AdmItemHandle item, AdmNotifierHandle notifier) {
    if (!sADMNotifier->IsNotifierType(notifier, kADMUserChangedNotifier)) return;
    ZoomOutStep(G());
    AfterZoom(sADMItem->GetDialog(item));
}

void OnZoomInButton(AdmItemHandle item, AdmNotifierHandle notifier) {
    if (!sADMNotifier->IsNotifierType(notifier, kADMUserChangedNotifier)) return;
    ZoomInStep(G());
    AfterZoom(sADMItem->GetDialog(item));
}

void OnZoomSlider(AdmItemHandle item, AdmNotifierHandle notifier) {
    sADMItem->DefaultNotify(item, notifier);
    ZoomToSlider(G(), sADMItem->GetFloatValue(item));
    RestyleViews();
}

void DrawProgressBar(AdmItemHandle, AdmDrawerHandle drawer) {
    AdmRect bounds{};
    sADMDrawer->GetBoundsRect(drawer, &bounds);
    sADMDrawer->DrawSunkenRect(drawer, &bounds);
    sADMDrawer->SetADMColor(drawer, kDialogColour);
    sADMDrawer->FillRect(drawer, &bounds);
    AdmRect done = bounds;
    // The filled part runs from the left to progress times the right edge: at 0.4 with a right
    // edge of 200, it ends at 80.
    done.right = int32_t(float(bounds.right) * G().progress);
    sADMDrawer->SetADMColor(drawer, kHighlight);
    sADMDrawer->FillRect(drawer, &done);
}

// ---- Tracking the preview and the overview --------------------------------------------------

constexpr int32_t kAltKey = 0x80, kShiftKey = 0x20;
constexpr int32_t kPickCursor = 16009, kOpenHandCursor = 16010, kClosedHandCursor = 16011;
constexpr int32_t kZoomInCursor = 16013, kZoomLimitCursor = 16014, kZoomOutCursor = 16015;
constexpr int32_t kArrowCursor = -4;


bool Dragging(AdmTrackerHandle tracker) {
    // Action 1 also counts as dragging, along with what IsDragging reports.
    return sADMTracker->IsDragging(tracker) != 0 || sADMTracker->GetAction(tracker) == 1;
}

void SetCursor(AdmItemHandle item, int32_t id) {
    sADMItem->SetCursorID(item, G().pluginRef, id, nullptr);
}

AdmPoint TrackerPoint(AdmTrackerHandle tracker) {
    AdmPoint p{};
    sADMTracker->GetPoint(tracker, &p);
    return p;
}

void RedrawViews(AdmDialogHandle dialog) {
    RedrawItem(dialog, kPreviewItem);
    RedrawItem(dialog, kOverviewItem);
}

int32_t ZoomTrack(AdmItemHandle item, AdmTrackerHandle tracker) {
    TraceGlobals& g = G();
    AdmDialogHandle dialog = sADMItem->GetDialog(item);
    // Without the Alt modifier the tool zooms in; the cursor shows the limit cursor once the zoom
    // is already at its maximum or minimum.
    const bool zoomIn = sADMTracker->TestModifier(tracker, kAltKey) == 0;
    if (zoomIn)
        SetCursor(item, g.zoom < kMaxTraceZoom ? kZoomInCursor : kZoomLimitCursor);
    else
        SetCursor(item, g.zoom > g.minZoom ? kZoomOutCursor : kZoomLimitCursor);
    const AdmPoint p = TrackerPoint(tracker);
    const AdmPoint rounded = RoundedPoint(p.x, p.y);
    const int32_t action = sADMTracker->GetAction(tracker);
    // Action 2 is the left button's press and -2 its release.
    if (action == kLeftButtonDown) {
        gTrack.zoomPress = rounded;
        gTrack.zoomDragging = 1;
        gTrack.zoomRect = {rounded.x, rounded.y, rounded.x, rounded.y};
    } else if (action == -kLeftButtonDown) {
        // When ZoomRelease declines, 0 is returned and the drag state is left as it was.
        if (!ZoomRelease(g, zoomIn, gTrack.zoomPress, rounded)) return 0;
        sADMItem->SetFloatValue(sADMDialog->GetItem(dialog, kZoomSliderItem), float(g.zoom));
        RestyleViews();
        gTrack.zoomDragging = 0;
    } else if (Dragging(tracker) && gTrack.zoomDragging) {
        // The rectangle's far corner follows the raw pointer, while its start is the rounded press
        // point.
        gTrack.zoomRect.right = p.x;
        gTrack.zoomRect.bottom = p.y;
        sADMItem->Invalidate(item);
    }
    return 1;
}

int32_t PanTrack(AdmItemHandle item, AdmTrackerHandle tracker) {
    TraceGlobals& g = G();
    // Any event that is not a drag ends the pan, so the next drag starts again from the centre at
    // that moment.
    if (!Dragging(tracker)) {
        SetCursor(item, kOpenHandCursor);
        gTrack.panning = 0;
        return 1;
    }
    SetCursor(item, kClosedHandCursor);
    const AdmPoint p = TrackerPoint(tracker);
    if (!gTrack.panning) {
        gTrack.panning = 1;
        gTrack.panStart = p;
        gTrack.panCentreX = g.previewCenterX;
        gTrack.panCentreY = g.previewCenterY;
        return 1;
    }
    // Panning from the saved start centre by the whole offset since the press keeps repeated
    // events from adding up rounding errors.
    PanView(g, gTrack.panCentreX, gTrack.panCentreY, gTrack.panStart, p);
    RedrawViews(sADMItem->GetDialog(item));
    return 1;
}

// The picture's pixel under the tracker, with its colour from the current raster.
int32_t PickPixelAt(AdmTrackerHandle tracker) {
    TraceGlobals& g = G();
    const AdmPoint p = TrackerPoint(tracker);
    int32_t column = 0, row = 0;
    // A point outside the picture picks nothing.
    if (!PixelAtPreviewPoint(g, p.x, p.y, &column, &row)) return 0;
    g.pickedX = column;
    g.pickedY = row;
    const unsigned char* pixel =
        gTraceBuffers.current + (size_t(row) * size_t(g.rasterWidth) + size_t(column)) * 4;
    g.pickedRed = pixel[1];
    g.pickedGreen = pixel[2];
    g.pickedBlue = pixel[3];
    return 1;
}

void PickColour(AdmItemHandle item, AdmTrackerHandle tracker) {
    TraceGlobals& g = G();
    AdmDialogHandle dialog = sADMItem->GetDialog(item);
    // Shift adds to the selection; Alt subtracts only when Shift is not held, so Shift wins when
    // both are held.
    const int32_t add = sADMTracker->TestModifier(tracker, kShiftKey) != 0;
    const int32_t subtract = !add && sADMTracker->TestModifier(tracker, kAltKey) != 0;
    // The picture is captured into the current buffer again first, so the pick reads real colours
    // and not a buffer that earlier sampling has marked.
    RaiseError(CaptureRaster(g.workCopy, gTraceBuffers.current, &g.artSlice, &g.workSlice,
                             &g.tile, &g.rasterRecord));
    if (!PickPixelAt(tracker)) return;
    if (!PickColorTrace(add, subtract)) RaiseError(kTraceRegionError);
    // The old selection-line art is discarded and rebuilt from the new working list, and the trace
    // lines are then fitted again to match.
    if (g.selectionLineArt != nullptr && sAIArt->ValidArt(g.selectionLineArt, true))
        RaiseError(sAIArt->DisposeArt(g.selectionLineArt));
    g.selectionLineArt = nullptr;
    RaiseError(BuildPathArt(&g.selectionLineArt, g.rasterMatrix, gWorkingList,
                            g.selectionLineColor));
    RedrawItem(dialog, kPreviewItem);
    RaiseError(RetraceLines(dialog));
}

int32_t TrackPreview(AdmItemHandle item, AdmTrackerHandle tracker) {
    int32_t handled = 1;
    const int32_t result = RunGuarded([&]() -> int32_t {
        TraceGlobals& g = G();
        if (g.previewTool == 3) {
            handled = ZoomTrack(item, tracker);
        } else if (g.previewTool == 2) {
            handled = PanTrack(item, tracker);
        } else if (g.selectionKind == kSelectByThreshold) {
            SetCursor(item, kArrowCursor);
            sADMItem->Invalidate(item);
        } else {
            SetCursor(item, kPickCursor);
            if (sADMTracker->GetAction(tracker) == kLeftButtonDown) PickColour(item, tracker);
        }
        return 0;
    });
    // Errors are reported here because this is a host callback; a cancel is not reported. The
    // return value tells the host whether the event was handled.
    if (result != 0 && result != kTraceCanceledError) ReportError(result);
    return handled;
}

int32_t TrackOverview(AdmItemHandle item, AdmTrackerHandle tracker) {
    SetCursor(item, kOpenHandCursor);
    if (!Dragging(tracker)) return 1;
    SetCursor(item, kClosedHandCursor);
    TraceGlobals& g = G();
    const AdmPoint p = TrackerPoint(tracker);
    // Dragging on the overview moves the preview's centre to the art point under the pointer, then
    // redraws both views.
    const AIRealPoint centre = OverviewToArt(g, p.x, p.y);
    g.previewCenterX = centre.h;
    g.previewCenterY = centre.v;
    AdmDialogHandle dialog = sADMItem->GetDialog(item);
    RedrawItem(dialog, kOverviewItem);
    RedrawItem(dialog, kPreviewItem);
    return 1;
}

void Line(AdmDrawerHandle drawer, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    const AdmPoint from{x1, y1}, to{x2, y2};
    sADMDrawer->DrawLine(drawer, &from, &to);
}

} // namespace

int32_t RestyleViews() {
    return RunGuarded([&]() -> int32_t {
        TraceGlobals& g = G();
        // Colour channels run from 0 to 65535 and become 0 to 1; the width 0.5 / zoom keeps lines
        // half a point wide on screen, so at zoom 2 they are 0.25 points.
        auto style = [&](TraceColor colour) {
            AIPathStyle s{};
            s.strokePaint = true;
            s.stroke.color.kind = kThreeColor;
            s.stroke.color.c.rgb = {colour.red / 65535.0, colour.green / 65535.0,
                                    colour.blue / 65535.0};
            s.stroke.width = 0.5 / g.zoom;
            s.stroke.cap = kAIButtCap;
            s.stroke.join = kAIMiterJoin;
            s.stroke.miterLimit = 1.0;
            s.resolution = 72;
            return s;
        };
        auto restyle = [&](AIArtHandle art, const AIPathStyle& s) {
            if (art == nullptr || !sAIArt->ValidArt(art, true)) return;
            ASInt16 type = 0;
            RaiseError(sAIArt->GetArtType(art, &type));
            if (type == kPathArt) {
                RaiseError(sAIPathStyle->SetPathStyle(art, &s));
                return;
            }
            // Only a path or the direct children of a group are restyled; any other art type is
            // left alone.
            if (type != kGroupArt) return;
            AIArtHandle child = nullptr;
            RaiseError(sAIArt->GetArtFirstChild(art, &child));
            for (; child != nullptr; RaiseError(sAIArt->GetArtSibling(child, &child)))
                RaiseError(sAIPathStyle->SetPathStyle(child, &s));
        };
        restyle(g.selectionLineArt, style(g.selectionLineColor));
        // The easy tab (mode 0) always strokes trace lines red, whatever colour is set for them.
        restyle(g.traceLineArt, style(g.modeTab == 1 ? g.traceLineColor : kEasyTabRed));
        if (g.traceDialog != nullptr) {
            RedrawItem(g.traceDialog, kPreviewItem);
            RedrawItem(g.traceDialog, kOverviewItem);
        }
        return 0;
    });
}

void ReleaseViewImages() {
    // Each kept image is destroyed and its handle cleared, so a later render or paint starts from
    // white.
    for (AdmImageHandle* image : {&gViews.preview, &gViews.overview}) {
        if (*image != nullptr) sADMImage->Destroy(*image);
        *image = nullptr;
    }
}

void InstallPreviewProcedures(AdmDialogHandle dialog) {
    auto item = [&](int32_t id) { return sADMDialog->GetItem(dialog, id); };
    // The preview and the overview are drawn from their kept images, rendered again on user
    // changes, and tracked for the tools.
    sADMItem->SetDrawProc(item(kPreviewItem), DrawPreview);
    sADMItem->SetNotifyProc(item(kPreviewItem), OnPreviewNotify);
    sADMItem->SetTrackProc(item(kPreviewItem), TrackPreview);
    sADMItem->SetDrawProc(item(kOverviewItem), DrawOverview);
    sADMItem->SetNotifyProc(item(kOverviewItem), OnOverviewNotify);
    sADMItem->SetTrackProc(item(kOverviewItem), TrackOverview);
    for (int32_t id : {kArrowToolItem, kZoomToolItem, kHandToolItem}) {
        sADMItem->SetDrawProc(item(id), DrawPreviewToolButton);
        sADMItem->SetNotifyProc(item(id), OnPreviewToolRadio);
    }
    sADMItem->SetNotifyProc(item(kZoomOutItem), OnZoomOutButton);
    sADMItem->SetNotifyProc(item(kZoomSliderItem), OnZoomSlider);
    sADMItem->SetNotifyProc(item(kZoomInItem), OnZoomInButton);
    sADMItem->SetDrawProc(item(kProgressItem), DrawProgressBar);
}

void DrawTabStrip(AdmDrawerHandle drawer, const char* const* labels, int32_t count,
                  int32_t current, int32_t* edges, int32_t enabled) {
    AdmRect b{};
    sADMDrawer->GetBoundsRect(drawer, &b);
    // Y is the strip's baseline, 15 pixels below the top: tabs sit above it and the body box below
    // it.
    const int32_t L = b.left, T = b.top, R = b.right, B = b.bottom, Y = T + 15;
    const AdmRGBColor grey{0x5555, 0x5555, 0x5555};
    sADMDrawer->SetRGBColor(drawer, &grey);
    const AdmRect body{L, Y, R, B};
    sADMDrawer->DrawRect(drawer, &body);
    sADMDrawer->SetADMColor(drawer, kWhite);
    Line(drawer, L + 1, Y + 1, L + 1, B - 2);
    Line(drawer, L + 1, Y + 1, R - 2, Y + 1);
    sADMDrawer->SetADMColor(drawer, kDialogColour);
    Line(drawer, L + 1, Y, R - 1, Y);
    Line(drawer, L + 2, Y + 1, R - 2, Y + 1);
    const AdmRect row{L, T, R, Y};
    sADMDrawer->FillRect(drawer, &row);
    int32_t total = 0;
    for (int32_t j = 0; j < count; ++j) total += sADMDrawer->GetTextWidth(drawer, labels[j]);
    // When the labels plus 10 pixels each and a 20-pixel margin do not fit the width, font 2 is
    // used; the widths are measured after that change so the edges match the text that is drawn.
    if (total + 10 * count + 20 > R - L) sADMDrawer->SetFont(drawer, 2);
    std::vector<int32_t> widths;
    for (int32_t j = 0; j < count; ++j)
        widths.push_back(sADMDrawer->GetTextWidth(drawer, labels[j]));
    // The edges the track procedure hits against are the ones drawn here.
    const std::vector<int32_t> tabEdges = TabEdges(widths, current);
    // The caller's edges array receives every value TabEdges returns, so it must hold that many.
    std::copy(tabEdges.begin(), tabEdges.end(), edges);
    for (int32_t j = 0; j < count; ++j) {
        const int32_t w = widths[size_t(j)], x = tabEdges[size_t(j)];
        const AdmPoint at{x + 5, Y - 2};
        // The current tab is outlined in grey joined to the baseline, with a white inner line one
        // pixel in, which opens it onto the body.
        if (j == current) {
            sADMDrawer->SetRGBColor(drawer, &grey);
            Line(drawer, L, Y, x, Y);
            Line(drawer, x, T, x, Y);
            Line(drawer, x, T, x + w + 10, T);
            Line(drawer, x + w + 25, Y, x + w + 10, T);
            Line(drawer, x + w + 25, Y, R, Y);
            sADMDrawer->SetADMColor(drawer, kBlack);
            sADMDrawer->DrawText(drawer, labels[j], &at);
            sADMDrawer->SetADMColor(drawer, kWhite);
            Line(drawer, L + 1, Y + 1, x + 1, Y + 1);
            Line(drawer, x + 1, T + 1, x + 1, Y + 1);
            Line(drawer, x + 1, T + 1, x + w + 10, T + 1);
            Line(drawer, x + w + 25, Y + 1, x + w + 10, T + 1);
            Line(drawer, x + w + 25, Y + 1, R - 2, Y + 1);
            continue;
        }
        if (enabled)
            sADMDrawer->SetRGBColor(drawer, &grey);
        else
            sADMDrawer->SetADMColor(drawer, kDisabledText);
        Line(drawer, x, j == 0 ? Y : Y - 5, x, T);
        Line(drawer, x, T, x + w + 5, T);
        // The tab just left of the current one gets a shorter slope that ends 5 pixels above the
        // baseline, so it meets the current tab's outline.
        if (j + 1 == current)
            Line(drawer, x + w + 5, T, x + w + 15, Y - 5);
        else
            Line(drawer, x + w + 5, T, x + w + 20, Y);
        sADMDrawer->SetADMColor(drawer, enabled ? kBlack : kDisabledText);
        sADMDrawer->DrawText(drawer, labels[j], &at);
    }
}
