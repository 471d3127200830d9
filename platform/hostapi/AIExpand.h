/* "AI Expand Suite": art made plain. */
#ifndef QM_AIEXPAND_H
#define QM_AIEXPAND_H

#include "AITypes.h"

#define kAIExpandSuite "AI Expand Suite"
#define kAIExpandSuiteVersion 4

/* What Expand expands; the stand-in host offers these and no others. */
#define kExpandPluginArt 0x0001       /* plug-in art becomes the art it draws */
#define kExpandSymbolInstances 0x0040 /* a symbol instance becomes a copy of its symbol art */
#define kExpandShowProgress 0x8000    /* the host's progress display runs while it works */

typedef struct AIExpandSuite {
    /* Expands art as flags say: the expanded art takes its place and is selected with
     * everything in it, and art goes. Art the flags do not name (plain art) stays as it is and
     * the call succeeds. steps (how finely blends and gradients would be divided) is not used.
     * Flags beyond the ones above: kSPUnimplementedError. */
    AIErr (*Expand)(AIArtHandle art, ASInt32 flags, ASInt32 steps);
} AIExpandSuite;

#endif
