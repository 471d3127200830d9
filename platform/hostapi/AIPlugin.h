/* "AI Plugin Suite": what the host knows of a plug-in. */
#ifndef QM_AIPLUGIN_H
#define QM_AIPLUGIN_H

#include "AITypes.h"

#define kAIPluginSuite "AI Plugin Suite"
#define kAIPluginSuiteVersion 5

/* Option bits; the host keeps them and acts on none. */
#define kPluginWantsResultsOption (1 << 1)

typedef struct AIPluginSuite {
    AIErr (*SetPluginOptions)(SPPluginRef plugin, ASInt32 options);
    AIErr (*GetPluginOptions)(SPPluginRef plugin, ASInt32* options);
    AIErr (*GetPluginName)(SPPluginRef plugin, const char** name);
} AIPluginSuite;

#endif
