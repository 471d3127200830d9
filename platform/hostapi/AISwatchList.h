/* "AI Swatch List Suite": the document's named colours as the swatches panel lists them. The
 * stand-in host has one list, the current document's: pass a null list for it (any other list
 * is kSPBadParameterError).
 *
 * A swatch reference names a place in the list: it stays with its swatch until swatches are
 * inserted or removed before it, and one past the end of the list is kAIBadHandleErr. */
#ifndef QM_AISWATCHLIST_H
#define QM_AISWATCHLIST_H

#include "AIColor.h"
#include "AIUnicodeString.h"

#define kAISwatchListSuite "AI Swatch List Suite"
#define kAISwatchListSuiteVersion 7

typedef struct AISwatchListSuite {
    AIErr (*CountSwatches)(AISwatchListRef list, ASInt32* count);
    AIErr (*GetNthSwatch)(AISwatchListRef list, ASInt32 n, AISwatchRef* swatch);
    /* The first swatch of that exact name; *swatch null (and no error) when there is none. */
    AIErr (*GetSwatchByName)(AISwatchListRef list, AIUnicodeStringRef name, AISwatchRef* swatch);
    /* A new swatch at index n (-1 or the count: at the end), unnamed and painting nothing. */
    AIErr (*InsertNthSwatch)(AISwatchListRef list, ASInt32 n, AISwatchRef* swatch);
    AIErr (*RemoveNthSwatch)(AISwatchListRef list, ASInt32 n);
    AIErr (*GetAIColor)(AISwatchRef swatch, AIColor* color);
    /* A custom colour, gradient or pattern must belong to the document. */
    AIErr (*SetAIColor)(AISwatchRef swatch, const AIColor* color);
    /* A new string the caller disposes of. */
    AIErr (*GetSwatchName)(AISwatchRef swatch, AIUnicodeStringRef* name);
    AIErr (*SetSwatchName)(AISwatchRef swatch, AIUnicodeStringRef name);
} AISwatchListSuite;

#endif
