// Layers: their order from the top, their flags and their root groups.
#include "DocumentInternal.h"

#include <algorithm>

namespace qmdoc {

using namespace detail;

namespace {

bool TitleTaken(const DocumentState& s, const std::string& title) {
    return std::any_of(s.layer_order.begin(), s.layer_order.end(),
                       [&](LayerRef l) { return Find(s.layers, l)->title == title; });
}

// "Layer N" with N one past the count, raised until no layer has the title.
std::string NewLayerTitle(const DocumentState& s) {
    std::size_t n = s.layer_order.size() + 1;
    while (TitleTaken(s, "Layer " + std::to_string(n)))
        ++n;
    return "Layer " + std::to_string(n);
}

Status InsertPosition(const Document& doc, LayerRef prep, PaintOrder order, std::size_t* at) {
    switch (order) {
    case PaintOrder::AboveAll:
        *at = 0;
        return Status::Ok;
    case PaintOrder::BelowAll:
        *at = doc.state.layer_order.size();
        return Status::Ok;
    case PaintOrder::Above:
    case PaintOrder::Below: {
        int index = LayerIndex(doc, prep);
        if (index < 0) return Status::BadHandle;
        *at = std::size_t(index) + (order == PaintOrder::Below);
        return Status::Ok;
    }
    default:
        return Status::BadParameter;
    }
}

} // namespace

int CountLayers(const Document& doc) {
    return int(doc.state.layer_order.size());
}

LayerRef NthLayer(const Document& doc, int index) {
    const auto& order = doc.state.layer_order;
    return index >= 0 && std::size_t(index) < order.size() ? order[index] : LayerRef{};
}

const Layer* GetLayer(const Document& doc, LayerRef layer) {
    return Find(doc.state.layers, layer);
}

Layer* EditLayer(Document& doc, LayerRef layer) {
    return Find(doc.state.layers, layer);
}

int LayerIndex(const Document& doc, LayerRef layer) {
    const auto& order = doc.state.layer_order;
    if (!layer || !GetLayer(doc, layer)) return -1;
    auto it = std::find(order.begin(), order.end(), layer);
    return it == order.end() ? -1 : int(it - order.begin());
}

Status InsertLayer(Document& doc, LayerRef prep, PaintOrder order, LayerRef* layer) {
    DocumentState& s = doc.state;
    std::size_t at;
    Status status = InsertPosition(doc, prep, order, &at);
    if (status != Status::Ok) return status;
    Layer fresh;
    fresh.title = NewLayerTitle(s);
    LayerRef made = Allocate<LayerTag>(doc, s.layers, std::move(fresh));
    ArtRef group = NewDetachedArt(doc, ArtType::Group);
    Node(s, group.index).layer = made.index;
    Find(s.layers, made)->group = group;
    s.layer_order.insert(s.layer_order.begin() + std::ptrdiff_t(at), made);
    if (layer) *layer = made;
    return Status::Ok;
}

Status DeleteLayer(Document& doc, LayerRef layer) {
    DocumentState& s = doc.state;
    int index = LayerIndex(doc, layer);
    if (index < 0) return Status::BadHandle;
    if (s.layer_order.size() == 1) return Status::CantDispose;
    FreeSubtree(doc, Find(s.layers, layer)->group.index);
    Release(s.layers, layer.index);
    s.layer_order.erase(s.layer_order.begin() + index);
    if (s.current_layer == layer)
        s.current_layer = s.layer_order[std::min<std::size_t>(index, s.layer_order.size() - 1)];
    return Status::Ok;
}

LayerRef LayerByTitle(const Document& doc, const std::string& title) {
    for (LayerRef layer : doc.state.layer_order)
        if (GetLayer(doc, layer)->title == title) return layer;
    return {};
}

Status SetCurrentLayer(Document& doc, LayerRef layer) {
    if (LayerIndex(doc, layer) < 0) return Status::BadHandle;
    doc.state.current_layer = layer;
    return Status::Ok;
}

ArtRef FirstArtOfLayer(const Document& doc, LayerRef layer) {
    const Layer* l = GetLayer(doc, layer);
    return l && GetArt(doc, l->group) ? l->group : ArtRef{};
}

} // namespace qmdoc
