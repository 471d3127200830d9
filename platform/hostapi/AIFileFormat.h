/* "AI File Format Suite": the formats the host can write documents in, in a fixed order.
 * Formats are host objects that live as long as the host; they need no open document. */
#ifndef QM_AIFILEFORMAT_H
#define QM_AIFILEFORMAT_H

#include "AITypes.h"

#define kAIFileFormatSuite "AI File Format Suite"
#define kAIFileFormatSuiteVersion 14

/* The host's EPS format, and its own format (SVG). */
#define kAIEPSFileFormatName "Adobe Illustrator EPSF"
#define kAISVGFileFormatName "SVG"

typedef struct _AIFileFormat* AIFileFormatHandle;

typedef struct AIFileFormatSuite {
    AIErr (*CountFileFormats)(ASInt32* count);
    /* kAIIndexOutOfRangeErr for n below 0 or at or past the count, *format null. */
    AIErr (*GetNthFileFormat)(ASInt32 n, AIFileFormatHandle* format);
    /* The name, owned by the host; kSPBadParameterError for an unknown format. */
    AIErr (*GetFileFormatName)(AIFileFormatHandle format, const char** name);
} AIFileFormatSuite;

#endif
