// The AI Legacy Text Conversion Suite: legacy text made into text frames.
#include "AILegacyTextConversion.h"
#include "ServedCall.h"
#include "geometry/Expand.h"
#include "suites/MadeArt.h"
#include "suites/Suites.h"

namespace {

AIErr ConvertToNative(AIArtHandle legacyArt, ASInt16 paintOrder, AIArtHandle prep,
                      AIArtHandle* result) {
    // HandOutMadeArt checks the art, clears *result and hands out the new frame only when the
    // conversion answers Ok; the lambda passes paintOrder as a PaintOrder and prep as an art
    // reference.
    return HandOutMadeArt(legacyArt, result, [&](auto& doc, auto art, auto* made) {
        return qmgeo::ConvertLegacyText(doc, art, qmdoc::PaintOrder(paintOrder), ToArt(prep), made);
    });
}

AILegacyTextConversionSuite suite;

} // namespace

void RegisterLegacyTextConversionSuite(Host& host) {
    QM_SERVE(kAILegacyTextConversionSuite, suite, ConvertToNative, ConvertToNative);
    ServeSuite(host, kAILegacyTextConversionSuite, {3, 3, 3, 3}, {Layout(suite)});
}
