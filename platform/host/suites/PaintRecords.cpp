#include "suites/PaintRecords.h"

#include <algorithm>

namespace {

// Points and matrices map field by field, because both sides use the same names and order.
qmdoc::Point ToDocPoint(const AIRealPoint& p) {
    return {p.h, p.v};
}
AIRealPoint ToAIPoint(const qmdoc::Point& p) {
    return {p.h, p.v};
}
qmdoc::Matrix ToDocMatrix(const AIRealMatrix& m) {
    return {m.a, m.b, m.c, m.d, m.tx, m.ty};
}
AIRealMatrix ToAIMatrix(const qmdoc::Matrix& m) {
    return {m.a, m.b, m.c, m.d, m.tx, m.ty};
}

} // namespace

bool ToDocColor(const AIColor& in, qmdoc::Color* out) {
    // The colour is built in a local, so an unknown kind, which returns false, leaves *out
    // unchanged.
    qmdoc::Color color;
    switch (in.kind) {
    case kGrayColor:
        color.kind = qmdoc::ColorKind::Gray;
        color.gray = in.c.g.gray;
        break;
    case kFourColor:
        color.kind = qmdoc::ColorKind::Four;
        color.cyan = in.c.f.cyan;
        color.magenta = in.c.f.magenta;
        color.yellow = in.c.f.yellow;
        color.black = in.c.f.black;
        break;
    case kThreeColor:
        color.kind = qmdoc::ColorKind::Three;
        color.red = in.c.rgb.red;
        color.green = in.c.rgb.green;
        color.blue = in.c.rgb.blue;
        break;
    case kCustomColor:
        color.kind = qmdoc::ColorKind::Custom;
        // Custom colour and gradient handles become document references through the helpers in
        // PaintRecords.h, and whether they name real entries is not checked here.
        color.custom = ToCustomColor(in.c.c.color);
        color.tint = in.c.c.tint;
        break;
    case kGradient:
        color.kind = qmdoc::ColorKind::Gradient;
        color.gradient = {ToGradient(in.c.b.gradient), ToDocPoint(in.c.b.gradientOrigin),
                          in.c.b.gradientAngle,        in.c.b.gradientLength,
                          ToDocMatrix(in.c.b.matrix),  in.c.b.hiliteAngle,
                          in.c.b.hiliteLength};
        break;
    case kPattern:
        color.kind = qmdoc::ColorKind::Pattern;
        color.pattern = qmdoc::FromPointer<qmdoc::PatternTag>(in.c.p.pattern);
        break;
    // A none colour is the default-constructed qmdoc::Color, with no field set here.
    case kNoneColor:
        break;
    default:
        return false;
    }
    *out = color;
    return true;
}

AIColor ToAIColor(const qmdoc::Color& in) {
    // The record is zero-initialised, so union bytes past the fields of the chosen kind are zero.
    AIColor color{};
    switch (in.kind) {
    case qmdoc::ColorKind::Gray:
        color.kind = kGrayColor;
        color.c.g.gray = in.gray;
        break;
    case qmdoc::ColorKind::Four:
        color.kind = kFourColor;
        color.c.f = {in.cyan, in.magenta, in.yellow, in.black};
        break;
    case qmdoc::ColorKind::Three:
        color.kind = kThreeColor;
        color.c.rgb = {in.red, in.green, in.blue};
        break;
    case qmdoc::ColorKind::Custom:
        color.kind = kCustomColor;
        color.c.c = {ToHandle(in.custom), in.tint};
        break;
    // The braces give the reference g a scope of its own inside the switch.
    case qmdoc::ColorKind::Gradient: {
        const qmdoc::GradientPaint& g = in.gradient;
        color.kind = kGradient;
        color.c.b = {ToHandle(g.gradient), ToAIPoint(g.origin), g.angle,           g.length,
                     ToAIMatrix(g.matrix), g.highlight_angle,   g.highlight_length};
        break;
    }
    case qmdoc::ColorKind::Pattern:
        color.kind = kPattern;
        color.c.p.pattern = static_cast<AIPatternHandle>(qmdoc::ToPointer(in.pattern));
        break;
    case qmdoc::ColorKind::None:
        color.kind = kNoneColor;
        break;
    }
    return color;
}

bool ToDocStyle(const AIPathStyle& in, qmdoc::PathStyle* out) {
    const AIStrokeStyle& stroke = in.stroke;
    // Dash length must be 0 to kMaxDashComponents, cap kAIButtCap to kAIProjectingCap and join
    // kAIRoundJoin to kAIMiterJoin; a dash length of -1, for example, fails before the array is
    // read.
    bool ok = stroke.dash.length >= 0 && stroke.dash.length <= kMaxDashComponents &&
              stroke.cap >= kAIButtCap && stroke.cap <= kAIProjectingCap &&
              stroke.join >= kAIRoundJoin && stroke.join <= kAIMiterJoin;
    qmdoc::PathStyle style;
    // Both colours must convert as well, and they are written straight into the local style.
    if (!ok || !ToDocColor(in.fill.color, &style.fill.color) ||
        !ToDocColor(stroke.color, &style.stroke.color))
        return false;
    style.fill_paint = in.fillPaint;
    style.fill.overprint = in.fill.overprint;
    style.stroke_paint = in.strokePaint;
    style.stroke.overprint = stroke.overprint;
    style.stroke.width = stroke.width;
    // Exactly dash.length entries are copied, which the earlier check keeps within the array.
    style.stroke.dash.assign(stroke.dash.array, stroke.dash.array + stroke.dash.length);
    style.stroke.dash_offset = stroke.dash.offset;
    style.stroke.cap = qmdoc::LineCap(stroke.cap);
    style.stroke.join = qmdoc::LineJoin(stroke.join);
    style.stroke.miter_limit = stroke.miterLimit;
    style.clip = in.clip;
    style.lock_clip = in.lockClip;
    style.even_odd = in.evenodd;
    style.resolution = in.resolution;
    *out = std::move(style);
    return true;
}

AIPathStyle ToAIStyle(const qmdoc::PathStyle& in) {
    AIPathStyle style{};
    style.fillPaint = in.fill_paint;
    style.fill.color = ToAIColor(in.fill.color);
    style.fill.overprint = in.fill.overprint;
    style.strokePaint = in.stroke_paint;
    AIStrokeStyle& stroke = style.stroke;
    stroke.color = ToAIColor(in.stroke.color);
    stroke.overprint = in.stroke.overprint;
    stroke.width = in.stroke.width;
    // The document keeps at most six entries; the bound only guards the array.
    size_t dashes = std::min<size_t>(in.stroke.dash.size(), kMaxDashComponents);
    // dashes is at most kMaxDashComponents, so it fits the ASInt16 length field.
    stroke.dash.length = ASInt16(dashes);
    std::copy_n(in.stroke.dash.begin(), dashes, stroke.dash.array);
    stroke.dash.offset = in.stroke.dash_offset;
    stroke.cap = AILineCap(in.stroke.cap);
    stroke.join = AILineJoin(in.stroke.join);
    stroke.miterLimit = in.stroke.miter_limit;
    style.clip = in.clip;
    style.lockClip = in.lock_clip;
    style.evenodd = in.even_odd;
    style.resolution = in.resolution;
    return style;
}

bool ToDocStop(const AIGradientStop& in, qmdoc::GradientStop* out) {
    qmdoc::GradientStop stop;
    // A stop whose colour kind is unknown fails as a whole and leaves *out unchanged.
    if (!ToDocColor(in.color, &stop.color)) return false;
    stop.midpoint = in.midPoint;
    stop.ramp_point = in.rampPoint;
    stop.opacity = in.opacity;
    *out = stop;
    return true;
}

AIGradientStop ToAIStop(const qmdoc::GradientStop& in) {
    // The aggregate follows AIGradientStop's field order: midpoint, ramp point, colour, opacity.
    return {in.midpoint, in.ramp_point, ToAIColor(in.color), in.opacity};
}

namespace {

// Names are nearly always ASCII, which is the same in both encodings: plug-ins ask for colour
// names once or more for every object they look at.
template <class Text> bool IsAscii(const Text& text) {
    // Each character's code is converted to uint32_t and compared with 0x80, which works for both
    // char and char32_t; a byte at 0x80 or above in a signed char becomes a large value and still
    // counts as non-ASCII.
    return std::all_of(text.begin(), text.end(), [](auto c) { return uint32_t(c) < 0x80; });
}

} // namespace

AIErr NameText(AIUnicodeStringRef name, std::string* text) {
    const std::u32string* found = UnicodeText(name);
    if (!found) return kSPBadParameterError;
    // Every ASCII code point is a single UTF-8 byte, so narrowing each char32_t skips ToUtf8:
    // U"Red" becomes "Red".
    if (IsAscii(*found))
        text->assign(found->begin(), found->end());
    else
        *text = ToUtf8(*found);
    return kSPNoError;
}

AIErr NewName(const std::string& text, AIUnicodeStringRef* name) {
    std::u32string decoded;
    if (IsAscii(text))
        decoded = std::u32string(text.begin(), text.end());
    else if (!FromUtf8(text, &decoded))
        return kAIConversionErr;
    *name = NewUnicodeString(decoded);
    return kSPNoError;
}
