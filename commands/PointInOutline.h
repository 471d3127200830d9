// Whether a point lies inside a closed, flattened outline by the summed-angle rule: the angles
// each edge spans seen from the point add up to more than pi in size. Away from the outline that
// sum is 2 pi times the outline's winding number round the point, so the winding number, counted
// over the few edges a horizontal band of the outline holds, decides the same in far less time.
// A point on or next to an edge or a vertex, where rounding or the rule's zero angle for a
// vertex decides, is summed edge by edge as the rule says.
#pragma once

#include <cstdint>
#include <vector>

#include "AITypes.h"

// The signed angle a-p-b in radians, -pi to pi; the caller has checked that no two of the
// points are equal.
double AngleBetween(AIRealPoint a, AIRealPoint p, AIRealPoint b);

// The edges of a closed outline (its last point repeating its first) by the horizontal bands
// of its bounds they reach, each edge widened by the little within which rounding may matter.
struct EdgeBands {
    double bottom = 0, bandHeight = 0, slack = 0;
    std::vector<uint32_t> first; // band k holds edges[first[k]] .. edges[first[k + 1] - 1]
    std::vector<uint32_t> edges; // edge i runs from point i to point i + 1
};

EdgeBands BandEdges(const std::vector<AIRealPoint>& points);

// The rule itself, for a point within the outline's bounds.
bool IsInsideOutline(const std::vector<AIRealPoint>& points, const EdgeBands& bands,
                     AIRealPoint p);
