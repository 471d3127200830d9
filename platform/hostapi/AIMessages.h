/* Message records and callers/selectors of the AI host: menus, notifiers, tools. */
#ifndef QM_AIMESSAGES_H
#define QM_AIMESSAGES_H

#include "AITypes.h"
#include "SPMessages.h"

#define kCallerAIMenu "AI Menu"
#define kSelectorAIGoMenuItem "AI Go"
#define kSelectorAIUpdateMenuItem "AI Update"

#define kCallerAINotify "AI Notifier"
#define kSelectorAINotify "AI Notify"

#define kCallerAITool "AI Tool"
#define kSelectorAIEditToolOptions "AI Edit Options"
#define kSelectorAITrackToolCursor "AI Track Cursor"
#define kSelectorAIToolMouseDown "AI Mouse Down"
#define kSelectorAIToolMouseDrag "AI Mouse Drag"
#define kSelectorAIToolMouseUp "AI Mouse Up"
#define kSelectorAISelectTool "AI Select"
#define kSelectorAIDeselectTool "AI Deselect"
#define kSelectorAIReselectTool "AI Reselect"

/* "AI Menu": "AI Go" runs the item's command, "AI Update" asks for its state before it shows. */
typedef struct AIMenuMessage {
    SPMessageData d;
    AIMenuItemHandle menuItem;
} AIMenuMessage;

/* "AI Notifier"/"AI Notify": one of the plug-in's active notifiers fired. */
typedef struct AINotifierMessage {
    SPMessageData d;
    AINotifierHandle notifier;
    const char* type; /* the notification type, e.g. kAIDocumentOpenedNotifier */
    void* notifyData; /* per type; null for the types of AINotifier.h */
} AINotifierMessage;

/* Keyboard modifier word of a tool event. */
#define kAIShiftKeyModifier 0x0200
#define kAIOptionKeyModifier 0x0800
#define kAICommandKeyModifier 0x0100

typedef struct AIEvent {
    ASUInt32 when;      /* milliseconds of the host's clock */
    AIRealPoint where;  /* window coordinates */
    ASUInt16 modifiers; /* the modifier word above */
} AIEvent;

/* "AI Tool": a tool of the plug-in is selected, tracked or used. */
typedef struct AIToolMessage {
    SPMessageData d;
    AIToolHandle tool;
    AIRealPoint cursor; /* document (artboard) coordinates */
    AIReal pressure;    /* 0 to 1; 1 for a mouse */
    AIEvent* event;
} AIToolMessage;

#endif
