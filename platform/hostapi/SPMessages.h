/* The entry point, the common message data and the SP callers and selectors. */
#ifndef QM_SPMESSAGES_H
#define QM_SPMESSAGES_H

#include "SPTypes.h"

struct SPBasicSuite;

/* SPMessageData.SPCheck of a message the host filled. */
#define kSPValidSPMessageData 'SPCk'

/* Every message record begins with this. */
typedef struct SPMessageData {
    ASInt32 SPCheck;            /* kSPValidSPMessageData */
    SPPluginRef self;           /* the receiving plug-in */
    void* globals;              /* kept by the host for the plug-in across unload and reload */
    struct SPBasicSuite* basic; /* the host's SP Basic Suite */
} SPMessageData;

/* Messages of the "SP Interface" and "SP Access" callers carry only the common data. */
typedef struct SPInterfaceMessage {
    SPMessageData d;
} SPInterfaceMessage;

typedef struct SPAccessMessage {
    SPMessageData d;
} SPAccessMessage;

/* The plug-in's exported entry point; its name is in the property list (PIPL.h). */
typedef SPErr (*SPPluginEntryProc)(const char* caller, const char* selector, void* message);

#define kSPInterfaceCaller "SP Interface"
#define kSPInterfaceStartupSelector "Startup"
#define kSPInterfaceShutdownSelector "Shutdown"
#define kSPInterfaceAboutSelector "About"

#define kSPAccessCaller "SP Access"
#define kSPAccessUnloadSelector "Unload"
#define kSPAccessReloadSelector "Reload"

#define kSPPluginsCaller "SP Plug-ins"

#endif
