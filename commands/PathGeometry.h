// Orientation and nesting of the selected paths, so that the host's offset can tell outer
// contours from holes: outer contours clockwise (y up), each nested contour the opposite way of
// the one around it. Curves are measured on the host's flattening of them.
#pragma once

#include <cstdint>

#include "AITypes.h"

int16_t NextSegmentIndex(int16_t i, int16_t count);
// Makes segment k of a closed path its first; open paths and k = 0 stay as they are.
int32_t RotatePathStart(AIArtHandle path, int16_t k);
// Sum over the flattened outline, closing curve included (also for an open path): positive for
// a clockwise contour. Single precision, as the offset rule reads it.
int32_t SignedPathArea(AIArtHandle path, float* area);
// Area >= 0; a failing area computation decides by the sum reached so far.
bool IsPathClockwise(AIArtHandle path);
// Reverses a closed path and brings its old first anchor back to index 0.
int32_t ReversePathKeepStart(AIArtHandle path);
// The signed angle a-p-b in radians, -pi to pi; 0 when two of the points are equal.
double AngleAtPoint(AIRealPoint a, AIRealPoint p, AIRealPoint b);
// By the angles the closed, flattened outline sweeps around the point.
int32_t IsPointInPath(AIArtHandle path, AIRealPoint point, int32_t* inside);
// Every flattened point of inner, its last excepted, inside outer.
int32_t IsPathInsidePath(AIArtHandle inner, AIArtHandle outer, int32_t* inside);
// direction 0: every selected path with a parent ends clockwise, and each nested one opposite
// to its container. With one selected path or none nothing changes. Each path of each pass is
// counted on the progress display; 0x7001 at the cancel key.
int32_t NormalizeNestedOrientation(int32_t direction);
