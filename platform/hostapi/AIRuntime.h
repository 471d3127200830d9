/* "AI Runtime Suite": which host is running. */
#ifndef QM_AIRUNTIME_H
#define QM_AIRUNTIME_H

#include "AITypes.h"

#define kAIRuntimeSuite "AI Runtime Suite"
#define kAIRuntimeSuiteVersion 12

typedef struct AIRuntimeSuite {
    /* The host's name, UTF-8, owned by the host. */
    AIErr (*GetAppName)(const char** name);
    /* The host's major version, e.g. 23. */
    AIErr (*GetAppMajorVersion)(ASInt32* major);
    AIErr (*GetAppMinorVersion)(ASInt32* minor);
    /* Bytes of memory the host could still take: what the system reports as available. */
    AIErr (*GetAppFreeMemory)(uint64_t* bytes);
} AIRuntimeSuite;

#endif
