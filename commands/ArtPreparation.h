// The steps that reduce the selected artwork to plain paths before a frame is cut around it or
// the document goes out as EPS: appearance normalised, plug-in art and symbols expanded, text
// outlined, images replaced by rectangles, clip groups taken apart, unpainted, tiny and
// compound paths dealt with.
//
// Each step runs in an error frame of its own and returns 0 or an error code; the art sets it
// walks are released on every way out. Objects hidden themselves, by an ancestor or by their
// layer are left alone by the steps that test visibility.
#pragma once

#include <cstdint>

#include "AIArt.h"

// False when the object's layer is hidden or the object or an ancestor has the hidden
// attribute. A failing host call is raised into the caller's frame.
bool IsArtVisible(AIArtHandle art);

// Visible selected objects get the normal blending mode and lose their art style.
int32_t NormalizeBlendAndStyle();

// Expands the visible selected plug-in art and symbol instances, unlocked first; *count is the
// number expanded. A symbol holding symbols needs further calls until *count is 0.
int32_t ExpandPluginAndSymbolArt(int32_t* count);

// Outlines visible text frames and legacy text (the selected ones when selectedOnly is 1,
// every one otherwise); the text goes. Outlines of selected text are selected.
int32_t OutlineTextFrames(int32_t selectedOnly);

// Selected placed and raster art become white rectangles of their bounds; unknown art,
// mystery paths and meshes in the selection are disposed of.
int32_t ReplaceImagesByRectangles();

// 0x7005 at the first selected object that is unknown, placed, a mystery path, raster or mesh.
int32_t CheckSupportedArt();

// Unclips nested clip groups, splits the paint off painted clipping paths, collapses groups
// that only wrap an unclipped group, and merges each visible selected clip group.
int32_t SeparateClipGroups();

// Selected paths with no fill, no stroke and no clipping: deselected, or disposed of (each
// path counted on the progress display; 0x7001 at the cancel key).
int32_t DeselectUnpaintedPaths();
int32_t DeleteUnpaintedPaths();

// Selected paths enclosing less than 1 square point are disposed of (counted on the progress
// display; 0x7001 at the cancel key).
int32_t DeleteTinyPaths();

// Each compound path whose first child is selected gives its paths, selected, to its place.
int32_t ReleaseSelectedCompoundPaths();
