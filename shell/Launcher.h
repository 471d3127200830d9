// The launcher palette: a host panel with one icon button per command, whose clicks reach the
// plug-in through the panel window's replaced window procedure.
#pragma once

#include <cstdint>

#include "window_handles.h"

// Makes the panel, its buttons and tool tip, and replaces the panel window's procedure.
// Returns 0 or the code raised; after a failure there is no panel.
int32_t CreateLauncherPanel();
LRESULT LauncherPanelWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// A click on one of the buttons runs its command; true when the message was such a click.
bool HandleLauncherCommand(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The panel window's procedure from before it was replaced; 0 when none was saved.
LRESULT CallPreviousPanelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Puts the panel window's own procedure back and destroys the panel, at shutdown.
void DestroyLauncherPanel();
