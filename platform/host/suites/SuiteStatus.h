// What the document suites share: the current document, the crossing of document handles as
// the suites' opaque handles, and the one mapping of the document library's results to the
// host's error codes.
#pragma once

#include "HostInternal.h"

// The host's current document; null while none is open.
inline qmdoc::Document* CurrentDocument() {
    return g_host->document.get();
}

// 0 for Ok, else the error code a plug-in is answered with.
AIErr ToError(qmdoc::Status status);

// Handles cross as opaque pointers; a pointer from a plug-in is only ever looked up.
inline qmdoc::ArtRef ToArt(AIArtHandle art) {
    return qmdoc::FromPointer<qmdoc::ArtTag>(art);
}
inline qmdoc::LayerRef ToLayer(AILayerHandle layer) {
    return qmdoc::FromPointer<qmdoc::LayerTag>(layer);
}
inline AIArtHandle ToHandle(qmdoc::ArtRef art) {
    return static_cast<AIArtHandle>(qmdoc::ToPointer(art));
}
inline AILayerHandle ToHandle(qmdoc::LayerRef layer) {
    return static_cast<AILayerHandle>(qmdoc::ToPointer(layer));
}

// 0 when art is a live object of the current document (inside a layer or not), else
// kNoDocumentErr or kAIBadHandleErr.
AIErr CheckArt(AIArtHandle art);
AIErr CheckLayer(AILayerHandle layer);
// The object behind art, for changing its own properties (not its place in the tree); null
// with kNoDocumentErr or kAIBadHandleErr in *error. A change unshares the object's storage
// from the undo snapshot, so a lookup only to read goes through ReadArt. Texts handed to a
// plug-in from inside an object come through FindArt: they stay valid when the snapshot goes.
qmdoc::Art* FindArt(AIArtHandle art, AIErr* error);
const qmdoc::Art* ReadArt(AIArtHandle art, AIErr* error);
qmdoc::Layer* FindLayer(AILayerHandle layer, AIErr* error);
