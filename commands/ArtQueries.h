// One-call questions about an object that every command asks. Each raises the host's error
// into the caller's error frame.
#pragma once

#include "AIArt.h"
#include "AIPathStyle.h"

ASInt16 TypeOf(AIArtHandle art);
// Null for a layer's group.
AIArtHandle ParentOf(AIArtHandle art);
AIPathStyle StyleOf(AIArtHandle art);
// Whether the layer reaches the RIP: visible and printed, as in the whole-document file.
bool LayerPrints(AILayerHandle layer);
// Whether the object's own hidden attribute is set.
bool IsHiddenArt(AIArtHandle art);
// Whether the object or any group above it has the hidden attribute.
bool HiddenAlongParents(AIArtHandle art);
// Whether the group (a layer's group too) clips its art.
bool IsClippedGroup(AIArtHandle group);
// Whether the path or compound path is a clipping path of its group.
bool ClipsItsGroup(AIArtHandle art);
