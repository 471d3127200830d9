/* "SP Access Suite": which plug-in is running, and keeping a plug-in's code loaded. */
#ifndef QM_SPACCESS_H
#define QM_SPACCESS_H

#include "SPTypes.h"

#define kSPAccessSuite "SP Access Suite"
#define kSPAccessSuiteVersion 3

typedef struct SPAccessSuite {
    /* The plug-in whose message the host is delivering. */
    SPErr (*GetCurrentPlugin)(SPPluginRef* plugin);
    /* Keeps the plug-in's code loaded until the access is released. */
    SPErr (*AcquirePlugin)(SPPluginRef plugin, SPAccessRef* access);
    SPErr (*ReleasePlugin)(SPAccessRef access);
} SPAccessSuite;

#endif
