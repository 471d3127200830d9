/* "AI File Path Suite": file paths as host objects. A path is made by NewFilePath and lives
 * until the caller disposes of it; a path the host does not know (never made, or disposed of)
 * is refused with kSPBadParameterError. Paths use '/' between folders and are UTF-8 inside
 * the host; texts handed out are new Unicode strings the caller disposes of. */
#ifndef QM_AIFILEPATH_H
#define QM_AIFILEPATH_H

#include "AITypes.h"

#define kAIFilePathSuite "AI File Path Suite"
#define kAIFilePathSuiteVersion 6

typedef struct AIFilePathSuite {
    /* A new empty path. */
    AIErr (*NewFilePath)(AIFilePathRef* path);
    AIErr (*DisposeFilePath)(AIFilePathRef path);
    /* Sets the path to text. expandName makes a relative path absolute against the current
     * folder, with "." and ".." resolved; an empty text gives the empty path either way. A
     * text holding U+0000 is kSPBadParameterError and leaves the path as it was. */
    AIErr (*SetFromUnicodeString)(AIFilePathRef path, AIUnicodeStringRef text,
                                  AIBoolean expandName);
    AIErr (*GetAsUnicodeString)(AIFilePathRef path, AIUnicodeStringRef* text);
    /* Cuts the extension of the file name (from its last '.', unless the name starts with
     * it): "a/poster.eps" becomes "a/poster"; "a/.profile" and "a.b/c" stay as they are. */
    AIErr (*RemoveExtension)(AIFilePathRef path);
    /* The file name, the last part of the path ("" for the empty path or a folder ending
     * in '/'). */
    AIErr (*GetFileNameForDisplay)(AIFilePathRef path, AIUnicodeStringRef* name);
} AIFilePathSuite;

#endif
