/* "AI Draw Art Suite": document art drawn into the host's image ports, the way the host
 * paints it. */
#ifndef QM_AIDRAWART_H
#define QM_AIDRAWART_H

#include "AIRaster.h"
#include "AITypes.h"

#define kAIDrawArtSuite "AI Draw Art Suite"
#define kAIDrawArtSuiteVersion 11

/* An image port: width by height pixels, each alpha, red, green, blue, transparent until art
 * is drawn into it. A host object from CreateImagePort until DestroyImagePort; one the host does
 * not know is refused with kAIBadHandleErr. */
typedef struct _AIImagePort* AIImagePortRef;

/* The version of AIDrawArtData this host reads. */
#define kAIDrawArtVersion 11

/* Flags: kAIDrawArtPreviewMask draws art as it prints; the stand-in host draws every art so. */
typedef ASInt32 AIDrawArtFlags;
#define kAIDrawArtPreviewMask 1

/* Where the art goes: into an image port, the only output this host offers. */
#define kAIDrawArtImagePortOutput 2

/* An RGB colour, 16 bits a component. */
typedef struct AIExtendedRGBColorRec {
    ASUInt16 reserved; /* 0 */
    ASUInt16 red, green, blue;
} AIExtendedRGBColorRec;

typedef struct AIDrawArtData {
    ASInt16 version; /* kAIDrawArtVersion */
    AIDrawArtFlags flags;
    ASInt16 type; /* kAIDrawArtImagePortOutput */
    /* A document point p lands on the output at matrix applied to (p.h - origin.h,
     * origin.v - p.v): the page seen from origin with y downwards, scaled and moved by matrix,
     * in pixels from the top-left corner of output.imagePort.rect. */
    AIRealPoint origin;
    AIRealMatrix matrix;
    AIArtHandle art; /* what is drawn, with everything inside it; hidden art is left out */
    /* Pixels of the output the drawing stays inside (with the output rectangle); all zero: the
     * whole output rectangle. eraseDestClipRect: made transparent before drawing. */
    AIRect destClipRect;
    AIBoolean eraseDestClipRect;
    AIArtHandle interruptedArt;           /* not used: drawing is never interrupted */
    AIReal greekThreshold;                /* not used: text is always drawn in full */
    AIExtendedRGBColorRec selectionColor; /* not used: selections are not drawn */
    union {
        struct {
            AIImagePortRef port;
            AIRect rect; /* the pixels of the port drawn into */
        } imagePort;
    } output;
} AIDrawArtData;

typedef struct AIDrawArtSuite {
    /* Draws data->art into the output as the host paints it, anti-aliased, over what the output
     * holds. A record of another version or output type: kSPBadParameterError; an unknown port
     * or art that is gone: kAIBadHandleErr. */
    AIErr (*DrawArt)(AIDrawArtData* data);
    /* A drawing of data->art begins and ends: the record is checked as DrawArt checks it. */
    AIErr (*BeginDrawArt)(AIDrawArtData* data, AIDrawArtFlags flags);
    AIErr (*EndDrawArt)(AIDrawArtData* data, AIDrawArtFlags flags);
    /* A new port of width by height pixels (1 to 32767 each), all transparent. */
    AIErr (*CreateImagePort)(ASInt32 width, ASInt32 height, AIImagePortRef* port);
    AIErr (*DestroyImagePort)(AIImagePortRef port);
    /* The port's pixels: rows top to bottom, each pixel alpha, red, green, blue, one byte each,
     * colours not premultiplied. *data stays valid until the port is drawn into again or
     * destroyed. rowBytes and pixelBytes may be null. */
    AIErr (*GetImagePixelData)(AIImagePortRef port, unsigned char** data, ASInt32* rowBytes,
                               ASInt32* pixelBytes);
} AIDrawArtSuite;

#endif
