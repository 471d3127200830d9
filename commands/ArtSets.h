// Host art sets of the selection and of matching objects, subtree walks, and the selection
// changes every command starts from.
//
// Each function runs in an error frame of its own and returns 0 or the host's error code,
// except CountSelectedPaths, which raises into its caller's frame. A function that makes a
// set hands it over with its count; the caller releases it with ReleaseArtSet, also after an
// error. Sets are snapshots: after art changes, ask the host whether an entry is still valid.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "AIArt.h"
#include "AIArtSet.h"

// The host's current selection, objects of every kind.
int32_t GetSelectedArtSet(AIArtSet* set, size_t* count);
// Selected path objects at any depth.
int32_t GetSelectedPathSet(AIArtSet* set, size_t* count);
// Compound paths whose first child is selected.
int32_t GetSelectedCompoundPathSet(AIArtSet* set, size_t* count);
// A new set of every object matching spec (filled by the host's matching-art call).
int32_t GetMatchingArtSet(const AIArtSpec* specs, int16_t specCount, AIArtSet* set, size_t* count);
// Raises its failure into the caller's frame.
int32_t CountSelectedPaths();

// A failure to deselect is answered, not passed over: the steps that follow take whatever
// stays selected, so an object left selected would be consumed with the copies or left out.
int32_t DeselectAll();
// Selects every entry the host still reports valid.
int32_t ReselectValidArt(AIArtSet set);
// Disposes of *set when not null and nulls it.
int32_t ReleaseArtSet(AIArtSet* set);

int32_t SetUserAttrInSubtree(AIArtHandle root, int32_t mask, int32_t value);
// Depth-first successor of object inside root's subtree; null at the end.
int32_t NextArtInSubtree(AIArtHandle root, AIArtHandle object, AIArtHandle* next);

// The selected paths that have a parent, in the set's order.
int32_t CollectSelectedPaths(std::vector<AIArtHandle>* list);
int32_t RefreshDocument();
// Selects entries 0 and 1 of the layer's art set; fewer entries give the host's index error.
int32_t SelectFirstTwoLayerArts(AILayerHandle layer);

// Releases the set it holds when it goes out of scope, so a raise cannot leak it.
struct HeldArtSet {
    AIArtSet set = nullptr;
    size_t count = 0;
    HeldArtSet() = default;
    HeldArtSet(const HeldArtSet&) = delete;
    HeldArtSet& operator=(const HeldArtSet&) = delete;
    ~HeldArtSet() { ReleaseArtSet(&set); }
    // The entry at index; raises the host's error.
    AIArtHandle operator[](size_t index) const;
};
