/*
 * Builds mask layers from the selection: the art of the layers holding a selection is copied to a
 * temporary layer, the host's frame extraction runs on it, and from the frame it leaves selected
 * two new layers are built, an inverse mask and a mask, each with a copy of the selection layer's
 * art at its bottom. The helpers hand work on through the host selection: every copy is left
 * selected, so each step reads the previous step's result from the selection, and each build
 * deselects everything first. A failure is reported (a cancel silently) and every change is
 * undone.
 */
#include "Subtract.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "ArtQueries.h"
#include "ArtSets.h"
#include "Commands.h"
#include "EpsOutput.h"
#include "ErrorCodes.h"
#include "ErrorReport.h"
#include "ErrorTrap.h"
#include "ExtractFrame.h"
#include "HostOperations.h"
#include "Language.h"
#include "SpotColours.h"
#include "SuitePointers.h"

#include "AILayer.h"
#include "AIPath.h"
#include "AIPathStyle.h"
#include "AIRealMath.h"

namespace {

// Process colour with all four inks at zero, which prints as paper white.
AIColor White() {
    AIColor white{};
    white.kind = kFourColor;
    white.c.f = {0.0, 0.0, 0.0, 0.0};
    return white;
}

// Keeps the rest of the art's style; only the fill becomes white and the stroke is dropped.
void PaintWhite(AIArtHandle art) {
    AIPathStyle style = StyleOf(art);
    style.fillPaint = true;
    style.fill.color = White();
    style.strokePaint = false;
    RaiseError(sAIPathStyle->SetPathStyle(art, &style));
}

// The first art of a layer serves as the layer's group: the child walks and the parent tests below
// read it that way.
AIArtHandle LayerGroup(AILayerHandle layer) {
    AIArtHandle group = nullptr;
    RaiseError(sAIArt->GetFirstArtOfLayer(layer, &group));
    return group;
}

// A copy of art at the bottom of group, selected with everything in it.
AIArtHandle CopyToBottom(AIArtHandle art, AIArtHandle group) {
    AIArtHandle copy = nullptr;
    RaiseError(sAIArt->DuplicateArt(art, kPlaceInsideOnBottom, group, &copy));
    RaiseError(SetUserAttrInSubtree(copy, kArtSelected, kArtSelected));
    return copy;
}

// Hidden layers are not counted; the command needs two visible ones.
int32_t CountVisibleLayers() {
    ASInt32 count = 0;
    RaiseError(sAILayer->CountLayers(&count));
    int32_t visible = 0;
    for (ASInt32 i = 0; i < count; ++i) {
        AILayerHandle layer = nullptr;
        AIBoolean shown = false;
        RaiseError(sAILayer->GetNthLayer(i, &layer));
        RaiseError(sAILayer->GetLayerVisible(layer, &shown));
        if (shown) ++visible;
    }
    return visible;
}

// Walks the layer's subtree from its group, the group itself included, and stops at the first
// selected art.
bool HoldsSelection(AILayerHandle layer) {
    AIArtHandle root = LayerGroup(layer);
    for (AIArtHandle art = root; art != nullptr;) {
        ASInt32 selected = 0;
        RaiseError(sAIArt->GetArtUserAttr(art, kArtSelected, &selected));
        if (selected) return true;
        RaiseError(NextArtInSubtree(root, art, &art));
    }
    return false;
}

// The layers holding a selected object, each taken when the scan moves past it, so the bottom
// layer is never one; *selectionLayer is the last layer holding one.
std::vector<AILayerHandle> ScanSourceLayers(AILayerHandle* selectionLayer) {
    // With four layers and a selection on layers 1 and 3, sources holds only layer 1 and
    // *selectionLayer is layer 3; with a selection on layers 0 and 1 of three, both are sources
    // and layer 1 is the selection layer.
    std::vector<AILayerHandle> sources;
    ASInt32 count = 0;
    RaiseError(sAILayer->CountLayers(&count));
    bool held = false;
    AILayerHandle previous = nullptr;
    for (ASInt32 i = 0; i < count; ++i) {
        // Pushing the previous layer before the current one is read is what leaves the last layer
        // out.
        if (held) sources.push_back(previous);
        AILayerHandle layer = nullptr;
        RaiseError(sAILayer->GetNthLayer(i, &layer));
        held = HoldsSelection(layer);
        if (held) *selectionLayer = layer;
        previous = layer;
    }
    return sources;
}

} // namespace

// Gives 0 for the layer's group itself and for art nested in a deeper group, 1 only for art
// directly under the layer's group.
int32_t IsDirectLayerChild(AIArtHandle art) {
    AILayerHandle layer = nullptr;
    RaiseError(sAIArt->GetLayerOfArt(art, &layer));
    AIArtHandle group = LayerGroup(layer);
    if (art == group) return 0;
    AIArtHandle parent = nullptr;
    RaiseError(sAIArt->GetArtParent(art, &parent));
    return parent == group ? 1 : 0;
}

int32_t AddNumberedLayer(const char* key, AILayerHandle* layer) {
    *layer = nullptr;
    return RunGuarded([&]() -> int32_t {
        // The first free title of the translated key followed by 1, 2, and so on: with the titles
        // ending in 1 and 2 taken, the new layer gets 3.
        const char* base = Translate(key);
        char title[kLayerTitleSize];
        for (int n = 1;; ++n) {
            int length = std::snprintf(title, sizeof title, "%s%d", base, n);
            // A translation may be long: refuse the title rather than cut it.
            if (length < 0 || static_cast<size_t>(length) >= sizeof title) {
                RaiseError(kLayerTitleTooLongError);
            }
            HostString text(title);
            AILayerHandle found = nullptr;
            RaiseError(sAILayer->GetLayerByTitle(&found, text.ref));
            if (found == nullptr) break;
        }
        // title still holds the free title when the loop breaks, so it is converted to a host
        // string once more here.
        HostString text(title);
        // New layers go above all, so a layer built later sits above those built before it.
        RaiseError(sAILayer->InsertLayer(nullptr, kPlaceAboveAll, layer));
        RaiseError(sAILayer->SetLayerTitle(*layer, text.ref));
        RaiseError(sAILayer->SetLayerVisible(*layer, true));
        return 0;
    });
}

int32_t CopyLayerArt(AILayerHandle source, AILayerHandle target) {
    return RunGuarded([&]() -> int32_t {
        AIArtHandle group = LayerGroup(target);
        // The layer's direct children, in order; copies of a group bring its contents. Hidden
        // art shows nothing, so the masks take none: the frame steps would whiten its area.
        std::vector<AIArtHandle> children;
        AIArtHandle child = nullptr;
        RaiseError(sAIArt->GetArtFirstChild(LayerGroup(source), &child));
        for (; child != nullptr; RaiseError(sAIArt->GetArtSibling(child, &child)))
            if (!IsHiddenArt(child)) children.push_back(child);
        // The children are gathered before any copy is made, so that even when target is source
        // the copies put at its bottom are not walked and copied again.
        for (AIArtHandle art : children)
            DisposeHiddenBelow(CopyToBottom(art, group));
        return 0;
    });
}

int32_t CopySetToLayer(AIArtSet set, AILayerHandle target) {
    return RunGuarded([&]() -> int32_t {
        AIArtHandle group = LayerGroup(target);
        size_t count = 0;
        RaiseError(sAIArtSet->CountArtSet(set, &count));
        for (size_t i = 0; i < count; ++i) {
            AIArtHandle art = nullptr;
            RaiseError(sAIArtSet->IndexArtSet(set, i, &art));
            // Only top-level members of the set are copied; nested art comes along only when its
            // group is itself in the set.
            if (IsDirectLayerChild(art)) CopyToBottom(art, group);
        }
        return 0;
    });
}

int32_t AddWhiteBackRectangle(AILayerHandle layer, const AIRealRect& bounds) {
    return RunGuarded([&]() -> int32_t {
        // The corners run left-bottom, left-top, right-top, right-bottom; each segment's handles
        // sit on its anchor, so the four sides are straight.
        const AIRealPoint corners[4] = {{bounds.left, bounds.bottom},
                                        {bounds.left, bounds.top},
                                        {bounds.right, bounds.top},
                                        {bounds.right, bounds.bottom}};
        AIPathSegment segments[4];
        for (int i = 0; i < 4; ++i)
            segments[i] = AIPathSegment{corners[i], corners[i], corners[i], true};
        HeldArtSet selected;
        RaiseError(GetSelectedArtSet(&selected.set, &selected.count));
        AIArtHandle group = LayerGroup(layer);
        AIArtHandle reference = nullptr;
        // The reference is the last selected art lying directly in the layer, or else the first
        // selected art, so the selection must not be empty.
        for (size_t i = selected.count; i-- > 0;) {
            if (ParentOf(selected[i]) == group) {
                reference = selected[i];
                break;
            }
        }
        if (reference == nullptr) reference = selected[0];
        AIArtHandle path = nullptr;
        RaiseError(sAIArt->NewArt(kPathArt, kPlaceBelow, reference, &path));
        RaiseError(sAIPath->SetPathSegments(path, 0, 4, segments));
        RaiseError(sAIPath->SetPathClosed(path, true));
        PaintWhite(path);
        // Selected like the copies, so it joins the selection the next step works on.
        RaiseError(SetUserAttrInSubtree(path, kArtSelected, kArtSelected));
        return 0;
    });
}

int32_t BuildMaskLayer(AILayerHandle selectionLayer, AIArtSet frame) {
    return RunGuarded([&]() -> int32_t {
        AILayerHandle mask = nullptr;
        RaiseError(AddNumberedLayer("<kMaskLayerName>", &mask));
        // After this the copies are the only selected art, so the selection read next is exactly
        // them.
        RaiseError(DeselectAll());
        RaiseError(CopySetToLayer(frame, mask));
        HeldArtSet copies;
        RaiseError(GetSelectedArtSet(&copies.set, &copies.count));
        for (size_t i = 0; i < copies.count; ++i) {
            AIArtHandle copy = copies[i];
            ASInt16 type = TypeOf(copy);
            // Only path and compound path copies are whitened; other kinds keep their paint.
            if (type == kPathArt || type == kCompoundPathArt) PaintWhite(copy);
        }
        // The selection layer's art is copied last and goes to the bottom, beneath the white
        // copies.
        RaiseError(CopyLayerArt(selectionLayer, mask));
        return 0;
    });
}

int32_t BuildInverseMaskLayer(AILayerHandle selectionLayer, AIArtSet frame) {
    return RunGuarded([&]() -> int32_t {
        AILayerHandle inverse = nullptr;
        RaiseError(AddNumberedLayer("<kInverseMaskLayerName>", &inverse));
        RaiseError(DeselectAll());
        RaiseError(CopySetToLayer(frame, inverse));
        AIRealRect bounds, art;
        // A bounds whose every side truncates to 0, as top 0.6, left -0.3, bottom -0.9, right 0.2,
        // is taken as no frame copied and raises kNoDataError.
        RaiseError(GetLayerArtBounds(inverse, &bounds));
        if (std::trunc(bounds.top) == 0 && std::trunc(bounds.left) == 0 &&
            std::trunc(bounds.bottom) == 0 && std::trunc(bounds.right) == 0) {
            RaiseError(kNoDataError);
        }
        RaiseError(GetLayerArtBounds(selectionLayer, &art));
        // The rectangle covers both the frame copies and the selection layer's art.
        sAIRealMath->AIRealRectUnion(&bounds, &art, &bounds);
        RaiseError(AddWhiteBackRectangle(inverse, bounds));
        // Works on the selection, which is now the frame copies with the white rectangle added.
        RaiseError(MinusFrontSelection());
        RaiseError(CopyLayerArt(selectionLayer, inverse));
        return 0;
    });
}

void SubtractCommand() {
    AIArtSet frame = nullptr;
    int32_t result = RunGuarded([&]() -> int32_t {
        if (CountSelectedPaths() < 1) {
            ShowInfoMessage(0);
            RaiseError(kUserCanceledError);
        }
        if (CountVisibleLayers() < 2) {
            ShowInfoMessage(1);
            RaiseError(kUserCanceledError);
        }
        AILayerHandle selectionLayer = nullptr;
        std::vector<AILayerHandle> sources = ScanSourceLayers(&selectionLayer);
        if (sources.empty()) {
            ShowInfoMessage(1);
            RaiseError(kUserCanceledError);
        }
        AILayerHandle temporary = nullptr;
        // Copies of every source layer's art gather on one temporary layer, all selected, for the
        // frame extraction.
        RaiseError(AddNumberedLayer("temp", &temporary));
        RaiseError(DeselectAll());
        for (AILayerHandle source : sources)
            RaiseError(CopyLayerArt(source, temporary));
        RaiseError(ExtractFrameWithOptions());
        size_t count = 0;
        // The frame is whatever the extraction left selected; the set is held until both layers
        // are built and released on either way out.
        GetSelectedArtSet(&frame, &count);
        // The inverse mask is built first, so the mask layer, inserted above all, ends above it.
        RaiseError(BuildInverseMaskLayer(selectionLayer, frame));
        RaiseError(BuildMaskLayer(selectionLayer, frame));
        DisposeNonGroupArt(frame);
        ReleaseArtSet(&frame);
        // Deleting the temporary layer removes the source copies along with it.
        sAILayer->DeleteLayer(temporary);
        return 0;
    });
    if (result == 0) return;
    // Any failure, a cancel included, undoes the command's changes; only errors other than a
    // cancel are reported.
    ReleaseArtSet(&frame);
    if (result != kUserCanceledError) ReportError(result);
    sAIUndo->UndoChanges();
}
