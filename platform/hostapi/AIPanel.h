/* "AI Panel Suite": floating palettes owned by the host. */
#ifndef QM_AIPANEL_H
#define QM_AIPANEL_H

#include "AITypes.h"

#define kAIPanelSuite "AI Panel Suite"
#define kAIPanelSuiteVersion 4

typedef struct AIPanelSuite {
    /* A new hidden panel. id and title are copied; flyoutMenu may be null. */
    AIErr (*Create)(SPPluginRef self, AIUnicodeStringRef id, AIUnicodeStringRef title,
                    ASInt32 stateCount, const AISize* minimumSize, AIBoolean isResizable,
                    void* flyoutMenu, void* userData, AIPanelRef* panel);
    AIErr (*Destroy)(AIPanelRef panel);
    AIErr (*Show)(AIPanelRef panel, AIBoolean show);
    AIErr (*IsShown)(AIPanelRef panel, AIBoolean* shown);
    /* The panel's native window (realized, also while hidden). */
    AIErr (*GetPlatformWindow)(AIPanelRef panel, AIPanelPlatformWindow* window);
    AIErr (*GetUserData)(AIPanelRef panel, void** userData);
} AIPanelSuite;

#endif
