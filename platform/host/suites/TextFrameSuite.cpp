// The AI Text Frame Suite: text outlines through the host's geometry.
#include "AITextFrame.h"
#include "ServedCall.h"
#include "geometry/Expand.h"
#include "suites/MadeArt.h"
#include "suites/Suites.h"

namespace {

AIErr CreateOutline(AIArtHandle textFrame, AIArtHandle* outline) {
    return HandOutMadeArt(textFrame, outline, qmgeo::OutlineTextArt);
}

AITextFrameSuite suite;

} // namespace

void RegisterTextFrameSuite(Host& host) {
    QM_SERVE(kAITextFrameSuite, suite, CreateOutline, CreateOutline);
    ServeSuite(host, kAITextFrameSuite, {4, 4, 4, 4}, {Layout(suite)});
}
