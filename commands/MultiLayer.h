// White and black ink layers under the top layer, for printing stacked white and black ink with
// the colour artwork: one layer "white", or "white" and "black", or "white", "black", "white",
// each holding one rectangle over the artwork of every visible layer. The count is chosen in a
// small dialog and kept (as the multi-layer mode) until the plug-in is unloaded.
#pragma once

#include <cstdint>

#include "AIColor.h"
#include "AdmSuites.h"

int32_t InitMultiLayerDialog(AdmDialogHandle dialog);
// OK: makes the layers while the dialog is up; what it made before a failure stays.
void OnMultiLayerOk(AdmItemHandle item, AdmNotifierHandle notifier);
// Radios 4, 5 and 6: the mode 1, 2 or 3 at once, even when the dialog is then cancelled.
void OnMultiLayerModeRadio(AdmItemHandle item, AdmNotifierHandle notifier);

// The union of the visible layers' artwork; a layer without art adds nothing.
int32_t GetVisibleArtBounds(AIRealRect* bounds);
// A closed, unstroked rectangle filled with colour, on top of the layer.
int32_t AddFilledLayerRectangle(AILayerHandle layer, const AIColor& colour,
                                const AIRealRect& bounds);
