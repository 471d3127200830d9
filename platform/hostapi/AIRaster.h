/* "AI Raster Suite": the pixels of raster art and where they lie on the page. Functions given
 * art that is not a raster answer kSPBadParameterError. */
#ifndef QM_AIRASTER_H
#define QM_AIRASTER_H

#include "AITypes.h"

#define kAIRasterSuite "AI Raster Suite"
#define kAIRasterSuiteVersion 10

/* A rectangle of whole pixels, y downwards: bottom > top. */
typedef struct AIRect {
    ASInt32 left, top, right, bottom;
} AIRect;

/* Colour spaces; kColorSpaceHasAlpha added puts an alpha channel before the colour channels
 * (kARGBColorSpace: alpha, red, green, blue). */
typedef ASInt16 AIRasterColorSpace;
#define kGrayColorSpace 0
#define kRGBColorSpace 1
#define kCMYKColorSpace 2
#define kColorSpaceHasAlpha 0x10
#define kAGrayColorSpace (kGrayColorSpace | kColorSpaceHasAlpha)
#define kARGBColorSpace (kRGBColorSpace | kColorSpaceHasAlpha)
#define kACMYKColorSpace (kCMYKColorSpace | kColorSpaceHasAlpha)

/* bounds: the pixel grid, which this host always reports from (0, 0), so right is the width
 * and bottom the height. A pixel is its channels in order, one byte each (bitsPerPixel is 8
 * times the channel count); rows are byteWidth bytes apart. flags and originalColorSpace are
 * not kept: they read back as 0 and as the colour space. */
typedef struct AIRasterRecord {
    ASInt16 flags;
    AIRect bounds;
    ASInt32 byteWidth;
    AIRasterColorSpace colorSpace;
    ASInt16 bitsPerPixel;
    AIRasterColorSpace originalColorSpace;
} AIRasterRecord;

/* Rows top .. bottom - 1, columns left .. right - 1, channels front .. back - 1. */
typedef struct AISlice {
    ASInt32 top, left, bottom, right, front, back;
} AISlice;

/* The caller's pixel buffer. bounds: the rows and columns it holds; the byte of channel k of
 * the pixel at row y, column x is at
 *   data + (y - bounds.top) * rowBytes + (x - bounds.left) * colBytes
 *        + channelInterleave[k] * (planeBytes ? planeBytes : 1).
 * A work slice's channels front .. back - 1 of the tile take the art slice's channels of the
 * raster in order. */
typedef struct AITile {
    void* data;
    AISlice bounds;
    ASInt32 rowBytes;
    ASInt32 colBytes;
    ASInt32 planeBytes;
    ASInt16 channelInterleave[32];
} AITile;

typedef struct AIRasterSuite {
    AIErr (*GetRasterInfo)(AIArtHandle raster, AIRasterRecord* info);
    /* Gives the raster a new pixel grid, all bytes zero. */
    AIErr (*SetRasterInfo)(AIArtHandle raster, const AIRasterRecord* info);
    /* Maps raster space to the page. Raster space: one unit a pixel, origin at the top-left
     * corner of the grid, y upwards, so the pixel of row r, column c covers x from c to c + 1
     * and y from -r - 1 to -r. */
    AIErr (*GetRasterMatrix)(AIArtHandle raster, AIRealMatrix* matrix);
    AIErr (*SetRasterMatrix)(AIArtHandle raster, const AIRealMatrix* matrix);
    /* Copies the raster's artSlice into the tile at workSlice (of the same rows, columns and
     * channel count, inside the tile's bounds). Slices outside the raster or the tile are
     * kSPBadParameterError, with nothing copied. */
    AIErr (*GetRasterTile)(AIArtHandle raster, const AISlice* artSlice, AITile* tile,
                           const AISlice* workSlice);
    /* Copies the tile's workSlice into the raster's artSlice. */
    AIErr (*SetRasterTile)(AIArtHandle raster, const AISlice* artSlice, AITile* tile,
                           const AISlice* workSlice);
} AIRasterSuite;

#endif
