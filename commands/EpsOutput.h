// The output to the RIP: the whole document as one EPS, or one EPS per ink in use, written by
// the host's "Adobe Illustrator EPSF" format. Every change made for writing is undone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "AITypes.h"
#include "InkClassification.h"

// One file of the whole document, under the name chosen in the save dialog. Reports its own
// errors and returns 0.
int32_t ExportWholeDocument();
// One file per ink, named after the chosen name, the number of files, the time and the ink.
// Reports its own errors and returns 0.
int32_t ExportInkLayers();

// What the 2.5D export adds to the layered export: its relief file, placed in the list by the
// scan, prepared by its own function and named with a tail after the ink code.
struct ReliefFile {
    size_t pathCount;
    std::function<int32_t()> prepare;
    std::function<int32_t(char* tail, size_t size)> nameTail;
};
// The layered export on table (reset first, and again at the end), with the relief file when
// relief is not null. Reports its own errors, undoes every change and returns 0.
int32_t ExportLayeredFiles(InkTable* table, const ReliefFile* relief);

// The save dialog, opened on the stored folder with defaultName; chosen (kEpsNameSize bytes)
// gets its answer, and the folder of that answer is stored. True when a name was chosen.
// A name that does not fit its buffer raises the name-too-long error.
constexpr size_t kEpsNameSize = 260;
bool ChooseEpsFile(const char* defaultName, char* chosen);

// Union of every layer's bounds, empty layers counting as (0, 0, 0, 0).
int32_t GetDocumentArtBounds(AIRealRect* bounds);
// A layer's artwork, a clipping group counted by its clipping paths.
int32_t GetLayerArtBounds(AILayerHandle layer, AIRealRect* bounds);
// The same; *found false when the layer holds nothing with bounds.
int32_t FindLayerArtBounds(AILayerHandle layer, bool* found, AIRealRect* bounds);
// The union of the group's direct children that are clipping paths; *found false when none.
int32_t GetClipPathBounds(AIArtHandle group, bool* found, AIRealRect* bounds);
// An unpainted closed rectangle on top of the layer, so every file gets the same page box.
int32_t AddBoundsRectangle(AILayerHandle layer, const AIRealRect& bounds);
void GetTimeOfDay(int16_t* hour, int16_t* minute, int16_t* second);

// The name the layered files are built from: name without an extension of at most four
// characters after its '.', never cutting into a folder or the name's first character.
void CutEpsExtension(char* name);
