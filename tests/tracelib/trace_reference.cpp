/*
 * A slow second implementation of each tracing stage: thresholding to black and white, a
 * close-then-open morphology pass, boundary following that records where each black region's
 * outline turns, dropping outlines by length, polyline simplification, and cubic curve fitting.
 * Rasters hold 4 bytes a pixel, and the walk paints every pixel it visits green, so sampling uses
 * up the raster it reads. straight_line can record each path as it was and the index of every
 * vertex it keeps; curve_line reads that record by the same path index to fit runs to pixel-edge
 * middles. Two globals set and count the Newton refinement.
 */
#include "trace_reference.h"

#include <cmath>

namespace reference {

// Declared ahead of the unnamed namespace so that fit and newton can use the globals defined
// further down.
extern int newton_steps;
extern long zero_denominators;

namespace {

// Raster helpers ------------------------------------------------------------------------------

unsigned char* px(Raster& r, int x, int y) {
    // Byte offset of pixel (x, y): with 4 columns, (2, 1) starts at (1 * 4 + 2) * 4 = 24. The
    // size_t cast makes the product unsigned before multiplying.
    return &r.bytes[(size_t(y) * r.columns + x) * 4];
}
bool inside(const Raster& r, int x, int y) {
    return x >= 0 && y >= 0 && x < r.columns && y < r.rows;
}
// Only bytes 1..3 count; byte 0 is never read here.
bool black(const unsigned char* p) {
    return p[1] == 0 && p[2] == 0 && p[3] == 0;
}
bool white(const unsigned char* p) {
    return p[1] == 255 && p[2] == 255 && p[3] == 255;
}
void set_grey(unsigned char* p, unsigned char v) {
    p[1] = v, p[2] = v, p[3] = v;
}

// Row step, column step.
const int kNeighbour[8][2] = {{0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}};

// Reads r and writes copy, so pixels blackened in this pass do not spread further within it; each
// black pixel blackens all 8 neighbours.
void dilate(Raster& r) {
    Raster copy = r;
    for (int y = 0; y < r.rows; ++y)
        for (int x = 0; x < r.columns; ++x) {
            if (!black(px(r, x, y))) continue;
            for (auto& n : kNeighbour)
                if (inside(r, x + n[1], y + n[0])) set_grey(px(copy, x + n[1], y + n[0]), 0);
        }
    r = copy;
}

// A black pixel turns white when any of its 8 neighbours is exactly white; grey neighbours erode
// nothing.
void erode(Raster& r) {
    Raster copy = r;
    for (int y = 0; y < r.rows; ++y)
        for (int x = 0; x < r.columns; ++x) {
            if (!black(px(r, x, y))) continue;
            for (auto& n : kNeighbour)
                if (inside(r, x + n[1], y + n[0]) && white(px(r, x + n[1], y + n[0])))
                    set_grey(px(copy, x, y), 255);
        }
    r = copy;
}

// Boundary following --------------------------------------------------------------------------

const int kStepX[8] = {-1, 0, 1, 0, -1, 0, 1, 0};
// Step k is left, down, right, up, listed twice so that k runs from s to s + 3 without wrapping
// for any s from 0 to 4.
const int kStepY[8] = {0, 1, 0, -1, 0, 1, 0, -1};
// After a move in direction k the next search starts at (k + 3) % 4, one turn back from that move.
const int kNext[8] = {3, 0, 1, 2, 3, 0, 1, 2};

// Pixels outside the raster read as 255, so the border behaves as white.
int red(Raster& r, int x, int y) {
    return inside(r, x, y) ? px(r, x, y)[1] : 255;
}
// Black pixels and the green marks the walk writes both pass, so a walk may cross its own trail
// while sampling no longer starts on a visited pixel.
bool walkable(Raster& r, int x, int y) {
    if (!inside(r, x, y)) return false;
    unsigned char* p = px(r, x, y);
    return p[1] == 0 || p[2] == 0 || p[3] == 0;
}

// Moves pixel to pixel through the first walkable of four directions from s, marking each pixel it
// enters and recording its current position whenever the direction changes; it stops on returning
// to the start once starting is cleared, and returns no points when the turn budget runs out.
TracePath walk(Raster& r, int sx, int sy, int s) {
    TracePath points;
    int x = sx, y = sy, last = 0;
    bool starting = true;
    // The library ends a walk that could only spin; none of the test rasters leads to one.
    for (long turn = 0; turn < 8L * r.rows * r.columns + 16; ++turn) {
        if (x == sx && y == sy && !starting) return points;
        bool again = false;
        for (int k = s; k < s + 4; ++k) {
            const int nx = x + kStepX[k], ny = y + kStepY[k];
            if (walkable(r, nx, ny)) {
                unsigned char* n = px(r, nx, ny);
                n[1] = 0, n[2] = 255, n[3] = 0;
                if (k != last)
                    points.push_back(
                        {double(x), double(y), double(x), double(y), double(x), double(y)});
                last = k;
                x = nx, y = ny;
                // Clears starting once the walk has moved in one of these directions.
                if (k >= 2 && k <= 5) starting = false;
                s = kNext[k];
                again = true;
                break;
            }
            // When no move is found by direction 5 on the first turn, the search restarts from
            // direction 0 with starting cleared, so a pixel with nowhere to go ends at the next
            // check with no points.
            if (k == 5 && starting) {
                starting = false;
                s = 0;
                again = true;
                break;
            }
        }
        // No move at all: the search start turns back by one direction.
        if (!again) s = (s + 3) % 4;
    }
    return {};
}

// Curve fitting, the published algorithm -------------------------------------------------------

struct V {
    double x, y;
};
V operator-(V a, V b) {
    return {a.x - b.x, a.y - b.y};
}
V operator+(V a, V b) {
    return {a.x + b.x, a.y + b.y};
}
V times(V a, double s) {
    return {a.x * s, a.y * s};
}
double dot(V a, V b) {
    return (a.x * b.x) + (a.y * b.y);
}
double len(V a) {
    return std::sqrt((a.x * a.x) + (a.y * a.y));
}
// A zero vector comes back unchanged instead of dividing by zero; with_length does the same.
V unit(V v) {
    double l = len(v);
    if (l != 0.0) v.x /= l, v.y /= l;
    return v;
}
V with_length(V v, double l) {
    double old = len(v);
    if (old != 0.0) v.x *= l / old, v.y *= l / old;
    return v;
}

// The four cubic Bernstein weights; they sum to 1 for every u.
double B0(double u) {
    double t = 1.0 - u;
    return t * t * t;
}
double B1(double u) {
    double t = 1.0 - u;
    return 3 * u * (t * t);
}
double B2(double u) {
    double t = 1.0 - u;
    return 3 * u * u * t;
}
double B3(double u) {
    return u * u * u;
}

// Repeated linear interpolation between neighbouring control points; degree may be at most 3, the
// size of v.
V bezier(int degree, const V* ctl, double t) {
    V v[4];
    for (int i = 0; i <= degree; ++i)
        v[i] = ctl[i];
    for (int i = 1; i <= degree; ++i)
        for (int j = 0; j <= degree - i; ++j) {
            v[j].x = (1.0 - t) * v[j].x + t * v[j + 1].x;
            v[j].y = (1.0 - t) * v[j].y + t * v[j + 1].y;
        }
    return v[0];
}

// State shared by every recursive cubic call: the points fitted, the error bound, the output
// records and whether the points close a loop.
struct Fit {
    const std::vector<V>& d;
    double error;
    TracePath& records;
    bool loop;
    int newton_steps;
    double reach; // how far from a split point the points its direction runs between lie

    // Sets the previous anchor's outgoing handle to b[1] and appends b[3] with b[2] as its
    // incoming handle and itself as its outgoing one, so anchors chain segment after segment.
    void draw(const V* b) {
        records.back().out_x = b[1].x;
        records.back().out_y = b[1].y;
        records.push_back({b[3].x, b[3].y, b[2].x, b[2].y, b[3].x, b[3].y});
    }

    // Cumulative distances scaled to 0..1: points (0,0), (3,4), (3,10) give 0, 5/11 and 1. Points
    // that all coincide divide 0 by 0 and give NaN.
    std::vector<double> chord_length(int first, int last) {
        std::vector<double> u(last - first + 1);
        u[0] = 0.0;
        for (int i = first + 1; i <= last; ++i)
            u[i - first] = u[i - first - 1] + len(d[i] - d[i - 1]);
        for (int i = first + 1; i <= last; ++i)
            u[i - first] = u[i - first] / u[last - first];
        return u;
    }

    // Builds the 2 by 2 normal equations for the two handle lengths along t1 and t2 from every
    // point and solves them by Cramer's rule.
    void generate(int first, int last, const std::vector<double>& u, V t1, V t2, V* b) {
        double c00 = 0, c01 = 0, c11 = 0, x0 = 0, x1 = 0;
        for (int i = 0; i <= last - first; ++i) {
            V a0 = with_length(t1, B1(u[i])), a1 = with_length(t2, B2(u[i]));
            c00 += dot(a0, a0);
            c01 += dot(a0, a1);
            c11 += dot(a1, a1);
            V tmp = d[first + i] - (times(d[first], B0(u[i])) +
                                    (times(d[first], B1(u[i])) +
                                     (times(d[last], B2(u[i])) + times(d[last], B3(u[i])))));
            x0 += dot(a0, tmp);
            x1 += dot(a1, tmp);
        }
        double det = c00 * c11 - c01 * c01;
        double det_c0_x = c00 * x1 - c01 * x0;
        double det_x_c1 = x0 * c11 - x1 * c01;
        // A zero determinant is replaced by a tiny multiple of c00 * c11 so the division still
        // runs.
        if (det == 0.0) det = (c00 * c11) * 10e-12;
        double al = det_x_c1 / det, ar = det_c0_x / det;
        b[0] = d[first];
        b[3] = d[last];
        // A handle length under 1e-6 falls back to a third of the chord on both sides: a chord of
        // 6 gives handles 2 long.
        if (al < 1.0e-6 || ar < 1.0e-6) {
            double dist = len(d[last] - d[first]) / 3.0;
            b[1] = b[0] + with_length(t1, dist);
            b[2] = b[3] + with_length(t2, dist);
            return;
        }
        b[1] = b[0] + with_length(t1, al);
        b[2] = b[3] + with_length(t2, ar);
    }

    // Returns the largest squared distance from an interior point to the curve at its parameter
    // and stores that point's index in split; with >=, equal errors pick the later point.
    double max_error(int first, int last, const V* b, const std::vector<double>& u, int* split) {
        *split = (last - first + 1) / 2;
        double max = 0.0;
        for (int i = first + 1; i < last; ++i) {
            V v = bezier(3, b, u[i - first]) - d[i];
            double dist = (v.x * v.x) + (v.y * v.y);
            if (dist >= max) max = dist, *split = i;
        }
        // The library's repair: with every error NaN the published default is no index here.
        if (*split <= first || *split >= last) *split = first + (last - first) / 2;
        return max;
    }

    // One Newton step on u towards the curve point nearest p: q1 and q2 are the first and second
    // derivative curves, the numerator is (Q - p) · Q', the denominator Q' · Q' + (Q - p) · Q''.
    double newton(const V* q, V p, double u) {
        V q1[3], q2[2];
        for (int i = 0; i <= 2; ++i)
            q1[i] = times(q[i + 1] - q[i], 3.0);
        for (int i = 0; i <= 1; ++i)
            q2[i] = times(q1[i + 1] - q1[i], 2.0);
        V qu = bezier(3, q, u), q1u = bezier(2, q1, u), q2u = bezier(1, q2, u);
        double num = (qu.x - p.x) * (q1u.x) + (qu.y - p.y) * (q1u.y);
        double den =
            (q1u.x) * (q1u.x) + (q1u.y) * (q1u.y) + (qu.x - p.x) * (q2u.x) + (qu.y - p.y) * (q2u.y);
        if (den == 0.0) { // the library's repair
            ++zero_denominators;
            return u;
        }
        return u - (num / den);
    }

    // Walks outward from point c until the points on each side lie at least reach away, or the
    // ends of d are met, then averages the backward and forward directions into the tangent both
    // halves share at c; with reach 0 the direct neighbours are used.
    V centre(int c) {
        const int m = int(d.size());
        int before = c - 1, after = c + 1;
        while (before > 0 && dot(d[before] - d[c], d[before] - d[c]) < reach * reach)
            --before;
        while (after < m - 1 && dot(d[after] - d[c], d[after] - d[c]) < reach * reach)
            ++after;
        V v1 = d[before] - d[c], v2 = d[c] - d[after];
        return unit({(v1.x + v2.x) / 2.0, (v1.y + v2.y) / 2.0});
    }

    // Fits one cubic to d[first..last]: two points get handles a third of the chord long;
    // otherwise it fits, refines and draws, or splits at the worst point and fits both halves with
    // a shared tangent.
    void cubic(int first, int last, V t1, V t2, bool whole) {
        V b[4];
        if (last - first == 1) {
            double dist = len(d[last] - d[first]) / 3.0;
            b[0] = d[first];
            b[3] = d[last];
            b[1] = b[0] + with_length(t1, dist);
            b[2] = b[3] + with_length(t2, dist);
            draw(b);
            return;
        }
        std::vector<double> u = chord_length(first, last);
        generate(first, last, u, t1, t2, b);
        int split;
        double err = max_error(first, last, b, u, &split);
        // err is a squared distance, held against error as it stands.
        bool fits = err < error;
        // Newton refinement is tried only while the misfit stays below error squared, at most
        // newton_steps times.
        if (!fits && err < error * error) {
            for (int i = 0; i < newton_steps && !fits; ++i) {
                std::vector<double> up(u.size());
                for (int j = first; j <= last; ++j)
                    up[j - first] = newton(b, d[j], u[j - first]);
                generate(first, last, up, t1, t2, b);
                err = max_error(first, last, b, up, &split);
                fits = err < error;
                u = up;
            }
        }
        // The whole closed loop is never drawn as one segment, even when it fits.
        if (fits && !(whole && loop)) {
            draw(b);
            return;
        }
        // Here whole is set, so first is 0 and d[0] is the loop's start and end.
        if (fits) { // a loop in one segment: split where it is farthest from its ends
            double best = -1;
            for (int i = 1; i < last; ++i)
                if (dot(d[i] - d[0], d[i] - d[0]) > best)
                    best = dot(d[i] - d[0], d[i] - d[0]), split = i;
        }
        V tc = centre(split);
        cubic(first, split, t1, tc, false);
        cubic(split, last, {-tc.x, -tc.y}, t2, false);
    }
};

// Fits d as one chain of cubics: the first record is d[0] with its handles on itself, each segment
// then adds one anchor; d needs at least 2 points.
TracePath fit(const std::vector<V>& d, double error, bool smooth_join, double reach) {
    const int m = int(d.size());
    TracePath records{{d[0].x, d[0].y, d[0].x, d[0].y, d[0].x, d[0].y}};
    // A loop needs more than two points with the last equal to the first.
    const bool loop = m > 2 && d[0].x == d[m - 1].x && d[0].y == d[m - 1].y;
    Fit f{d, error, records, loop, newton_steps, reach};
    V t1 = unit(d[1] - d[0]), t2 = unit(d[m - 2] - d[m - 1]);
    // For a smooth join the two end tangents are averaged across the start point, so the first and
    // last segments leave and arrive in one direction.
    if (loop && smooth_join) {
        V v1 = d[m - 2] - d[0], v2 = d[0] - d[1];
        t2 = unit({(v1.x + v2.x) / 2.0, (v1.y + v2.y) / 2.0});
        t1 = {-t2.x, -t2.y};
    }
    f.cubic(0, m - 1, t1, t2, true);
    return records;
}

// The curve pass --------------------------------------------------------------------------------

// A run gets a point every 4 pixels or less along each edge, so that the error is measured there;
// a point on the run's last adds nothing.
void add_point(std::vector<V>& run, V p) {
    // A point equal to the run's last is dropped. From (0,0) to (10,0): ceil(10 / 4) = 3 pieces,
    // adding (3.33, 0) and (6.67, 0) before (10, 0); edges longer than 16384 get no added points.
    if (!run.empty()) {
        V from = run.back();
        if (from.x == p.x && from.y == p.y) return;
        double dx = p.x - from.x, dy = p.y - from.y;
        double pieces = std::ceil(std::sqrt(dx * dx + dy * dy) / 4.0);
        if (pieces > 1 && pieces <= 4096)
            for (double i = 1; i < pieces; ++i)
                run.push_back({from.x + dx * (i / pieces), from.y + dy * (i / pieces)});
    }
    run.push_back(p);
}

void add_point(std::vector<V>& run, const TracePoint& p) {
    add_point(run, V{p.x, p.y});
}

// The path a stretch of a run comes from: its vertices, and the boundary they were kept from.
struct Source {
    // p holds the kept vertices, and kept gives each vertex's index in boundary.
    const TracePath& p;
    const TracePath* boundary; // null: none
    const std::vector<int>* kept;
};

// What comes between vertex h and the one before it: with a boundary, the middle of each of its
// pixel edges there, and vertex h only where the run ends; without, vertex h.
void add_stretch(std::vector<V>& run, const Source& s, int h, bool run_ends) {
    // For h == 0 the stretch runs from the last vertex's index to the end of the boundary, closing
    // the loop; with kept {0, 3, 7}, h = 1 adds the middles of boundary edges 0 to 2.
    const int n = int(s.p.size());
    if (s.boundary) {
        const TracePath& b = *s.boundary;
        const int m = int(b.size());
        const int from = (*s.kept)[(h + n - 1) % n], to = h == 0 ? m : (*s.kept)[h];
        for (int k = from; k < to; ++k) {
            const TracePoint &u = b[k], &v = b[(k + 1) % m];
            add_point(run, V{(u.x + v.x) / 2, (u.y + v.y) / 2});
        }
        if (!run_ends) return;
    }
    add_point(run, s.p[h]);
}

// Cosine of the angle at cur between its two edges, lengths taken in float; cur is smooth when
// that cosine lies below -cos_t. With cos_t 0.5 a straight vertex (-1) is smooth and a right angle
// (0) a corner; a zero-length edge gives NaN and a corner.
bool is_smooth(const TracePoint& prev, const TracePoint& cur, const TracePoint& next,
               double cos_t) {
    double e1x = prev.x - cur.x, e1y = prev.y - cur.y, e2x = next.x - cur.x, e2y = next.y - cur.y;
    float l1 = sqrtf(float(e1x * e1x + e1y * e1y)), l2 = sqrtf(float(e2x * e2x + e2y * e2y));
    float l = l1 * l2;
    double c = (e1x * e2x + e1y * e2y) / double(l);
    return -cos_t > c;
}

// Marks each vertex smooth or corner, then fits curves through the stretches between corners,
// keeping the corners as anchors.
TracePath curve_path(const Source& s, double cos_t, double error) {
    const TracePath& p = s.p;
    const int n = int(p.size());
    std::vector<bool> smooth(n);
    int first = -1;
    for (int h = 0; h < n; ++h) {
        smooth[h] = is_smooth(p[(h + n - 1) % n], p[h], p[(h + 1) % n], cos_t);
        if (!smooth[h] && first < 0) first = h;
    }
    std::vector<V> run;
    // Without a corner the whole path is fitted as one closed loop with a smooth join.
    if (first < 0) { // no corner: one closed loop from p[0], or from its boundary's first middle
        if (s.boundary) {
            const TracePath& b = *s.boundary;
            const int m = int(b.size());
            // k runs to m so the run ends on the midpoint it began with, which makes fit treat it
            // as a loop.
            for (int k = 0; k <= m; ++k) {
                const TracePoint &u = b[k % m], &v = b[(k + 1) % m];
                add_point(run, V{(u.x + v.x) / 2, (u.y + v.y) / 2});
            }
        } else {
            add_point(run, p[0]);
            for (int h = 1; h <= n; ++h)
                add_stretch(run, s, h % n, h == n);
        }
        // The boundary case spaces the split tangent's points 4 apart; without a boundary the
        // direct neighbours are used.
        TracePath rec = fit(run, error, true, s.boundary ? 4.0 : 0.0);
        // The last record repeats the start, so it is dropped and its incoming handle moves to
        // out[0].
        TracePath out(rec.begin(), rec.end() - 1);
        out[0].in_x = rec.back().in_x, out[0].in_y = rec.back().in_y;
        return out;
    }
    TracePath out{p[first]};
    add_point(run, p[first]);
    int points = 1;
    for (int k = 1; k <= n; ++k) {
        const int h = (first + k) % n;
        if (k < n && smooth[h]) {
            add_stretch(run, s, h, false);
            ++points;
            continue;
        }
        TracePoint end = p[h];
        // A run of three or more vertices becomes curves; two keeps its one smooth vertex as an
        // anchor with handles on itself; one is a straight edge between corners.
        if (points >= 3) {
            add_stretch(run, s, h, true);
            TracePath rec = fit(run, error, false, s.boundary ? 4.0 : 0.0);
            // The fit's first record is the corner already in out, so only its outgoing handle is
            // taken; its last record is the corner ending the run, which takes the incoming
            // handle.
            out.back().out_x = rec[0].out_x, out.back().out_y = rec[0].out_y;
            out.insert(out.end(), rec.begin() + 1, rec.end() - 1);
            end.in_x = rec.back().in_x, end.in_y = rec.back().in_y;
        } else if (points == 2) {
            const TracePoint& q = p[(h + n - 1) % n];
            out.push_back({q.x, q.y, q.x, q.y, q.x, q.y});
        }
        // At k == n the end is the first corner again, so only its incoming handle is written to
        // out[0].
        if (k < n)
            out.push_back(end);
        else
            out[0].in_x = end.in_x, out[0].in_y = end.in_y;
        // Each run starts again from the corner just reached.
        run.clear();
        add_point(run, end);
        points = 1;
    }
    return out;
}

// The area a path of cubic segments encloses, Green's theorem on each segment (twenty times it
// summed, as the library does, so a share of exactly nine tenths decides alike).
double area(const TracePath& p) {
    double twenty = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const TracePoint &a = p[i], &b = p[(i + 1) % p.size()];
        const double x0 = a.x, y0 = a.y, x1 = a.out_x, y1 = a.out_y;
        const double x2 = b.in_x, y2 = b.in_y, x3 = b.x, y3 = b.y;
        twenty += 6 * (x0 * y1 - x1 * y0) + 3 * (x0 * y2 - x2 * y0) + (x0 * y3 - x3 * y0) +
                  3 * (x1 * y2 - x2 * y1) + 3 * (x1 * y3 - x3 * y1) + 6 * (x2 * y3 - x3 * y2);
    }
    return twenty / 20;
}

// Whole pixel positions, each edge across or down: a path as boundary following makes it.
bool is_boundary(const TracePath& p) {
    for (size_t k = 0; k < p.size(); ++k) {
        const TracePoint &a = p[k], &b = p[(k + 1) % p.size()];
        if (std::fabs(a.x) > 0x1p30 || std::fabs(a.y) > 0x1p30 || a.x != std::floor(a.x) ||
            a.y != std::floor(a.y) || (a.x != b.x && a.y != b.y))
            return false;
    }
    return true;
}

} // namespace

int newton_steps = 4;
long zero_denominators = 0;

// A threshold outside 1..255, NaN included, leaves the raster untouched; byte 0 is never written.
void monochrome(double threshold, Raster& r) {
    if (!(threshold >= 1.0 && threshold <= 255.0)) return;
    for (size_t i = 0; i < r.bytes.size(); i += 4) {
        unsigned char* p = &r.bytes[i];
        // The weighted sum exactly, in thousandths, divided once: a grey pixel is its level.
        double grey = (p[2] * 587 + p[1] * 299 + p[3] * 114) / 1000.0;
        // Green counts 587, red 299 and blue 114 thousandths; at threshold 128 a pixel of grey
        // level 128 gives 128 and turns white.
        set_grey(p, grey >= threshold ? 255 : 0);
    }
}

// Dilating then eroding fills small gaps; eroding then dilating removes small specks.
void dilation_contraction(Raster& r) {
    dilate(r);
    erode(r);
    erode(r);
    dilate(r);
}

// Scans rows top down and starts a walk only on a pixel still black; each walk turns its pixels
// green, so no outline is started twice, and outlines of fewer than 2 points are dropped.
TracePathList outline_sampling(Raster& r) {
    TracePathList paths;
    for (int y = 0; y < r.rows; ++y)
        for (int x = 0; x < r.columns; ++x) {
            if (!black(px(r, x, y))) continue;
            int s;
            // Only the red byte is read: 0 for black pixels and green marks, 255 for white and
            // outside the raster.
            const int L = red(r, x - 1, y), R = red(r, x + 1, y), U = red(r, x, y - 1),
                      D = red(r, x, y + 1);
            // A pixel with white left is walked from direction 1; one with all four neighbours
            // dark, or with white to the right or above, starts no walk; the rest start from
            // direction 2.
            if (L != 0)
                s = 1;
            else if (U == 0 && D == 0 && R == 0)
                continue;
            else if (R == 255 || U == 255)
                continue;
            else
                s = 2;
            TracePath points = walk(r, x, y, s);
            if (points.size() >= 2) paths.push_back(points);
        }
    return paths;
}

// Sums the lengths of a path's edges in float, without a closing edge, and keeps the path unless 4
// * level is greater: at level 1 a square of four corners 1 apart measures 3 and goes. A NaN
// length keeps the path.
void erase_noise(int level, TracePathList& paths) {
    const double threshold = 4.0 * level;
    TracePathList kept;
    for (const TracePath& p : paths) {
        double length = 0;
        for (size_t i = 1; i < p.size(); ++i) {
            double dx = p[i].x - p[i - 1].x, dy = p[i].y - p[i - 1].y;
            length += sqrtf(float(dx * dx + dy * dy));
        }
        if (!(threshold > length)) kept.push_back(p);
    }
    paths = kept;
}

// Simplifies each path from anchor a: it looks up to w points ahead for the farthest point from
// the line a to h, moves h there while that point lies beyond tolerance, then keeps h and starts
// again from it.
void straight_line(float tolerance, TracePathList& paths, Boundaries* from) {
    if (from) {
        from->paths.clear();
        from->kept.clear();
    }
    for (TracePath& p : paths) {
        const int n = int(p.size());
        if (from) {
            // Each path gets an entry, empty when it is no boundary, so entries line up with path
            // indexes.
            from->paths.push_back(n >= 2 && is_boundary(p) ? p : TracePath{});
            from->kept.emplace_back();
        }
        if (n < 2) continue;
        bool whole = true;
        for (const TracePoint& q : p)
            whole = whole && std::fabs(q.x) <= 0x1p24 && std::fabs(q.y) <= 0x1p24 &&
                    q.x == std::trunc(q.x) && q.y == std::trunc(q.y);
        std::vector<int> kept{0};
        TracePath out{p[0]};
        int a = 0, i = 1;
        while (i < n) {
            // A path of 10 points looks 5 ahead, one of 5000 points 1000 ahead; h never passes the
            // last point.
            const int w = n <= 1000 ? n / 2 : 1000;
            int h = i + w < n ? i + w : n - 1;
            for (;;) {
                double largest = 0, most_cross = 0;
                int at = -1, truly = -1;
                for (int k = i; k < h; ++k) {
                    // Whole numbers: the exact distance, as a cross product, says which point
                    // is truly farthest, the first of equals.
                    const double cross = std::fabs((p[k].x - p[h].x) * (p[a].y - p[h].y) -
                                                   (p[k].y - p[h].y) * (p[a].x - p[h].x));
                    if (cross > most_cross) most_cross = cross, truly = k;
                    auto dist = [](const TracePoint& u, const TracePoint& v) {
                        double dx = u.x - v.x, dy = u.y - v.y;
                        return std::sqrt(dx * dx + dy * dy);
                    };
                    double s1 = dist(p[a], p[k]), s2 = dist(p[a], p[h]), s3 = dist(p[k], p[h]);
                    // Heron's formula with the 1/16 inside the root; the height over the base a to
                    // h is twice the area over its length. A negative product from rounding gives
                    // NaN, which never counts as largest.
                    double area = std::sqrt((s2 + s1 - s3) * (s2 + s1 + s3) * (s3 + s1 - s2) *
                                            (s3 + s2 - s1) * 0.0625);
                    double dk = 2 * area / s2;
                    if (dk > largest) largest = dk, at = k;
                }
                if (largest > double(tolerance)) {
                    // With whole coordinates the cross product, twice the triangle's area over a
                    // fixed base, picks the split point; otherwise Heron's pick does.
                    h = whole && truly >= 0 ? truly : at;
                    continue;
                }
                break;
            }
            out.push_back(p[h]);
            kept.push_back(h);
            a = h;
            i = h + 1;
        }
        p = out;
        // Kept indexes are recorded only for a path whose boundary was recorded.
        if (from && !from->paths.back().empty()) from->kept.back() = kept;
    }
}

void curve_line(float corner_angle, double fit_error, TracePathList& paths,
                const Boundaries* from) {
    // The cosine is taken in float: 60 degrees gives about 0.5.
    const double cos_t = cosf(corner_angle / 180.0f * 3.1415927f);
    for (size_t i = 0; i < paths.size(); ++i) {
        TracePath& p = paths[i];
        // Paths of fewer than 3 points are left as they are.
        if (p.size() < 3) continue;
        if (from && i < from->paths.size() && !from->paths[i].empty()) {
            // Fitted to the boundary, unless that loses a tenth of the area or more.
            TracePath fitted = curve_path({p, &from->paths[i], &from->kept[i]}, cos_t, fit_error);
            // Both areas are signed, so a fit that turns the other way gives a negative share and
            // is refitted from the vertices alone.
            if (area(fitted) / area(p) >= 0.9) {
                p = fitted;
                continue;
            }
        }
        p = curve_path({p, nullptr, nullptr}, cos_t, fit_error);
    }
}

} // namespace reference
