// What the document library's files share: arena slots, raw tree walks and paint checks.
// Indices passed to these helpers are live slots; the public functions check handles first.
#pragma once

#include "DocumentModel.h"

#include <utility>

namespace qmdoc::detail {

// A generation no live or past handle of this document carries.
uint32_t NewGeneration(Document& doc);

template <class T, class Tag> const T* Find(const Arena<T>& arena, Handle<Tag> h) {
    if (h.index == 0 || h.index >= arena.slots.size()) return nullptr;
    const auto& slot = arena.slots[h.index];
    return slot.generation != 0 && slot.generation == h.generation ? &slot.value : nullptr;
}
// For a change: the slot's chunk stops being shared with snapshots.
template <class T, class Tag> T* Find(Arena<T>& arena, Handle<Tag> h) {
    if (!Find(std::as_const(arena), h)) return nullptr;
    return &arena.slots[h.index].value;
}

// Puts value in a free slot (or a new one) under a fresh generation.
template <class Tag, class T> Handle<Tag> Allocate(Document& doc, Arena<T>& arena, T value) {
    uint32_t index;
    if (!arena.free.empty()) {
        index = arena.free.back();
        arena.free.pop_back();
    } else {
        index = uint32_t(arena.slots.size());
        arena.slots.emplace_back();
    }
    auto& slot = arena.slots[index];
    slot.generation = NewGeneration(doc);
    slot.value = std::move(value);
    return {index, slot.generation};
}

template <class T> void Release(Arena<T>& arena, uint32_t index) {
    arena.slots[index] = {};
    arena.free.push_back(index);
}

template <class Tag, class T> Handle<Tag> HandleAt(const Arena<T>& arena, uint32_t index) {
    if (index == 0 || index >= arena.slots.size() || arena.slots[index].generation == 0) return {};
    return {index, arena.slots[index].generation};
}

inline const Art& Node(const DocumentState& s, uint32_t index) {
    return s.art.slots[index].value;
}
inline Art& Node(DocumentState& s, uint32_t index) {
    return s.art.slots[index].value;
}

inline bool IsContainer(ArtType type) {
    return type == ArtType::Group || type == ArtType::CompoundPath;
}

// Depth-first successor of node below root; descend false skips node's own children.
uint32_t NextIndex(const DocumentState& s, uint32_t root, uint32_t node, bool descend);

// A new object outside every tree (plug-in art comes with its empty result group).
ArtRef NewDetachedArt(Document& doc, ArtType type);
// Whether the document has room for more art objects (see ObjectLimit).
bool RoomForArt(const Document& doc, size_t more);
// Unlinks root and frees it with everything below it, plug-in results included.
void FreeSubtree(Document& doc, uint32_t root);

// style as art holds it: shared with all art of the document that holds an equal style.
Shared<PathStyle> ShareStyle(Document& doc, const PathStyle& style);

// Ok, or why a colour cannot be painted in this document.
Status CheckColor(const Document& doc, const Color& color);
Status CheckPathStyle(const Document& doc, const PathStyle& style);

} // namespace qmdoc::detail
