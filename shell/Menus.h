// The plug-in's menu group, items and application-started notifier.
#pragma once

#include <cstdint>

struct SPInterfaceMessage;

// Item names the host keeps; shared with the auto-trace plug-in where noted.
constexpr const char* kSharedMenuGroup = "Quillmarch Group"; // item and group, shared
constexpr const char* kOwnMenuGroup = "Quillmarch Quillmarch Group";

// Adds the shared sub-menu (unless another plug-in did), the own group, the ten items and the
// application-started notifier; handles go into PluginGlobals. Returns 0 or the code raised.
int32_t AddPluginMenus(SPInterfaceMessage* message);
