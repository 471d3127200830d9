/*
 * Parses transform lists and path data into matrices and subpaths of cubic segments, writes
 * rectangles and ellipses as path data, and measures the exact extent of the curves. ParsePathData
 * reads commands through NumberScanner and feeds them to PathBuilder, which stores lines,
 * quadratics and arcs as cubics. Each segment holds its end point together with the in control of
 * the curve arriving at it and the out control of the curve leaving it. RectPathData and
 * EllipsePathData write arcs in the same syntax, which ArcTo turns into cubics when parsed. A
 * Matrix maps (x, y) to (a x + c y + tx, b x + d y + ty).
 */
#include "SvgGeometry.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <numbers>

#include "SvgNumbers.h"

namespace qmio {

using qmdoc::Matrix;
using qmdoc::Point;
using qmdoc::Segment;

// The product applies n first and then m, so Apply(Multiply(m, n), p) equals Apply(m, Apply(n,
// p)).
Matrix Multiply(const Matrix& m, const Matrix& n) {
    return {m.a * n.a + m.c * n.b, m.b * n.a + m.d * n.b,          m.a * n.c + m.c * n.d,
            m.b * n.c + m.d * n.d, m.a * n.tx + m.c * n.ty + m.tx, m.b * n.tx + m.d * n.ty + m.ty};
}

// box holds min x, min y, width and height; it needs four entries and nonzero sizes. Mapping box
// (0, 0, 100, 50) into 200 by 200 with "xMidYMid meet" uses scale 2 on both axes and splits the
// spare 100 of height evenly, giving {2, 0, 0, 2, 0, 50}.
Matrix ViewBoxMatrix(const std::vector<double>& box, double w, double h,
                     std::string_view aspect) {
    double sx = w / box[2], sy = h / box[3], tx = 0, ty = 0;
    if (aspect != "none") {
        bool slice = aspect.find("slice") != std::string_view::npos;
        double s = slice ? std::max(sx, sy) : std::min(sx, sy);
        auto align = [&](char axis) {
            // The two letters after "xM" or "YM" choose the alignment: "in" aligns at 0, "id" at
            // 0.5, and anything else at 1. With no alignment given, the picture is centred, and
            // "xMinYMax" aligns x at 0 and y at 1.
            size_t at = aspect.find(axis == 'x' ? "xM" : "YM");
            if (aspect.empty() || at == std::string_view::npos) return 0.5;
            std::string_view which = aspect.substr(at + 2, 2);
            return which == "in" ? 0.0 : which == "id" ? 0.5 : 1.0;
        };
        tx = (w - box[2] * s) * align('x');
        ty = (h - box[3] * s) * align('y');
        sx = sy = s;
    }
    return {sx, 0, 0, sy, tx - sx * box[0], ty - sy * box[1]};
}

Point Apply(const Matrix& m, Point p) {
    return {m.a * p.h + m.c * p.v + m.tx, m.b * p.h + m.d * p.v + m.ty};
}

// Returns false and leaves *inverse untouched when the determinant is zero, infinite or NaN.
bool Invert(const Matrix& m, Matrix* inverse) {
    double det = m.a * m.d - m.b * m.c;
    if (det == 0 || !std::isfinite(det)) return false;
    *inverse = {m.d / det,
                -m.b / det,
                -m.c / det,
                m.a / det,
                (m.c * m.ty - m.d * m.tx) / det,
                (m.b * m.tx - m.a * m.ty) / det};
    return true;
}

Matrix Translation(double x, double y) {
    return {1, 0, 0, 1, x, y};
}
Matrix Scaling(double x, double y) {
    return {x, 0, 0, y, 0, 0};
}

namespace {

constexpr double kPi = std::numbers::pi;

double Radians(double degrees) {
    return degrees * kPi / 180;
}

// The transform named name from its arguments; false when their count does not fit.
bool TransformFunction(std::string_view name, const std::vector<double>& v, Matrix* m) {
    // Each function accepts only its listed argument counts; translate(5) means translate(5, 0)
    // and scale(2) means scale(2, 2).
    size_t n = v.size();
    if (name == "matrix" && n == 6) {
        *m = {v[0], v[1], v[2], v[3], v[4], v[5]};
    } else if (name == "translate" && (n == 1 || n == 2)) {
        *m = Translation(v[0], n == 2 ? v[1] : 0);
    } else if (name == "scale" && (n == 1 || n == 2)) {
        *m = Scaling(v[0], n == 2 ? v[1] : v[0]);
    } else if (name == "rotate" && (n == 1 || n == 3)) {
        double a = Radians(v[0]);
        // Positive angles turn x toward y, which is clockwise on a page whose y axis points down.
        Matrix r{std::cos(a), std::sin(a), -std::sin(a), std::cos(a), 0, 0};
        // rotate(a, cx, cy) moves the centre to the origin, rotates, and moves it back.
        if (n == 3) r = Multiply(Translation(v[1], v[2]), Multiply(r, Translation(-v[1], -v[2])));
        *m = r;
    } else if (name == "skewX" && n == 1) {
        *m = {1, 0, std::tan(Radians(v[0])), 1, 0, 0};
    } else if (name == "skewY" && n == 1) {
        *m = {1, std::tan(Radians(v[0])), 0, 1, 0, 0};
    } else {
        return false;
    }
    return true;
}

} // namespace

// Functions are multiplied in written order, so the rightmost acts on points first: "translate(10)
// scale(2)" maps (1, 0) to (12, 0). On any error the function returns false and leaves *matrix as
// it was. Empty text yields a default-constructed Matrix.
bool ParseTransform(std::string_view text, Matrix* matrix) {
    Matrix result;
    NumberScanner scan(text);
    scan.SkipSpaces();
    while (!scan.AtEnd()) {
        size_t start = scan.Position();
        // The function name is the run of letters, and spaces may separate it from its
        // parenthesis.
        while (std::isalpha(static_cast<unsigned char>(scan.Peek())))
            scan.Advance();
        std::string_view name = text.substr(start, scan.Position() - start);
        scan.SkipSpaces();
        if (name.empty() || scan.Peek() != '(') return false;
        scan.Advance();
        std::vector<double> args;
        scan.SkipSpaces();
        while (scan.Peek() != ')') {
            double v;
            // No function takes more than six numbers, so a longer list fails at once.
            if (args.size() >= 6 || !scan.Number(&v)) return false;
            args.push_back(v);
            scan.SkipSeparator();
        }
        scan.Advance();
        Matrix m;
        if (!TransformFunction(name, args, &m)) return false;
        result = Multiply(result, m);
        scan.SkipSeparator();
    }
    *matrix = result;
    return true;
}

namespace {

// Builds subpaths command by command, in the storage of the subpaths found there before.
class PathBuilder {
  public:
    // The subpaths already in out are overwritten in place, keeping their vectors' storage; Finish
    // must be called to drop any that are left over.
    explicit PathBuilder(std::vector<Subpath>* out) : out_(out) {}

    // Starts a subpath with a single segment. A line or curve needs a MoveTo before it, because
    // Back reads entry used_ - 1.
    void MoveTo(Point p) {
        if (used_ == out_->size()) out_->emplace_back();
        Subpath& sp = (*out_)[used_++];
        sp.segments.clear();
        sp.closed = false;
        sp.segments.push_back({p, p, p, true});
        current_ = start_ = p;
    }
    // A line is stored as a cubic whose control points equal its end point.
    void LineTo(Point p) {
        Open();
        Back().segments.push_back({p, p, p, true});
        current_ = p;
    }
    void CurveTo(Point c1, Point c2, Point p) {
        Open();
        // The curve's first control becomes the out control of the segment it leaves, and its
        // second becomes the in control of its end point.
        Back().segments.back().out = c1;
        Back().segments.push_back({p, c2, p, true});
        current_ = p;
    }
    void Close() {
        if (used_ == 0 || Back().closed) return;
        Subpath& sp = Back();
        sp.closed = true;
        auto& segs = sp.segments;
        // When the path came back exactly to its start, the duplicate end point is dropped and its
        // in control moves to the first segment, so the closing curve keeps the drawn shape; M 0 0
        // L 10 0 L 0 0 Z keeps two points.
        if (segs.size() > 1 && segs.back().p == segs.front().p) {
            segs.front().in = segs.back().in;
            segs.pop_back();
        }
        current_ = start_;
    }
    Point Current() const { return current_; }
    // Drops the subpaths left over from before.
    void Finish() { out_->resize(used_); }

  private:
    Subpath& Back() { return (*out_)[used_ - 1]; }
    // A drawing command after a close starts a new subpath at the closed one's start.
    void Open() {
        if (Back().closed) MoveTo(start_);
    }
    std::vector<Subpath>* out_;
    size_t used_ = 0;
    Point current_, start_;
};

// The point a fraction t of the way from a to b.
Point Mid(Point a, Point b, double t) {
    return {a.h + (b.h - a.h) * t, a.v + (b.v - a.v) * t};
}

// The signed angle from u to v, in (-pi, pi], taken from the cross and dot products.
double VectorAngle(double ux, double uy, double vx, double vy) {
    return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
}

// The arc from p0 to p1 as at most four cubic pieces, by the SVG rules for out-of-range radii.
void ArcTo(PathBuilder& path, Point p0, double rx, double ry, double degrees, bool large,
           bool sweep, Point p1) {
    if (p0 == p1) return;
    rx = std::fabs(rx);
    ry = std::fabs(ry);
    if (rx == 0 || ry == 0) {
        path.LineTo(p1);
        return;
    }
    // The end points are rotated into the ellipse's frame about their midpoint.
    double phi = Radians(std::fmod(degrees, 360));
    double cs = std::cos(phi), sn = std::sin(phi);
    double dx2 = (p0.h - p1.h) / 2, dy2 = (p0.v - p1.v) / 2;
    double x1 = cs * dx2 + sn * dy2, y1 = -sn * dx2 + cs * dy2;
    double lambda = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
    // A lambda above 1 means the radii cannot reach both points, so both radii grow by the same
    // factor until the ellipse just passes through them.
    if (lambda > 1) {
        rx *= std::sqrt(lambda);
        ry *= std::sqrt(lambda);
    }
    double num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
    double den = rx * rx * y1 * y1 + ry * ry * x1 * x1;
    // coef places the centre, and its sign picks which of the two possible centres matches the
    // large and sweep flags.
    double coef = den > 0 ? std::sqrt(std::max(0.0, num / den)) : 0;
    if (large == sweep) coef = -coef;
    double cxp = coef * rx * y1 / ry, cyp = -coef * ry * x1 / rx;
    double cx = cs * cxp - sn * cyp + (p0.h + p1.h) / 2;
    double cy = sn * cxp + cs * cyp + (p0.v + p1.v) / 2;
    double ux = (x1 - cxp) / rx, uy = (y1 - cyp) / ry;
    double vx = (-x1 - cxp) / rx, vy = (-y1 - cyp) / ry;
    // theta is the start angle on the unit circle; delta is the signed span, forced positive for
    // sweep and negative otherwise.
    double theta = VectorAngle(1, 0, ux, uy);
    double delta = VectorAngle(ux, uy, vx, vy);
    if (!sweep && delta > 0) delta -= 2 * kPi;
    if (sweep && delta < 0) delta += 2 * kPi;
    if (!std::isfinite(delta)) { // radii out of any sensible range: the caller refuses the points
        path.LineTo(p1);
        return;
    }
    // One cubic per quarter turn or part of one; the 1e-9 keeps an exact quarter turn from
    // rounding up to two pieces.
    int pieces = std::clamp(int(std::ceil(std::fabs(delta) / (kPi / 2) - 1e-9)), 1, 4);
    double step = delta / pieces;
    // The control distance for a circular arc of angle step, which is about 0.5523 for a quarter
    // turn, is then mapped onto the ellipse.
    double k = 4.0 / 3.0 * std::tan(step / 4);
    auto map = [&](double x, double y) {
        return Point{cx + rx * cs * x - ry * sn * y, cy + rx * sn * x + ry * cs * y};
    };
    for (int i = 0; i < pieces; ++i) {
        double t1 = theta + i * step, t2 = t1 + step;
        double c1 = std::cos(t1), s1 = std::sin(t1), c2 = std::cos(t2), s2 = std::sin(t2);
        // The last piece ends on p1 itself, so rounding leaves no gap before the next command.
        Point end = i == pieces - 1 ? p1 : map(c2, s2);
        path.CurveTo(map(c1 - k * s1, s1 + k * c1), map(c2 + k * s2, s2 - k * c2), end);
    }
}

// Reads the arguments of one command; false on malformed data.
class Arguments {
  public:
    // A command's first number follows the letter directly, and each later one may be preceded by
    // a separator.
    explicit Arguments(NumberScanner& scan) : scan_(scan) {}
    bool Number(double* v) {
        if (!first_) scan_.SkipSeparator();
        first_ = false;
        return scan_.Number(v);
    }
    bool Point(bool relative, qmdoc::Point from, qmdoc::Point* p) {
        if (!Number(&p->h) || !Number(&p->v)) return false;
        if (relative) p->h += from.h, p->v += from.v;
        return true;
    }
    bool Flag(bool* f) {
        if (!first_) scan_.SkipSeparator();
        first_ = false;
        return scan_.Flag(f);
    }

  private:
    NumberScanner& scan_;
    bool first_ = true;
};

// The c != 0 test matters because strchr finds the terminating null of set when given a zero
// character.
bool IsOneOf(char c, const char* set) {
    return c != 0 && std::strchr(set, c) != nullptr;
}

// Mirrors control through about, for the S and T commands.
Point Reflect(Point control, Point about) {
    return {2 * about.h - control.h, 2 * about.v - control.v};
}

} // namespace

// On error, error gets the one-based position reached, subpaths keep what was built before it, and
// the result is false. Empty data gives no subpaths and true.
bool ParsePathData(std::string_view d, std::vector<Subpath>* subpaths, std::string* error) {
    PathBuilder path(subpaths);
    NumberScanner scan(d);
    char command = 0, previous = 0;
    Point control; // the last curve's second control point, for S and T
    auto fail = [&] {
        *error = "bad path data at character " + std::to_string(scan.Position() + 1);
        path.Finish();
        return false;
    };
    scan.SkipSpaces();
    while (!scan.AtEnd()) {
        char c = scan.Peek();
        // The first command must be a move, so data that opens with a number also fails.
        if (previous == 0 && c != 'M' && c != 'm') return fail(); // paths start with a move
        if (std::isalpha(static_cast<unsigned char>(c))) {
            command = c;
            scan.Advance();
            scan.SkipSpaces();
        } else if (command == 0 || command == 'Z' || command == 'z') {
            return fail();
        }
        // executed keeps the letter actually run, because M rewrites command to a line; S and T
        // test previous against it.
        char executed = command;
        bool rel = std::islower(static_cast<unsigned char>(command));
        Point cur = path.Current();
        Arguments args(scan);
        Point p, c1, c2;
        double v = 0;
        switch (std::toupper(static_cast<unsigned char>(command))) {
        case 'M':
            if (!args.Point(rel, cur, &p)) return fail();
            path.MoveTo(p);
            command = rel ? 'l' : 'L'; // further pairs are lines
            break;
        case 'L':
            if (!args.Point(rel, cur, &p)) return fail();
            path.LineTo(p);
            break;
        case 'H':
            if (!args.Number(&v)) return fail();
            path.LineTo({rel ? cur.h + v : v, cur.v});
            break;
        case 'V':
            if (!args.Number(&v)) return fail();
            path.LineTo({cur.h, rel ? cur.v + v : v});
            break;
        case 'C':
            if (!args.Point(rel, cur, &c1) || !args.Point(rel, cur, &c2) ||
                !args.Point(rel, cur, &p))
                return fail();
            path.CurveTo(c1, c2, p);
            control = c2;
            break;
        case 'S':
            if (!args.Point(rel, cur, &c2) || !args.Point(rel, cur, &p)) return fail();
            // The last second control is reflected only after C or S; otherwise the first control
            // is the current point.
            c1 = IsOneOf(previous, "CcSs") ? Reflect(control, cur) : cur;
            path.CurveTo(c1, c2, p);
            control = c2;
            break;
        case 'Q':
        case 'T': {
            bool smooth = std::toupper(static_cast<unsigned char>(command)) == 'T';
            Point q;
            if (!smooth && !args.Point(rel, cur, &q)) return fail();
            if (!args.Point(rel, cur, &p)) return fail();
            if (smooth) q = IsOneOf(previous, "QqTt") ? Reflect(control, cur) : cur;
            // A quadratic becomes a cubic with controls two thirds of the way from each end toward
            // q, so (0, 0) through q (3, 3) to (6, 0) gives controls (2, 2) and (4, 2).
            path.CurveTo(Mid(cur, q, 2.0 / 3), Mid(p, q, 2.0 / 3), p);
            // control keeps the quadratic's own control point, which a following T reflects.
            control = q;
            break;
        }
        case 'A': {
            double rx, ry, angle;
            bool large, sweep;
            if (!args.Number(&rx) || !args.Number(&ry) || !args.Number(&angle) ||
                !args.Flag(&large) || !args.Flag(&sweep) || !args.Point(rel, cur, &p))
                return fail();
            ArcTo(path, cur, rx, ry, angle, large, sweep, p);
            break;
        }
        case 'Z':
            path.Close();
            break;
        default:
            return fail();
        }
        previous = executed;
        scan.SkipSeparator();
    }
    path.Finish();
    return true;
}

namespace {

// Path data built by appending, one command and its numbers at a time. (Joining temporaries
// with + makes GCC 12 warn of overlapping copies that cannot happen.)
struct PathData {
    std::string d;
    // Writes the command, then each formatted number followed by a space.
    void Put(std::string_view command, std::initializer_list<double> numbers) {
        d += command;
        for (double v : numbers) {
            d += FormatNumber(v);
            d += ' ';
        }
    }
    // A quarter of an ellipse of radii rx, ry to (x, y), turning clockwise on the page.
    void Arc(double rx, double ry, double x, double y) {
        Put("A", {rx, ry});
        // Rotation 0, the small arc, and a positive sweep.
        d += "0 0 1 ";
        Put("", {x, y});
    }
};

} // namespace

// A non-positive width or height gives empty text. Radii are capped at half the side, and if
// either radius is not positive the corners are square.
std::string RectPathData(double x, double y, double w, double h, double rx, double ry) {
    if (w <= 0 || h <= 0) return {};
    rx = std::min(rx, w / 2);
    ry = std::min(ry, h / 2);
    PathData p;
    if (rx <= 0 || ry <= 0) {
        p.Put("M", {x, y});
        p.Put("H", {x + w});
        p.Put("V", {y + h});
        p.Put("H", {x});
        p.d += 'Z';
        return p.d;
    }
    // Runs clockwise from the end of the top-left corner. A straight side is written only when the
    // radii leave some of it, so with w 10 and rx 5 the top and bottom sides vanish.
    p.Put("M", {x + rx, y});
    if (x + rx < x + w - rx) p.Put("H", {x + w - rx});
    p.Arc(rx, ry, x + w, y + ry);
    if (y + ry < y + h - ry) p.Put("V", {y + h - ry});
    p.Arc(rx, ry, x + w - rx, y + h);
    if (x + rx < x + w - rx) p.Put("H", {x + rx});
    p.Arc(rx, ry, x, y + h - ry);
    if (y + ry < y + h - ry) p.Put("V", {y + ry});
    p.Arc(rx, ry, x + rx, y);
    p.d += 'Z';
    return p.d;
}

// Gives empty text unless both radii are positive. Otherwise it draws four quarter arcs from the
// rightmost point through the bottom, left and top points back to the start.
std::string EllipsePathData(double cx, double cy, double rx, double ry) {
    if (rx <= 0 || ry <= 0) return {};
    PathData p;
    p.Put("M", {cx + rx, cy});
    p.Arc(rx, ry, cx, cy + ry);
    p.Arc(rx, ry, cx - rx, cy);
    p.Arc(rx, ry, cx, cy - ry);
    p.Arc(rx, ry, cx + rx, cy);
    p.d += 'Z';
    return p.d;
}

namespace {

// Extends [lo, hi] by the extremes of one coordinate of a cubic.
void CubicExtent(double p0, double p1, double p2, double p3, double* lo, double* hi) {
    auto at = [&](double t) {
        double u = 1 - t;
        return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
    };
    auto take = [&](double t) {
        // Only interior roots count, because CurveBounds adds the end points itself. For a line
        // stored as a cubic the roots fall at 0 and 1, so it adds nothing.
        if (t > 0 && t < 1) {
            double v = at(t);
            *lo = std::min(*lo, v);
            *hi = std::max(*hi, v);
        }
    };
    // Derivative / 3: a t^2 + b t + c
    double a = -p0 + 3 * p1 - 3 * p2 + p3, b = 2 * (p0 - 2 * p1 + p2), c = p1 - p0;
    // With a near zero the derivative is linear, and its single root is -c / b.
    if (std::fabs(a) < 1e-12) {
        if (b != 0) take(-c / b);
        return;
    }
    double disc = b * b - 4 * a * c;
    // A negative discriminant means the coordinate moves one way across the whole curve.
    if (disc < 0) return;
    double root = std::sqrt(disc);
    take((-b + root) / (2 * a));
    take((-b - root) / (2 * a));
}

} // namespace

// Returns false and leaves *bounds unchanged when no subpath has a segment.
bool CurveBounds(const std::vector<Subpath>& subpaths, Box* bounds) {
    bool any = false;
    Box box;
    auto add = [&](Point p) {
        if (!any) box = {p.h, p.v, p.h, p.v};
        box.x0 = std::min(box.x0, p.h), box.x1 = std::max(box.x1, p.h);
        box.y0 = std::min(box.y0, p.v), box.y1 = std::max(box.y1, p.v);
        any = true;
    };
    for (const Subpath& sp : subpaths) {
        const auto& s = sp.segments;
        for (size_t i = 0; i < s.size(); ++i) {
            add(s[i].p);
            size_t j = i + 1;
            // The last point of an open subpath starts no curve; a closed subpath wraps back to
            // its first point, which covers the closing curve.
            if (j == s.size()) {
                if (!sp.closed) break;
                j = 0;
            }
            CubicExtent(s[i].p.h, s[i].out.h, s[j].in.h, s[j].p.h, &box.x0, &box.x1);
            CubicExtent(s[i].p.v, s[i].out.v, s[j].in.v, s[j].p.v, &box.y0, &box.y1);
        }
    }
    if (any) *bounds = box;
    return any;
}

} // namespace qmio
