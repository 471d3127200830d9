/* "AI User Suite": alerts, the host's file dialogs and the host's locale. */
#ifndef QM_AIUSER_H
#define QM_AIUSER_H

#include "AITypes.h"

#define kAIUserSuite "AI User Suite"
#define kAIUserSuiteVersion 16

typedef struct AIFileDialogFilter {
    AIUnicodeStringRef description; /* e.g. "Text files" */
    AIUnicodeStringRef pattern;     /* e.g. "*.txt" or "*" */
} AIFileDialogFilter;

typedef struct AIUserSuite {
    /* Modal alerts over the main window; in batch use the host prints "alert: TEXT". */
    AIErr (*ErrorAlert)(AIUnicodeStringRef text);
    AIErr (*MessageAlert)(AIUnicodeStringRef text);
    /* The host's file dialogs. On success *path is a new string the caller disposes of; when
     * the user cancels: kCanceledErr and *path untouched. filters may be null (count 0);
     * startPath and defaultName may be null. */
    AIErr (*GetFileDialog)(AIUnicodeStringRef title, const AIFileDialogFilter* filters,
                           ASInt32 filterCount, AIUnicodeStringRef startPath,
                           AIUnicodeStringRef* path);
    AIErr (*GetDirectoryDialog)(AIUnicodeStringRef title, AIUnicodeStringRef startPath,
                                AIUnicodeStringRef* path);
    AIErr (*PutFileDialog)(AIUnicodeStringRef title, const AIFileDialogFilter* filters,
                           ASInt32 filterCount, AIUnicodeStringRef defaultName,
                           AIUnicodeStringRef startPath, AIUnicodeStringRef* path);
    /* The host's locale code such as "en_US"; a new string the caller disposes of. */
    AIErr (*GetLocaleCode)(AIUnicodeStringRef* code);
} AIUserSuite;

#endif
