/* "AI Undo Suite": taking back the changes of the current command. */
#ifndef QM_AIUNDO_H
#define QM_AIUNDO_H

#include "AITypes.h"

#define kAIUndoSuite "AI Undo Suite"
#define kAIUndoSuiteVersion 9

typedef struct AIUndoSuite {
    /* Restores the document as it was when the current command began (the outermost command
     * the host started: a menu command or a tool press). It may be called again; objects that
     * existed then keep their handles, objects made since are gone for good. Outside a command
     * there is nothing to take back and nothing changes. kNoDocumentErr without a document. */
    AIErr (*UndoChanges)(void);
} AIUndoSuite;

#endif
