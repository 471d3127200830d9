// The host's one renderer, on cairo: rasterizing art, drawing art into image ports and
// qmhost --render all paint the document through it, so they show the same picture.
//
// What is painted: paths and compound paths (fill, stroke with its dashes, caps and joins,
// even-odd rule), clipped groups (by the union of their clipping paths, which paint nothing),
// rasters, placed pictures (read through the caller's reader), text (by its glyph outlines),
// symbol instances and the result art of plug-in art, with each object's opacity and blending
// mode (an isolated group's parts blending among themselves only). Hidden
// objects are left out. Colours become RGB as a plain PostScript interpreter converts them
// (CMYK: 1 - min(1, C + K) and so on; grey: 1 - ink); a spot colour paints as its definition at
// its tint; a pattern as its first colour; gradients as cairo ramps with the same midpoints the
// EPS writer gives them; pictures pixel for pixel, unsmoothed, as PostScript draws images.
// Overprint is not shown. What cannot be painted
// (an unreadable picture, a singular matrix, a vanished colour) is left out.
#pragma once

#include "document/DocumentModel.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qmgeo {

// Pixels as cairo keeps them: one native-endian 32-bit word a pixel, alpha in the high byte,
// colours premultiplied by alpha; rows top to bottom, no padding.
struct Canvas {
    int32_t width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

// cairo draws on surfaces up to this many pixels a side.
constexpr int32_t kMaxCanvasSide = 32767;

// A canvas of transparent pixels; sides from 1 to kMaxCanvasSide.
Canvas NewCanvas(int32_t width, int32_t height);

// A rectangle of the canvas, pixels, y downwards.
struct PixelRect {
    double left = 0, top = 0, right = 0, bottom = 0;
    bool Empty() const { return !(right > left && bottom > top); }
};

// Reads a picture file into raster pixels (as the host's picture reader does).
using PictureReader = bool (*)(const std::string& path, qmdoc::RasterInfo* info,
                               std::vector<uint8_t>* pixels, std::string* error);

struct RenderOptions {
    qmdoc::Matrix to_canvas{1, 0, 0, -1, 0, 0}; // page points to canvas pixels
    bool antialias = true;                      // off: every pixel painted fully or not at all
    PictureReader read_picture = nullptr;       // placed art; null: placed art is left out
    qmdoc::PlacedPictureBytes placed_bytes;     // placed art's size for the budget; null: none
    PixelRect clip;                             // empty: the whole canvas
};

// Paints art, with everything inside it, over what the canvas holds. False, with nothing
// painted, when the art would paint more than qmdoc::kExpandedBudget allows (symbols inside
// symbols).
bool DrawArt(const qmdoc::Document& doc, qmdoc::ArtRef art, Canvas& canvas,
             const RenderOptions& options);

// Paints the art of every visible layer, the bottom layer first; false as DrawArt, with the
// reason in *refused when given.
bool DrawLayers(const qmdoc::Document& doc, Canvas& canvas, const RenderOptions& options,
                std::string* refused = nullptr);

// Paints what a printed page shows once art has painted: the art of the printed layers that
// lies behind it (layers below, then what stands behind it in each group that holds it), then
// art. Clipping of the groups that hold art is not applied (the caller clips). False when art
// is not on a layer.
bool DrawUpTo(const qmdoc::Document& doc, qmdoc::ArtRef art, Canvas& canvas,
              const RenderOptions& options);

// The canvas as the document's ARGB rasters hold pixels: alpha, red, green, blue, one byte
// each, colours not premultiplied; width * 4 bytes a row.
std::vector<uint8_t> ArgbBytes(const Canvas& canvas);

// What rasterizing art alone onto a canvas of width x height gives (ArgbBytes' layout), copied
// straight from its pixels when art is a visible, opaque RGB raster landing pixel for pixel on
// whole canvas pixels (unscaled, unturned, unmirrored). False for any other art, which is then
// to be painted.
bool CopyRasterPixels(const qmdoc::Document& doc, qmdoc::ArtRef art, const qmdoc::Matrix& to_canvas,
                      int32_t width, int32_t height, std::vector<uint8_t>* argb);

// The bounds of art as the renderer sees its geometry: the document's geometric bounds, with
// text frames by their glyph outlines (stroke widths not counted). False when art has none.
bool ArtExtent(const qmdoc::Document& doc, qmdoc::ArtRef art, qmdoc::Rect* bounds);
// Where art puts ink: ArtExtent with the reach of every painted stroke (text's too).
bool PaintedExtent(const qmdoc::Document& doc, qmdoc::ArtRef art, qmdoc::Rect* bounds);

} // namespace qmgeo
