// Commands of the host's own that qmhost and the tests run as a user would.
#include "HostInternal.h"

namespace {

bool Open(const qmdoc::Art& art) {
    return !(art.attributes & (qmdoc::kHidden | qmdoc::kLocked));
}

// Selects art below parent that is neither hidden nor locked, nor inside art that is.
void SelectBelow(qmdoc::Document& doc, qmdoc::ArtRef parent) {
    for (qmdoc::ArtRef art = qmdoc::FirstChild(doc, parent); art;
         art = qmdoc::NextSibling(doc, art)) {
        qmdoc::Art* object = qmdoc::EditArt(doc, art);
        if (!Open(*object)) continue;
        object->attributes |= qmdoc::kSelected;
        SelectBelow(doc, art);
    }
}

} // namespace

bool host_select_all(Host* host) {
    qmdoc::Document* doc = host->document.get();
    if (!doc) return false;
    for (int i = 0; i < qmdoc::CountLayers(*doc); ++i) {
        qmdoc::LayerRef layer = qmdoc::NthLayer(*doc, i);
        const qmdoc::Layer* info = qmdoc::GetLayer(*doc, layer);
        if (info->visible && info->editable) SelectBelow(*doc, info->group);
    }
    return true;
}
