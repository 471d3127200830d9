// The auto-trace plug-in's state: one zero-filled block of host memory, reached through one
// process-wide pointer, kept by the host while the plug-in's code is unloaded. The fields stand
// in the order the plug-in has always kept them; later commands (the trace dialog, its preview,
// the line-edit tool and palette) fill the ones that belong to them.
#pragma once

#include <cstdint>

#include "AIRaster.h"
#include "AITypes.h"
#include "AdmSuites.h"

struct SPBasicSuite;
class wxWindow;

// Selection kinds of a trace: the whole picture by threshold, or picked colours.
enum TraceSelectionKind : int16_t {
    kSelectByThreshold = 0,
    kSelectColorRange = 1,
    kSelectColorRegion = 2,
};

// A colour of three 16-bit components, as the preferences store it (6 bytes).
struct TraceColor {
    uint16_t red, green, blue;
};
static_assert(sizeof(TraceColor) == 6);

// What the line-edit tool keeps of a hit of the host's hit test.
struct TraceHitRecord {
    int32_t hit;
    int16_t type; // 0 anchor, 1 and 2 the handles, 3 the curve
    int16_t segment;
    AIArtHandle art;
    AIRealPoint point;
    double t;
};

constexpr size_t kTraceKeySize = 64;       // text keys and language names, with the terminator
constexpr size_t kTraceLocaleSize = 259;   // the saved C runtime locale name, with the terminator

struct TraceGlobals {
    AIMenuItemHandle traceMenuItem;
    AIToolHandle lineEditTool;
    SPAccessRef pluginAccess; // acquired when the line-edit palette is made
    const SPBasicSuite* basic;
    AINotifierHandle appStartedNotifier;
    SPPluginRef pluginRef;

    // Trace settings and dialog state.
    int32_t threshold;
    int16_t selectionKind; // TraceSelectionKind; stored as "KindProcess"
    int32_t viewPicture, viewSelectLine, viewTraceLine, outlineMode;
    int32_t manageMode; // 1 recommended, 0 particular

    // Preview geometry (points and pixels).
    double artWidth, artHeight;
    double artBounds[4];
    double previewWidth, previewHeight;
    double overviewWidth, overviewHeight;
    double zoom, minZoom, maxZoom;
    double overviewScale;
    double previewCenterX, previewCenterY;
    double marginH, marginV;

    double pickedX, pickedY;

    int32_t eraseNoiseLevel;
    float toleranceLength;
    float cornerRadius;
    float fitError; // the third curve-fitting parameter: always 1.0
    int32_t dilationErosion;

    double pickedRed, pickedGreen, pickedBlue; // 0 to 255

    AdmDialogHandle traceDialog;
    char recommendMode[kTraceKeySize]; // "<kFineLineMode>" or "<kFastLineMode>"
    int32_t overviewDrawn;
    AIArtHandle selectionLineArt, traceLineArt, overviewArt;
    float progress; // 0 to 1
    int16_t previewTool; // 0 arrow, 2 hand, 3 zoom
    int32_t previewDrawing;
    TraceColor selectionLineColor; // "kSLColor"
    TraceColor traceLineColor;     // "kTLColor"
    int16_t modeTab;               // 0 easy, 1 details
    int32_t suggestedThreshold;
    int16_t applyFlag; // 0 while the easy tab's slider is dragged, else 1
    // The working list holds colour picks: set by a pick, cleared when the threshold traces the
    // list anew. Before it is set, the list still holds the threshold trace the dialog opened
    // with, which is not what a colour kind's OK outputs.
    int16_t colourPicked;

    // The picture being traced.
    int32_t rasterWidth, rasterHeight;
    AIRasterRecord rasterRecord;
    AIRealMatrix rasterMatrix;
    AISlice artSlice, workSlice;
    AITile tile;
    AIArtHandle workCopy;         // the copy of the selected picture in the frame layer
    AIArtHandle thresholdPreview; // grey raster over it, showing ink at the threshold

    // Line-edit tool and palette.
    AIRealPoint dragOrigin;
    int32_t startMarkerSet, endMarkerSet;
    TraceHitRecord startMarker, endMarker, pressHit;
    int32_t pressed, dragged;
    AdmDialogHandle lineEditDialog;
    int32_t lineEditMode;

    // Texts: the language's name and its LanguageEntry records (a growable host block).
    char languageName[kTraceKeySize];
    void* languageTable;
    int32_t languageCount;

    char savedLocale[kTraceLocaleSize]; // the user's locale, that modal dialogs run under
    wxWindow* hostWindow;               // set when the toolkit starts
    // This plug-in started the toolkit (rather than adopting a running one) and ends it.
    int32_t startedToolkit;
};

extern TraceGlobals* gTraceGlobals;
