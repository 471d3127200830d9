// Braille dots for the RIP: the selected paths stroked in the spot colour of the Braille
// standard the "BrailleType" setting names, and tagged as cut contours are.
#pragma once

#include <cstdint>

#include "CutContour.h"

extern const SpotStroke kBrailleJisStroke;
extern const SpotStroke kBrailleAdaStroke;

// Each runs in its own error frame; 0 or the code that stopped it. Paths marked before a
// failure keep their marking.
int32_t ApplyBrailleJIS();
int32_t ApplyBrailleADA();
