#include "CutContour.h"

#include "ArtSets.h"
#include "Commands.h"
#include "ErrorCodes.h"
#include "ErrorReport.h"
#include "ErrorTrap.h"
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

// A host string of a UTF-8 text, disposed of with its holder.
struct HostString {
    AIUnicodeStringRef ref = nullptr;
    explicit HostString(const char* text) {
        RaiseError(sAIUnicodeString->NewFromPlatform(text, &ref));
    }
    HostString(const HostString&) = delete;
    HostString& operator=(const HostString&) = delete;
    ~HostString() {
        if (ref != nullptr) sAIUnicodeString->Dispose(ref);
    }
};

// Step A: the colour, created or reset to its definition. Any lookup failure counts as absence.
AICustomColorHandle EnsureSpotColour(const SpotStroke& stroke) {
    HostString name(stroke.name);
    AICustomColorHandle colour = nullptr;
    if (sAICustomColor->GetCustomColorByName(name.ref, &colour) != 0) {
        RaiseError(sAICustomColor->NewCustomColor(&stroke.definition, name.ref, &colour));
    } else {
        RaiseError(sAICustomColor->SetCustomColor(colour, &stroke.definition));
    }
    return colour;
}

// Step B: a swatch of the name at the end of the list, unless one exists already.
void EnsureSwatch(const SpotStroke& stroke, const AIColor& colour) {
    HostString name(stroke.name);
    AISwatchRef swatch = nullptr;
    sAISwatchList->GetSwatchByName(nullptr, name.ref, &swatch);
    if (swatch != nullptr) return;
    ASInt32 count = 0;
    sAISwatchList->CountSwatches(nullptr, &count);
    sAISwatchList->InsertNthSwatch(nullptr, count, &swatch);
    RaiseError(sAISwatchList->SetAIColor(swatch, &colour));
    RaiseError(sAISwatchList->SetSwatchName(swatch, name.ref));
}

// Step C: the hairline over the current style; cap, join, miter limit and dash offset stay.
void SetHairline(AIPathStyle* style, const AIColor& colour, float width) {
    style->fillPaint = false;
    style->strokePaint = true;
    style->stroke.color = colour;
    style->stroke.overprint = false;
    style->stroke.width = width;
    style->stroke.dash.length = 0;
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
        AIBoolean advancedFill = false;
        RaiseError(sAIPathStyle->GetCurrentPathStyle(&style, &map, nullptr, &advancedFill));

        AIColor colour{};
        colour.kind = kCustomColor;
        colour.c.c.color = EnsureSpotColour(stroke);
        colour.c.c.tint = 0.0;
        EnsureSwatch(stroke, colour);
        SetHairline(&style, colour, stroke.strokeWidth);

        HeldArtSet paths;
        RaiseError(GetSelectedPathSet(&paths.set, &paths.count));
        for (size_t i = 0; i < paths.count; ++i) {
            AIArtHandle path = paths[i];
            RaiseError(sAIPathStyle->SetPathStyle(path, &style));
            RaiseError(sAITag->SetTag(path, kExtractFrameTagName, "string", ""));
        }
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
