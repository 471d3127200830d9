// Geometry changed only through the host: its menu commands run by name, its outline-stroke
// command, its Offset Path action and its pathfinder operations. Each runs in an error frame
// of its own and returns 0 or an error code; the host's cancel key gives 0x7001.
#pragma once

#include <cstdint>

// Sends the menu message for the first host menu item named itemName to the plug-in (or the
// host) that owns it. 0x7003 when no item has the name; otherwise the host's or the
// receiver's error.
int32_t InvokeMenuItemByName(const char* itemName, const char* caller, const char* selector);

// Widens hairline strokes of the selected paths, drops paths shorter than 1 pt, and runs the
// host's "OffsetPath v22" so strokes become filled shapes; the result is selected.
int32_t OutlineSelectedStrokes();

// Orients the selected paths, drops those the offset would shrink away, and plays the host's
// "ai_plugin_offset" event. joinKey is a language key ("<kMiterJoinType>", "<kRoundJoinType>";
// anything else is a bevel). The offset paths come out selected above their sources.
int32_t OffsetSelection(float offset, const char* joinKey, float miterLimit);

// The host's pathfinder operation of that number (0 to 12) on the selection; any other number
// does nothing.
int32_t RunPathfinderOperation(int32_t operation);
int32_t UniteSelection();      // 0, only with more than one selected object
int32_t MergeSelection();      // 8
int32_t MinusFrontSelection(); // 3
