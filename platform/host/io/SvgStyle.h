// The SVG properties the reader understands, computed down the tree: presentation attributes,
// then the style attribute over them, inherited properties taken from the parent.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "DocumentModel.h"
#include "SvgPaint.h"

namespace qmio {

struct SvgPaint {
    enum Kind { None, Color, CurrentColor, Url, ContextFill, ContextStroke };
    Kind kind = None;
    Rgb rgb;
    double alpha = 1;
    std::string url;      // Url: the referenced id
    Kind fallback = None; // Url: what paints when the reference is missing
    Rgb fallback_rgb;
    double fallback_alpha = 1;
    friend bool operator==(const SvgPaint&, const SvgPaint&) = default;
};

// What percentages and font-relative units are measured against, in user units.
struct Viewport {
    double width = 0, height = 0;
};

struct SvgStyle {
    // Inherited
    SvgPaint fill{SvgPaint::Color, {}, 1, {}, SvgPaint::None, {}, 1};
    SvgPaint stroke;
    double fill_opacity = 1, stroke_opacity = 1;
    bool fill_even_odd = false, clip_even_odd = false;
    double stroke_width = 1;
    std::vector<double> dash;
    double dash_offset = 0;
    qmdoc::LineCap cap = qmdoc::LineCap::Butt;
    qmdoc::LineJoin join = qmdoc::LineJoin::Miter;
    double miter_limit = 4;
    Rgb color;
    double color_alpha = 1;
    bool visible = true;
    std::string font_family = "DejaVu Sans";
    double font_size = 16; // user units
    std::string font_weight = "normal", font_style = "normal", text_anchor = "start";
    std::string marker_start, marker_mid, marker_end; // values other than none
    bool stroke_under_fill = false; // paint-order names the stroke before the fill
    bool preserve_space = false;
    // line-height: a factor of the font size that children keep as a factor (a number or
    // normal, which drawing programs take as 1.25), a factor of this element's font size alone
    // (a percentage or em, which children inherit as the length it makes), or a length.
    enum class LineHeight { Factor, OwnFactor, Length };
    LineHeight line_height_kind = LineHeight::Factor;
    double line_height = 1.25;
    std::string text_align; // empty where none is given: text-anchor aligns

    // Not inherited
    double opacity = 1;
    bool display_none = false;
    int blend_mode = 0;
    bool isolate = false;
    std::string clip_path;    // the id referenced
    std::string mask, filter; // values other than none, for the refusal
    bool non_scaling_stroke = false;
    std::string baseline_shift; // as given: its em and percentages are of the span's font size
    Rgb stop_color;
    double stop_alpha = 1, stop_opacity = 1;
    friend bool operator==(const SvgStyle&, const SvgStyle&) = default;
};

// One property of one element into style, from a raw value; parent for "inherit" and for
// relative units. Values that do not parse are ignored, as SVG renderers ignore them.
void ApplyProperty(SvgStyle& style, const SvgStyle& parent, std::string_view name,
                   std::string_view value, const Viewport& viewport);
// The style a child starts from: the parent's with the non-inherited properties reset.
SvgStyle InheritedFrom(const SvgStyle& parent);

bool ParsePaint(std::string_view text, SvgPaint* paint);
// The id inside url(#id), or empty.
std::string UrlId(std::string_view v);
enum class Axis { X, Y, Other };
// A length with its unit in user units; % of the viewport along axis; em and ex of font_size.
bool ParseLength(std::string_view text, Axis axis, double font_size, const Viewport& viewport,
                 double* value);

} // namespace qmio
