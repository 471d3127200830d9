// The AI Path Style Suite over the document's path styles, in its two layouts: version 14,
// whose getters take an advanced-fill out-argument, and version 13 without it.
#include "ServedCall.h"
#include "suites/PaintRecords.h"
#include "suites/Suites.h"

#include <cstring>

namespace {

AIErr GetPathStyle(AIArtHandle art, AIPathStyle* style) {
    if (AIErr error = CheckArt(art)) return error;
    if (!style) return kSPBadParameterError;
    *style = ToAIStyle(qmdoc::GetStyle(*CurrentDocument(), ToArt(art)));
    return kSPNoError;
}

AIErr SetPathStyle(AIArtHandle art, const AIPathStyle* style) {
    if (AIErr error = CheckArt(art)) return error;
    qmdoc::PathStyle converted;
    if (!style || !ToDocStyle(*style, &converted)) return kSPBadParameterError;
    return ToError(qmdoc::SetStyle(*CurrentDocument(), ToArt(art), converted));
}

AIErr GetCurrentPathStyle(AIPathStyle* style, AIPathStyleMap* map, AIAdvancedStrokeParamsRef) {
    qmdoc::Document* doc = CurrentDocument();
    if (!doc) return kNoDocumentErr;
    if (!style) return kSPBadParameterError;
    *style = ToAIStyle(doc->state.current_style);
    // Every field of the map is a flag, and all hold: the current style is one style.
    static_assert(sizeof(AIPathStyleMap) == 15 * sizeof(AIBoolean));
    if (map) std::memset(map, 1, sizeof *map);
    return kSPNoError;
}

// The stand-in host paints nothing beyond what AIPathStyle holds.
void NoAdvancedFill(AIBoolean* outHasAdvancedFill) {
    if (outHasAdvancedFill) *outHasAdvancedFill = false;
}

AIErr GetPathStyle14(AIArtHandle art, AIPathStyle* style, AIBoolean* outHasAdvancedFill) {
    NoAdvancedFill(outHasAdvancedFill);
    return GetPathStyle(art, style);
}

AIErr GetCurrentPathStyle14(AIPathStyle* style, AIPathStyleMap* map,
                            AIAdvancedStrokeParamsRef advancedStroke,
                            AIBoolean* outHasAdvancedFill) {
    NoAdvancedFill(outHasAdvancedFill);
    return GetCurrentPathStyle(style, map, advancedStroke);
}

AIPathStyleSuite suite14;
AIPathStyleSuite13 suite13;

} // namespace

void RegisterPathStyleSuite(Host& host) {
    QM_SERVE(kAIPathStyleSuite, suite14, GetPathStyle, GetPathStyle14);
    QM_SERVE(kAIPathStyleSuite, suite14, SetPathStyle, SetPathStyle);
    QM_SERVE(kAIPathStyleSuite, suite14, GetCurrentPathStyle, GetCurrentPathStyle14);
    QM_SERVE(kAIPathStyleSuite, suite13, GetPathStyle, GetPathStyle);
    QM_SERVE(kAIPathStyleSuite, suite13, SetPathStyle, SetPathStyle);
    QM_SERVE(kAIPathStyleSuite, suite13, GetCurrentPathStyle, GetCurrentPathStyle);
    ServeSuite(host, kAIPathStyleSuite, {13, 13, 14, 14},
               {Layout(13, suite13), Layout(14, suite14)});
}
