/*
 * ApplySpotStroke starts from the document's current path style, makes sure the spot colour and a
 * swatch of its name exist, and turns that style into an unfilled stroke of the full-tint colour
 * at the given width. It then sets this style and the extract-frame tag on each selected path.
 * CutlineCommand requires at least one selected path and reports failures other than the cancel.
 */
#include "CutContour.h"

#include "ArtSets.h"
#include "Commands.h"
#include "ErrorCodes.h"
#include "ErrorReport.h"
#include "ErrorTrap.h"
#include "SpotColours.h"
#include "SuiteLayouts.h"
#include "SuitePointers.h"

#include "AIPathStyle.h"
#include "AISwatchList.h"
#include "AITag.h"

const SpotStroke kCutContourStroke = {
    "CutContour",
    {kCustomFourColor, {.f = {1.0, 0.0, 1.0, 0.0}}, kCustomSpotColor},
    0.001f,
};

namespace {

// Step B: a swatch of the name at the end of the list, unless one exists already.
void EnsureSwatch(const SpotStroke& stroke, const AIColor& colour) {
    // A swatch that already exists keeps whatever colour it has.
    if (FindSwatch(stroke.name) == nullptr) AppendSwatch(stroke.name, colour);
}

// Step C: the hairline over the current style; cap, join, miter limit and dash offset stay.
void SetHairline(AIPathStyle* style, const AIColor& colour, float width) {
    style->fillPaint = false;
    style->strokePaint = true;
    style->stroke.color = colour;
    style->stroke.overprint = false;
    style->stroke.width = width;
    // No dash entries, so the stroke is solid.
    style->stroke.dash.length = 0;
    // Clipping, clip locking and even-odd filling are cleared whatever the current style held.
    style->clip = false;
    style->lockClip = false;
    style->evenodd = false;
    style->resolution = 72.0;
}

} // namespace

int32_t ApplySpotStroke(const SpotStroke& stroke) {
    return RunGuarded([&]() -> int32_t {
        AIPathStyle style{};
        AIPathStyleMap map{};
        // The current style is the base, so cap, join, miter limit and dash offset follow it; the
        // style map is not used.
        RaiseError(PathStyleGetCurrent(&style, &map, nullptr));

        AIColor colour = FullTint(EnsureSpotColour(stroke.name, stroke.definition));
        EnsureSwatch(stroke, colour);
        SetHairline(&style, colour, stroke.strokeWidth);

        HeldArtSet paths;
        RaiseError(GetSelectedPathSet(&paths.set, &paths.count));
        for (size_t i = 0; i < paths.count; ++i) {
            AIArtHandle path = paths[i];
            RaiseError(sAIPathStyle->SetPathStyle(path, &style));
            RaiseError(sAITag->SetTag(path, kExtractFrameTagName, "string", ""));
        }
        // The explicit release passes on a dispose failure as the result; the destructor then
        // finds the set null.
        RaiseError(ReleaseArtSet(&paths.set));
        return 0;
    });
}

int32_t ApplyCutContour() {
    return ApplySpotStroke(kCutContourStroke);
}

void CutlineCommand() {
    int32_t result = RunGuarded([]() -> int32_t {
        if (CountSelectedPaths() < 1) {
            ShowInfoMessage(0);
            RaiseError(kUserCanceledError);
        }
        RaiseError(ApplyCutContour());
        return 0;
    });
    if (result != 0 && result != kUserCanceledError) ReportError(result);
}
