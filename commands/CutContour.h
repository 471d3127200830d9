// The "CutContour" convention: the spot colour and swatch the RIP cuts along, the hairline
// stroke on the selected paths and the tag that marks them.
#pragma once

#include <cstdint>

#include "AICustomColor.h"

// A spot colour stroked onto the selected paths: the colour and swatch name, the colour's
// fixed definition and the stroke width. The cut contour is one; other marks use their own.
struct SpotStroke {
    const char* name;
    AICustomColor definition;
    float strokeWidth;
};

extern const SpotStroke kCutContourStroke;

// The name and value of the tag every stroked path carries.
constexpr const char* kExtractFrameTagName = "QuillmarchExtractFrameTag";

// Makes sure the document has the spot colour (reset to its definition) and a swatch of that
// name (an existing one is left as it is), then strokes every selected path with it as
// stroke.strokeWidth, unfilled, and tags each. Runs in its own error frame; 0 or the code that
// stopped it. What was changed before a failure stays.
int32_t ApplySpotStroke(const SpotStroke& stroke);
// ApplySpotStroke with the cut contour.
int32_t ApplyCutContour();
