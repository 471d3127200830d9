// The fixed call sequences over the tracing library, on the run's two raster buffers and two
// path lists (TraceSession.h):
//   pipeline 1, TraceOutlines: the picture, binarised at Threshold (selection kind 0), to pixel
//     outlines in the working list; while the easy tab's slider is dragged (apply flag 0) only
//     the threshold preview is rebuilt;
//   pipeline 2, MakeTraceLines: the working list through noise removal, straightening and curve
//     fitting into the result list;
//   PickColorTrace: the picked colour (or its region) combined with the selection so far.
// None shows a message: the dialog procedure that calls one raises its code.
#pragma once

#include <cstdint>

#include "trace_library.h"

// '!MEM' unless the host reports 20 bytes free for every pixel of the picture.
int32_t CheckTraceMemory();
// The progress fraction step / steps, and the dialog's progress bar redrawn at once.
void SetTraceProgress(int32_t step, int32_t steps);
// Destroys every path of the list.
void ClearPathList(TracePathList* list);

int32_t TraceOutlines();
int32_t MakeTraceLines();
int32_t SampleOutlines();
// The selection kept in the saved raster inverted, or smoothed (closing then opening), and its
// outlines sampled again into the working list.
int32_t InvertSelection();
int32_t SmoothSelection();
// 1 done, 0 when the picked region cannot be labelled (the caller raises 'CANT'). With add the
// pick joins the selection so far, with subtract (and not add) it leaves it, with neither it
// replaces it.
int32_t PickColorTrace(int32_t add, int32_t subtract);
