/* "AI URL Suite": the user's web browser. */
#ifndef QM_AIURL_H
#define QM_AIURL_H

#include "AITypes.h"

#define kAIURLSuite "AI URL Suite"
#define kAIURLSuiteVersion 3

typedef struct AIURLSuite {
    /* Whether a browser can be started: the desktop's opener is there. */
    AIBoolean (*IsBrowserPresent)(void);
    /* Opens an http or https address (UTF-8) in the browser; any other address is refused with
     * kSPBadParameterError, a browser that cannot be started answers kCantHappenErr. */
    AIErr (*OpenURL)(const char* url);
    AIErr (*OpenURLInNewWindow)(const char* url);
    AIErr (*GetBrowserName)(const char** name);
} AIURLSuite;

#endif
