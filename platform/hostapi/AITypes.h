/* Types and handles of the AI suites. */
#ifndef QM_AITYPES_H
#define QM_AITYPES_H

#include "SPTypes.h"

typedef ASBoolean AIBoolean;
typedef ASErr AIErr;
typedef double AIReal;

typedef struct AIRealPoint {
    AIReal h, v;
} AIRealPoint;

typedef struct AISize {
    AIReal width, height;
} AISize;

/* Page coordinates in points, y upwards: top > bottom. */
typedef struct AIRealRect {
    AIReal left, top, right, bottom;
} AIRealRect;

/* Maps (x, y) to (a x + c y + tx, b x + d y + ty). */
typedef struct AIRealMatrix {
    AIReal a, b, c, d, tx, ty;
} AIRealMatrix;

/* Opaque host objects. */
typedef struct _AIMenuItem* AIMenuItemHandle;
typedef struct _AIMenuGroup* AIMenuGroup;
typedef struct _AINotifier* AINotifierHandle;
typedef struct _AITool* AIToolHandle;
typedef struct _AIPanel* AIPanelRef;
typedef struct _AIAppContext* AIAppContextHandle;
typedef struct _AIUnicodeString* AIUnicodeStringRef;

/* Document objects. The host checks every handle it is given: a handle to an object that was
 * disposed of or taken back by an undo is refused with an error, never followed. */
typedef struct _AIArt* AIArtHandle;
typedef struct _AILayer* AILayerHandle;
typedef struct _AIArtSet* AIArtSet;
typedef struct _AICustomColor* AICustomColorHandle;
typedef struct _AIGradient* AIGradientHandle;
typedef struct _AIPattern* AIPatternHandle;
typedef struct _AISymbol* AIPatternSymbolHandle;
typedef struct _AISwatchList* AISwatchListRef;
typedef struct _AISwatch* AISwatchRef;
typedef struct _AIFilePath* AIFilePathRef;
typedef struct _AIDocument* AIDocumentHandle;

/* The host's main window: a GdkWindow* in this host. */
typedef void* AIWindowRef;
/* A panel's window: a GdkWindow* in this host. */
typedef void* AIPanelPlatformWindow;

#endif
