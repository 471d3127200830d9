/* Types and handles of the AI suites. */
#ifndef QM_AITYPES_H
#define QM_AITYPES_H

#include "SPTypes.h"

typedef ASBoolean AIBoolean;
typedef ASErr AIErr;
typedef double AIReal;

typedef struct AIRealPoint {
    AIReal h, v;
} AIRealPoint;

typedef struct AISize {
    AIReal width, height;
} AISize;

/* Opaque host objects. */
typedef struct _AIMenuItem* AIMenuItemHandle;
typedef struct _AIMenuGroup* AIMenuGroup;
typedef struct _AINotifier* AINotifierHandle;
typedef struct _AITool* AIToolHandle;
typedef struct _AIPanel* AIPanelRef;
typedef struct _AIAppContext* AIAppContextHandle;
typedef struct _AIUnicodeString* AIUnicodeStringRef;

/* The host's main window: a GdkWindow* in this host. */
typedef void* AIWindowRef;
/* A panel's window: a GdkWindow* in this host. */
typedef void* AIPanelPlatformWindow;

#endif
