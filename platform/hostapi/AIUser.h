/* "AI User Suite": alerts, the host's file dialogs, the host's locale, its progress display
 * and the cancel key.
 *
 * Versions 15 to 17 are AIUserSuite; version 14 (AIUserSuite14) serves the same operations
 * without the slot before SetProgressText, so that SetProgressText and CloseProgress sit one
 * place earlier. */
#ifndef QM_AIUSER_H
#define QM_AIUSER_H

#include "AITypes.h"

#define kAIUserSuite "AI User Suite"
#define kAIUserSuiteVersion 16
#define kAIUserSuiteVersion14 14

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
    /* Whether the user has asked to cancel the operation under way (the cancel key). Each call
     * is one poll; qmhost --cancel-at N makes the Nth poll of the run answer true. */
    AIBoolean (*Cancel)(void);
    /* The host's progress display: current of max steps done (max 0 or less: no count shown).
     * It opens with the first update or text and stays until CloseProgress. */
    void (*UpdateProgress)(ASInt32 current, ASInt32 max);
    /* The slot version 15 adds; the stand-in offers nothing here (kSPUnimplementedError). */
    AIErr (*Reserved15)(void);
    /* The text the progress display shows; a null or unknown string shows none. */
    void (*SetProgressText)(AIUnicodeStringRef text);
    void (*CloseProgress)(void);
} AIUserSuite;

/* Version 14: the slots of the later versions, as documented there, without Reserved15. */
typedef struct AIUserSuite14 {
    AIErr (*ErrorAlert)(AIUnicodeStringRef text);
    AIErr (*MessageAlert)(AIUnicodeStringRef text);
    AIErr (*GetFileDialog)(AIUnicodeStringRef title, const AIFileDialogFilter* filters,
                           ASInt32 filterCount, AIUnicodeStringRef startPath,
                           AIUnicodeStringRef* path);
    AIErr (*GetDirectoryDialog)(AIUnicodeStringRef title, AIUnicodeStringRef startPath,
                                AIUnicodeStringRef* path);
    AIErr (*PutFileDialog)(AIUnicodeStringRef title, const AIFileDialogFilter* filters,
                           ASInt32 filterCount, AIUnicodeStringRef defaultName,
                           AIUnicodeStringRef startPath, AIUnicodeStringRef* path);
    AIErr (*GetLocaleCode)(AIUnicodeStringRef* code);
    AIBoolean (*Cancel)(void);
    void (*UpdateProgress)(ASInt32 current, ASInt32 max);
    void (*SetProgressText)(AIUnicodeStringRef text);
    void (*CloseProgress)(void);
} AIUserSuite14;

#endif
