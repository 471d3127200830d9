#include "ArtPreparation.h"

#include <cmath>

#include "ArtQueries.h"
#include "ArtSets.h"
#include "ErrorCodes.h"
#include "ErrorTrap.h"
#include "HostOperations.h"
#include "LoopProgress.h"
#include "SuitePointers.h"

#include "AIArtSet.h"
#include "AIArtStyle.h"
#include "AIBlendStyle.h"
#include "AIExpand.h"
#include "AIGroup.h"
#include "AILayer.h"
#include "AILegacyTextConversion.h"
#include "AIPath.h"
#include "AIPathStyle.h"
#include "AIPluginGroup.h"
#include "AISymbol.h"
#include "AITextFrame.h"

namespace {

constexpr ASInt32 kExpandFlags = kExpandPluginArt | kExpandSymbolInstances | kExpandShowProgress;
constexpr ASInt32 kExpandSteps = 255;

bool IsUnpainted(const AIPathStyle& style) {
    return !style.fillPaint && !style.strokePaint && !style.clip;
}

AIArtHandle FirstChild(AIArtHandle art) {
    AIArtHandle child = nullptr;
    RaiseError(sAIArt->GetArtFirstChild(art, &child));
    return child;
}

AIArtHandle NextBelow(AIArtHandle root, AIArtHandle art) {
    RaiseError(NextArtInSubtree(root, art, &art));
    return art;
}

void Select(AIArtHandle art, bool selected) {
    RaiseError(sAIArt->SetArtUserAttr(art, kArtSelected, selected ? kArtSelected : 0));
}

// Calls visit with every object the specifications match, in the set's order.
template <typename Visit>
void ForEachMatching(const AIArtSpec* specs, int16_t count, Visit&& visit) {
    HeldArtSet set;
    RaiseError(GetMatchingArtSet(specs, count, &set.set, &set.count));
    for (size_t i = 0; i < set.count; ++i)
        visit(set[i]);
}

template <typename Visit> void ForEachSelected(ASInt16 type, Visit&& visit) {
    const AIArtSpec spec{type, kArtSelected, kArtSelected};
    ForEachMatching(&spec, 1, visit);
}

// The same, each object counted on the progress display and the cancel key polled after it.
template <typename Visit> void ForEachSelectedCounted(ASInt16 type, Visit&& visit) {
    const AIArtSpec spec{type, kArtSelected, kArtSelected};
    HeldArtSet set;
    RaiseError(GetMatchingArtSet(&spec, 1, &set.set, &set.count));
    LoopProgress loop{set.count};
    for (size_t i = 0; i < set.count; ++i) {
        visit(set[i]);
        StepLoop(&loop);
    }
}

template <typename Visit> void ForEachInSelection(Visit&& visit) {
    HeldArtSet set;
    RaiseError(GetSelectedArtSet(&set.set, &set.count));
    for (size_t i = 0; i < set.count; ++i)
        visit(set[i]);
}

// ---- Expansion --------------------------------------------------------------------------

// Locked art inside would survive the expansion as locked paths the later steps cannot change.
void UnlockPluginGroups(AIArtHandle plugin) {
    AIArtHandle result = nullptr, edit = nullptr;
    RaiseError(sAIPluginGroup->GetPluginArtResultArt(plugin, &result));
    RaiseError(sAIPluginGroup->GetPluginArtEditArt(plugin, &edit));
    RaiseError(SetUserAttrInSubtree(result, kArtLocked, 0));
    RaiseError(SetUserAttrInSubtree(edit, kArtLocked, 0));
}

AIArtHandle BreakSymbol(AIArtHandle instance) {
    AIArtHandle broken = nullptr;
    RaiseError(sAISymbol->BreakLinkToSymbol(instance, kPlaceBelow, instance, &broken));
    RaiseError(sAIArt->DisposeArt(instance));
    RaiseError(SetUserAttrInSubtree(broken, kArtLocked, 0));
    return broken;
}

// ---- Text -------------------------------------------------------------------------------

// The text frame that replaces legacy text.
AIArtHandle ConvertLegacyText(AIArtHandle legacy) {
    AIArtHandle converted = nullptr;
    RaiseError(sAILegacyTextConversion->ConvertToNative(legacy, kPlaceAbove, legacy, &converted));
    RaiseError(sAIArt->DisposeArt(legacy));
    return FirstChild(converted);
}

void OutlineText(AIArtHandle text, bool selectOutlines) {
    if (TypeOf(text) == kLegacyTextArt) text = ConvertLegacyText(text);
    AIArtHandle outlines = nullptr;
    RaiseError(sAITextFrame->CreateOutline(text, &outlines));
    RaiseError(sAIArt->DisposeArt(text));
    if (selectOutlines && outlines != nullptr)
        RaiseError(SetUserAttrInSubtree(outlines, kArtSelected, kArtSelected));
}

// ---- Images -----------------------------------------------------------------------------

AIPathSegment Corner(AIReal h, AIReal v) {
    AIPathSegment segment{};
    segment.p = segment.in = segment.out = {h, v};
    segment.corner = true;
    return segment;
}

void ReplaceByRectangle(AIArtHandle image) {
    AIRealRect bounds{};
    RaiseError(sAIArt->GetArtBounds(image, &bounds));
    AIArtHandle rectangle = nullptr;
    RaiseError(sAIArt->NewArt(kPathArt, kPlaceAbove, image, &rectangle));
    AIPathStyle style = StyleOf(rectangle);
    style.fillPaint = true;
    style.fill.color.kind = kGrayColor;
    style.fill.color.c.g.gray = 0.0;
    style.fill.overprint = false;
    style.strokePaint = false;
    style.clip = false;
    style.lockClip = false;
    style.evenodd = false;
    style.resolution = 72.0;
    RaiseError(sAIPathStyle->SetPathStyle(rectangle, &style));
    const AIPathSegment corners[4] = {
        Corner(bounds.left, bounds.top), Corner(bounds.right, bounds.top),
        Corner(bounds.right, bounds.bottom), Corner(bounds.left, bounds.bottom)};
    RaiseError(sAIPath->SetPathSegments(rectangle, 0, 4, corners));
    RaiseError(sAIPath->SetPathClosed(rectangle, true));
    Select(rectangle, true);
    RaiseError(sAIArt->DisposeArt(image));
}

bool IsUnsupported(ASInt16 type) {
    return type == kUnknownArt || type == kPlacedArt || type == kMysteryPathArt ||
           type == kRasterArt || type == kMeshArt;
}

// ---- Clip groups ------------------------------------------------------------------------

// Whether path is a clipping path of group of its own or a member of one that is compound.
bool ClipsGroup(AIArtHandle path, AIArtHandle group) {
    AIArtHandle parent = ParentOf(path);
    return parent == group || (TypeOf(parent) == kCompoundPathArt && ParentOf(parent) == group);
}

// Nested clip groups stop clipping, and so do the clipping paths met after the first of them.
// The top group's own clipping paths keep clipping wherever they stand: the merge of the top
// group needs them.
void UnclipNested(AIArtHandle top) {
    bool clearing = false;
    for (AIArtHandle art = NextBelow(top, top); art != nullptr; art = NextBelow(top, art)) {
        ASInt16 type = TypeOf(art);
        if (type == kGroupArt && IsClippedGroup(art)) {
            RaiseError(sAIGroup->SetGroupClipped(art, false));
            clearing = true;
        } else if (type == kPathArt && clearing && !ClipsGroup(art, top)) {
            AIPathStyle style = StyleOf(art);
            if (!style.clip) continue;
            style.clip = false;
            RaiseError(sAIPathStyle->SetPathStyle(art, &style));
        }
    }
}

// A copy of path beside place, unclipped, painted by fill or by stroke only.
void CopyPaint(AIArtHandle path, AIPathStyle style, ASInt16 paintOrder, AIArtHandle place,
               bool fill) {
    AIArtHandle copy = nullptr;
    RaiseError(sAIArt->DuplicateArt(path, paintOrder, place, &copy));
    style.clip = false;
    style.fillPaint = fill;
    style.strokePaint = !fill;
    RaiseError(sAIPathStyle->SetPathStyle(copy, &style));
}

// The fill goes behind the clip group and the stroke in front of it, as they showed. A member
// of a compound clipping path fills behind the compound, inside the group, whose clip keeps the
// compound's holes; its stroke goes in front of the group too, or the clip would cut off the
// outer half of it.
void SplitPaintedClippingPath(AIArtHandle path) {
    AIPathStyle style = StyleOf(path);
    if (!style.clip || !(style.fillPaint || style.strokePaint)) return;
    AIArtHandle parent = ParentOf(path);
    AIArtHandle group = TypeOf(parent) == kCompoundPathArt ? ParentOf(parent) : parent;
    if (style.fillPaint) CopyPaint(path, style, kPlaceBelow, parent, true);
    if (style.strokePaint) CopyPaint(path, style, kPlaceAbove, group, false);
    style.fillPaint = false;
    style.strokePaint = false;
    RaiseError(sAIPathStyle->SetPathStyle(path, &style));
}

// True when group only wrapped an unclipped group, which now stands in its place.
bool CollapseWrapper(AIArtHandle group, AIArtHandle child) {
    AIArtHandle sibling = nullptr;
    RaiseError(sAIArt->GetArtSibling(child, &sibling));
    if (TypeOf(child) != kGroupArt || IsClippedGroup(child) || sibling != nullptr) return false;
    RaiseError(sAIArt->ReorderArt(child, kPlaceAbove, group));
    RaiseError(sAIArt->DisposeArt(group));
    return true;
}

// Merges the clip group on its own. Every other selected object is deselected meanwhile, the
// hidden ones too: the host's merge takes in every selected shape, seen or not. Its strokes are
// outlined first, since the merge drops what has no fill: a stroked line in the group prints.
void MergeClipGroup(AIArtHandle group) {
    HeldArtSet kept;
    RaiseError(GetSelectedArtSet(&kept.set, &kept.count));
    for (size_t i = 0; i < kept.count; ++i)
        Select(kept[i], false);
    RaiseError(SetUserAttrInSubtree(group, kArtSelected, kArtSelected));
    RaiseError(OutlineSelectedStrokes());
    RaiseError(MergeSelection());
    RaiseError(ReselectValidArt(kept.set));
}

void SeparateGroup(AIArtHandle group) {
    if (!sAIArt->ValidArt(group, true) || !IsArtVisible(group)) return;
    if (ParentOf(group) != nullptr) {
        AIArtHandle child = FirstChild(group);
        if (child == nullptr || CollapseWrapper(group, child)) return;
    }
    if (IsClippedGroup(group)) MergeClipGroup(group);
}

} // namespace

bool IsArtVisible(AIArtHandle art) {
    AILayerHandle layer = nullptr;
    RaiseError(sAIArt->GetLayerOfArt(art, &layer));
    AIBoolean visible = false;
    RaiseError(sAILayer->GetLayerVisible(layer, &visible));
    return visible && !HiddenAlongParents(art);
}

int32_t NormalizeBlendAndStyle() {
    return RunGuarded([]() -> int32_t {
        ForEachSelected(kAnyArt, [](AIArtHandle art) {
            if (!sAIArt->ValidArt(art, true) || !IsArtVisible(art)) return;
            AIBlendingMode mode = kAINormalBlendingMode;
            RaiseError(sAIBlendStyle->GetBlendingMode(art, &mode));
            if (mode != kAINormalBlendingMode)
                RaiseError(sAIBlendStyle->SetBlendingMode(art, kAINormalBlendingMode));
            AIArtStyleHandle style = nullptr;
            RaiseError(sAIArtStyle->GetArtStyle(art, &style));
            if (style != nullptr) sAIArtStyle->ReduceToPlainPaint(art);
        });
        return 0;
    });
}

int32_t ExpandPluginAndSymbolArt(int32_t* count) {
    *count = 0;
    return RunGuarded([&]() -> int32_t {
        const AIArtSpec specs[] = {{kPluginArt, kArtSelected, kArtSelected},
                                   {kSymbolArt, kArtSelected, kArtSelected}};
        ForEachMatching(specs, 2, [&](AIArtHandle art) {
            if (!IsArtVisible(art)) return;
            if (TypeOf(art) == kPluginArt)
                UnlockPluginGroups(art);
            else
                art = BreakSymbol(art);
            RaiseError(sAIExpand->Expand(art, kExpandFlags, kExpandSteps));
            ++*count;
        });
        return 0;
    });
}

int32_t OutlineTextFrames(int32_t selectedOnly) {
    return RunGuarded([&]() -> int32_t {
        const ASInt32 mask = selectedOnly == 1 ? kArtSelected : 0;
        const AIArtSpec specs[] = {{kTextFrameArt, mask, mask}, {kLegacyTextArt, mask, mask}};
        ForEachMatching(specs, 2, [&](AIArtHandle text) {
            if (IsArtVisible(text)) OutlineText(text, selectedOnly == 1);
        });
        return 0;
    });
}

int32_t ReplaceImagesByRectangles() {
    return RunGuarded([]() -> int32_t {
        ForEachInSelection([](AIArtHandle art) {
            // Disposing of unknown art takes the objects inside it along.
            if (!sAIArt->ValidArt(art, true)) return;
            ASInt16 type = TypeOf(art);
            if (type == kPlacedArt || type == kRasterArt) {
                ReplaceByRectangle(art);
            } else if (type == kUnknownArt || type == kMysteryPathArt || type == kMeshArt) {
                RaiseError(sAIArt->DisposeArt(art));
            }
        });
        return 0;
    });
}

int32_t CheckSupportedArt() {
    return RunGuarded([]() -> int32_t {
        ForEachInSelection([](AIArtHandle art) {
            if (IsUnsupported(TypeOf(art))) RaiseError(kImpossibleArtError);
        });
        return 0;
    });
}

int32_t SeparateClipGroups() {
    return RunGuarded([]() -> int32_t {
        ForEachSelected(kGroupArt, [](AIArtHandle group) {
            if (sAIArt->ValidArt(group, true) && IsClippedGroup(group)) UnclipNested(group);
        });
        ForEachSelected(kPathArt, [](AIArtHandle path) {
            if (IsArtVisible(path)) SplitPaintedClippingPath(path);
        });
        ForEachSelected(kGroupArt, SeparateGroup);
        return 0;
    });
}

int32_t DeselectUnpaintedPaths() {
    return RunGuarded([]() -> int32_t {
        ForEachSelected(kPathArt, [](AIArtHandle path) {
            if (IsUnpainted(StyleOf(path))) Select(path, false);
        });
        return 0;
    });
}

int32_t DeleteUnpaintedPaths() {
    return RunGuarded([]() -> int32_t {
        ForEachSelectedCounted(kPathArt, [](AIArtHandle path) {
            if (IsUnpainted(StyleOf(path))) RaiseError(sAIArt->DisposeArt(path));
        });
        return 0;
    });
}

int32_t DeleteTinyPaths() {
    return RunGuarded([]() -> int32_t {
        ForEachSelectedCounted(kPathArt, [](AIArtHandle path) {
            if (!sAIArt->ValidArt(path, true)) return;
            AIReal area = 0;
            RaiseError(sAIPath->GetPathArea(path, &area));
            if (std::fabs(area) < 1.0) RaiseError(sAIArt->DisposeArt(path));
        });
        return 0;
    });
}

int32_t ReleaseSelectedCompoundPaths() {
    return RunGuarded([]() -> int32_t {
        HeldArtSet compounds;
        RaiseError(GetSelectedCompoundPathSet(&compounds.set, &compounds.count));
        for (size_t i = 0; i < compounds.count; ++i) {
            AIArtHandle compound = compounds[i];
            for (AIArtHandle path = FirstChild(compound); path != nullptr;
                 path = FirstChild(compound)) {
                RaiseError(sAIArt->ReorderArt(path, kPlaceAbove, compound));
                Select(path, true);
            }
            RaiseError(sAIArt->DisposeArt(compound));
        }
        return 0;
    });
}
