/*
 * Turns the document's colours into Solid values and writes them as PostScript colour, while Inks
 * records which process plates and named spots the art uses. ResolveSolid checks a colour,
 * resolves it and records its inks, and SetSolid writes it. WriteSpotColorSpaces defines the /qsN
 * separation spaces that spot colours and some gradients name by index, so those definitions have
 * to be executed before any art that names them. FillClipWithGradient resolves every stop even on
 * a discarding Out, so the first pass learns the inks and meets the same errors. On a writing Out
 * it then chooses one colour space for all stops, turns the ramp into a PostScript function and
 * paints the clip with shfill.
 */
#include "EpsPaint.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace qmio::eps {

namespace {

using namespace qmdoc;

// Longer names exceed what PostScript interpreters accept as a name.
constexpr size_t kMaxSpotName = 127;

[[noreturn]] void Fail(const std::string& message) {
    throw EpsError{message};
}

double Component(double v) {
    // NaN and infinity are refused. Finite values are clamped, so 1.2 becomes 1 and -0.1 becomes
    // 0.
    if (!std::isfinite(v)) Fail("a colour value out of range");
    return std::clamp(v, 0.0, 1.0);
}

// A grey definition becomes black ink alone: gray 0.4 gives 0 0 0 0.4.
void DefinitionCmyk(const Color& c, double cmyk[4]) {
    if (c.kind == ColorKind::Four) {
        double v[4] = {c.cyan, c.magenta, c.yellow, c.black};
        for (int i = 0; i < 4; ++i)
            cmyk[i] = Component(v[i]);
    } else if (c.kind == ColorKind::Three) {
        RgbToCmyk(Component(c.red), Component(c.green), Component(c.blue), cmyk);
    } else if (c.kind == ColorKind::Gray) {
        cmyk[0] = cmyk[1] = cmyk[2] = 0;
        cmyk[3] = Component(c.gray);
    } else {
        Fail("a custom colour defined by neither CMYK nor RGB");
    }
}

Solid CustomSolid(const Document& doc, const Color& color, Inks& inks) {
    const CustomColor* custom = GetCustomColor(doc, color.custom);
    if (!custom) Fail("paints with a custom colour that no longer exists");
    // keep is the share of the colour left after the tint: tint 0.25 gives 0.75, and tint 1 gives
    // no ink.
    double keep = 1 - Component(color.tint), cmyk[4];
    // Called for every kind of custom colour, so a bad definition fails even where its CMYK goes
    // unused.
    DefinitionCmyk(custom->definition, cmyk);
    Solid s;
    if (custom->spot) {
        if (custom->name.empty()) Fail("paints with a spot colour that has no name");
        if (custom->name.size() > kMaxSpotName)
            Fail("the spot colour name \"" + custom->name.substr(0, 40) +
                 "...\" is longer than 127 bytes");
        s.space = Solid::Spot;
        // The first colour registered under a name wins: a later custom colour with the same name
        // but other CMYK gets the earlier index and the earlier CMYK.
        s.spot = inks.SpotIndex(custom->name, cmyk);
        // A spot marks only its own plate, so no process ink is recorded for it.
        s.v[0] = keep;
        return s;
    }
    const Color& d = custom->definition;
    if (d.kind == ColorKind::Three) {
        s.space = Solid::Rgb;
        double rgb[3] = {d.red, d.green, d.blue};
        // Each channel moves toward white with the tint: red 0.2 at keep 0.5 gives 1 - 0.8 * 0.5 =
        // 0.6.
        for (int i = 0; i < 3; ++i)
            s.v[i] = 1 - (1 - Component(rgb[i])) * keep;
        if (keep > 0) inks.AddAllProcess();
        return s;
    }
    s.space = Solid::Cmyk;
    // CMYK and grey definitions both end up as CMYK scaled by keep, so K 0.4 at keep 0.5 gives K
    // 0.2.
    for (int i = 0; i < 4; ++i)
        s.v[i] = cmyk[i] * keep;
    inks.AddProcess(s.v);
    return s;
}

// ---- Gradients ------------------------------------------------------------------------------

// A colour at a place along the gradient, in the shading's colour space.
struct ColorAt {
    // Place along the ramp, from 0 to 1.
    double t;
    std::vector<double> values;
};

// The shading's colour space and every stop's values in it.
struct ShadingSpace {
    std::string space; // PostScript for the colour space
    // One entry per gradient stop, in stop order, so RampPoints can look a stop's values up by its
    // index.
    std::vector<std::vector<double>> values;
};

// A spot colour gives all zeros here, since it adds no process ink.
void SolidCmyk(const Solid& s, double cmyk[4]) {
    if (s.space == Solid::Gray) {
        cmyk[0] = cmyk[1] = cmyk[2] = 0;
        cmyk[3] = s.v[0];
    } else if (s.space == Solid::Rgb) {
        RgbToCmyk(s.v[0], s.v[1], s.v[2], cmyk);
    } else if (s.space == Solid::Cmyk) {
        std::copy(s.v, s.v + 4, cmyk);
    } else {
        cmyk[0] = cmyk[1] = cmyk[2] = cmyk[3] = 0;
    }
}

// A tint transform to CMYK for a DeviceN space: the inputs are one tint for each of the
// colourants with the given CMYK, then, when process is set, C M Y K themselves; each output
// is its process input plus every colourant's tint times its CMYK, at most 1. Outputs are pushed
// above the inputs, so with i of them pushed the process input i is 3 deep.
std::string TintTransform(const std::vector<std::array<double, 4>>& colourants, bool process) {
    // For two colourants with process, inputs is 6. For output 1 the stack holds t0 t1 C M Y K o0,
    // so "3 index" fetches M, and with the running sum on top t0 is 6 - 1 - 0 + 1 + 1 = 7 deep.
    int n = int(colourants.size()), inputs = n + (process ? 4 : 0);
    std::string code = "{";
    for (int i = 0; i < 4; ++i) {
        // Without process inputs, each output starts from 0.
        code += process ? " 3 index" : " 0";
        for (int j = 0; j < n; ++j) {
            double a = colourants[size_t(j)][size_t(i)];
            if (a == 0) continue;
            char term[64];
            std::snprintf(term, sizeof term, " %d index %.4g mul add", inputs - 1 - j + i + 1, a);
            code += term;
        }
        // Clamps each output at 1 where overlapping inks add up past it.
        code += " dup 1 gt {pop 1} if";
    }
    char end[64];
    // The roll moves the four outputs below the inputs, and the loop pops the inputs. With one
    // colourant this writes " 5 4 roll 1 {pop} repeat".
    std::snprintf(end, sizeof end, " %d 4 roll %d {pop} repeat}", inputs + 4, inputs);
    return code += end;
}

const char* const kProcessNames[] = {"/Cyan", "/Magenta", "/Yellow", "/Black"};

// An overprinted process colour paints through a space of only its inks that are not zero, so
// the plates it leaves at zero keep what lies below.
void SetOverprintedProcess(Out& out, const double cmyk[4]) {
    // Each kept ink maps onto itself through a unit CMYK vector, so C 0.5 and K 0.2 give [/Cyan
    // /Black] with the values 0.5 0.2.
    std::vector<std::array<double, 4>> colourants;
    std::string names;
    for (int i = 0; i < 4; ++i) {
        if (cmyk[i] <= 0) continue;
        std::array<double, 4> unit = {};
        unit[size_t(i)] = 1;
        colourants.push_back(unit);
        names += std::string(kProcessNames[i]) + " ";
    }
    if (colourants.empty()) {
        // A colour with no ink at all: the /None separation marks no plate, so everything below
        // shows through.
        out << "[/Separation /None /DeviceCMYK {pop 0 0 0 0}] 1 x\n";
        return;
    }
    out << "[/DeviceN [" << names << "] /DeviceCMYK " << TintTransform(colourants, false)
        << "] setcolorspace ";
    for (int i = 0; i < 4; ++i)
        if (cmyk[i] > 0) out.Num(cmyk[i]);
    out << "setcolor\n";
}

ShadingSpace ChooseSpace(const std::vector<Solid>& stops, const Inks& inks) {
    // A shading has a single colour space, so every stop must be expressed in the same one.
    auto all = [&](Solid::Space space) {
        return std::all_of(stops.begin(), stops.end(),
                           [&](const Solid& s) { return s.space == space; });
    };
    ShadingSpace result;
    // Each grey ink amount v is written as 1 - v, the DeviceGray value for it.
    if (all(Solid::Gray)) {
        result.space = "/DeviceGray";
        for (const Solid& s : stops)
            result.values.push_back({1 - s.v[0]});
        return result;
    }
    if (all(Solid::Rgb)) {
        result.space = "/DeviceRGB";
        for (const Solid& s : stops)
            result.values.push_back({s.v[0], s.v[1], s.v[2]});
        return result;
    }
    // Mixed stops get one component per distinct spot, in order of first use, then C M Y K when
    // any stop has process ink. For example, spot 2 at 0.8 and grey 0.3 give [0.8 0 0 0 0] and [0
    // 0 0 0 0.3].
    std::vector<int> spots;
    bool process = false;
    for (const Solid& s : stops) {
        double cmyk[4];
        SolidCmyk(s, cmyk);
        process = process || cmyk[0] > 0 || cmyk[1] > 0 || cmyk[2] > 0 || cmyk[3] > 0;
        if (s.space == Solid::Spot && std::find(spots.begin(), spots.end(), s.spot) == spots.end())
            spots.push_back(s.spot);
    }
    // With no spot at all the space is DeviceCMYK, even when no stop has any ink.
    if (spots.empty()) process = true;
    for (const Solid& s : stops) {
        std::vector<double> v;
        for (int spot : spots)
            v.push_back(s.space == Solid::Spot && s.spot == spot ? s.v[0] : 0);
        if (process) {
            double cmyk[4];
            SolidCmyk(s, cmyk);
            v.insert(v.end(), cmyk, cmyk + 4);
        }
        result.values.push_back(std::move(v));
    }
    if (spots.empty()) {
        result.space = "/DeviceCMYK";
    } else if (spots.size() == 1 && !process) {
        // A lone spot uses the separation space that WriteSpotColorSpaces defines under this name.
        result.space = "qs" + std::to_string(spots[0]);
    } else {
        result.space = "[/DeviceN [";
        for (int spot : spots)
            result.space += PsString(inks.spots[size_t(spot)].name) + " ";
        if (process) result.space += "/Cyan /Magenta /Yellow /Black";
        // The DeviceN transform folds each spot into CMYK through the spot's own CMYK.
        std::vector<std::array<double, 4>> colourants;
        for (int spot : spots) {
            const double* c = inks.spots[size_t(spot)].cmyk;
            colourants.push_back({c[0], c[1], c[2], c[3]});
        }
        result.space += "] /DeviceCMYK " + TintTransform(colourants, process) + "]";
    }
    return result;
}

// Stops by place, sorted and clamped to the ramp, with a half-way colour at each midpoint that
// is not in the middle, and the end colours held out to both ends of the ramp.
std::vector<ColorAt> RampPoints(const Gradient& g, const ShadingSpace& space) {
    std::vector<ColorAt> points;
    double last = 0;
    for (size_t i = 0; i < g.stops.size(); ++i) {
        // Places are clamped to the range from the previous place to 1, so they never go back. A
        // NaN place falls back to the previous one.
        double t = std::clamp(g.stops[i].ramp_point / 100, last, 1.0);
        if (!std::isfinite(t)) t = last;
        if (i > 0) {
            double mid = g.stops[i - 1].midpoint;
            // A midpoint off 50 adds a point holding the average of the two stops' values, that
            // share of the way between them. Stops at 0 and 1 with midpoint 25 add the mix at
            // 0.25; at 50 the linear blend already gives the mix half way.
            if (std::isfinite(mid) && mid != 50) {
                // points.back() is stop i - 1, since this stop's half point is added before the
                // stop itself.
                const ColorAt& from = points.back();
                ColorAt half{from.t + (t - from.t) * std::clamp(mid, 0.0, 100.0) / 100, {}};
                for (size_t k = 0; k < from.values.size(); ++k)
                    half.values.push_back((from.values[k] + space.values[i][k]) / 2);
                points.push_back(std::move(half));
            }
        }
        points.push_back({t, space.values[i]});
        last = t;
    }
    // Stops are never empty here, because FillClipWithGradient refuses that case. The added end
    // points make the ramp cover 0 to 1.
    if (points.front().t > 0) points.insert(points.begin(), {0, points.front().values});
    if (points.back().t < 1) points.push_back({1, points.back().values});
    return points;
}

void WriteValues(Out& out, const std::vector<double>& values) {
    out << '[';
    for (double v : values)
        out.Num(v);
    out << ']';
}

void WriteFunction(Out& out, const std::vector<ColorAt>& points) {
    std::vector<size_t> pieces; // index of each piece's start point
    // Equal places form no piece, so a stop repeated at one place gives a hard edge. Points 0 A,
    // 0.5 B, 0.5 C, 1 D give the pieces A-B and C-D, with the bound 0.5.
    for (size_t i = 0; i + 1 < points.size(); ++i)
        if (points[i + 1].t > points[i].t) pieces.push_back(i);
    auto piece = [&](size_t i) {
        out << "<< /FunctionType 2 /Domain [0 1] /C0 ";
        WriteValues(out, points[i].values);
        out << " /C1 ";
        WriteValues(out, points[i + 1].values);
        out << " /N 1 >>";
    };
    // The points always start at 0 and end at 1, so a single piece spans the whole domain and
    // needs no stitching.
    if (pieces.size() == 1) return piece(pieces[0]);
    out << "<< /FunctionType 3 /Domain [0 1] /Functions [";
    for (size_t i : pieces) {
        out << '\n';
        piece(i);
    }
    out << "]\n/Bounds [";
    // The bounds are the end of every piece but the last, and each "0 1" of Encode maps a piece's
    // sub-range onto that function's domain.
    for (size_t k = 0; k + 1 < pieces.size(); ++k)
        out.Num(points[pieces[k] + 1].t);
    out << "] /Encode [";
    for (size_t k = 0; k < pieces.size(); ++k)
        out << "0 1 ";
    out << "] >>";
}

bool Finite(const GradientPaint& p) {
    const Matrix& m = p.matrix;
    // Angles and lengths are held to the coordinate limit as well, since they feed the coordinates
    // written.
    for (double v : {p.origin.h, p.origin.v, p.angle, p.length, p.highlight_angle,
                     p.highlight_length, m.a, m.b, m.c, m.d, m.tx, m.ty})
        if (!std::isfinite(v) || std::fabs(v) > kMaxCoordinate) return false;
    return true;
}

} // namespace

int Inks::SpotIndex(const std::string& name, const double cmyk[4]) {
    // Lookup is by name, and the returned index is the N in /qsN.
    for (size_t i = 0; i < spots.size(); ++i)
        if (spots[i].name == name) return int(i);
    spots.push_back({name, {cmyk[0], cmyk[1], cmyk[2], cmyk[3]}});
    return int(spots.size() - 1);
}

void Inks::AddProcess(const double cmyk[4]) {
    // Plates only accumulate: a zero component leaves its plate as it was.
    for (int i = 0; i < 4; ++i)
        process[i] = process[i] || cmyk[i] > 0;
}

void RgbToCmyk(double r, double g, double b, double cmyk[4]) {
    // K takes the darkness shared by all three channels. (1, 0.5, 0) gives K 0, C 0, M 0.5, Y 1.
    // Black gives K 1 with C M Y at 0, which also avoids dividing by zero.
    double k = 1 - std::max({r, g, b});
    cmyk[3] = k;
    for (int i = 0; i < 3; ++i)
        cmyk[i] = k >= 1 ? 0 : (1 - (i == 0 ? r : i == 1 ? g : b) - k) / (1 - k);
}

bool Paints(const Document& doc, const Color& color) {
    if (color.kind == ColorKind::Pattern) {
        const Pattern* pattern = GetPattern(doc, color.pattern);
        // A missing pattern counts as painting, and ResolveSolid throws for it.
        return !pattern || pattern->first_color.kind != ColorKind::None;
    }
    return color.kind != ColorKind::None;
}

Solid ResolveSolid(const Document& doc, const Color& color, Inks& inks) {
    Solid s;
    switch (color.kind) {
    case ColorKind::Gray:
        s.v[0] = Component(color.gray);
        // Grey needs only the black plate, and none at all at 0.
        if (s.v[0] > 0) inks.process[3] = true;
        return s;
    case ColorKind::Four:
        s.space = Solid::Cmyk;
        s.v[0] = Component(color.cyan), s.v[1] = Component(color.magenta);
        s.v[2] = Component(color.yellow), s.v[3] = Component(color.black);
        inks.AddProcess(s.v);
        return s;
    case ColorKind::Three:
        s.space = Solid::Rgb;
        s.v[0] = Component(color.red), s.v[1] = Component(color.green);
        s.v[2] = Component(color.blue);
        // Pure white, with every channel at 1, uses no ink.
        if (s.v[0] < 1 || s.v[1] < 1 || s.v[2] < 1) inks.AddAllProcess();
        return s;
    case ColorKind::Custom:
        return CustomSolid(doc, color, inks);
    case ColorKind::Pattern: {
        const Pattern* pattern = GetPattern(doc, color.pattern);
        if (!pattern) Fail("paints with a pattern that no longer exists");
        ColorKind first = pattern->first_color.kind;
        // A pattern's first colour must itself be plain, so the recursion goes at most one level
        // deep.
        if (first == ColorKind::Pattern || first == ColorKind::Gradient)
            Fail("paints with a pattern whose first colour is not a plain colour");
        return ResolveSolid(doc, pattern->first_color, inks);
    }
    default:
        // None and Gradient colours end up here and throw.
        Fail("paints with a colour that is not a plain colour");
    }
}

void SetSolid(Out& out, const Solid& s, bool overprint) {
    // Overprinted grey and CMYK set only their non-zero inks. RGB and spot colours are written the
    // same way with or without overprint.
    if (overprint && (s.space == Solid::Gray || s.space == Solid::Cmyk)) {
        double cmyk[4];
        SolidCmyk(s, cmyk);
        return SetOverprintedProcess(out, cmyk);
    }
    switch (s.space) {
    case Solid::Gray:
        // Grey ink is written as 1 - v, so ink 0.3 writes "0.7 g".
        out.Num(1 - s.v[0]) << "g\n";
        return;
    case Solid::Cmyk:
        out.Num(s.v[0]).Num(s.v[1]).Num(s.v[2]).Num(s.v[3]) << "k\n";
        return;
    case Solid::Rgb:
        out.Num(s.v[0]).Num(s.v[1]).Num(s.v[2]) << "rg\n";
        return;
    case Solid::Spot:
        out << "qs" << std::to_string(s.spot) << ' ';
        out.Num(s.v[0]) << "x\n";
        return;
    }
}

void WriteSpotColorSpaces(Out& out, const Inks& inks) {
    for (size_t i = 0; i < inks.spots.size(); ++i) {
        const Inks::Spot& spot = inks.spots[i];
        // Each /qsN is a separation whose transform scales the spot's CMYK by the tint. The stack
        // goes from t to tc t, then tc tm t, then tc tm ty t, and ends as tc tm ty tk.
        out << "/qs" << std::to_string(i) << " [/Separation " << PsString(spot.name)
            << " /DeviceCMYK {dup ";
        out.Num(spot.cmyk[0]) << "mul exch dup ";
        out.Num(spot.cmyk[1]) << "mul exch dup ";
        out.Num(spot.cmyk[2]) << "mul exch ";
        out.Num(spot.cmyk[3]) << "mul}] def\n";
    }
}

void FillClipWithGradient(Out& out, const Document& doc, const Color& color, Inks& inks) {
    const GradientPaint& paint = color.gradient;
    const Gradient* gradient = GetGradient(doc, paint.gradient);
    if (!gradient) Fail("paints with a gradient that no longer exists");
    if (gradient->stops.empty()) Fail("paints with a gradient that has no stops");
    if (!Finite(paint)) Fail("paints with a gradient out of range");
    std::vector<Solid> stops;
    // Every stop is resolved before the Writing test, so the discarding pass records the inks and
    // raises the same errors.
    for (const GradientStop& stop : gradient->stops) {
        ColorKind kind = stop.color.kind;
        if (kind == ColorKind::None || kind == ColorKind::Gradient || kind == ColorKind::Pattern)
            Fail("paints with a gradient stop that is not a plain colour");
        stops.push_back(ResolveSolid(doc, stop.color, inks));
    }
    if (!out.Writing()) return;
    ShadingSpace space = ChooseSpace(stops, inks);
    const Matrix& m = paint.matrix;
    double determinant = m.a * m.d - m.b * m.c;
    if (std::fabs(paint.length) < 1e-9 || std::fabs(determinant) < 1e-12) {
        // No ramp to speak of: everything lies past its end.
        out << space.space << " setcolorspace ";
        for (double v : space.values.back())
            out.Num(v);
        out << "setcolor clippath fill\n";
        return;
    }
    // The Coords below are given in the gradient's own space, set by this matrix.
    out << '[';
    for (double v : {m.a, m.b, m.c, m.d})
        out.Factor(v);
    out.Num(m.tx).Num(m.ty) << "] cm\n";
    // A negative length points a linear ramp backwards, while the radial radius uses its
    // magnitude.
    double radians = paint.angle * std::numbers::pi / 180, length = std::fabs(paint.length);
    Point o = paint.origin;
    if (gradient->type == GradientType::Radial) {
        double h = paint.highlight_angle * std::numbers::pi / 180;
        // The focal circle has radius 0 and sits highlight_length times the radius from the
        // centre, at highlight_angle. Length 100 with highlight 0.5 at 0 degrees puts it 50 to the
        // right.
        double reach = paint.highlight_length * length;
        out << "<< /ShadingType 3 /Coords [";
        out.Num(o.h + reach * std::cos(h)).Num(o.v + reach * std::sin(h)) << "0 ";
        out.Num(o.h).Num(o.v).Num(length) << ']';
    } else {
        out << "<< /ShadingType 2 /Coords [";
        out.Num(o.h).Num(o.v);
        out.Num(o.h + paint.length * std::cos(radians)).Num(o.v + paint.length * std::sin(radians));
        out << ']';
    }
    // Extend holds the end colours beyond both ends of the ramp, so shfill covers the whole clip.
    out << " /Extend [true true]\n/ColorSpace " << space.space << "\n/Function ";
    WriteFunction(out, RampPoints(*gradient, space));
    out << " >> shfill\n";
}

} // namespace qmio::eps
