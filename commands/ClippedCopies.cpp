#include "ClippedCopies.h"

#include "ArtQueries.h"
#include "ErrorTrap.h"
#include "SuitePointers.h"

namespace {

AIArtHandle FirstChildOf(AIArtHandle art) {
    AIArtHandle child = nullptr;
    RaiseError(sAIArt->GetArtFirstChild(art, &child));
    return child;
}

AIArtHandle SiblingOf(AIArtHandle art) {
    AIArtHandle sibling = nullptr;
    RaiseError(sAIArt->GetArtSibling(art, &sibling));
    return sibling;
}

// Notes where each object of original lies in copy, its duplicate.
void MapCopy(ClippedCopies& copies, AIArtHandle original, AIArtHandle copy) {
    copies.counterpart[original] = copy;
    // The children of both are paired by position, walking siblings side by side, and the walk
    // stops at the end of the shorter list.
    AIArtHandle a = FirstChildOf(original), b = FirstChildOf(copy);
    for (; a != nullptr && b != nullptr; a = SiblingOf(a), b = SiblingOf(b))
        MapCopy(copies, a, b);
}

AIArtHandle CopyOfStandIn(ClippedCopies& copies, AIArtHandle standIn) {
    auto found = copies.standInCopy.find(standIn);
    if (found != copies.standInCopy.end()) return found->second;
    AIArtHandle copy = nullptr;
    RaiseError(sAIArt->DuplicateArt(standIn, kPlaceInsideOnBottom, copies.target, &copy));
    MapCopy(copies, standIn, copy);
    copies.standInCopy[standIn] = copy;
    copies.made.push_back(copy);
    return copy;
}

// Whether anything of art is kept; disposes of what is not. A taken object is kept whole; a
// group keeps what its members keep and, when it clips, its clipping paths.
bool Trim(const ClippedCopies& copies, AIArtHandle art) {
    // A taken copy keeps its whole subtree, which is not walked.
    if (copies.taken.count(art) != 0) return true;
    // An untaken object that is not a group keeps nothing; the caller disposes of it.
    if (TypeOf(art) != kGroupArt) return false;
    const bool clips = IsClippedGroup(art);
    bool kept = false;
    for (AIArtHandle child = FirstChildOf(art); child != nullptr;) {
        // The sibling is read before the child may be disposed of.
        AIArtHandle next = SiblingOf(child);
        // A clipping group's clip paths are neither counted as kept nor disposed of here; if the
        // group keeps nothing, its caller disposes of the whole group, clip paths included.
        if (!(clips && ClipsItsGroup(child))) {
            if (Trim(copies, child)) {
                kept = true;
            } else {
                RaiseError(sAIArt->DisposeArt(child));
            }
        }
        child = next;
    }
    return kept;
}

} // namespace

AIArtHandle ClippedTopOf(AIArtHandle parent) {
    bool clipped = false;
    AIArtHandle top = nullptr;
    // Climbs to the object just below the layer's group, and notes whether any group on the way
    // clips. Example: with layer group > A (clipped) > B > object and parent B, B does not clip,
    // then A does, and A is returned as top.
    for (AIArtHandle at = parent;;) {
        AIArtHandle up = ParentOf(at);
        if (up == nullptr) break; // at is the layer's group
        if (!clipped && TypeOf(at) == kGroupArt) clipped = IsClippedGroup(at);
        top = at;
        at = up;
    }
    return clipped ? top : nullptr;
}

AIArtHandle StandInOf(AIArtHandle object) {
    AIArtHandle parent = ParentOf(object);
    AIArtHandle top = parent != nullptr ? ClippedTopOf(parent) : nullptr;
    return top != nullptr ? top : object;
}

AIArtHandle CopyForFile(ClippedCopies& copies, AIArtHandle object, AIArtHandle standIn) {
    AIArtHandle copy = nullptr;
    // With no clipping above, the object gets a plain duplicate that is never recorded, so
    // trimming does not touch it.
    if (standIn == object) {
        RaiseError(sAIArt->DuplicateArt(object, kPlaceInsideOnBottom, copies.target, &copy));
        return copy;
    }
    CopyOfStandIn(copies, standIn);
    auto last = copies.lastTaken.find(object);
    if (last == copies.lastTaken.end()) {
        auto place = copies.counterpart.find(object);
        // The stand-in holds the object; a host that copied it otherwise fails the file.
        if (place == copies.counterpart.end()) RaiseError(kCantHappenErr);
        copy = place->second;
    } else {
        RaiseError(sAIArt->DuplicateArt(object, kPlaceBelow, last->second, &copy));
    }
    copies.lastTaken[object] = copy;
    copies.taken.insert(copy);
    return copy;
}

void TrimClippedCopies(ClippedCopies& copies) {
    for (AIArtHandle copy : copies.made) {
        if (!Trim(copies, copy)) RaiseError(sAIArt->DisposeArt(copy));
    }
    copies.made.clear();
}
