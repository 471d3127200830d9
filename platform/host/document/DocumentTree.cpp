// The art tree: intrusive index links in the art arena, placement by paint order, creation,
// disposal, moves and deep copies.
#include "DocumentInternal.h"

#include <algorithm>
#include <unordered_set>

namespace qmdoc {

using namespace detail;

namespace {

// Where an object goes: a container and the child it goes in front of (0: at the back).
struct Place {
    // Arena indices, where 0 means none; a before of 0 links the object after the current last
    // child.
    uint32_t parent = 0, before = 0;
};

// The node must be unlinked, and before, when not 0, must be a child of parent. With children A
// and B, {parent, B} links A, node, B; {parent, 0} links A, B, node and makes node the last child.
void Link(DocumentState& s, uint32_t node, Place place) {
    Art& n = Node(s, node);
    Art& parent = Node(s, place.parent);
    n.parent = place.parent;
    n.next = place.before;
    n.prev = place.before ? Node(s, place.before).prev : parent.last_child;
    if (n.prev)
        Node(s, n.prev).next = node;
    else
        parent.first_child = node;
    if (place.before)
        Node(s, place.before).prev = node;
    else
        parent.last_child = node;
}

// A node with no parent is left untouched. All three links are cleared afterwards, so the node can
// be linked again anywhere.
void Unlink(DocumentState& s, uint32_t node) {
    Art& n = Node(s, node);
    if (!n.parent) return;
    Art& parent = Node(s, n.parent);
    if (n.prev)
        Node(s, n.prev).next = n.next;
    else
        parent.first_child = n.next;
    if (n.next)
        Node(s, n.next).prev = n.prev;
    else
        parent.last_child = n.prev;
    n.parent = n.prev = n.next = 0;
}

// Fails when there is no current layer or its root group is gone. AboveAll goes in front of the
// first child; BelowAll goes at the back.
Status LayerWidePlace(const DocumentState& s, PaintOrder order, Place* place) {
    const Layer* layer = Find(s.layers, s.current_layer);
    const Art* group = layer ? Find(s.art, layer->group) : nullptr;
    if (!group) return Status::BadParameter;
    *place = {layer->group.index, order == PaintOrder::AboveAll ? group->first_child : 0};
    return Status::Ok;
}

// prep is ignored for the layer-wide orders. For siblings A, P, C: Above P places the object
// before P, between A and P; Below P places it before C; and when P is last, before is 0, so it
// goes at the back.
Status FindPlace(const DocumentState& s, PaintOrder order, ArtRef prep, Place* place) {
    if (order == PaintOrder::AboveAll || order == PaintOrder::BelowAll)
        return LayerWidePlace(s, order, place);
    const Art* p = Find(s.art, prep);
    if (!p) return Status::BadHandle;
    switch (order) {
    case PaintOrder::Above:
    case PaintOrder::Below:
        if (!p->parent) return Status::BadParameter; // nothing is beside a root group
        *place = {p->parent, order == PaintOrder::Above ? prep.index : p->next};
        return Status::Ok;
    case PaintOrder::InsideOnTop:
    case PaintOrder::InsideOnBottom:
        if (!IsContainer(p->type)) return Status::BadParameter;
        *place = {prep.index, order == PaintOrder::InsideOnTop ? p->first_child : 0};
        return Status::Ok;
    default:
        return Status::BadParameter;
    }
}

// A place for an object of type; a compound path holds paths only.
Status PlaceFor(const DocumentState& s, ArtType type, PaintOrder order, ArtRef prep, Place* place) {
    Status status = FindPlace(s, order, prep, place);
    if (status != Status::Ok) return status;
    bool fits = type == ArtType::Path || Node(s, place->parent).type != ArtType::CompoundPath;
    return fits ? Status::Ok : Status::BadParameter;
}

// A node counts as inside itself; node 0 is inside nothing.
bool IsInside(const DocumentState& s, uint32_t node, uint32_t root) {
    for (; node; node = Node(s, node).parent)
        if (node == root) return true;
    return false;
}

// The plug-in result group art owns, when it is a detached root as it should be.
uint32_t OwnedResult(const DocumentState& s, const Art& art) {
    if (art.type != ArtType::PluginArt) return 0;
    const Art* result = Find(s.art, art.plugin_result);
    return result && !result->parent && !result->layer ? art.plugin_result.index : 0;
}

// Every slot of root's subtree, with the subtrees of plug-in results met on the way, each
// once even where plug-in art sits inside its own result.
std::vector<uint32_t> SubtreeSlots(const DocumentState& s, uint32_t root) {
    std::vector<uint32_t> slots, roots{root};
    std::unordered_set<uint32_t> seen;
    while (!roots.empty()) {
        uint32_t top = roots.back();
        roots.pop_back();
        for (uint32_t i = top; i;) {
            bool fresh = seen.insert(i).second;
            if (fresh) slots.push_back(i);
            if (uint32_t result = fresh ? OwnedResult(s, Node(s, i)) : 0) roots.push_back(result);
            i = NextIndex(s, top, i, fresh);
        }
    }
    return slots;
}

// Declared ahead because CopyNode and CopySubtree call each other.
uint32_t CopySubtree(Document& doc, uint32_t root, std::vector<uint32_t>& copying);

// A copy of one object, unlinked; plug-in art gets a copy of its result group.
uint32_t CopyNode(Document& doc, uint32_t index, std::vector<uint32_t>& copying) {
    DocumentState& s = doc.state;
    Art art = Node(std::as_const(s), index); // reading leaves the source shared with snapshots
    art.parent = art.first_child = art.last_child = art.prev = art.next = art.layer = 0;
    uint32_t result = OwnedResult(s, art);
    // copying holds the result roots now being copied. Plug-in art inside its own result gets a
    // new empty group instead of recursing without end.
    bool cycle = std::find(copying.begin(), copying.end(), result) != copying.end();
    if (result && !cycle)
        art.plugin_result = HandleAt<ArtTag>(s.art, CopySubtree(doc, result, copying));
    else if (art.type == ArtType::PluginArt)
        art.plugin_result = NewDetachedArt(doc, ArtType::Group);
    return Allocate<ArtTag>(doc, s.art, std::move(art)).index;
}

// A detached deep copy of root's subtree, children in their order. The walk goes depth first,
// so a node's parent is always among the copies of its ancestors.
uint32_t CopySubtree(Document& doc, uint32_t root, std::vector<uint32_t>& copying) {
    DocumentState& s = doc.state;
    copying.push_back(root);
    std::vector<std::pair<uint32_t, uint32_t>> ancestors; // {original, copy}, root first
    for (uint32_t i = root; i; i = NextIndex(s, root, i, true)) {
        uint32_t copy = CopyNode(doc, i, copying);
        if (i != root) {
            uint32_t parent = Node(std::as_const(s), i).parent;
            while (ancestors.back().first != parent)
                ancestors.pop_back();
            Link(s, copy, {ancestors.back().second, 0});
        }
        ancestors.emplace_back(i, copy);
    }
    copying.pop_back();
    return ancestors.front().second;
}

// Templated so a const document gives a const object and a mutable one a mutable object.
template <class D> auto* FindArt(D& doc, ArtRef art) {
    return Find(doc.state.art, art);
}

} // namespace

// Pre-order successor within root: with descend false the node's children are skipped. The climb
// stops at root, so root's siblings are never visited, and it returns 0 at the end or on reaching
// a detached node.
uint32_t detail::NextIndex(const DocumentState& s, uint32_t root, uint32_t node, bool descend) {
    const Art* a = &Node(s, node);
    if (descend && a->first_child) return a->first_child;
    while (node != root) {
        if (a->next) return a->next;
        node = a->parent;
        if (!node) return 0;
        a = &Node(s, node);
    }
    return 0;
}

// The object is allocated but not linked. Plug-in art's result is a Group, so the recursion goes
// only one level.
ArtRef detail::NewDetachedArt(Document& doc, ArtType type) {
    Art art;
    art.type = type;
    if (type == ArtType::Path) art.path = std::make_shared<PathData>();
    if (type == ArtType::TextFrame || type == ArtType::LegacyText)
        art.text = std::make_shared<TextData>();
    if (type == ArtType::Raster) art.pixels = std::make_shared<std::vector<uint8_t>>();
    art.style = ShareStyle(doc, doc.state.current_style);
    if (type == ArtType::PluginArt) art.plugin_result = NewDetachedArt(doc, ArtType::Group);
    return Allocate<ArtTag>(doc, doc.state.art, std::move(art));
}

// The slots are gathered before unlinking, including owned plug-in results, and the root's own
// slot is released too.
void detail::FreeSubtree(Document& doc, uint32_t root) {
    std::vector<uint32_t> slots = SubtreeSlots(doc.state, root);
    Unlink(doc.state, root);
    for (uint32_t slot : slots)
        Release(doc.state.art, slot);
}

const Art* GetArt(const Document& doc, ArtRef art) {
    return FindArt(doc, art);
}

Art* EditArt(Document& doc, ArtRef art) {
    return FindArt(doc, art);
}

ArtRef RefOf(const Document& doc, uint32_t index) {
    return HandleAt<ArtTag>(doc.state.art, index);
}

// The slot count less one for index 0, which links use to mean none, less the freed slots.
std::size_t LiveArtCount(const Document& doc) {
    const auto& art = doc.state.art;
    return art.slots.size() - 1 - art.free.size();
}

// Climbs to the root, which must be the root group of the layer it names; roots of symbols and
// plug-in results give a null layer.
LayerRef LayerOf(const Document& doc, ArtRef art) {
    const DocumentState& s = doc.state;
    if (!FindArt(doc, art)) return {};
    uint32_t root = art.index;
    while (Node(s, root).parent)
        root = Node(s, root).parent;
    LayerRef layer = HandleAt<LayerTag>(s.layers, Node(s, root).layer);
    const Layer* l = Find(s.layers, layer);
    return l && l->group.index == root ? layer : LayerRef{};
}

bool ValidArt(const Document& doc, ArtRef art) {
    return bool(LayerOf(doc, art));
}

namespace {

// One limit for every document in the process.
size_t g_object_limit = kMaxObjects;

} // namespace

size_t ObjectLimit() {
    return g_object_limit;
}

// Clamped to kMaxObjects; a later call can raise it again up to that cap.
void LowerObjectLimit(size_t most) {
    g_object_limit = std::min(most, kMaxObjects);
}

// Subtracts one object a layer and one a symbol.
std::size_t ArtObjectCount(const Document& doc) {
    return LiveArtCount(doc) - doc.state.layer_order.size() - doc.state.symbol_order.size();
}

bool detail::RoomForArt(const Document& doc, size_t more) {
    return ArtObjectCount(doc) + more <= ObjectLimit();
}

Status NewArt(Document& doc, ArtType type, PaintOrder order, ArtRef prep, ArtRef* art) {
    if (type <= ArtType::Unknown || type > ArtType::LegacyText) return Status::BadParameter;
    // Plug-in art comes with its result group.
    if (!RoomForArt(doc, type == ArtType::PluginArt ? 2 : 1)) return Status::TooManyObjects;
    Place place;
    Status status = PlaceFor(doc.state, type, order, prep, &place);
    if (status != Status::Ok) return status;
    ArtRef made = NewDetachedArt(doc, type);
    Link(doc.state, made.index, place);
    if (art) *art = made;
    return Status::Ok;
}

// Root groups belong to a layer, a symbol or plug-in art and go only with their owner.
Status DisposeArt(Document& doc, ArtRef art) {
    const Art* a = FindArt(doc, art);
    if (!a) return Status::BadHandle;
    // Objects without a parent are roots, including detached plug-in results.
    if (!a->parent) return Status::CantDispose;
    FreeSubtree(doc, art.index);
    return Status::Ok;
}

Status ReorderArt(Document& doc, PaintOrder order, ArtRef prep, ArtRef art) {
    DocumentState& s = doc.state;
    const Art* a = FindArt(doc, art);
    if (!a) return Status::BadHandle;
    if (!a->parent) return Status::BadParameter;
    Place place;
    Status status = PlaceFor(s, a->type, order, prep, &place);
    if (status != Status::Ok) return status;
    // Moving a container into its own subtree would make a cycle.
    if (IsInside(s, place.parent, art.index)) return Status::BadParameter;
    // Unlink would clear the links of the very node that Link then reads as before.
    if (place.before == art.index) return Status::Ok; // already there
    Unlink(s, art.index);
    Link(s, art.index, place);
    return Status::Ok;
}

// Roots may be duplicated, since the copy goes where order and prep say. The room check counts
// every slot copied, plug-in results included.
Status DuplicateArt(Document& doc, ArtRef art, PaintOrder order, ArtRef prep, ArtRef* copy) {
    const Art* a = FindArt(std::as_const(doc), art);
    if (!a) return Status::BadHandle;
    Place place;
    Status status = PlaceFor(doc.state, a->type, order, prep, &place);
    if (status != Status::Ok) return status;
    if (!RoomForArt(doc, SubtreeSlots(doc.state, art.index).size()))
        return Status::TooManyObjects;
    std::vector<uint32_t> copying;
    uint32_t made = CopySubtree(doc, art.index, copying);
    Link(doc.state, made, place);
    if (copy) *copy = RefOf(doc, made);
    return Status::Ok;
}

namespace {

// Reads the link field named by the template argument; a stale handle gives a null reference.
template <uint32_t Art::*Link> ArtRef Linked(const Document& doc, ArtRef art) {
    const Art* a = FindArt(doc, art);
    return a ? RefOf(doc, a->*Link) : ArtRef{};
}

} // namespace

ArtRef Parent(const Document& doc, ArtRef art) {
    return Linked<&Art::parent>(doc, art);
}
ArtRef FirstChild(const Document& doc, ArtRef art) {
    return Linked<&Art::first_child>(doc, art);
}
ArtRef LastChild(const Document& doc, ArtRef art) {
    return Linked<&Art::last_child>(doc, art);
}
ArtRef NextSibling(const Document& doc, ArtRef art) {
    return Linked<&Art::next>(doc, art);
}
ArtRef PriorSibling(const Document& doc, ArtRef art) {
    return Linked<&Art::prev>(doc, art);
}

// Both handles must be live and art must lie within root; the walk descends into art's children
// first.
ArtRef NextInSubtree(const Document& doc, ArtRef root, ArtRef art) {
    const DocumentState& s = doc.state;
    if (!FindArt(doc, root) || !FindArt(doc, art) || !IsInside(s, art.index, root.index)) return {};
    return RefOf(doc, NextIndex(s, root.index, art.index, true));
}

} // namespace qmdoc
