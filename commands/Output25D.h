// The 2.5D relief output: the selected paths become a relief file, filled with the relief spot
// colour of the mode, written with one EPS per ink as the layered output writes them. A modal
// dialog asks for the mode, the number of relief layers, the edge shape and the build-up order;
// each is stored as a preference the moment it changes, and OK runs the export.
#pragma once

#include <cstdint>
#include <vector>

#include "AIPathStyle.h"
#include "AdmSuites.h"

// The integer preference, or def when it is outside min..max; a missing key leaves *value as
// it was (callers set 0 first, which reads as def). A host error is returned, *value unchanged.
int32_t GetIntegerPrefInRange(const char* key, int32_t* value, int32_t def, int32_t min,
                              int32_t max);

// The selected paths and compound paths that are not hidden, nor inside hidden art or a
// compound path, in selection order.
int32_t CollectReliefPaths(std::vector<AIArtHandle>* list);
// The layered export with the relief file; reports its own errors and undoes every change.
int32_t ExportReliefLayers(const std::vector<AIArtHandle>& list);
// The document state for the relief file: a bottom layer "Temp" of relief-filled copies, every
// layer but the first and that one hidden.
int32_t BuildReliefLayer(const std::vector<AIArtHandle>& list);
// Fills style with the relief spot colour of the mode (made, or set back to its definition)
// and leaves it unstroked.
int32_t MakeReliefStyle(AIPathStyle* style, int32_t mode);

int32_t InitOutput25DDialog(AdmDialogHandle dialog);
void OnOutput25DOk(AdmItemHandle item, AdmNotifierHandle notifier);
void OnOutput25DLayers(AdmItemHandle item, AdmNotifierHandle notifier);
void OnOutput25DShape(AdmItemHandle item, AdmNotifierHandle notifier);
void OnOutput25DOrder(AdmItemHandle item, AdmNotifierHandle notifier);
void OnOutput25DMode(AdmItemHandle item, AdmNotifierHandle notifier);
