// Raster art and placed art in the EPS, as PostScript images in ASCII85: grey, RGB or CMYK at
// eight bits a component. An alpha channel of bare and solid pixels alone becomes the image's
// mask; PostScript has no partial transparency, so a raster with pixels in between is printed
// as a picture of its area, as other transparent art is. Placed art embeds its linked picture.
#pragma once

#include "DocumentModel.h"
#include "EpsOutput.h"
#include "EpsPaint.h"

namespace qmio::eps {

// Both throw EpsError for pixels that do not match the image's size, a linked file that cannot
// be read, or a matrix out of range. A flat matrix (or no pixels) paints nothing.
void WriteRaster(Out& out, const qmdoc::Art& art, Inks& inks);
void WritePlaced(Out& out, const qmdoc::Art& art, Inks& inks);

// Whether raster art has pixels neither bare nor solid.
bool PartlyTransparent(const qmdoc::Art& art);

} // namespace qmio::eps
