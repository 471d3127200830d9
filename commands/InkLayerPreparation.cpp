#include "InkLayerPreparation.h"

#include <cstring>
#include <functional>
#include <vector>

#include "ArtQueries.h"
#include "ArtSets.h"
#include "ErrorTrap.h"
#include "SpotColours.h"
#include "SuitePointers.h"

#include "AIGradient.h"
#include "AIGroup.h"
#include "AILayer.h"
#include "AIPath.h"

namespace {

constexpr const char* kSilverEmboss = "ORV_EM_01";
constexpr const char* kPlainEmboss = "ORV_EM_02";

AICustomColor EmbossDefinition(const char* swatch) {
    AICustomColor definition{};
    definition.kind = kCustomFourColor;
    definition.c.f = {0.0, 0.0, 0.0, std::strcmp(swatch, kSilverEmboss) == 0 ? 0.39 : 0.19};
    definition.flag = kCustomSpotColor;
    return definition;
}

bool IsClipped(AIArtHandle group) {
    AIBoolean clipped = false;
    RaiseError(sAIGroup->GetGroupClipped(group, &clipped));
    return clipped;
}

bool IsClippingGroup(AIArtHandle art) {
    return TypeOf(art) == kGroupArt && IsClipped(art);
}

bool IsHidden(AIArtHandle art) {
    ASInt32 hidden = 0;
    RaiseError(sAIArt->GetArtUserAttr(art, kArtHidden, &hidden));
    return hidden != 0;
}

// What the host said of the last layer and parent asked about. It holds for the whole of one
// file's preparation, which changes no original's layer, attributes or group, and saves asking
// again for the objects that follow in the same layer and group.
struct Seen {
    AILayerHandle layer = nullptr;
    bool layerPrints = false;
    AIArtHandle parent = nullptr;
    bool parentHidden = false;         // the parent or a group above it is hidden
    ASInt16 parentType = kUnknownArt; // kUnknownArt: not asked yet
    int parentClipped = -1;           // -1: not asked yet
};

// Only a layer that is both visible and printed reaches the RIP, as in the whole-document file.
bool OnPrintedLayer(AIArtHandle art, Seen& seen) {
    AILayerHandle layer = nullptr;
    RaiseError(sAIArt->GetLayerOfArt(art, &layer));
    if (layer == nullptr) return false;
    if (layer != seen.layer) {
        AIBoolean visible = false, printed = false;
        RaiseError(sAILayer->GetLayerVisible(layer, &visible));
        if (visible) RaiseError(sAILayer->GetLayerPrinted(layer, &printed));
        seen.layer = layer;
        seen.layerPrints = visible && printed;
    }
    return seen.layerPrints;
}

bool ParentHidden(AIArtHandle parent, Seen& seen) {
    if (parent != seen.parent) {
        bool hidden = HiddenAlongParents(parent);
        seen = Seen{seen.layer, seen.layerPrints, parent, hidden};
    }
    return seen.parentHidden;
}

// The parent's type, asked once ParentHidden has been.
ASInt16 ParentType(Seen& seen) {
    if (seen.parentType == kUnknownArt) seen.parentType = TypeOf(seen.parent);
    return seen.parentType;
}

bool ParentClips(Seen& seen) {
    if (seen.parentClipped < 0)
        seen.parentClipped = ParentType(seen) == kGroupArt && IsClipped(seen.parent);
    return seen.parentClipped != 0;
}

// What to copy for object, whose parent, when it has one, is known to clip or not.
AIArtHandle OutputArt(AIArtHandle object, AIArtHandle parent, bool parentClips) {
    if (parent == nullptr || !parentClips) return object;
    for (AIArtHandle current = parent;;) {
        AIArtHandle q = ParentOf(current);
        if (q == nullptr || TypeOf(q) != kGroupArt) return current;
        AIArtHandle above = ParentOf(q);
        if (above == nullptr) return current;
        if (IsClipped(q) && !IsClippingGroup(above)) return q;
        current = q;
    }
}

// Where this file's copies go, and the table whose flags the classification uses.
struct InkLayer {
    int32_t type;
    InkTable* table;
    AIArtHandle target;
};

AIArtHandle Copy(const InkLayer& ink, AIArtHandle art) {
    AIArtHandle copy = nullptr;
    RaiseError(sAIArt->DuplicateArt(art, kPlaceInsideOnBottom, ink.target, &copy));
    return copy;
}

AIArtHandle NextSibling(AIArtHandle art) {
    RaiseError(sAIArt->GetArtSibling(art, &art));
    return art;
}

// Where object sits below group: the index among its siblings of each object on the way down.
std::vector<int> PlaceBelow(AIArtHandle group, AIArtHandle object) {
    std::vector<int> place;
    for (AIArtHandle at = object; at != group;) {
        AIArtHandle parent = ParentOf(at);
        AIArtHandle sibling = nullptr;
        RaiseError(sAIArt->GetArtFirstChild(parent, &sibling));
        int index = 0;
        for (; sibling != at; sibling = NextSibling(sibling))
            ++index;
        place.insert(place.begin(), index);
        at = parent;
    }
    return place;
}

bool IsClipPath(AIArtHandle art) {
    ASInt16 type = TypeOf(art);
    if (type != kPathArt && type != kCompoundPathArt) return false;
    AIBoolean clip = false;
    RaiseError(sAIPath->GetPathIsClip(art, &clip));
    return clip;
}

} // namespace

// Keeps in copy, the copy of group, only the copy of object with the groups and clipping paths
// around it, and answers it. Object's siblings of other inks would print in this file, and
// every one of them that belongs here is copied for itself.
AIArtHandle IsolateInCopy(AIArtHandle copy, AIArtHandle group, AIArtHandle object) {
    AIArtHandle at = copy;
    for (int index : PlaceBelow(group, object)) {
        const bool clips = IsClipped(at);
        AIArtHandle kept = nullptr, child = nullptr;
        RaiseError(sAIArt->GetArtFirstChild(at, &child));
        for (int i = 0; child != nullptr; ++i) {
            AIArtHandle next = NextSibling(child);
            if (i == index) {
                kept = child;
            } else if (!(clips && IsClipPath(child))) {
                RaiseError(sAIArt->DisposeArt(child));
            }
            child = next;
        }
        at = kept;
    }
    return at;
}

namespace {

void EditStyle(AIArtHandle art, const std::function<void(AIPathStyle*)>& edit) {
    AIPathStyle style = StyleOf(art);
    edit(&style);
    RaiseError(sAIPathStyle->SetPathStyle(art, &style));
}

// The kind of one colour and whether it marked silver, with the table's flags left clear.
int32_t Classify(const InkLayer& ink, const AIColor& colour, bool* silver) {
    ResetInkFlags(ink.table);
    int32_t kind = ClassifyInkColor(colour, ink.table);
    *silver = ink.table->present[kSilverInk];
    ResetInkFlags(ink.table);
    return kind;
}

// One object of the set, as far as it has been asked about: the style is read once, and the
// copy's source and the fill's kind when first needed.
struct Object {
    AIArtHandle art;
    AIArtHandle parent;
    Seen& seen; // what is known of the parent
    AIPathStyle style;
    AIArtHandle output = nullptr;
    bool fillKnown = false;
    int32_t fillKind = kNoInk;
    bool fillSilver = false;
};

AIArtHandle OutputOf(Object& o) {
    if (o.output == nullptr)
        o.output = OutputArt(o.art, o.parent, o.parent != nullptr && ParentClips(o.seen));
    return o.output;
}

// Copies the object, inside the groups that clip it when it is clipped, and answers the copy
// of the object itself, which takes the file's style edits.
AIArtHandle CopyObject(const InkLayer& ink, Object& o) {
    AIArtHandle source = OutputOf(o);
    AIArtHandle copy = Copy(ink, source);
    return source == o.art ? copy : IsolateInCopy(copy, source, o.art);
}

// Copies the object and paints the copy with the emboss swatch.
void CopyEmbossed(const InkLayer& ink, Object& o, bool fillOn, bool strokeOn,
                  const char* swatch) {
    AIArtHandle copy = CopyObject(ink, o);
    AIPathStyle converted = StyleOf(copy);
    RaiseError(ConvertStyleToEmbossSwatch(&converted, o.style, fillOn, strokeOn, swatch));
    RaiseError(sAIPathStyle->SetPathStyle(copy, &converted));
}

// The silver file repaints "RVW-MT-" colours with the emboss swatch of their kind.
void CopyIfEmbossed(const InkLayer& ink, Object& o, const AIColor& colour, bool fillOn,
                    bool strokeOn) {
    if (IsSilverLibraryColor(colour)) {
        CopyEmbossed(ink, o, fillOn, strokeOn, kSilverEmboss);
    } else if (IsPlainLibraryColor(colour)) {
        CopyEmbossed(ink, o, fillOn, strokeOn, kPlainEmboss);
    }
}

// The fill's kind and whether it marked silver; the host is asked once per object.
int32_t FillKind(const InkLayer& ink, Object& o, bool* silver) {
    if (!o.fillKnown) o.fillKind = Classify(ink, o.style.fill.color, &o.fillSilver);
    o.fillKnown = true;
    *silver = o.fillSilver;
    return o.fillKind;
}

void CopyFilledAndStroked(const InkLayer& ink, Object& o) {
    const AIPathStyle& style = o.style;
    bool fillSilver = false, strokeSilver = false;
    int32_t kF = FillKind(ink, o, &fillSilver);
    int32_t kS = Classify(ink, style.stroke.color, &strokeSilver);
    const int32_t type = ink.type;
    if (kF == kS && fillSilver == strokeSilver) {
        if (type == kF || type == kCutContourInk) {
            CopyObject(ink, o);
        } else if (type == kSilverInk) {
            CopyIfEmbossed(ink, o, style.fill.color, true, true);
        }
    } else if (type == kF || type == kCutContourInk) {
        AIArtHandle copy = CopyObject(ink, o);
        if (type != kS) EditStyle(copy, [](AIPathStyle* s) { s->strokePaint = false; });
    } else if (type == kS) {
        AIArtHandle copy = CopyObject(ink, o);
        if (type != kF) EditStyle(copy, [](AIPathStyle* s) { s->fillPaint = false; });
    } else if (type == kSilverInk) {
        CopyIfEmbossed(ink, o, style.fill.color, true, false);
        CopyIfEmbossed(ink, o, style.stroke.color, false, true);
    }
}

// One painted part (fill or stroke) alone.
void CopyOnePart(const InkLayer& ink, Object& o, bool fill) {
    const AIColor& colour = fill ? o.style.fill.color : o.style.stroke.color;
    bool silver = false;
    int32_t kind = fill ? FillKind(ink, o, &silver) : Classify(ink, colour, &silver);
    if (ink.type == kind || ink.type == kCutContourInk) {
        CopyObject(ink, o);
    } else if (ink.type == kSilverInk) {
        CopyIfEmbossed(ink, o, colour, fill, !fill);
    }
}

// Process and library areas knock each other out with white.
void CopyKnockOut(const InkLayer& ink, Object& o) {
    if (!o.style.fillPaint) return;
    bool silver = false;
    int32_t kind = FillKind(ink, o, &silver);
    if (!((ink.type == kProcessInk && kind == kLibraryInk) ||
          (ink.type == kLibraryInk && kind == kProcessInk))) {
        return;
    }
    EditStyle(CopyObject(ink, o), [](AIPathStyle* s) {
        s->fillPaint = true;
        s->fill.color = AIColor{};
        s->fill.color.kind = kFourColor; // white: no ink at all
        s->strokePaint = false;
    });
}

void PrepareObject(const InkLayer& ink, Seen& seen, AIArtHandle art) {
    AIArtHandle parent = ParentOf(art);
    if (!OnPrintedLayer(art, seen) || IsHidden(art) ||
        (parent != nullptr && ParentHidden(parent, seen)))
        return;
    ASInt16 t = parent != nullptr ? ParentType(seen) : TypeOf(art);
    // A path inside a compound path goes with the compound path, which is in the set itself.
    if (t == kCompoundPathArt) return;
    Object o{art, parent, seen, StyleOf(art)};
    if (o.style.fillPaint && o.style.strokePaint) {
        CopyFilledAndStroked(ink, o);
    } else if (o.style.fillPaint) {
        CopyOnePart(ink, o, true);
    } else if (o.style.strokePaint) {
        CopyOnePart(ink, o, false);
    } else if (TypeOf(art) == kRasterArt && ink.type == kProcessInk) {
        CopyObject(ink, o);
    }
    CopyKnockOut(ink, o);
}

AIColor EmbossColour(const AIColor& source, AICustomColorHandle emboss);

} // namespace

int32_t FindOutputArt(AIArtHandle object, AIArtHandle* output) {
    return RunGuarded([&]() -> int32_t {
        *output = object;
        AIArtHandle parent = ParentOf(object);
        *output = OutputArt(object, parent, parent != nullptr && IsClippingGroup(parent));
        return 0;
    });
}

int32_t ConvertStyleToEmbossSwatch(AIPathStyle* newStyle, const AIPathStyle& source, bool fillOn,
                                   bool strokeOn, const char* swatch) {
    return RunGuarded([&]() -> int32_t {
        AICustomColorHandle spot = EnsureSpotColour(swatch, EmbossDefinition(swatch));
        AIColor emboss = FullTint(spot);
        AISwatchRef existing = FindSwatch(swatch);
        if (existing != nullptr) {
            RaiseError(sAISwatchList->SetAIColor(existing, &emboss));
        } else {
            AppendSwatch(swatch, emboss);
        }
        if (!fillOn && !strokeOn) return 0;
        newStyle->fillPaint = fillOn;
        newStyle->strokePaint = strokeOn;
        newStyle->clip = source.clip;
        newStyle->lockClip = source.lockClip;
        newStyle->evenodd = source.evenodd;
        newStyle->resolution = source.resolution;
        if (fillOn) newStyle->fill.color = EmbossColour(source.fill.color, spot);
        if (strokeOn) newStyle->stroke.color = EmbossColour(source.stroke.color, spot);
        return 0;
    });
}

namespace {

// A custom colour becomes the emboss colour; a gradient a new two-stop gradient whose custom
// stops take the emboss colour at their own tints.
AIColor EmbossColour(const AIColor& source, AICustomColorHandle emboss) {
    if (source.kind == kCustomColor) return FullTint(emboss);
    AIColor converted = source;
    AIGradientHandle gradient = nullptr;
    RaiseError(sAIGradient->NewGradient(&gradient));
    for (ASInt16 n = 0; n < 2; ++n) {
        AIGradientStop stop{};
        RaiseError(sAIGradient->GetNthGradientStop(source.c.b.gradient, n, &stop));
        if (stop.color.kind == kCustomColor) {
            AIReal tint = stop.color.c.c.tint;
            stop.color = FullTint(emboss);
            stop.color.c.c.tint = tint;
        }
        RaiseError(sAIGradient->SetNthGradientStop(gradient, n, &stop));
    }
    converted.c.b.gradient = gradient;
    return converted;
}

} // namespace

int32_t PrepareInkLayer(int32_t type, InkTable* table) {
    return RunGuarded([&]() -> int32_t {
        AILayerHandle temp = nullptr;
        RaiseError(sAILayer->InsertLayer(nullptr, kPlaceBelowAll, &temp));
        {
            HostString title("Temp");
            RaiseError(sAILayer->SetLayerTitle(temp, title.ref));
        }
        RaiseError(sAILayer->SetLayerPrinted(temp, true));
        SpotNameMemo names;
        InkLayer ink{type, table, nullptr};
        RaiseError(sAIArt->GetFirstArtOfLayer(temp, &ink.target));

        const AIArtSpec visible{kAnyArt, kArtHidden | kArtLocked, 0};
        HeldArtSet objects;
        RaiseError(GetMatchingArtSet(&visible, 1, &objects.set, &objects.count));
        ASInt32 layers = 0;
        RaiseError(sAILayer->CountLayers(&layers));
        Seen seen;
        for (size_t i = 0; i < objects.count; ++i) {
            PrepareObject(ink, seen, objects[i]);
        }
        for (ASInt32 i = 1; i < layers - 1; ++i) {
            AILayerHandle layer = nullptr;
            RaiseError(sAILayer->GetNthLayer(i, &layer));
            RaiseError(sAILayer->SetLayerVisible(layer, false));
        }
        return 0;
    });
}
