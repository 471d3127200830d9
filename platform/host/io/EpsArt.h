// The document's art in the EPS: what is painted, in which order, and how paths are drawn.
//
// Layers that are visible and printed, the bottom layer first; in each, objects that are not
// hidden, back (last child) to front. Hidden objects count nowhere, not in the bounds either. A
// clipped group clips its other children to its clipping paths together (non-zero winding, or
// even-odd for a single even-odd path); one without a clipping path paints unclipped. A compound
// path is one path with its first path's style. Fill paints before stroke. Symbol instances paint
// their symbol's art under their matrix, plug-in art its result. PostScript has no
// transparency: an object of less than full opacity (or a gradient whose stops are not opaque)
// over bare paper, painting one solid colour, paints in the colour it shows (a spot colour at a
// lighter tint, on its own plate); any other is flattened into a picture of its area (the art
// behind it there and itself, drawn by the caller's painter), and one that would mix a spot
// colour into such a picture is refused. Blending modes are left out. Text paints as its glyph
// outlines under its matrix (the
// caller supplies them); art the host holds nothing to draw for (meshes, mystery paths, empty
// text) paints nothing.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "DocumentModel.h"
#include "EpsOutput.h"
#include "EpsPaint.h"
#include "EpsWriter.h"

namespace qmio::eps {

// The union of the geometric bounds of the objects walked, when asked for (unpainted paths
// included, clipped groups by their clipping paths, symbol instances and plug-in art whole).
struct Extent {
    bool any = false;
    qmdoc::Rect box;
    void Add(const qmdoc::Rect& r);
};

// The pictures transparency is flattened into, in the order they are painted: the walk that
// writes nothing notes each one's area and size; PlanPictures then leaves out every picture a
// later one covers whole (that one shows the page as it is there by then), and the walk that
// writes draws the others.
struct PlannedPicture {
    qmdoc::Rect area;
    double resolution = 0; // pixels an inch
    double bytes = 0;      // of the picture the renderer draws
    bool drawn = true;
};
struct Pictures {
    std::vector<PlannedPicture> planned;
    size_t next = 0; // while writing: the next one the walk meets
};

// Throws EpsError naming the object at fault; for text that is not empty without outline_text.
// pictures: noted when extent is given (the walk that writes nothing), else drawn as planned.
void PaintDocument(Out& out, const qmdoc::Document& doc, Inks& inks, Extent* extent,
                   const EpsOptions& options, Pictures* pictures);

// Marks the pictures covered by later ones; throws EpsError when those left would take more
// than the picture budget (qmdoc::kExpandedBudget), before any is drawn.
void PlanPictures(Pictures* pictures);

// Whether anything in root (symbols' art included, through their instances) paints less than
// opaquely or blends: the EPS paints such art as a picture of where it shows on the page, which
// art inside a symbol has no one place for.
// known: what earlier calls found of symbols, by symbol index, kept by a caller that asks of
// many roots in one unchanged document.
using SymbolTransparency = std::unordered_map<uint32_t, bool>;
bool HoldsTransparency(const qmdoc::Document& doc, qmdoc::ArtRef root,
                       SymbolTransparency* known = nullptr);

// Where an object is, for messages: path 2 in group 1 on layer "Layer 1".
std::string DescribeArt(const qmdoc::Document& doc, qmdoc::ArtRef art);

} // namespace qmio::eps
