// Art sets: the objects of the layers in tree order, front to back, parents before children,
// layer by layer from the top. A layer's root group is never listed.
#include "DocumentInternal.h"

#include <algorithm>

namespace qmdoc {

using namespace detail;

namespace {

template <class Keep>
void CollectLayer(const Document& doc, LayerRef layer, const Keep& keep, std::vector<ArtRef>& out) {
    const DocumentState& s = doc.state;
    ArtRef group = FirstArtOfLayer(doc, layer);
    if (!group) return;
    for (uint32_t i = NextIndex(s, group.index, group.index, true); i;
         i = NextIndex(s, group.index, i, true))
        if (keep(Node(s, i))) out.push_back(RefOf(doc, i));
}

template <class Keep> std::vector<ArtRef> CollectAll(const Document& doc, const Keep& keep) {
    std::vector<ArtRef> out;
    for (LayerRef layer : doc.state.layer_order)
        CollectLayer(doc, layer, keep, out);
    return out;
}

bool Matches(const Art& art, const MatchSpec& spec) {
    return (spec.type == ArtType::Any || spec.type == art.type) &&
           (art.attributes & spec.mask) == spec.value;
}

} // namespace

std::vector<ArtRef> SelectedArt(const Document& doc) {
    return CollectAll(doc, [](const Art& art) { return (art.attributes & kSelected) != 0; });
}

std::vector<ArtRef> MatchingArt(const Document& doc, const std::vector<MatchSpec>& specs) {
    return CollectAll(doc, [&](const Art& art) {
        return std::any_of(specs.begin(), specs.end(),
                           [&](const MatchSpec& spec) { return Matches(art, spec); });
    });
}

std::vector<ArtRef> LayerArt(const Document& doc, LayerRef layer) {
    std::vector<ArtRef> out;
    CollectLayer(
        doc, layer, [](const Art&) { return true; }, out);
    return out;
}

} // namespace qmdoc
