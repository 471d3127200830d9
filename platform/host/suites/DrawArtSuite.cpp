// The AI Draw Art Suite: document art drawn by the host's renderer into image ports, which are
// the host's objects, listed in Host::image_ports until destroyed.
#include "AIDrawArt.h"
#include "ServedCall.h"
#include "geometry/Affine.h"
#include "geometry/Render.h"
#include "io/Picture.h"
#include "suites/SuiteStatus.h"
#include "suites/Suites.h"

#include <algorithm>
#include <memory>

struct _AIImagePort {
    qmgeo::Canvas canvas;
    std::vector<uint8_t> bytes; // what GetImagePixelData handed out last
};

namespace {

// Beyond this many pixels a port is refused as too large rather than tried.
constexpr int64_t kMaxPixels = int64_t(1) << 26;

_AIImagePort* FindPort(AIImagePortRef port) {
    for (const auto& known : g_host->image_ports)
        if (known.get() == port) return known.get();
    return nullptr;
}

AIErr CheckData(const AIDrawArtData* data) {
    if (!data || data->version != kAIDrawArtVersion || data->type != kAIDrawArtImagePortOutput)
        return kSPBadParameterError;
    if (!FindPort(data->output.imagePort.port)) return kAIBadHandleErr;
    return CheckArt(data->art);
}

qmgeo::PixelRect Pixels(const AIRect& r) {
    return {double(r.left), double(r.top), double(r.right), double(r.bottom)};
}

qmgeo::PixelRect Intersection(const qmgeo::PixelRect& a, const qmgeo::PixelRect& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

void Erase(qmgeo::Canvas& canvas, const qmgeo::PixelRect& r) {
    for (int32_t y = std::max(0, int32_t(r.top)); y < std::min(canvas.height, int32_t(r.bottom));
         ++y)
        for (int32_t x = std::max(0, int32_t(r.left)); x < std::min(canvas.width, int32_t(r.right));
             ++x)
            canvas.pixels[size_t(y) * size_t(canvas.width) + size_t(x)] = 0;
}

AIErr DrawArt(AIDrawArtData* data) {
    if (AIErr error = CheckData(data)) return error;
    qmgeo::Canvas& canvas = FindPort(data->output.imagePort.port)->canvas;
    const AIRect& out = data->output.imagePort.rect;
    qmgeo::PixelRect whole{0, 0, double(canvas.width), double(canvas.height)};
    qmgeo::PixelRect clip = Intersection(whole, Pixels(out));
    const AIRect& dest = data->destClipRect;
    if (dest.left || dest.top || dest.right || dest.bottom) {
        clip = Intersection(clip, Pixels(dest));
        if (data->eraseDestClipRect && !clip.Empty()) Erase(canvas, clip);
    }
    if (clip.Empty()) return kSPNoError;
    // The page seen from the origin with y downwards, then the caller's matrix, then the
    // output rectangle's place in the port.
    const AIRealPoint& o = data->origin;
    const AIRealMatrix& m = data->matrix;
    qmdoc::Matrix view{m.a, m.b, m.c, m.d, m.tx + out.left, m.ty + out.top};
    qmdoc::Matrix from_origin{1, 0, 0, -1, -o.h, o.v};
    qmgeo::RenderOptions options;
    options.to_canvas = qmgeo::Multiply(view, from_origin);
    options.clip = clip;
    options.read_picture = g_host->picture_reader;
    if (options.read_picture) options.placed_bytes = qmio::PictureFileBytes;
    // Art that would paint more objects than the host paints at once is refused.
    return qmgeo::DrawArt(*CurrentDocument(), ToArt(data->art), canvas, options)
               ? kSPNoError
               : kSPOutOfMemoryError;
}

AIErr BeginOrEnd(AIDrawArtData* data, AIDrawArtFlags) {
    return CheckData(data);
}

AIErr CreateImagePort(ASInt32 width, ASInt32 height, AIImagePortRef* port) {
    if (!port) return kSPBadParameterError;
    *port = nullptr;
    if (width < 1 || height < 1 || width > qmgeo::kMaxCanvasSide || height > qmgeo::kMaxCanvasSide)
        return kSPBadParameterError;
    if (int64_t(width) * height > kMaxPixels) return kSPOutOfMemoryError;
    auto made = std::make_shared<_AIImagePort>();
    made->canvas = qmgeo::NewCanvas(width, height);
    g_host->image_ports.push_back(made);
    *port = made.get();
    return kSPNoError;
}

AIErr DestroyImagePort(AIImagePortRef port) {
    if (!FindPort(port)) return kAIBadHandleErr;
    std::erase_if(g_host->image_ports, [&](const auto& known) { return known.get() == port; });
    return kSPNoError;
}

AIErr GetImagePixelData(AIImagePortRef port, unsigned char** data, ASInt32* rowBytes,
                        ASInt32* pixelBytes) {
    _AIImagePort* found = FindPort(port);
    if (!found) return kAIBadHandleErr;
    if (!data) return kSPBadParameterError;
    found->bytes = qmgeo::ArgbBytes(found->canvas);
    *data = found->bytes.data();
    if (rowBytes) *rowBytes = found->canvas.width * 4;
    if (pixelBytes) *pixelBytes = 4;
    return kSPNoError;
}

AIDrawArtSuite suite;

} // namespace

void RegisterDrawArtSuite(Host& host) {
    QM_SERVE(kAIDrawArtSuite, suite, DrawArt, DrawArt);
    QM_SERVE(kAIDrawArtSuite, suite, BeginDrawArt, BeginOrEnd);
    QM_SERVE(kAIDrawArtSuite, suite, EndDrawArt, BeginOrEnd);
    QM_SERVE(kAIDrawArtSuite, suite, CreateImagePort, CreateImagePort);
    QM_SERVE(kAIDrawArtSuite, suite, DestroyImagePort, DestroyImagePort);
    QM_SERVE(kAIDrawArtSuite, suite, GetImagePixelData, GetImagePixelData);
    ServeSuite(host, kAIDrawArtSuite, {11, 11, 11, 11}, {Layout(suite)});
}
