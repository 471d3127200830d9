// The main plug-in's state: one block of host memory, reached through one process-wide pointer.
// The host keeps the pointer while the plug-in's code is unloaded.
#pragma once

#include <cstdint>

#include "AITypes.h"

struct SPBasicSuite;
class wxWindow;

// Index of each command's menu item handle in PluginGlobals::menuItems.
enum MenuSlot : int {
    kMenuSlotAbout = 0,
    kMenuSlotCutline = 1,
    kMenuSlotOutline = 2,
    kMenuSlotLauncher = 3,
    kMenuSlotSubtract = 4,
    kMenuSlotOutput = 5,
    kMenuSlotSetting = 6,
    kMenuSlotBraille = 7,
    kMenuSlotMultiLayer = 8,
    kMenuSlotOutput25D = 9,
    kMenuSlotCount = 10
};

// The extract-frame dialog takes offsets and miter limits within +-this; stored values beyond
// it are brought into it when read.
constexpr float kExtractFrameValueLimit = 16000.0f;

struct PluginGlobals {
    AIMenuItemHandle menuItems[kMenuSlotCount];
    AINotifierHandle appStartedNotifier;
    AINotifierHandle documentOpenedNotifier;
    AIPanelRef launcherPanel;
    void* previousPanelProc; // the launcher window's procedure before it was replaced
    SPAccessRef pluginAccess;
    const SPBasicSuite* basic;
    char languageName[64];
    void* languageTable; // LanguageEntry records
    int32_t languageCount;
    float extractFrameOffset;
    char extractFrameJoin[32];
    float extractFrameMiterLimit;
    int32_t extractFrameInside;
    SPPluginRef pluginRef;
    float hostVersion;
    int32_t onlineInfoCheck;
    char qmEpsFilePath[300];
    int32_t printLayerCheck;
    char brailleType[1052];
    int16_t multiLayerMode;
    // The C runtime's locale name from before the switch to "C", whole however long it is:
    // a host memory block, null until saved.
    char* savedLocale;
    wxWindow* hostWindow;
    // This plug-in started the toolkit (rather than adopting a running one) and ends it.
    int32_t startedToolkit;
};

extern PluginGlobals* gPluginGlobals;
