// The Subtract command: from the artwork of the layers that hold the selection, an outline made
// by the frame steps (inside, offset 0, miter join), and two new numbered layers on top: the
// mask (the outline filled white above a copy of the selection layer's art) and the inverse
// mask (a white rectangle over the outline and that art, the outline cut out, above another
// copy). Everything it changed is undone when it fails.
#pragma once

#include <cstddef>
#include <cstdint>

#include "AIArtSet.h"
#include "AITypes.h"

// Titles are built in this many bytes, terminator included.
constexpr size_t kLayerTitleSize = 256;

// A new visible layer above all others titled with the key's translation (or the key itself)
// followed by the first number from 1 that no layer's title has. A title that would not fit
// kLayerTitleSize is refused with 0x700F.
int32_t AddNumberedLayer(const char* key, AILayerHandle* layer);
// Copies of every direct child of source, with their contents, at the bottom of target's art,
// selected, in their order.
int32_t CopyLayerArt(AILayerHandle source, AILayerHandle target);
// Copies of the set's entries that are direct children of their layer, at the bottom of
// target's art, selected.
int32_t CopySetToLayer(AIArtSet set, AILayerHandle target);
// 1 when the object's parent is its layer's group, else 0 (the layer's group itself too).
int32_t IsDirectLayerChild(AIArtHandle art);
// A white, unstroked, closed rectangle behind the selected copies on the layer, selected.
int32_t AddWhiteBackRectangle(AILayerHandle layer, const AIRealRect& bounds);
int32_t BuildMaskLayer(AILayerHandle selectionLayer, AIArtSet frame);
int32_t BuildInverseMaskLayer(AILayerHandle selectionLayer, AIArtSet frame);
