/*
 * Maps document statuses to AI error codes and finds art and layers in the current document by
 * handle. Each lookup reports a missing document first, then an unknown handle, and returns null
 * in either case. FindArt and FindLayer give writable records through EditArt and EditLayer.
 * ReadArt, CheckArt and CheckLayer use the read-only GetArt and GetLayer.
 */
#include "SuiteStatus.h"

AIErr ToError(qmdoc::Status status) {
    switch (status) {
    case qmdoc::Status::Ok:
        return kSPNoError;
    case qmdoc::Status::BadHandle:
        return kAIBadHandleErr;
    case qmdoc::Status::BadParameter:
        return kSPBadParameterError;
    case qmdoc::Status::OutOfRange:
        return kAIIndexOutOfRangeErr;
    case qmdoc::Status::TooManySegments:
        return kAITooManySegmentsErr;
    case qmdoc::Status::TooManyObjects: // the host cannot hold more art
        return kSPOutOfMemoryError;
    case qmdoc::Status::NotFound:
        return kAINotFoundErr;
    case qmdoc::Status::CantDispose:
        return kAICantDisposeErr;
    case qmdoc::Status::Cancelled:
        return kCanceledErr;
    }
    // Returned for any status not listed above.
    return kCantHappenErr;
}

qmdoc::Art* FindArt(AIArtHandle art, AIErr* error) {
    qmdoc::Document* doc = CurrentDocument();
    qmdoc::Art* found = doc ? qmdoc::EditArt(*doc, ToArt(art)) : nullptr;
    *error = !doc ? kNoDocumentErr : !found ? kAIBadHandleErr : kSPNoError;
    return found;
}

const qmdoc::Art* ReadArt(AIArtHandle art, AIErr* error) {
    const qmdoc::Document* doc = CurrentDocument();
    const qmdoc::Art* found = doc ? qmdoc::GetArt(*doc, ToArt(art)) : nullptr;
    *error = !doc ? kNoDocumentErr : !found ? kAIBadHandleErr : kSPNoError;
    return found;
}

qmdoc::Layer* FindLayer(AILayerHandle layer, AIErr* error) {
    qmdoc::Document* doc = CurrentDocument();
    qmdoc::Layer* found = doc ? qmdoc::EditLayer(*doc, ToLayer(layer)) : nullptr;
    *error = !doc ? kNoDocumentErr : !found ? kAIBadHandleErr : kSPNoError;
    return found;
}

// Only the error of the read-only lookup is kept.
AIErr CheckArt(AIArtHandle art) {
    AIErr error;
    ReadArt(art, &error);
    return error;
}

AIErr CheckLayer(AILayerHandle layer) {
    // Same order of checks as FindLayer, but through the read-only GetLayer.
    const qmdoc::Document* doc = CurrentDocument();
    if (!doc) return kNoDocumentErr;
    return qmdoc::GetLayer(*doc, ToLayer(layer)) ? kSPNoError : kAIBadHandleErr;
}
