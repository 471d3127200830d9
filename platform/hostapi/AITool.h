/* "AI Tool Suite": tools a plug-in adds to the host's tool box, and the current tool. */
#ifndef QM_AITOOL_H
#define QM_AITOOL_H

#include "AITypes.h"

#define kAIToolSuite "AI Tool Suite"
#define kAIToolSuiteVersion 18

/* A tool number meaning "no tool", for the group and tool-set references of AddTool. */
#define kNoTool (-2)

/* Options of AddTool. */
#define kToolWantsToTrackCursorOption 1 /* the tool hears "AI Track Cursor" */

/* What AddTool takes from version 18 on. Texts are UTF-8 and copied; icons are resource ids of
 * the plug-in's own. */
typedef struct AIAddToolData {
    const char* title;
    const char* tooltip;
    ASInt32 normalIconResID;
    ASInt32 darkIconResID;
    ASInt32 sameGroupAs;   /* a tool number, or kNoTool */
    ASInt32 sameToolsetAs; /* a tool number, or kNoTool */
    ASInt32 iconType;      /* 2: PNG pictures */
} AIAddToolData;

/* Versions 16 and 17: the same record without the icon type. */
typedef struct AIAddToolData17 {
    const char* title;
    const char* tooltip;
    ASInt32 normalIconResID;
    ASInt32 darkIconResID;
    ASInt32 sameGroupAs;
    ASInt32 sameToolsetAs;
} AIAddToolData17;

/* The slots of every version; only AddTool's record differs (AIToolSuite17 below). */
#define QM_AI_TOOL_SUITE_SLOTS(AddToolData)                                                        \
    AIErr (*AddTool)(SPPluginRef self, const char* name, const AddToolData* data,                  \
                     ASInt32 options, AIToolHandle* tool);                                         \
    AIErr (*GetToolName)(AIToolHandle tool, const char** name);                                    \
    AIErr (*GetToolOptions)(AIToolHandle tool, ASInt32* options);                                  \
    AIErr (*SetToolOptions)(AIToolHandle tool, ASInt32 options);                                   \
    AIErr (*GetToolPlugin)(AIToolHandle tool, SPPluginRef* plugin);                                \
    /* The current tool; null when no tool is current. */                                          \
    AIErr (*GetSelectedTool)(AIToolHandle* tool);                                                  \
    AIErr (*SetSelectedTool)(AIToolHandle tool);                                                   \
    AIErr (*CountTools)(ASInt32* count);                                                           \
    /* Tools in the order they were added, from 0. */                                              \
    AIErr (*GetNthTool)(ASInt32 n, AIToolHandle* tool);                                            \
    AIErr (*GetToolHandleFromNumber)(ASInt32 number, AIToolHandle* tool);                          \
    AIErr (*GetToolNumberFromName)(const char* name, ASInt32* number);                             \
    AIErr (*GetToolNumberFromHandle)(AIToolHandle tool, ASInt32* number);                          \
    AIErr (*GetToolNameFromNumber)(ASInt32 number, const char** name);                             \
    /* The title and tool tip, UTF-8, owned by the host. */                                        \
    AIErr (*GetToolTitle)(AIToolHandle tool, const char** title);                                  \
    AIErr (*SetToolTitle)(AIToolHandle tool, const char* title);                                   \
    AIErr (*GetTooltip)(AIToolHandle tool, const char** tooltip);                                  \
    AIErr (*SetTooltip)(AIToolHandle tool, const char* tooltip);                                   \
    AIErr (*SetToolIcons)(AIToolHandle tool, ASInt32 normalIconResID, ASInt32 darkIconResID);      \
    AIErr (*GetToolIcons)(AIToolHandle tool, ASInt32* normalIconResID, ASInt32* darkIconResID);    \
    AIErr (*GetToolBounds)(AIToolHandle tool, AIRealRect* bounds);

typedef struct AIToolSuite {
    QM_AI_TOOL_SUITE_SLOTS(AIAddToolData)
} AIToolSuite;

typedef struct AIToolSuite17 {
    QM_AI_TOOL_SUITE_SLOTS(AIAddToolData17)
} AIToolSuite17;

#endif
