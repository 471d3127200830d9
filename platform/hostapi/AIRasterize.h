/* "AI Rasterize Suite": art made into raster art. Versions 11 and 12 have the same slots here. */
#ifndef QM_AIRASTERIZE_H
#define QM_AIRASTERIZE_H

#include "AIRaster.h"
#include "AITypes.h"

#define kAIRasterizeSuite "AI Rasterize Suite"
#define kAIRasterizeSuiteVersion 11

/* The colour type of the raster made: a raster colour space (AIRaster.h). The stand-in host
 * makes kRasterizeARGB rasters only. */
typedef ASInt32 AIRasterizeType;
#define kRasterizeARGB kARGBColorSpace

/* No option is offered: options must be kRasterizeOptionsNone. */
typedef ASInt32 AIRasterizeOptions;
#define kRasterizeOptionsNone 0

typedef struct AIRasterizeSettings {
    AIRasterizeType type;
    AIReal resolution;      /* pixels an inch, above 0; 72 gives a pixel a point */
    AIBoolean antialiasing; /* false: each pixel is painted fully or not at all */
    AIRasterizeOptions options;
} AIRasterizeSettings;

/* Reports how far rasterizing has come; not called by the stand-in host, which rasterizes in
 * one step. */
typedef AIBoolean (*AIRasterizeProgressProc)(ASInt32 current, ASInt32 total);

typedef struct AIRasterizeSuite {
    /* The bounds of the set's art as it is painted: geometric bounds, text by its glyph
     * outlines, stroke widths not counted. honorCropBox: no larger than the artboard. Entries
     * that are gone are passed over; nothing left: the empty rectangle (0, 0, 0, 0). */
    AIErr (*ComputeArtBounds)(AIArtSet artSet, AIRealRect* artBounds, AIBoolean honorCropBox);
    /* A new raster art of the set's art (objects inside others listed in the set are painted
     * once, with their container) over artBounds, placed by paintOrder and placementArt. Its
     * pixels: one for every 72 / resolution points, the top-left pixel at the top-left corner of
     * artBounds, transparent where nothing is painted (alpha, red, green, blue, not
     * premultiplied). The set's art is painted in the reverse of its order (sets list the
     * front first). An empty set or bounds, or more than 32767 pixels a side:
     * kSPBadParameterError; more than 2^26 pixels in all: kSPOutOfMemoryError; another type or
     * options: kSPUnimplementedError. */
    AIErr (*Rasterize)(AIArtSet artSet, const AIRasterizeSettings* settings,
                       const AIRealRect* artBounds, ASInt16 paintOrder, AIArtHandle placementArt,
                       AIArtHandle* raster, AIRasterizeProgressProc progressProc);
} AIRasterizeSuite;

#endif
