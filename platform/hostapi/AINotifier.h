/* "AI Notifier Suite": a plug-in asks to hear of host events by type. */
#ifndef QM_AINOTIFIER_H
#define QM_AINOTIFIER_H

#include "AITypes.h"

#define kAINotifierSuite "AI Notifier Suite"
#define kAINotifierSuiteVersion 4

#define kAIApplicationStartedNotifier "AI Application Started Notifier"
#define kAIDocumentOpenedNotifier "AI Document Opened Notifier"
#define kAIArtSelectionChangedNotifier "AI Art Selection Changed Notifier"

typedef struct AINotifierSuite {
    /* A new notifier is active. name and type are copied. */
    AIErr (*AddNotifier)(SPPluginRef self, const char* name, const char* type,
                         AINotifierHandle* notifier);
    AIErr (*GetNotifierName)(AINotifierHandle notifier, const char** name);
    AIErr (*GetNotifierType)(AINotifierHandle notifier, const char** type);
    /* An inactive notifier receives nothing. */
    AIErr (*IsNotifierActive)(AINotifierHandle notifier, AIBoolean* active);
    AIErr (*SetNotifierActive)(AINotifierHandle notifier, AIBoolean active);
    AIErr (*GetNotifierPlugin)(AINotifierHandle notifier, SPPluginRef* plugin);
    AIErr (*CountNotifiers)(ASInt32* count);
    AIErr (*GetNthNotifier)(ASInt32 n, AINotifierHandle* notifier);
} AINotifierSuite;

#endif
