// One trace run: the settings it starts with, the work copy of the selected picture on the frame
// layer, the picture's pixels (captured through the host's rasteriser), its grey values and
// suggested threshold, the threshold preview, and the release of everything the trace dialog
// used.
//
// A run, in order: SetTraceRunDefaults and LoadTraceSettings; CopySelectionForTrace; the
// threshold preview raster, the raster record, size and matrix of the work copy, the grey
// buffer; the modal trace dialog, whose init procedure binds the library, allocates the two
// raster buffers and captures (PrepareTraceCapture); ReleaseTraceSession when it ends; then the
// work copy and the preview go, and a run that did not end with OK is undone by the host.
#pragma once

#include <cstdint>

#include "AIRaster.h"
#include "AITypes.h"
#include "trace_library.h"

// Buffers of the run, from the AI Block Suite: grey (w × h bytes, one per pixel), and the
// current and saved rasters (w × h × 4 bytes, TraceRaster's layout).
struct TraceBuffers {
    unsigned char* grey;
    unsigned char* current;
    unsigned char* saved;
};
extern TraceBuffers gTraceBuffers;
// The plug-in's path lists: the pixel outlines of the selection and the fitted trace lines.
extern TracePathList gWorkingList;
extern TracePathList gResultList;

// The settings every run starts with, then those stored under "OrvaneTrace" that seed a run,
// then the values a run always starts with (noise level 5, recommended mode, and the tolerance
// and corner of the recommended line mode). Preference reads never fail a run.
void SetTraceRunDefaults();
void LoadTraceSettings();
// Writes every setting under "OrvaneTrace" (on OK). Returns the first host error.
int32_t StoreTraceSettings();

// The frame layer the run works on, made below all layers when there is none; editable, not
// printed, visible and current.
int32_t GetFrameLayer(AILayerHandle* layer);
// A copy of the selected raster art (exactly one), else of the selected placed art (exactly
// one) made native, on top of the frame layer; 0x7006 when there is neither.
int32_t CopySelectionForTrace(AIArtHandle* workCopy);
// The raster size of a record whose grid starts at (0, 0) and whose w × h × 4 bytes fit 31
// bits; '!MEM' for any other record, so no buffer is ever sized or read past w × h pixels.
int32_t RasterSize(const AIRasterRecord& record, int32_t* width, int32_t* height);
// '!MEM' unless the host reports at least bytesPerPixel × w × h bytes free.
int32_t CheckFreeMemory(uint64_t bytesPerPixel);
// Rasterises the work copy pixel for pixel into pixels (ARGB, w × h × 4 bytes), laid over
// white paper as the document shows it, then fills the grey buffer and the suggested threshold.
int32_t CaptureRaster(AIArtHandle workCopy, unsigned char* pixels, AISlice* artSlice,
                      AISlice* workSlice, AITile* tile, AIRasterRecord* record);
// The integer mean of the rows' integer mean grey values, plus 1.
int32_t SuggestThreshold(const unsigned char* grey);
// Fills the threshold preview raster: grey 155 where the grey value is below Threshold (ink),
// 255 elsewhere, lying exactly over the picture.
int32_t BuildThresholdPreview();
// What the trace dialog's init procedure prepares: the library, the two raster buffers, the
// first capture (copied to the saved raster), Threshold at the suggested threshold and the
// threshold preview.
int32_t PrepareTraceCapture();
// Frees the raster buffers, the preview arts, the lists and the library. Returns 1; a second
// call finds nothing left to free.
int32_t ReleaseTraceSession();
// Dispose of the preview's arts (overview frame, selection and trace lines), respectively the
// work copy and the threshold preview, and forget them. Every art is tried; the result is the
// first failure, which a run ended with OK must report and undo: the art stays in the
// document.
int32_t DisposePreviewArts();
int32_t DisposeWorkArts();
