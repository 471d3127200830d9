#include "InkLayerPreparation.h"

#include <cstring>
#include <functional>

#include "ArtQueries.h"
#include "ArtSets.h"
#include "ErrorTrap.h"
#include "SpotColours.h"
#include "SuitePointers.h"

#include "AIGradient.h"
#include "AIGroup.h"
#include "AILayer.h"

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

bool IsClippingGroup(AIArtHandle art) {
    if (TypeOf(art) != kGroupArt) return false;
    AIBoolean clipped = false;
    RaiseError(sAIGroup->GetGroupClipped(art, &clipped));
    return clipped;
}

bool IsHidden(AIArtHandle art) {
    ASInt32 hidden = 0;
    RaiseError(sAIArt->GetArtUserAttr(art, kArtHidden, &hidden));
    return hidden != 0;
}

bool OnVisibleLayer(AIArtHandle art) {
    AILayerHandle layer = nullptr;
    RaiseError(sAIArt->GetLayerOfArt(art, &layer));
    AIBoolean visible = false;
    if (layer != nullptr) RaiseError(sAILayer->GetLayerVisible(layer, &visible));
    return visible;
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

// A group copy carries no style of its own: the edit goes to those of its direct children
// that takes(style) accepts, as the emboss conversion and the knock-out do; the others are
// written back as they are. A path or compound path copy takes the edit itself.
void EditCopyStyle(AIArtHandle copy, const std::function<void(AIPathStyle*)>& edit,
                   bool (*takes)(const AIPathStyle&)) {
    if (TypeOf(copy) != kGroupArt) {
        AIPathStyle style = StyleOf(copy);
        edit(&style);
        RaiseError(sAIPathStyle->SetPathStyle(copy, &style));
        return;
    }
    AIArtHandle child = nullptr;
    RaiseError(sAIArt->GetArtFirstChild(copy, &child));
    for (; child != nullptr; RaiseError(sAIArt->GetArtSibling(child, &child))) {
        ASInt16 type = TypeOf(child);
        if (type != kPathArt && type != kCompoundPathArt) continue;
        AIPathStyle style = StyleOf(child);
        if (takes(style)) edit(&style);
        RaiseError(sAIPathStyle->SetPathStyle(child, &style));
    }
}

bool Paints(const AIPathStyle& style) {
    return style.fillPaint || style.strokePaint;
}

bool Fills(const AIPathStyle& style) {
    return style.fillPaint;
}

// Copies c and paints the copy with the emboss swatch; the copy's children that paint take
// the whole converted style.
void CopyEmbossed(const InkLayer& ink, AIArtHandle c, AIArtHandle o, bool fillOn, bool strokeOn,
                  const char* swatch) {
    AIArtHandle copy = Copy(ink, c);
    AIPathStyle converted = StyleOf(copy);
    RaiseError(ConvertStyleToEmbossSwatch(&converted, StyleOf(o), fillOn, strokeOn, swatch));
    if (TypeOf(copy) != kGroupArt) {
        RaiseError(sAIPathStyle->SetPathStyle(copy, &converted));
        return;
    }
    EditCopyStyle(
        copy, [&](AIPathStyle* style) { *style = converted; }, Paints);
}

// The silver file repaints "RVW-MT-" colours with the emboss swatch of their kind.
void CopyIfEmbossed(const InkLayer& ink, AIArtHandle c, AIArtHandle o, const AIColor& colour,
                    bool fillOn, bool strokeOn) {
    if (IsSilverLibraryColor(colour)) {
        CopyEmbossed(ink, c, o, fillOn, strokeOn, kSilverEmboss);
    } else if (IsPlainLibraryColor(colour)) {
        CopyEmbossed(ink, c, o, fillOn, strokeOn, kPlainEmboss);
    }
}

// The kind of one colour and whether it marked silver, with the table's flags left clear.
int32_t Classify(const InkLayer& ink, const AIColor& colour, bool* silver) {
    ResetInkFlags(ink.table);
    int32_t kind = ClassifyInkColor(colour, ink.table);
    *silver = ink.table->present[kSilverInk];
    ResetInkFlags(ink.table);
    return kind;
}

void CopyFilledAndStroked(const InkLayer& ink, AIArtHandle o, const AIPathStyle& style) {
    AIArtHandle c = nullptr;
    RaiseError(FindOutputArt(o, &c));
    bool fillSilver = false, strokeSilver = false;
    int32_t kF = Classify(ink, style.fill.color, &fillSilver);
    int32_t kS = Classify(ink, style.stroke.color, &strokeSilver);
    const int32_t type = ink.type;
    if (kF == kS && fillSilver == strokeSilver) {
        if (type == kF || type == kCutContourInk) {
            Copy(ink, c);
        } else if (type == kSilverInk) {
            CopyIfEmbossed(ink, c, o, style.fill.color, true, true);
        }
    } else if (type == kF || type == kCutContourInk) {
        AIArtHandle copy = Copy(ink, c);
        if (type != kS)
            EditCopyStyle(
                copy, [](AIPathStyle* s) { s->strokePaint = false; }, Paints);
    } else if (type == kS) {
        AIArtHandle copy = Copy(ink, c);
        if (type != kF)
            EditCopyStyle(
                copy, [](AIPathStyle* s) { s->fillPaint = false; }, Paints);
    } else if (type == kSilverInk) {
        CopyIfEmbossed(ink, c, o, style.fill.color, true, false);
        CopyIfEmbossed(ink, c, o, style.stroke.color, false, true);
    }
}

// One painted part (fill or stroke) alone.
void CopyOnePart(const InkLayer& ink, AIArtHandle o, const AIColor& colour, bool fill) {
    AIArtHandle c = nullptr;
    RaiseError(FindOutputArt(o, &c));
    bool silver = false;
    int32_t kind = Classify(ink, colour, &silver);
    if (ink.type == kind || ink.type == kCutContourInk) {
        Copy(ink, c);
    } else if (ink.type == kSilverInk) {
        CopyIfEmbossed(ink, c, o, colour, fill, !fill);
    }
}

// Process and library areas knock each other out with white.
void CopyKnockOut(const InkLayer& ink, AIArtHandle o) {
    AIPathStyle style = StyleOf(o);
    if (!style.fillPaint) return;
    AIArtHandle c = nullptr;
    RaiseError(FindOutputArt(o, &c));
    bool silver = false;
    int32_t kind = Classify(ink, style.fill.color, &silver);
    if (!((ink.type == kProcessInk && kind == kLibraryInk) ||
          (ink.type == kLibraryInk && kind == kProcessInk))) {
        return;
    }
    EditCopyStyle(
        Copy(ink, c),
        [](AIPathStyle* s) {
            s->fillPaint = true;
            s->fill.color = AIColor{};
            s->fill.color.kind = kFourColor; // white: no ink at all
            s->strokePaint = false;
        },
        Fills);
}

void PrepareObject(const InkLayer& ink, AIArtHandle o) {
    AIArtHandle parent = ParentOf(o);
    if (!OnVisibleLayer(o) || IsHidden(o) || (parent != nullptr && IsHidden(parent))) return;
    ASInt16 t = parent != nullptr ? TypeOf(parent) : TypeOf(o);
    // A path inside a compound path goes with the compound path, which is in the set itself.
    if (t == kCompoundPathArt) return;
    AIPathStyle style = StyleOf(o);
    if (style.fillPaint && style.strokePaint) {
        CopyFilledAndStroked(ink, o, style);
    } else if (style.fillPaint) {
        CopyOnePart(ink, o, style.fill.color, true);
    } else if (style.strokePaint) {
        CopyOnePart(ink, o, style.stroke.color, false);
    } else if (TypeOf(o) == kRasterArt && ink.type == kProcessInk) {
        AIArtHandle c = nullptr;
        RaiseError(FindOutputArt(o, &c));
        Copy(ink, c);
    }
    CopyKnockOut(ink, o);
}

AIColor EmbossColour(const AIColor& source, AICustomColorHandle emboss);

} // namespace

int32_t FindOutputArt(AIArtHandle object, AIArtHandle* output) {
    return RunGuarded([&]() -> int32_t {
        *output = object;
        AIArtHandle parent = ParentOf(object);
        if (parent == nullptr || !IsClippingGroup(parent)) return 0;
        for (AIArtHandle current = parent;;) {
            AIArtHandle q = ParentOf(current);
            *output = current;
            if (q == nullptr || TypeOf(q) != kGroupArt) return 0;
            AIArtHandle above = ParentOf(q);
            if (above == nullptr) return 0;
            if (IsClippingGroup(q) && !IsClippingGroup(above)) {
                *output = q;
                return 0;
            }
            current = q;
        }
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
        InkLayer ink{type, table, nullptr};
        RaiseError(sAIArt->GetFirstArtOfLayer(temp, &ink.target));

        const AIArtSpec visible{kAnyArt, kArtHidden | kArtLocked, 0};
        HeldArtSet objects;
        RaiseError(GetMatchingArtSet(&visible, 1, &objects.set, &objects.count));
        ASInt32 layers = 0;
        RaiseError(sAILayer->CountLayers(&layers));
        for (size_t i = 0; i < objects.count; ++i) {
            PrepareObject(ink, objects[i]);
        }
        for (ASInt32 i = 1; i < layers - 1; ++i) {
            AILayerHandle layer = nullptr;
            RaiseError(sAILayer->GetNthLayer(i, &layer));
            RaiseError(sAILayer->SetLayerVisible(layer, false));
        }
        return 0;
    });
}
