// The document's art in the EPS: what is painted, in which order, and how paths are drawn.
//
// Layers that are visible and printed, the bottom layer first; in each, objects that are not
// hidden, back (last child) to front. Hidden objects count nowhere, not in the bounds either. A
// clipped group clips its other children to its clipping paths together (non-zero winding, or
// even-odd for a single even-odd path); one without a clipping path paints unclipped. A compound
// path is one path with its first path's style. Fill paints before stroke. Symbol instances paint
// their symbol's art under their matrix, plug-in art its result. Opacity and blending modes are
// left out: PostScript has neither. Art the host holds nothing to draw for (meshes, mystery paths,
// empty text) paints nothing; text that is not empty is refused, because the host cannot outline it
// yet.
#pragma once

#include <string>

#include "DocumentModel.h"
#include "EpsOutput.h"
#include "EpsPaint.h"

namespace qmio::eps {

// The union of the geometric bounds of the objects walked (unpainted paths included, clipped
// groups by their clipping paths, symbol instances and plug-in art whole).
struct Extent {
    bool any = false;
    qmdoc::Rect box;
    void Add(const qmdoc::Rect& r);
};

// Throws EpsError naming the object at fault.
void PaintDocument(Out& out, const qmdoc::Document& doc, Inks& inks, Extent& extent);

// Where an object is, for messages: path 2 in group 1 on layer "Layer 1".
std::string DescribeArt(const qmdoc::Document& doc, qmdoc::ArtRef art);

} // namespace qmio::eps
