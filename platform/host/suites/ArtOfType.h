// The object behind a handle when it is of the one type a suite works on.
#pragma once

#include "suites/SuiteStatus.h"

// Null with kNoDocumentErr, kAIBadHandleErr, or kSPBadParameterError for art of another type.
inline qmdoc::Art* FindArtOfType(AIArtHandle art, qmdoc::ArtType type, AIErr* error) {
    qmdoc::Art* found = FindArt(art, error);
    if (found && found->type != type) {
        *error = kSPBadParameterError;
        return nullptr;
    }
    return found;
}
