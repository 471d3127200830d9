/*
 * Turns raw SVG property values into an element's computed SvgStyle. ApplyProperty sorts each
 * property into one of two sets. For the inherited set, ApplyInherited parses the value over
 * fields already copied from the parent. For the non-inherited set, ApplyNonInherited parses the
 * value or, for "inherit", copies the parent's field. InheritedFrom has to build the child's
 * starting style before any property is applied, because it resets the non-inherited fields and
 * turns an own-factor line height into a length. ParseLength and ParsePaint are the shared
 * parsers, and most refused values leave their field as it was.
 */
#include "SvgStyle.h"

#include <algorithm>
#include <cmath>

#include "SvgNames.h"
#include "SvgNumbers.h"

namespace qmio {

namespace {

// Compared without case, so "NONE" also counts; callers pass trimmed text.
bool IsNone(std::string_view v) {
    return EqualsNoCase(v, "none");
}

// A number or a percentage, as opacities are given; clamped to 0..1.
bool ParseAlphaValue(std::string_view text, double* value) {
    text = Trim(text);
    // A trailing % divides by 100 before clamping: "50%" gives 0.5, "150%" gives 1 and "-0.2"
    // gives 0.
    bool percent = !text.empty() && text.back() == '%';
    if (percent) text.remove_suffix(1);
    double v;
    if (!ParseNumber(text, &v)) return false;
    *value = std::clamp(percent ? v / 100 : v, 0.0, 1.0);
    return true;
}

bool ParseColorValue(std::string_view text, Rgb* rgb, double* alpha) {
    // The plain colour syntax is tried first; the text is cut before icc-color( only when that
    // fails.
    if (ParseColor(text, rgb, alpha)) return true;
    // A colour may be followed by an ICC colour; the sRGB one is what draws.
    size_t icc = text.find("icc-color(");
    // With no icc-color( in the text, or when the part before it still does not parse, the value
    // is refused.
    return icc != std::string_view::npos && ParseColor(text.substr(0, icc), rgb, alpha);
}

// Absolute keywords map to fixed sizes in user units, while smaller and larger scale the parent's
// size by 1.2, so smaller under a 24 parent gives 20. A negative result means the text is not a
// keyword, and the caller then reads it as a length.
double FontSizeKeyword(std::string_view v, double parent) {
    static const struct {
        const char* name;
        double px;
    } kSizes[] = {{"xx-small", 9},  {"x-small", 10},  {"small", 13.333333333333334},
                  {"medium", 16},   {"large", 19.2},  {"x-large", 24},
                  {"xx-large", 32}, {"xxx-large", 48}};
    for (const auto& s : kSizes)
        if (EqualsNoCase(v, s.name)) return s.px;
    if (EqualsNoCase(v, "smaller")) return parent / 1.2;
    if (EqualsNoCase(v, "larger")) return parent * 1.2;
    return -1;
}

} // namespace

// Reads a leading number and treats the trimmed rest as the unit. Absolute units convert at 96 per
// inch, so 1in is 96, 12pt is 16 and 25.4mm is 96; no unit counts as px.
bool ParseLength(std::string_view text, Axis axis, double font_size, const Viewport& viewport,
                 double* value) {
    NumberScanner scan(Trim(text));
    double v;
    if (!scan.Number(&v)) return false;
    // The scanner ran over the trimmed text, so its position is an offset into Trim(text), not
    // into text itself.
    std::string_view unit = Trim(Trim(text).substr(scan.Position()));
    double factor;
    if (unit.empty() || EqualsNoCase(unit, "px"))
        factor = 1;
    else if (EqualsNoCase(unit, "pt"))
        factor = 4.0 / 3;
    else if (EqualsNoCase(unit, "pc"))
        factor = 16;
    else if (EqualsNoCase(unit, "mm"))
        factor = 96 / 25.4;
    else if (EqualsNoCase(unit, "cm"))
        factor = 96 / 2.54;
    else if (EqualsNoCase(unit, "in"))
        factor = 96;
    else if (EqualsNoCase(unit, "em"))
        factor = font_size;
    else if (EqualsNoCase(unit, "ex"))
        factor = font_size / 2;
    else if (unit == "%") {
        double w = viewport.width, h = viewport.height;
        // X and Y percentages use the width or the height; any other axis uses the root mean
        // square of both. So 100% of a 300 by 400 viewport is sqrt((90000 + 160000) / 2), about
        // 353.6.
        factor = (axis == Axis::X ? w : axis == Axis::Y ? h : std::sqrt((w * w + h * h) / 2)) / 100;
    } else
        return false;
    *value = v * factor;
    // A product that overflows to infinity, or is NaN, reports failure.
    return std::isfinite(*value);
}

// Builds the paint in a local and copies it out only on success, so a refused value leaves *paint
// untouched. Keywords match without case. For url(#id) only the id is kept, and any text after the
// closing parenthesis is read as the fallback.
bool ParsePaint(std::string_view text, SvgPaint* paint) {
    text = Trim(text);
    SvgPaint p;
    if (IsNone(text)) {
        p.kind = SvgPaint::None;
    } else if (EqualsNoCase(text, "currentColor")) {
        p.kind = SvgPaint::CurrentColor;
    } else if (EqualsNoCase(text, "context-fill")) {
        p.kind = SvgPaint::ContextFill;
    } else if (EqualsNoCase(text, "context-stroke")) {
        p.kind = SvgPaint::ContextStroke;
    } else if (text.size() > 4 && EqualsNoCase(text.substr(0, 4), "url(")) {
        size_t close = text.find(')');
        if (close == std::string_view::npos) return false;
        std::string_view ref = Trim(text.substr(4, close - 4));
        // Matching quotes around the reference are stripped, so url('#a') and url(#a) both give
        // the id a.
        if (ref.size() >= 2 && (ref[0] == '"' || ref[0] == '\'') && ref.back() == ref[0])
            ref = ref.substr(1, ref.size() - 2);
        // Only references starting with # are accepted; url(file.svg#a) is refused.
        if (ref.empty() || ref[0] != '#') return false;
        p.kind = SvgPaint::Url;
        p.url = std::string(ref.substr(1));
        // When the fallback is absent or none, nothing paints if the id is missing; "url(#g) red"
        // sets a Color fallback holding red's components.
        std::string_view fallback = Trim(text.substr(close + 1));
        if (fallback.empty() || IsNone(fallback))
            p.fallback = SvgPaint::None;
        else if (EqualsNoCase(fallback, "currentColor"))
            p.fallback = SvgPaint::CurrentColor;
        else if (ParseColorValue(fallback, &p.fallback_rgb, &p.fallback_alpha))
            p.fallback = SvgPaint::Color;
        else
            return false;
    } else if (ParseColorValue(text, &p.rgb, &p.alpha)) {
        p.kind = SvgPaint::Color;
    } else {
        return false;
    }
    *paint = p;
    return true;
}

// Copies every field, then resets the non-inherited ones to a fresh SvgStyle's defaults or to the
// literals below.
SvgStyle InheritedFrom(const SvgStyle& parent) {
    SvgStyle s = parent;
    SvgStyle defaults;
    // A percentage or em line height is a factor of the parent's own font size, and children
    // inherit the length it yields: 150% under a font size of 20 becomes a length of 30.
    if (s.line_height_kind == SvgStyle::LineHeight::OwnFactor) {
        s.line_height_kind = SvgStyle::LineHeight::Length;
        s.line_height *= parent.font_size;
    }
    s.opacity = defaults.opacity;
    s.display_none = false;
    s.blend_mode = 0;
    s.isolate = false;
    s.clip_path.clear();
    s.mask.clear();
    s.filter.clear();
    s.non_scaling_stroke = false;
    s.baseline_shift.clear();
    s.stop_color = defaults.stop_color;
    s.stop_alpha = 1;
    s.stop_opacity = 1;
    return s;
}

std::string UrlId(std::string_view v) {
    SvgPaint p;
    // Reuses ParsePaint, so quotes and a trailing fallback are accepted; any other paint, a plain
    // colour included, gives an empty string.
    return ParsePaint(v, &p) && p.kind == SvgPaint::Url ? p.url : std::string();
}

namespace {

// Properties SVG inherits by default; "inherit" on them changes nothing, as the child
// already starts from the parent's values.
bool Inherited(std::string_view name) {
    // The 26 names are matched exactly and with case, by a linear search.
    static const char* const kNames[] = {
        "fill",           "fill-opacity",    "fill-rule",         "stroke",
        "stroke-width",   "stroke-opacity",  "stroke-dasharray",  "stroke-dashoffset",
        "stroke-linecap", "stroke-linejoin", "stroke-miterlimit", "color",
        "visibility",     "clip-rule",       "font-family",       "font-size",
        "font-weight",    "font-style",      "text-anchor",       "marker",
        "marker-start",   "marker-mid",      "marker-end",        "paint-order",
        "line-height",    "text-align"};
    return std::find(std::begin(kNames), std::end(kNames), name) != std::end(kNames);
}

// Each branch copies the parent's field when inherit is set and otherwise parses v; names not
// listed here are ignored. A refused opacity or stop-opacity keeps the value InheritedFrom set.
void ApplyNonInherited(SvgStyle& s, const SvgStyle& parent, std::string_view name,
                       std::string_view v, bool inherit) {
    if (name == "opacity") {
        if (inherit)
            s.opacity = parent.opacity;
        else
            ParseAlphaValue(v, &s.opacity);
    } else if (name == "display") {
        // Any display value other than none shows the element, so a later display:inline undoes an
        // earlier none on the same element.
        s.display_none = inherit ? parent.display_none : IsNone(v);
    } else if (name == "mix-blend-mode") {
        if (inherit) {
            s.blend_mode = parent.blend_mode;
            return;
        }
        // Matched without case; the stored mode is the index into kBlendModes, and -1 marks an
        // unknown name.
        auto it = std::find_if(std::begin(kBlendModes), std::end(kBlendModes),
                               [&](std::string_view m) { return EqualsNoCase(m, v); });
        // An unknown mode draws differently everywhere; refused as a feature.
        s.blend_mode = it == std::end(kBlendModes) ? -1 : int(it - std::begin(kBlendModes));
    } else if (name == "isolation") {
        s.isolate = inherit ? parent.isolate : EqualsNoCase(v, "isolate");
    } else if (name == "clip-path") {
        s.clip_path = inherit ? parent.clip_path : IsNone(v) ? std::string() : UrlId(v);
        // A value that is neither none nor url(#id) leaves a non-empty field, unlike none.
        if (!inherit && !IsNone(v) && s.clip_path.empty())
            s.clip_path.assign(1, '#'); // not a reference
    } else if (name == "mask") {
        s.mask = inherit ? parent.mask : IsNone(v) ? std::string() : std::string(v);
    } else if (name == "filter") {
        s.filter = inherit ? parent.filter : IsNone(v) ? std::string() : std::string(v);
    } else if (name == "vector-effect") {
        s.non_scaling_stroke =
            inherit ? parent.non_scaling_stroke : EqualsNoCase(v, "non-scaling-stroke");
    } else if (name == "baseline-shift") {
        s.baseline_shift = inherit ? parent.baseline_shift : std::string(v);
    } else if (name == "stop-color") {
        if (inherit) {
            s.stop_color = parent.stop_color;
            s.stop_alpha = parent.stop_alpha;
        } else if (EqualsNoCase(v, "currentColor")) {
            s.stop_color = s.color;
            s.stop_alpha = s.color_alpha;
        } else {
            ParseColorValue(v, &s.stop_color, &s.stop_alpha);
        }
    } else if (name == "stop-opacity") {
        if (inherit)
            s.stop_opacity = parent.stop_opacity;
        else
            ParseAlphaValue(v, &s.stop_opacity);
    }
}

// paint-order names what paints first; the keywords it leaves out follow in their usual order
// (fill, stroke, markers), so the stroke goes under only when it is named before the fill.
bool StrokeUnderFill(std::string_view order) {
    // Returns at the first fill or stroke: "markers stroke fill" gives true, while "normal" or
    // "markers" alone give false. Runs of whitespace produce empty words, which match neither.
    size_t at = 0;
    while (at < order.size()) {
        size_t end = order.find_first_of(" \t\r\n", at);
        // A length of npos takes the rest of the string.
        std::string_view word = order.substr(at, end == std::string_view::npos ? end : end - at);
        if (EqualsNoCase(word, "fill")) return false;
        if (EqualsNoCase(word, "stroke")) return true;
        if (end == std::string_view::npos) break;
        at = end + 1;
    }
    return false;
}

// normal sets a factor of 1.25, and a bare number stays a Factor. % and em become OwnFactor, and
// ex is half an em, so 2ex is an OwnFactor of 1. Any other unit is read as an absolute length.
void ApplyLineHeight(SvgStyle& s, std::string_view v) {
    using LineHeight = SvgStyle::LineHeight;
    if (EqualsNoCase(v, "normal")) {
        s.line_height_kind = LineHeight::Factor;
        s.line_height = 1.25;
        return;
    }
    NumberScanner scan(v);
    double n, length;
    // The negated test also refuses NaN; negative heights leave the field unchanged.
    if (!scan.Number(&n) || !(n >= 0)) return;
    std::string_view unit = Trim(v.substr(scan.Position()));
    LineHeight kind = LineHeight::OwnFactor;
    if (unit.empty())
        kind = LineHeight::Factor;
    else if (unit == "%")
        n /= 100;
    else if (EqualsNoCase(unit, "ex"))
        n /= 2;
    else if (!EqualsNoCase(unit, "em")) {
        // Units that reach this call are absolute, so the zero font size and empty viewport are
        // never used: 24pt gives a length of 32.
        if (!ParseLength(v, Axis::Other, 0, {}, &length)) return;
        kind = LineHeight::Length;
        n = length;
    }
    s.line_height_kind = kind;
    s.line_height = n;
}

// Parses v over s, which already holds the parent's values, so most refused values keep the
// inherited one. Relative lengths use the parent's font size.
void ApplyInherited(SvgStyle& s, const SvgStyle& parent, std::string_view name, std::string_view v,
                    const Viewport& vp) {
    if (name == "fill") {
        ParsePaint(v, &s.fill);
    } else if (name == "stroke") {
        ParsePaint(v, &s.stroke);
    } else if (name == "fill-opacity") {
        ParseAlphaValue(v, &s.fill_opacity);
    } else if (name == "stroke-opacity") {
        ParseAlphaValue(v, &s.stroke_opacity);
    } else if (name == "fill-rule" || name == "clip-rule") {
        // A reference selects which field to set; values other than the two keywords leave it as
        // it was.
        bool& rule = name == "fill-rule" ? s.fill_even_odd : s.clip_even_odd;
        if (EqualsNoCase(v, "evenodd")) rule = true;
        if (EqualsNoCase(v, "nonzero")) rule = false;
    } else if (name == "stroke-width") {
        double w;
        // Negative widths are refused; zero is kept.
        if (ParseLength(v, Axis::Other, parent.font_size, vp, &w) && w >= 0) s.stroke_width = w;
    } else if (name == "stroke-dasharray") {
        std::vector<double> dash;
        if (IsNone(v)) {
            s.dash.clear();
            return;
        }
        // Lengths separated by commas or spaces.
        std::string text(v);
        // Commas become spaces, so "5,3" and "5 3" read alike. One length that fails discards the
        // whole list and keeps the inherited dashes.
        std::replace(text.begin(), text.end(), ',', ' ');
        size_t pos = 0;
        while (pos < text.size()) {
            size_t start = text.find_first_not_of(" \t\n\r", pos);
            if (start == std::string::npos) break;
            size_t end = text.find_first_of(" \t\n\r", start);
            double d;
            // When end is npos, end - start still reaches past the text, so substr takes the rest.
            if (!ParseLength(std::string_view(text).substr(start, end - start), Axis::Other,
                             parent.font_size, vp, &d))
                return;
            dash.push_back(d);
            pos = end;
        }
        s.dash = dash;
    } else if (name == "stroke-dashoffset") {
        ParseLength(v, Axis::Other, parent.font_size, vp, &s.dash_offset);
    } else if (name == "stroke-linecap") {
        if (EqualsNoCase(v, "butt")) s.cap = qmdoc::LineCap::Butt;
        if (EqualsNoCase(v, "round")) s.cap = qmdoc::LineCap::Round;
        // SVG's square cap corresponds to the projecting cap of the document model.
        if (EqualsNoCase(v, "square")) s.cap = qmdoc::LineCap::Projecting;
    } else if (name == "stroke-linejoin") {
        // miter-clip has no value of its own here and is drawn as a plain miter.
        if (EqualsNoCase(v, "miter") || EqualsNoCase(v, "miter-clip"))
            s.join = qmdoc::LineJoin::Miter;
        if (EqualsNoCase(v, "round")) s.join = qmdoc::LineJoin::Round;
        if (EqualsNoCase(v, "bevel")) s.join = qmdoc::LineJoin::Bevel;
    } else if (name == "stroke-miterlimit") {
        double m;
        // Limits below 1 are refused.
        if (ParseNumber(v, &m) && m >= 1) s.miter_limit = m;
    } else if (name == "color") {
        ParseColorValue(v, &s.color, &s.color_alpha);
    } else if (name == "visibility") {
        if (EqualsNoCase(v, "visible")) s.visible = true;
        if (EqualsNoCase(v, "hidden") || EqualsNoCase(v, "collapse")) s.visible = false;
    } else if (name == "font-family") {
        // Only the list's first family is kept; an empty result keeps the inherited family.
        std::string family = FirstFamily(v);
        if (!family.empty()) s.font_family = family;
    } else if (name == "font-size") {
        double size = FontSizeKeyword(v, parent.font_size);
        // For a length, both em and % refer to the parent's size, by measuring along X in a
        // viewport of that size: 150% under 16 gives 24, and 2em gives 32.
        Viewport em{parent.font_size, parent.font_size}; // % of the parent's size
        if (size < 0 && !ParseLength(v, Axis::X, parent.font_size, em, &size)) return;
        // Zero and negative sizes are ignored.
        if (size > 0) s.font_size = size;
    } else if (name == "font-weight") {
        s.font_weight = std::string(v);
    } else if (name == "font-style") {
        s.font_style = std::string(v);
    } else if (name == "text-anchor") {
        s.text_anchor = std::string(v);
    } else if (name == "marker" || name == "marker-start" || name == "marker-mid" ||
               name == "marker-end") {
        // marker sets all three positions and each named variant only its own; none stores an
        // empty string.
        std::string value = IsNone(v) ? std::string() : std::string(v);
        if (name != "marker-mid" && name != "marker-end") s.marker_start = value;
        if (name != "marker-start" && name != "marker-end") s.marker_mid = value;
        if (name != "marker-start" && name != "marker-mid") s.marker_end = value;
    } else if (name == "paint-order") {
        s.stroke_under_fill = StrokeUnderFill(v);
    } else if (name == "line-height") {
        ApplyLineHeight(s, v);
    } else if (name == "text-align") {
        s.text_align = std::string(v);
    }
}

} // namespace

// The value is trimmed before every check. On an inherited property, inherit changes nothing,
// because the style already holds the parent's value from InheritedFrom. On the other properties,
// inherit is passed on so the parent's field is copied.
void ApplyProperty(SvgStyle& style, const SvgStyle& parent, std::string_view name,
                   std::string_view value, const Viewport& viewport) {
    value = Trim(value);
    bool inherit = EqualsNoCase(value, "inherit");
    if (Inherited(name)) {
        if (!inherit) ApplyInherited(style, parent, name, value, viewport);
    } else {
        ApplyNonInherited(style, parent, name, value, inherit);
    }
}

} // namespace qmio
