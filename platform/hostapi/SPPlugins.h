/* "SP Plug-ins Suite": a plug-in's name and file. */
#ifndef QM_SPPLUGINS_H
#define QM_SPPLUGINS_H

#include "SPTypes.h"

#define kSPPluginsSuite "SP Plug-ins Suite"
#define kSPPluginsSuiteVersion 6

typedef struct SPPluginsSuite {
    /* The name is the host's copy, valid while the plug-in is known to the host. */
    SPErr (*GetPluginName)(SPPluginRef plugin, const char** name);
    SPErr (*SetPluginName)(SPPluginRef plugin, const char* name);
    /* The shared object the plug-in was loaded from, as an absolute wide path. */
    SPErr (*GetPluginFileSpecification)(SPPluginRef plugin, SPPlatformFileSpecification* file);
} SPPluginsSuite;

#endif
