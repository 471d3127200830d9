// Copies for one file of a layered export. An object with a clipping group anywhere above it is
// copied inside the groups around it, so that it prints clipped as the document shows it. Those
// groups are copied once per file: every object of the file that sits in them takes its place in
// that one copy, and what no object took is removed before the file is written.
#pragma once

#include <map>
#include <set>
#include <vector>

#include "AIArt.h"

// What stands for the object in a copy: the object itself, or, when a clipping group lies
// anywhere above it, the object of the layer's group that holds it.
AIArtHandle StandInOf(AIArtHandle object);
// The same for every child of parent: null when nothing from parent up clips.
AIArtHandle ClippedTopOf(AIArtHandle parent);

struct ClippedCopies {
    AIArtHandle target = nullptr;                    // copies go inside it, at its bottom
    std::map<AIArtHandle, AIArtHandle> standInCopy;  // stand-in -> its one copy
    std::map<AIArtHandle, AIArtHandle> counterpart;  // original -> its place in a copy
    std::map<AIArtHandle, AIArtHandle> lastTaken;    // original -> the last copy it took
    std::set<AIArtHandle> taken;                     // copies that objects took
    std::vector<AIArtHandle> made;                   // stand-in copies, in the order made
};

// Copies object into the target (standIn: StandInOf(object)) and answers the copy of the object
// itself, to be restyled. An object copied twice for one file gets a second copy right behind
// the first.
AIArtHandle CopyForFile(ClippedCopies& copies, AIArtHandle object, AIArtHandle standIn);
// Removes from the stand-ins' copies all that no object took, keeping the clipping paths of the
// groups that still hold something.
void TrimClippedCopies(ClippedCopies& copies);
