// Slots that make new art from one object of the current document through the host's
// geometry and hand it out.
#pragma once

#include "suites/SuiteStatus.h"

// make(document, art, &made) -> qmdoc::Status, for art of the current document; *out receives
// what it made, null when it fails.
template <class Make> AIErr HandOutMadeArt(AIArtHandle art, AIArtHandle* out, Make make) {
    if (AIErr error = CheckArt(art)) return error;
    if (!out) return kSPBadParameterError;
    *out = nullptr;
    qmdoc::ArtRef made;
    qmdoc::Status status = make(*CurrentDocument(), ToArt(art), &made);
    if (status == qmdoc::Status::Ok) *out = ToHandle(made);
    return ToError(status);
}
