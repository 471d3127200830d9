// The AI Symbol Suite: breaking the link of symbol instances, through the host's geometry.
#include "AISymbol.h"
#include "ServedCall.h"
#include "geometry/Expand.h"
#include "suites/MadeArt.h"
#include "suites/Suites.h"

namespace {

AIErr BreakLinkToSymbol(AIArtHandle symbolArt, ASInt16 paintOrder, AIArtHandle prep,
                        AIArtHandle* brokenArt) {
    return HandOutMadeArt(symbolArt, brokenArt, [&](auto& doc, auto art, auto* made) {
        return qmgeo::BreakSymbolLink(doc, art, qmdoc::PaintOrder(paintOrder), ToArt(prep), made);
    });
}

AISymbolSuite suite;

} // namespace

void RegisterSymbolSuite(Host& host) {
    QM_SERVE(kAISymbolSuite, suite, BreakLinkToSymbol, BreakLinkToSymbol);
    ServeSuite(host, kAISymbolSuite, {7, 7, 8, 8}, {Layout(suite)});
}
