/* "AI Undo Suite": taking back the changes of the current command. */
#ifndef QM_AIUNDO_H
#define QM_AIUNDO_H

#include "AITypes.h"

#define kAIUndoSuite "AI Undo Suite"
#define kAIUndoSuiteVersion 9

typedef struct AIUndoSuite {
    /* Restores the document as it was when the current command began; kNoDocumentErr without
     * a document. */
    AIErr (*UndoChanges)(void);
} AIUndoSuite;

#endif
