// The AI Rasterize Suite: art painted into new raster art by the host's renderer.
#include "AIRasterize.h"
#include "ServedCall.h"
#include "geometry/Render.h"
#include "io/Picture.h"
#include "suites/SuiteStatus.h"
#include "suites/Suites.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

namespace {

// Beyond this many pixels a raster is refused as too large rather than tried.
constexpr int64_t kMaxPixels = int64_t(1) << 26;

// Null for a set the host does not know.
const _AIArtSet* KnownSet(AIArtSet artSet) {
    // Looks the handle up among g_host->art_sets, so an unknown handle gives null instead of being
    // dereferenced.
    return FindOwned(g_host->art_sets, artSet);
}

// The set's entries that are still there and not inside another entry (they are painted with
// it), in the set's order.
std::vector<qmdoc::ArtRef> PaintedEntries(const qmdoc::Document& doc, const _AIArtSet& set) {
    // The first pass collects the indices of live entries, so the second pass can tell whether an
    // ancestor was also listed. For the set {group G, path P inside G}, only G is kept.
    std::set<uint32_t> listed;
    for (qmdoc::ArtRef art : set.art)
        if (qmdoc::GetArt(doc, art)) listed.insert(art.index);
    std::vector<qmdoc::ArtRef> out;
    for (qmdoc::ArtRef art : set.art) {
        if (!qmdoc::GetArt(doc, art)) continue;
        bool inside = false;
        // Walks up the parents to the root and stops at the first listed ancestor.
        for (qmdoc::ArtRef up = qmdoc::Parent(doc, art); up && !inside; up = qmdoc::Parent(doc, up))
            inside = listed.count(up.index) > 0;
        // The linear search drops repeated entries and keeps the first one.
        if (!inside && std::find(out.begin(), out.end(), art) == out.end()) out.push_back(art);
    }
    return out;
}

// Forms the union of the entries' extents in y-up coordinates, where top is the larger value. Art
// with no extent is skipped. Returns false and leaves box untouched when no entry has an extent.
bool Extent(const qmdoc::Document& doc, const std::vector<qmdoc::ArtRef>& art, qmdoc::Rect* box) {
    bool any = false;
    for (qmdoc::ArtRef a : art) {
        qmdoc::Rect r;
        if (!qmgeo::ArtExtent(doc, a, &r)) continue;
        if (any) {
            box->left = std::min(box->left, r.left), box->right = std::max(box->right, r.right);
            box->bottom = std::min(box->bottom, r.bottom), box->top = std::max(box->top, r.top);
        } else {
            *box = r;
        }
        any = true;
    }
    return any;
}

// A set with no measurable art reports the zero rectangle.
AIErr ComputeArtBounds(AIArtSet artSet, AIRealRect* artBounds, AIBoolean honorCropBox) {
    qmdoc::Document* doc = CurrentDocument();
    if (!doc) return kNoDocumentErr;
    const _AIArtSet* set = KnownSet(artSet);
    if (!set) return kAIBadHandleErr;
    if (!artBounds) return kSPBadParameterError;
    qmdoc::Rect box;
    if (!Extent(*doc, PaintedEntries(*doc, *set), &box)) box = {};
    // Clips to the artboard. Art spanning x 500 to 600 on an artboard from 0 to 400 gives left 500
    // >= right 400, so the zero rectangle is reported.
    if (honorCropBox) {
        const qmdoc::Rect& crop = doc->state.artboard;
        box = {std::max(box.left, crop.left), std::min(box.top, crop.top),
               std::min(box.right, crop.right), std::max(box.bottom, crop.bottom)};
        if (box.left >= box.right || box.bottom >= box.top) box = {};
    }
    *artBounds = {box.left, box.top, box.right, box.bottom};
    return kSPNoError;
}

// Pixels across length points at scale pixels a point; 0 when it does not fit.
int32_t PixelsAcross(double length, double scale) {
    // The 1e-6 stops rounding error from adding a pixel: 100 points at 2 pixels a point, computed
    // as 200.0000001, gives 200, not 201. A negative, NaN or oversized result gives 0.
    double pixels = std::ceil(length * scale - 1e-6);
    return pixels >= 1 && pixels <= qmgeo::kMaxCanvasSide ? int32_t(pixels) : 0;
}

AIErr Rasterize(AIArtSet artSet, const AIRasterizeSettings* settings, const AIRealRect* artBounds,
                ASInt16 paintOrder, AIArtHandle placementArt, AIArtHandle* raster,
                AIRasterizeProgressProc) {
    // Clearing the output first means every failure below leaves it null.
    if (raster) *raster = nullptr;
    qmdoc::Document* doc = CurrentDocument();
    if (!doc) return kNoDocumentErr;
    const _AIArtSet* set = KnownSet(artSet);
    if (!set) return kAIBadHandleErr;
    if (!settings || !artBounds || !raster) return kSPBadParameterError;
    if (settings->type != kRasterizeARGB || settings->options != kRasterizeOptionsNone)
        return kSPUnimplementedError;
    // Resolution is in pixels per inch, at 72 points an inch, so 144 gives 2 pixels a point.
    double scale = settings->resolution / 72;
    const AIRealRect& b = *artBounds;
    // Right and bottom need no check here: a non-finite width or height makes PixelsAcross return
    // 0, which is refused below.
    if (!std::isfinite(scale) || scale <= 0 || !std::isfinite(b.left) || !std::isfinite(b.top))
        return kSPBadParameterError;
    int32_t width = PixelsAcross(b.right - b.left, scale);
    int32_t height = PixelsAcross(b.top - b.bottom, scale);
    std::vector<qmdoc::ArtRef> art = PaintedEntries(*doc, *set);
    if (width == 0 || height == 0 || art.empty()) return kSPBadParameterError;
    // 2^26 pixels allows 8192 x 8192 exactly. One more row is refused.
    if (int64_t(width) * height > kMaxPixels) return kSPOutOfMemoryError;

    qmgeo::RenderOptions options;
    // Maps (b.left, b.top) to pixel (0, 0) with y turned downwards. At scale 2, the point (b.left
    // + 10, b.top - 5) lands at (20, 10).
    options.to_canvas = {scale, 0, 0, -scale, -b.left * scale, b.top * scale};
    options.antialias = settings->antialiasing;
    options.read_picture = g_host->picture_reader;
    if (options.read_picture) options.placed_bytes = qmio::PictureFileBytes;
    // A picture rasterized at its own resolution is copied, not painted.
    std::vector<uint8_t> pixels;
    // Copying is tried only for a single entry. When CopyRasterPixels declines, the art is painted
    // instead.
    if (art.size() != 1 ||
        !qmgeo::CopyRasterPixels(*doc, art[0], options.to_canvas, width, height, &pixels)) {
        qmgeo::Canvas canvas = qmgeo::NewCanvas(width, height);
        for (auto a = art.rbegin(); a != art.rend(); ++a) // sets list the front first
            if (!qmgeo::DrawArt(*doc, *a, canvas, options)) return kSPOutOfMemoryError;
        pixels = qmgeo::ArgbBytes(canvas);
    }

    qmdoc::ArtRef made;
    qmdoc::Status status = qmdoc::NewArt(*doc, qmdoc::ArtType::Raster,
                                         qmdoc::PaintOrder(paintOrder), ToArt(placementArt), &made);
    if (status != qmdoc::Status::Ok) return ToError(status);
    qmdoc::Art& made_art = *qmdoc::EditArt(*doc, made);
    made_art.raster_info = {width, height, kARGBColorSpace, 32, width * 4};
    made_art.pixels = std::make_shared<const std::vector<uint8_t>>(std::move(pixels));
    // The inverse of to_canvas, so pixel (20, 10) at scale 2 maps back to (b.left + 10, b.top -
    // 5).
    made_art.matrix = {1 / scale, 0, 0, -1 / scale, b.left, b.top};
    *raster = ToHandle(made);
    return kSPNoError;
}

AIRasterizeSuite suite;

} // namespace

void RegisterRasterizeSuite(Host& host) {
    QM_SERVE(kAIRasterizeSuite, suite, ComputeArtBounds, ComputeArtBounds);
    QM_SERVE(kAIRasterizeSuite, suite, Rasterize, Rasterize);
    ServeSuite(host, kAIRasterizeSuite, {11, 11, 11, 12}, {Layout(suite)});
}
