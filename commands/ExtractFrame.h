// The Outline command: a cut frame around the selected artwork, offset by the user's settings
// and stroked with the cut contour; and the same frame steps without the dialog and the stroke
// for the Subtract command.
//
// Every step runs in an error frame of its own and returns 0 or an error code.
#pragma once

#include <cstdint>

#include "AIArt.h"
#include "AIArtSet.h"
#include "AdmSuites.h"

// The frame around the current selection with offset 0, miter join, miter limit 4 and inner
// contours kept (these settings stay in memory for the next dialog); no copy, no stroke, no
// report, no undo.
int32_t ExtractFrameWithOptions();

// The progress display: the total resets the count; each step shows "<label> (step / total) ".
void SetProgressTotal(int16_t total);
void StepProgress();

// Where the frame is built and stays: a layer that shows, prints and clips nothing, so the
// frame prints and cuts. own: the command made the layer for it.
struct FrameLayer {
    AILayerHandle layer = nullptr;
    bool own = false;
};

// Copies the selection to the top of the frame's layer (*layer), selected: the layer of the
// first selected object that shows, prints and clips nothing, else a new layer above the first
// selected object's. Nothing selected shows "no path selected" and cancels.
int32_t PrepareWorkingCopy(FrameLayer* layer);
bool ShouldDuplicateArt(AIArtHandle art, AIArtSet set);
// Removes the hidden objects inside copy but its clipping paths; raises the host's errors.
void DisposeHiddenBelow(AIArtHandle copy);
int32_t DuplicateSelectionIntoLayer(AIArtSet set, AIArtHandle layerGroup);
// Reduces the selection to plain filled paths, outlined and merged.
int32_t NormalizeSelectionForFrame();
// Disposes of the entries that are still valid and are not groups, one an entry on the
// progress display, stopping at the cancel key.
int32_t DisposeNonGroupArt(AIArtSet set);

// What the command does before its dialog: unpainted paths deselected, the working copy made
// and reduced to plain filled paths.
int32_t PrepareFrameArt(FrameLayer* layer);
// What the command does after its dialog, with the settings in the plug-in's globals: the
// frame united, offset and stroked with the cut contour, the frame alone selected.
int32_t BuildFrame(const FrameLayer& layer);

// The dialog's procedures.
int32_t InitExtractFrameDialog(AdmDialogHandle dialog);
void OnExtractFrameOk(AdmItemHandle item, AdmNotifierHandle notifier);
void OnJoinTypePopup(AdmItemHandle item, AdmNotifierHandle notifier);
