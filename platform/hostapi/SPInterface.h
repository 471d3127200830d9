/* "SP Interface Suite": sending a message to a plug-in. */
#ifndef QM_SPINTERFACE_H
#define QM_SPINTERFACE_H

#include "SPTypes.h"

#define kSPInterfaceSuite "SP Interface Suite"
#define kSPInterfaceSuiteVersion 2

typedef struct SPInterfaceSuite {
    /* Delivers (caller, selector, message) to the plug-in's entry point; the entry point's result
     * lands in *result. The call fails only when the message cannot be delivered. */
    SPErr (*SendMessage)(SPPluginRef plugin, const char* caller, const char* selector,
                         void* message, SPErr* result);
    /* Fills the message's common data (SPMessageData) for plugin. */
    SPErr (*SetupMessage)(SPPluginRef plugin, void* message);
    /* Ends a message made by SetupMessage: the common data is cleared. */
    SPErr (*EmptyMessage)(SPPluginRef plugin, void* message);
} SPInterfaceSuite;

#endif
