/* "AI Symbol Suite": symbol instances. Versions 7 and 8 have the same slots here. */
#ifndef QM_AISYMBOL_H
#define QM_AISYMBOL_H

#include "AITypes.h"

#define kAISymbolSuite "AI Symbol Suite"
#define kAISymbolSuiteVersion 8

typedef struct AISymbolSuite {
    /* A copy of the instance's symbol art placed by paintOrder and prep, carried to where the
     * instance shows it (stroke widths scaled with it), with the instance's user attributes and
     * opacity; it is selected with everything in it. The instance stays: the caller disposes of
     * it. Art that is not a symbol instance: kSPBadParameterError; an instance whose symbol is
     * gone: kAIBadHandleErr. */
    AIErr (*BreakLinkToSymbol)(AIArtHandle symbolArt, ASInt16 paintOrder, AIArtHandle prep,
                               AIArtHandle* brokenArt);
} AISymbolSuite;

#endif
