/* "AI Text Frame Suite": text frames as art. */
#ifndef QM_AITEXTFRAME_H
#define QM_AITEXTFRAME_H

#include "AITypes.h"

#define kAITextFrameSuite "AI Text Frame Suite"
#define kAITextFrameSuiteVersion 4

typedef struct AITextFrameSuite {
    /* The text's glyph outlines: a new group directly above the text frame (or legacy text)
     * holding one compound path per glyph, a letter's counters as its holes, painted as the
     * text is. The group and everything in it are selected; the text frame stays. Art that is
     * not text: kSPBadParameterError; no font to outline it with: kAINotFoundErr. */
    AIErr (*CreateOutline)(AIArtHandle textFrame, AIArtHandle* outline);
} AITextFrameSuite;

#endif
