// Start-up and shutdown of the main plug-in: the globals block, the language, the toolkit, the
// menus, the preferences and the notifiers.
#pragma once

#include <cstdint>

struct SPInterfaceMessage;

int32_t StartupPlugin(SPInterfaceMessage* message);
// The part of start-up that runs inside an error frame; reports its own failures.
int32_t InitializePlugin(SPInterfaceMessage* message);
int32_t ShutdownPlugin(SPInterfaceMessage* message);
// Ends the launcher and the toolkit.
void FinalizePlugin(SPInterfaceMessage* message);

// Saves the C runtime's locale name for the user's default, whole however long, in
// PluginGlobals and switches the runtime to "C" rules. Raises a host error.
void SaveUserLocale();
