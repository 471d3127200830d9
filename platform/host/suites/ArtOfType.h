// The object behind a handle when it is of the one type a suite works on.
#pragma once

#include "suites/SuiteStatus.h"

// Null with kNoDocumentErr, kAIBadHandleErr, or kSPBadParameterError for art of another type.
template <class ArtT> ArtT* OfType(ArtT* found, qmdoc::ArtType type, AIErr* error) {
    if (found && found->type != type) {
        *error = kSPBadParameterError;
        return nullptr;
    }
    return found;
}
inline qmdoc::Art* FindArtOfType(AIArtHandle art, qmdoc::ArtType type, AIErr* error) {
    return OfType(FindArt(art, error), type, error);
}
inline const qmdoc::Art* ReadArtOfType(AIArtHandle art, qmdoc::ArtType type, AIErr* error) {
    return OfType(ReadArt(art, error), type, error);
}
