// Document-wide paint: custom colours, gradients, patterns, symbols and swatches; and the
// tags kept on art.
#include "DocumentInternal.h"

#include <algorithm>

namespace qmdoc {

using namespace detail;

namespace {

// Inclusive on both ends, so 0 and 1 themselves pass.
bool Unit(double x) {
    return x >= 0 && x <= 1;
} // false for NaN too

// Turns a range test into a status: a value outside its range reports BadParameter.
Status Range(bool ok) {
    return ok ? Status::Ok : Status::BadParameter;
}

// Turns a handle lookup into a status: a handle that no longer resolves reports BadHandle.
Status Known(bool alive) {
    return alive ? Status::Ok : Status::BadHandle;
}

// Four- and three-component colours are the process kinds; only these may define a custom colour.
bool IsProcess(const Color& c) {
    return c.kind == ColorKind::Four || c.kind == ColorKind::Three;
}

template <class Ref> void Forget(std::vector<Ref>& order, Ref ref) {
    order.erase(std::find(order.begin(), order.end(), ref));
}

// Keeps value under a new handle at the end of its creation order, once it passed its check.
template <class Tag, class T>
Status AddListed(Document& doc, Status check, Arena<T>& arena, std::vector<Handle<Tag>>& order,
                 const T& value, Handle<Tag>* ref) {
    // The check runs before allocation, so a failed add leaves the arena and the order list
    // untouched.
    if (check != Status::Ok) return check;
    Handle<Tag> made = Allocate<Tag>(doc, arena, value);
    order.push_back(made);
    // The out handle is optional; with null the new item is still kept.
    if (ref) *ref = made;
    return Status::Ok;
}

} // namespace

Status detail::CheckColor(const Document& doc, const Color& c) {
    const DocumentState& s = doc.state;
    // Each kind checks only its own fields, so values in unused fields never cause a refusal.
    switch (c.kind) {
    case ColorKind::None:
        return Status::Ok;
    case ColorKind::Gray:
        return Range(Unit(c.gray));
    case ColorKind::Four:
        return Range(Unit(c.cyan) && Unit(c.magenta) && Unit(c.yellow) && Unit(c.black));
    case ColorKind::Three:
        return Range(Unit(c.red) && Unit(c.green) && Unit(c.blue));
    case ColorKind::Custom:
        // The handle is checked before the tint, so a gone colour with a bad tint reports
        // BadHandle, not BadParameter.
        if (!Find(s.custom_colors, c.custom)) return Status::BadHandle;
        return Range(Unit(c.tint));
    case ColorKind::Gradient:
        // Only the gradient handle is checked here; the other fields of the gradient paint are not
        // looked at.
        return Known(Find(s.gradients, c.gradient.gradient));
    case ColorKind::Pattern:
        return Known(Find(s.patterns, c.pattern));
    }
    // Reached only for a kind outside the cases above.
    return Status::BadParameter;
}

// ---- Custom colours -------------------------------------------------------------------------

namespace {

// A second colour of a name would paint one plate two ways, and a name a file would hold
// changed could meet another's once saved.
Status CheckCustomColor(const Document& doc, const CustomColor& color, CustomColorRef self) {
    // Requiring a process definition means a custom colour can never be defined by another custom
    // colour, a gradient or a pattern.
    if (color.name.empty() || !IsProcess(color.definition) || !SavedAsIs(color.name))
        return Status::BadParameter;
    CustomColorRef named = CustomColorByName(doc, color.name);
    // A null self (as when adding) makes any existing colour of the name a clash; a colour being
    // set may keep its own name.
    if (named && named != self) return Status::BadParameter;
    return CheckColor(doc, color.definition);
}

bool Uses(const Color& color, CustomColorRef ref) {
    return color.kind == ColorKind::Custom && color.custom == ref;
}

bool StyleUses(const PathStyle& style, CustomColorRef ref) {
    return Uses(style.fill.color, ref) || Uses(style.stroke.color, ref);
}

// Whether any paint of the document, current style included, names the colour.
bool InUse(const DocumentState& s, CustomColorRef ref) {
    auto art_uses = [&](const auto& slot) {
        // Slots with a zero generation are skipped, so only live art counts.
        return slot.generation && StyleUses(slot.value.style, ref);
    };
    auto gradient_uses = [&](const auto& slot) {
        const auto& stops = slot.value.stops;
        return std::any_of(stops.begin(), stops.end(),
                           [&](const GradientStop& stop) { return Uses(stop.color, ref); });
    };
    auto pattern_uses = [&](const auto& slot) { return Uses(slot.value.first_color, ref); };
    auto swatch_uses = [&](const Swatch& swatch) { return Uses(swatch.color, ref); };
    // The current style counts too, so a colour about to be used for new art cannot be deleted.
    return StyleUses(s.current_style, ref) ||
           std::any_of(s.art.slots.begin(), s.art.slots.end(), art_uses) ||
           std::any_of(s.gradients.slots.begin(), s.gradients.slots.end(), gradient_uses) ||
           std::any_of(s.patterns.slots.begin(), s.patterns.slots.end(), pattern_uses) ||
           std::any_of(s.swatches.begin(), s.swatches.end(), swatch_uses);
}

} // namespace

Status NewCustomColor(Document& doc, const CustomColor& color, CustomColorRef* ref) {
    DocumentState& s = doc.state;
    // Passing an empty self means the name must not belong to any existing colour.
    return AddListed(doc, CheckCustomColor(doc, color, {}), s.custom_colors, s.custom_color_order,
                     color, ref);
}

const CustomColor* GetCustomColor(const Document& doc, CustomColorRef ref) {
    return Find(doc.state.custom_colors, ref);
}

Status SetCustomColor(Document& doc, CustomColorRef ref, const CustomColor& color) {
    CustomColor* target = Find(doc.state.custom_colors, ref);
    if (!target) return Status::BadHandle;
    Status status = CheckCustomColor(doc, color, ref);
    // The stored colour changes only when every check passed; on failure it keeps its old value.
    if (status == Status::Ok) *target = color;
    return status;
}

// A colour still painted somewhere stays, so no paint ever names a colour that is gone.
Status DeleteCustomColor(Document& doc, CustomColorRef ref) {
    DocumentState& s = doc.state;
    if (!Find(s.custom_colors, ref)) return Status::BadHandle;
    // The use check comes before Release, so a refused delete leaves both the arena and the order
    // list as they were.
    if (InUse(s, ref)) return Status::CantDispose;
    Release(s.custom_colors, ref.index);
    // Dropping the handle from the order list keeps that list to live colours, which
    // CustomColorByName relies on when it dereferences each entry.
    Forget(s.custom_color_order, ref);
    return Status::Ok;
}

CustomColorRef CustomColorByName(const Document& doc, const std::string& name) {
    // Walks colours in creation order and returns the first match; since names are kept unique, at
    // most one can match. An empty handle means no colour has the name.
    for (CustomColorRef ref : doc.state.custom_color_order)
        if (GetCustomColor(doc, ref)->name == name) return ref;
    return {};
}

// ---- Gradients, patterns, symbols -----------------------------------------------------------

namespace {

Status CheckStop(const Document& doc, const GradientStop& stop) {
    // Midpoint and ramp point are percentages, 0 to 100 inclusive, unlike opacity, which uses the
    // 0-to-1 range.
    auto percent = [](double x) { return x >= 0 && x <= 100; };
    // None, gradient and pattern paints are refused as stop colours, so gradients never nest.
    bool kind_ok = stop.color.kind == ColorKind::Gray || IsProcess(stop.color) ||
                   stop.color.kind == ColorKind::Custom;
    if (!kind_ok || !percent(stop.midpoint) || !percent(stop.ramp_point) || !Unit(stop.opacity))
        return Status::BadParameter;
    // The kind check above only narrows the kinds; CheckColor then tests component ranges and the
    // custom handle.
    return CheckColor(doc, stop.color);
}

Status CheckGradient(const Document& doc, const Gradient& gradient) {
    if (gradient.type != GradientType::Linear && gradient.type != GradientType::Radial)
        return Status::BadParameter;
    // An empty stop list passes; otherwise the first failing stop's status is returned and later
    // stops are not examined.
    for (const GradientStop& stop : gradient.stops) {
        Status status = CheckStop(doc, stop);
        if (status != Status::Ok) return status;
    }
    return Status::Ok;
}

} // namespace

Status NewGradient(Document& doc, const Gradient& gradient, GradientRef* ref) {
    DocumentState& s = doc.state;
    return AddListed(doc, CheckGradient(doc, gradient), s.gradients, s.gradient_order, gradient,
                     ref);
}

const Gradient* GetGradient(const Document& doc, GradientRef ref) {
    return Find(doc.state.gradients, ref);
}

Gradient* EditGradient(Document& doc, GradientRef ref) {
    // Gives the stored gradient for in-place edits, or null for a handle that no longer resolves.
    return Find(doc.state.gradients, ref);
}

Status NewPattern(Document& doc, const Pattern& pattern, PatternRef* ref) {
    DocumentState& s = doc.state;
    // Only the first colour is validated before the pattern is stored.
    return AddListed(doc, CheckColor(doc, pattern.first_color), s.patterns, s.pattern_order,
                     pattern, ref);
}

const Pattern* GetPattern(const Document& doc, PatternRef ref) {
    return Find(doc.state.patterns, ref);
}

Status NewSymbol(Document& doc, const std::string& name, SymbolRef* ref) {
    // Each symbol gets a fresh detached group as its content; the name is not checked, so an Ok
    // check always adds it.
    Symbol symbol{name, NewDetachedArt(doc, ArtType::Group)};
    return AddListed(doc, Status::Ok, doc.state.symbols, doc.state.symbol_order, symbol, ref);
}

const Symbol* GetSymbol(const Document& doc, SymbolRef ref) {
    return Find(doc.state.symbols, ref);
}

// ---- Swatches -------------------------------------------------------------------------------

int CountSwatches(const Document& doc) {
    return int(doc.state.swatches.size());
}

// Returns the index of the first swatch with the name, or -1 when none has it.
int SwatchByName(const Document& doc, const std::string& name) {
    const auto& swatches = doc.state.swatches;
    auto it = std::find_if(swatches.begin(), swatches.end(),
                           [&](const Swatch& swatch) { return swatch.name == name; });
    return it == swatches.end() ? -1 : int(it - swatches.begin());
}

Status InsertSwatch(Document& doc, int index, const Swatch& swatch) {
    auto& swatches = doc.state.swatches;
    // -1 means append: with three swatches it becomes 3, placing the new one last. Index 4 would
    // be OutOfRange.
    if (index == -1) index = CountSwatches(doc);
    // The range is tested before the colour, so a bad index wins over a bad colour.
    if (index < 0 || index > CountSwatches(doc)) return Status::OutOfRange;
    Status status = CheckColor(doc, swatch.color);
    if (status != Status::Ok) return status;
    swatches.insert(swatches.begin() + index, swatch);
    return Status::Ok;
}

Status RemoveSwatch(Document& doc, int index) {
    auto& swatches = doc.state.swatches;
    // Valid indices run from 0 to count minus one; removing a swatch may leave a custom colour
    // unused and so free to delete.
    if (index < 0 || index >= CountSwatches(doc)) return Status::OutOfRange;
    swatches.erase(swatches.begin() + index);
    return Status::Ok;
}

// ---- Tags -----------------------------------------------------------------------------------

Status SetTag(Document& doc, ArtRef ref, const Tag& tag) {
    Art* art = Find(doc.state.art, ref);
    if (!art) return Status::BadHandle;
    bool type_ok = tag.type == "string" || tag.type == "integer" || tag.type == "real" ||
                   tag.type == "boolean";
    if (tag.name.empty() || !type_ok) return Status::BadParameter;
    // Tag names stay unique per art: a tag of an existing name replaces it in place, keeping its
    // position, otherwise it is appended.
    auto it = std::find_if(art->tags.begin(), art->tags.end(),
                           [&](const Tag& t) { return t.name == tag.name; });
    if (it == art->tags.end())
        art->tags.push_back(tag);
    else
        *it = tag;
    return Status::Ok;
}

const Tag* GetTag(const Document& doc, ArtRef ref, const std::string& name) {
    const Art* art = Find(doc.state.art, ref);
    if (!art) return nullptr;
    auto it = std::find_if(art->tags.begin(), art->tags.end(),
                           [&](const Tag& t) { return t.name == name; });
    // The pointer refers into the art's tag vector, so a later SetTag that appends may reallocate
    // it and leave this pointer dangling.
    return it == art->tags.end() ? nullptr : &*it;
}

} // namespace qmdoc
