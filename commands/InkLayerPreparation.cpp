#include "InkLayerPreparation.h"

#include <cstring>
#include <functional>
#include <vector>

#include "ArtQueries.h"
#include "ArtSets.h"
#include "ClippedCopies.h"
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

// What the host said of the last layer and parent asked about. It holds for the whole of one
// file's preparation, which changes no original's layer, attributes or group, and saves asking
// again for the objects that follow in the same layer and group.
struct Seen {
    AILayerHandle layer = nullptr;
    bool layerPrints = false;
    AIArtHandle parent = nullptr;
    bool parentHidden = false;         // the parent or a group above it is hidden
    ASInt16 parentType = kUnknownArt; // kUnknownArt: not asked yet
    bool standInKnown = false;
    AIArtHandle clippedTop = nullptr; // what stands for the parent's children, when it clips
};

// Only a layer that is both visible and printed reaches the RIP, as in the whole-document file.
bool OnPrintedLayer(AIArtHandle art, Seen& seen) {
    AILayerHandle layer = nullptr;
    RaiseError(sAIArt->GetLayerOfArt(art, &layer));
    if (layer == nullptr) return false;
    if (layer != seen.layer) {
        seen.layerPrints = LayerPrints(layer);
        seen.layer = layer;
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

// What stands for a child of the parent in a copy, when anything from the parent up clips.
AIArtHandle ParentClippedTop(Seen& seen) {
    if (!seen.standInKnown) seen.clippedTop = ClippedTopOf(seen.parent);
    seen.standInKnown = true;
    return seen.clippedTop;
}

// Where this file's copies go, and the table whose flags the classification uses.
struct InkLayer {
    int32_t type;
    InkTable* table;
    ClippedCopies copies;
};

} // namespace

namespace {

void EditStyle(AIArtHandle art, const std::function<void(AIPathStyle*)>& edit) {
    AIPathStyle style = StyleOf(art);
    edit(&style);
    RaiseError(sAIPathStyle->SetPathStyle(art, &style));
}

// The kind of one colour and whether it marked silver, with the table's flags left clear.
int32_t Classify(InkLayer& ink, const AIColor& colour, bool* silver) {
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
    if (o.output == nullptr) {
        AIArtHandle top = o.parent != nullptr ? ParentClippedTop(o.seen) : nullptr;
        o.output = top != nullptr ? top : o.art;
    }
    return o.output;
}

// Copies the object, inside the groups that clip it when it is clipped, and answers the copy
// of the object itself, which takes the file's style edits.
AIArtHandle CopyObject(InkLayer& ink, Object& o) {
    return CopyForFile(ink.copies, o.art, OutputOf(o));
}

// Copies the object and paints the copy with the emboss swatch.
void CopyEmbossed(InkLayer& ink, Object& o, bool fillOn, bool strokeOn,
                  const char* swatch) {
    AIArtHandle copy = CopyObject(ink, o);
    AIPathStyle converted = StyleOf(copy);
    RaiseError(ConvertStyleToEmbossSwatch(&converted, o.style, fillOn, strokeOn, swatch));
    RaiseError(sAIPathStyle->SetPathStyle(copy, &converted));
}

// The silver file repaints "RVW-MT-" colours with the emboss swatch of their kind.
void CopyIfEmbossed(InkLayer& ink, Object& o, const AIColor& colour, bool fillOn,
                    bool strokeOn) {
    if (IsSilverLibraryColor(colour)) {
        CopyEmbossed(ink, o, fillOn, strokeOn, kSilverEmboss);
    } else if (IsPlainLibraryColor(colour)) {
        CopyEmbossed(ink, o, fillOn, strokeOn, kPlainEmboss);
    }
}

// The fill's kind and whether it marked silver; the host is asked once per object.
int32_t FillKind(InkLayer& ink, Object& o, bool* silver) {
    if (!o.fillKnown) o.fillKind = Classify(ink, o.style.fill.color, &o.fillSilver);
    o.fillKnown = true;
    *silver = o.fillSilver;
    return o.fillKind;
}

void CopyFilledAndStroked(InkLayer& ink, Object& o) {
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
void CopyOnePart(InkLayer& ink, Object& o, bool fill) {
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
void CopyKnockOut(InkLayer& ink, Object& o) {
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

void PrepareObject(InkLayer& ink, Seen& seen, AIArtHandle art) {
    AIArtHandle parent = ParentOf(art);
    if (!OnPrintedLayer(art, seen) || IsHiddenArt(art) ||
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
        *output = StandInOf(object);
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
        InkLayer ink{type, table, {}};
        RaiseError(sAIArt->GetFirstArtOfLayer(temp, &ink.copies.target));

        const AIArtSpec visible{kAnyArt, kArtHidden | kArtLocked, 0};
        HeldArtSet objects;
        RaiseError(GetMatchingArtSet(&visible, 1, &objects.set, &objects.count));
        ASInt32 layers = 0;
        RaiseError(sAILayer->CountLayers(&layers));
        Seen seen;
        for (size_t i = 0; i < objects.count; ++i) {
            PrepareObject(ink, seen, objects[i]);
        }
        TrimClippedCopies(ink.copies);
        for (ASInt32 i = 1; i < layers - 1; ++i) {
            AILayerHandle layer = nullptr;
            RaiseError(sAILayer->GetNthLayer(i, &layer));
            RaiseError(sAILayer->SetLayerVisible(layer, false));
        }
        return 0;
    });
}
