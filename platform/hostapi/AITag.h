/* "AI Tag Suite": named values kept on art objects, written back with the document.
 *
 * A tag has a name (unique on its object), a type ("string", "integer", "real" or
 * "boolean") and its value as UTF-8 text. Texts the host hands out stay valid until the
 * object's tags change, the object goes or an undo runs; copy them to keep them. Stale handles
 * are refused with kAIBadHandleErr; without a document kNoDocumentErr. */
#ifndef QM_AITAG_H
#define QM_AITAG_H

#include "AITypes.h"

#define kAITagSuite "AI Tag Suite"
#define kAITagSuiteVersion 4

typedef struct AITagSuite {
    /* Adds the tag or replaces the one of the same name. kSPBadParameterError for an empty
     * name, another type or a null value. */
    AIErr (*SetTag)(AIArtHandle art, const char* name, const char* type, const char* value);
    /* kAINotFoundErr when the object has no tag of that name; type may be null. */
    AIErr (*GetTag)(AIArtHandle art, const char* name, const char** type, const char** value);
    AIErr (*CountTags)(AIArtHandle art, ASInt32* count);
    /* The name of the nth tag in the order they were first set; kAIIndexOutOfRangeErr past
     * the count. */
    AIErr (*GetNthTagName)(AIArtHandle art, ASInt32 n, const char** name);
} AITagSuite;

#endif
