// The plug-in's path lists as host artwork: groups of closed, stroked paths in the frame layer
// (the preview's selection and trace lines, and the result OK leaves), the outline mode's union
// of them, the re-trace helpers that rebuild the line arts, and the trace dialog's OK.
//
// A traced point (x right, y down, in pixels) lands on the document at the raster matrix applied
// to (x + 0.5, -(y + 0.5)) in single precision: a boundary pixel's outline runs through the
// pixel's centre. A point is a corner when its anchor lies on one of its handles.
#pragma once

#include <cstdint>

#include "AITypes.h"
#include "AdmSuites.h"
#include "TraceGlobals.h"
#include "trace_library.h"

// A new group on top of the frame layer holding one closed path per path of list, in list order,
// each above the one before, stroked 0.5 / zoom points wide in colour and not filled. A path of
// more points than a host path holds is refused with 'SEGM' before anything is made. A host
// error is returned (every caller shows it) and what was made before it stays.
int32_t BuildPathArt(AIArtHandle* out, const AIRealMatrix& matrix, const TracePathList& list,
                     TraceColor colour);
// Gives the frame layer its final title: the translated "<kFrameLayerName>" and the smallest
// number from 1 that no layer's title holds yet.
int32_t RenameFrameLayer();

// Unites the paths of the group art twice through the host's pathfinder (the preview's other
// arts kept out of it); art then refers to what the union left selected. Failures end the pass
// quietly.
void OutlineModePass(AIArtHandle* art);
// The steps of the pass.
int32_t ReleaseSelectedCompounds();
int32_t DeselectPreviewArts();
int32_t UniteSelection();

// Pipeline 1 and a new selection-line art from the working list; the preview redrawn.
int32_t RetraceOutlines(AdmDialogHandle dialog);
// Pipeline 2 and a new trace-line art from the result list (red on the easy tab); an empty
// working list only takes the trace-line art away.
int32_t RetraceLines(AdmDialogHandle dialog);

// The trace dialog's OK (item 18): the result lines into the frame layer, selected, the settings
// stored and the layer renamed; the dialog ends with 18. On an error the dialog ends with 19 and
// the trace run is undone.
void OnTraceOk(AdmItemHandle item, AdmNotifierHandle notifier);
