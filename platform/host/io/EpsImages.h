// Raster art and placed art in the EPS, as PostScript images in ASCII85: grey, RGB or CMYK at
// eight bits a component. An alpha channel becomes the image's mask, painted where alpha is at
// least half (PostScript has no partial transparency). Placed art embeds its linked PNG.
#pragma once

#include "DocumentModel.h"
#include "EpsOutput.h"
#include "EpsPaint.h"

namespace qmio::eps {

// Both throw EpsError for pixels that do not match the image's size, a linked file that cannot
// be read, or a matrix out of range. A flat matrix (or no pixels) paints nothing.
void WriteRaster(Out& out, const qmdoc::Art& art, Inks& inks);
void WritePlaced(Out& out, const qmdoc::Art& art, Inks& inks);

} // namespace qmio::eps
