/* "AI Context Suite": the host's main window and the application context of a plug-in. */
#ifndef QM_AICONTEXT_H
#define QM_AICONTEXT_H

#include "AITypes.h"

#define kAIContextSuite "AI Context Suite"
#define kAIContextSuiteVersion 9

typedef struct AIContextSuite {
    /* The host's main window (a realized GdkWindow* in this host); kCantHappenErr and null when
     * the host runs without a display. */
    AIErr (*GetPlatformAppWindow)(AIWindowRef* window);
    /* Opens a context for work a plug-in does outside a host message; contexts nest and are
     * popped in reverse order. */
    AIErr (*PushAppContext)(SPPluginRef self, AIAppContextHandle* context);
    AIErr (*PopAppContext)(AIAppContextHandle context);
} AIContextSuite;

#endif
