// The trace dialog's procedures: its init procedure, the mode tab strip and the items of the two
// tabs (TraceDialog.cpp), and the preview, overview, tools, zoom and progress bar
// (TracePreview.cpp). Every change of a parameter traces again at once and redraws the preview.
#pragma once

#include <cstdint>

#include "AdmSuites.h"

// Item ids of the trace dialog.
enum TraceItem : int32_t {
    kTraceHiddenItem = 1,
    kPreviewItem = 2,
    kOverviewItem = 3,
    kArrowToolItem = 5,
    kZoomToolItem = 6,
    kHandToolItem = 7,
    kZoomOutItem = 8,
    kZoomSliderItem = 9,
    kZoomInItem = 10,
    kSelectAllItem = 12,
    kSelectRangeItem = 13,
    kSelectRegionItem = 14,
    kThresholdEditItem = 15,
    kThresholdSliderItem = 16,
    kUnevennessItem = 17,
    kTraceOkItem = 18,
    kTraceCancelItem = 19,
    kRecommendedItem = 20,
    kParticularItem = 21,
    kLineModeItem = 22,
    kTraceLengthEditItem = 24,
    kCornerEditItem = 25,
    kNoiseEditItem = 26,
    kNoiseSliderItem = 27,
    kPreviewCaptionItem = 28,
    kOverviewCaptionItem = 29,
    kViewPictureItem = 30,
    kViewSelectLineItem = 31,
    kViewTraceLineItem = 32,
    kSelectionColorItem = 37,
    kTraceColorItem = 39,
    kProgressItem = 40,
    kInvertItem = 51,
    kCornerSliderItem = 52,
    kTraceLengthSliderItem = 53,
    kOutlineModeItem = 54,
    kModeTabsItem = 60,
    kEasyThresholdItem = 61,
    kEasyViewPictureItem = 65,
    kEasyViewTraceLineItem = 66,
};

int32_t InitTraceDialog(AdmDialogHandle dialog);

// Shows the items of the current parameter mode on the details tab.
void ShowParameterItems(AdmDialogHandle dialog);

// The preview and overview items and their tools (TracePreview.cpp), installed by the init
// procedure.
void InstallPreviewProcedures(AdmDialogHandle dialog);
// Frees the images the preview and overview keep between repaints; the dialog has ended.
void ReleaseViewImages();
// The line arts restyled for the current zoom, and preview and overview redrawn.
int32_t RestyleViews();
// A strip of text tabs from x = 5 in a row 15 pixels high; edges receives count + 1 left edges.
void DrawTabStrip(AdmDrawerHandle drawer, const char* const* labels, int32_t count,
                  int32_t current, int32_t* edges, int32_t enabled);
// Sends "ADM User Changed Notifier" to the item of the dialog, which redraws it.
void RedrawItem(AdmDialogHandle dialog, int32_t itemId);
