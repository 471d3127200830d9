// The host's "Adobe Illustrator EPSF" format: the document's painted art as a DSC-conforming
// EPS 3.0 file that a RIP separates.
//
// The bounding box is the union of the geometric bounds of the art on visible, printed layers
// (unpainted paths included, hidden objects not, clipped groups counted by their clipping
// paths), rounded outward, so every file of one export that carries the same bounds rectangle
// gets the same box; a box less than a point across is widened to whole points. The
// header lists the process inks and exactly the spot colours that paint something
// (%%DocumentProcessColors, %%DocumentCustomColors, %%CMYKCustomColor), where a RIP looks for
// them; each spot colour paints on its own plate. What is painted and how: EpsArt.h,
// EpsPaint.h, EpsImages.h.
#pragma once

#include <string>
#include <vector>

#include "DocumentModel.h"

namespace qmio {

// Glyph outlines of a text object's text in its text space (before TextData::matrix), as closed
// contours to fill with non-zero winding. False with a reason when the text cannot be outlined.
using TextOutliner = bool (*)(const qmdoc::TextData& text,
                              std::vector<std::vector<qmdoc::Segment>>* contours,
                              std::string* error);

// A picture of a page area as the page shows it once art has painted (the printed art behind
// it there, then art), on white: RGB at 8 bits a component, rows from the top, resolution
// pixels an inch. False with a reason.
using AreaPainter = bool (*)(const qmdoc::Document& doc, qmdoc::ArtRef art, const qmdoc::Rect& area,
                             double resolution, qmdoc::RasterInfo* info,
                             std::vector<uint8_t>* pixels, std::string* error);

struct EpsOptions {
    TextOutliner outline_text = nullptr; // null: text that is not empty is refused
    AreaPainter paint_area = nullptr;    // null: transparency that needs a picture is refused
    double picture_resolution = 300;     // of those pictures, pixels an inch
};

// Writes the art as it is walked into a temporary file beside path, renamed over path when
// complete. On failure path is untouched, no temporary file is left, and error gets one line
// naming the file and, where one is at fault, the object ("out.eps: path 2 on layer "Layer 1":
// a path with no segments").
bool WriteEps(const qmdoc::Document& doc, const std::string& path, std::string* error,
              const EpsOptions& options = {});

} // namespace qmio
