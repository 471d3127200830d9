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

#include "DocumentModel.h"

namespace qmio {

// Writes the art as it is walked into a temporary file beside path, renamed over path when
// complete. On failure path is untouched, no temporary file is left, and error gets one line
// naming the file and, where one is at fault, the object ("out.eps: path 2 on layer "Layer 1":
// a path with no segments").
bool WriteEps(const qmdoc::Document& doc, const std::string& path, std::string* error);

} // namespace qmio
