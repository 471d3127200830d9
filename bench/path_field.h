// A document of many small closed paths on a grid, shared by the EPS benchmarks.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "DocumentModel.h"

namespace bench {

// One ink of the field: a spot colour by name (its alternate the full channel), or with no
// name a process colour on one CMYK channel (0 cyan to 3 black); painted as fill or stroke.
struct FieldInk {
    std::string spot;
    int channel = 0;
    bool stroke = false;
};

// Shapes of four to eight anchors, curved and straight, on a grid of 2 pt; path i takes
// inks[i % inks.size()].
std::unique_ptr<qmdoc::Document> MakePathField(int paths, const std::vector<FieldInk>& inks);

} // namespace bench
