// Splits each path at its corners and replaces the smooth runs between them by fitted cubic
// Bezier segments.
#include "curve_fit.h"
#include "path_workers.h"
#include "trace_state.h"

#include <cmath>
#include <new>
#include <utility>

using trace::Vec;

namespace {

TracePoint corner(Vec v) {
    return {v.x, v.y, v.x, v.y, v.x, v.y};
}

Vec anchor(const TracePoint& p) {
    return {p.x, p.y};
}

// Cosine of the angle at cur between its neighbours: -1 for a straight continuation, NaN when
// a neighbour lies on cur. The lengths are single precision, as the corner test was tuned on.
double turn_cosine(const TracePoint& prev, const TracePoint& cur, const TracePoint& next) {
    double e1x = prev.x - cur.x, e1y = prev.y - cur.y;
    double e2x = next.x - cur.x, e2y = next.y - cur.y;
    float l1 = std::sqrt(static_cast<float>(e1x * e1x + e1y * e1y));
    float l2 = std::sqrt(static_cast<float>(e2x * e2x + e2y * e2y));
    float l = l1 * l2;
    return (e1x * e2x + e1y * e2y) / static_cast<double>(l);
}

// The fitter measures its error only at the points it is given, and a straightened path's long
// edges carry none in between, so a segment could bow far off such an edge unseen. Each run
// gets a point at least every kSpacing pixels along its edges.
constexpr double kSpacing = 4.0;
// Edges longer than this many pieces (16,384 pixels, beyond the rasters the library meets in
// practice) stay bare, so a path of absurd coordinates cannot make a run, and its fit, endless.
constexpr double kMostPieces = 4096;

// Appends to run the points that split the edge from its last point to `to` evenly.
void add_edge_points(std::vector<Vec>& run, Vec to) {
    const Vec from = run.back();
    const double dx = to.x - from.x, dy = to.y - from.y;
    if (dx * dx + dy * dy <= kSpacing * kSpacing) return; // one piece: most edges of a boundary
    const double pieces = std::ceil(std::sqrt(dx * dx + dy * dy) / kSpacing);
    if (!(pieces > 1) || pieces > kMostPieces) return; // NaN and long edges stay bare
    for (double i = 1; i < pieces; ++i)
        run.push_back({from.x + dx * (i / pieces), from.y + dy * (i / pieces)});
}

// Appends v to the run with the points along the edge to it; a point on the run's last adds
// nothing.
void add_point(std::vector<Vec>& run, Vec v) {
    if (!run.empty()) {
        if (run.back().x == v.x && run.back().y == v.y) return;
        add_edge_points(run, v);
    }
    run.push_back(v);
}

// The pixel boundary a path was straightened from, and where each of the path's vertices lies
// in it.
struct Boundary {
    const trace::Corner* corners = nullptr;
    size_t size = 0;
    std::vector<size_t> at;
};

// The middle of the boundary's pixel edge from corner k to the next.
Vec edge_middle(const Boundary& b, size_t k) {
    const trace::Corner u = b.corners[k], v = b.corners[k + 1 < b.size ? k + 1 : 0];
    return {(double(u.x) + double(v.x)) / 2, (double(u.y) + double(v.y)) / 2};
}

// The boundary path i was straightened from, when the library keeps it and the path's vertices
// are still the corners marked kept, in order, from its first corner to its last.
bool find_boundary(const trace::CornerPaths& c, size_t i, const TracePath& p, Boundary& b) {
    if (!c.straightened || i >= c.ends.size() || c.size(i) < p.size()) return false;
    b.corners = c.corners.data() + c.begin(i);
    b.size = c.size(i);
    const unsigned char* kept = c.kept.data() + c.begin(i);
    b.at.clear();
    for (size_t k = 0; k < b.size; ++k) {
        if (!kept[k]) continue;
        const size_t h = b.at.size();
        if (h == p.size() || p[h].x != b.corners[k].x || p[h].y != b.corners[k].y) return false;
        b.at.push_back(k);
    }
    return b.at.size() == p.size() && b.at.front() == 0 && b.at.back() == b.size - 1;
}

// Adds to the run what lies between p[h] and the vertex before it. Without a boundary, that is
// points along the chord, then p[h]. With one, it is the middle of each pixel edge of the
// boundary there: the boundary's corners lie half a pixel to either side of the outline it
// steps along, and the chord cuts across its bends. p[h] itself, a corner of the boundary,
// comes only where the run ends.
void add_stretch(std::vector<Vec>& run, const TracePath& p, size_t h, const Boundary* b,
                 bool run_ends) {
    if (b) {
        const size_t from = b->at[h == 0 ? p.size() - 1 : h - 1];
        const size_t to = h == 0 ? b->size : b->at[h];
        for (size_t k = from; k < to; ++k)
            add_point(run, edge_middle(*b, k));
        if (!run_ends) return;
    }
    add_point(run, anchor(p[h]));
}

// The middles of pixel edges lie half a pixel to a pixel apart, and the direction from one to
// the next turns by up to 45 degrees; at a split the run's direction is taken between points
// this many pixels to either side.
constexpr double kBoundaryReach = 4.0;

// The signed area a path encloses, its segments as cubics from each out-handle to the next
// in-handle (a corner's straight sides included).
double enclosed_area(const TracePath& p) {
    double twenty = 0; // 20 times the area
    for (size_t i = 0; i < p.size(); ++i) {
        const TracePoint& a = p[i];
        const TracePoint& b = p[i + 1 < p.size() ? i + 1 : 0];
        const double x0 = a.x, y0 = a.y, x1 = a.out_x, y1 = a.out_y;
        const double x2 = b.in_x, y2 = b.in_y, x3 = b.x, y3 = b.y;
        twenty += 6 * (x0 * y1 - x1 * y0) + 3 * (x0 * y2 - x2 * y0) + (x0 * y3 - x3 * y0) +
                  3 * (x1 * y2 - x2 * y1) + 3 * (x1 * y3 - x3 * y1) + 6 * (x2 * y3 - x3 * y2);
    }
    return twenty / 20;
}

// Gives the fitted records R0 .. RS of a run to the path: the run's first record, already in
// the path, takes R0's out-handle, R1 .. R(S - 1) follow as the fitter made them, and the
// caller gives RS's in-handle to the record that ends the run.
void emit_fitted(const TracePath& records, TracePath& out) {
    out.back().out_x = records[0].out_x;
    out.back().out_y = records[0].out_y;
    for (size_t i = 1; i + 1 < records.size(); ++i)
        out.push_back(records[i]);
}

struct CurveWork {
    Boundary boundary;
    std::vector<Vec> run;
    std::vector<char> smooth;
    TracePath records;
    trace::FitScratch scratch;
    double fit_error = 0;
};

// A thread for each this many points fitted to: with fewer, starting it costs more than it
// saves.
constexpr size_t kPointsAThread = 1500;

// The points path i is fitted to, which the work grows with: its boundary's where it may have
// one, else its own.
size_t fitted_points(const trace::CornerPaths& c, size_t i, const TracePath& p) {
    return c.straightened && i < c.ends.size() && c.size(i) >= p.size() ? c.size(i) : p.size();
}

// A path with no corner: one loop round to where it starts, smooth where it closes. Without a
// boundary it runs from p[0] to p[0]; with one, from the middle of its first pixel edge round
// to it again, as p[0], a corner of the boundary, lies off the outline as any corner does.
TracePath curve_loop(const TracePath& p, const Boundary* b, CurveWork& w) {
    if (b) {
        w.run.assign(1, edge_middle(*b, 0));
        for (size_t k = 1; k < b->size; ++k)
            add_point(w.run, edge_middle(*b, k));
        add_point(w.run, w.run.front());
    } else {
        w.run.assign(1, anchor(p[0]));
        for (size_t h = 1; h < p.size(); ++h)
            add_stretch(w.run, p, h, nullptr, false);
        add_stretch(w.run, p, 0, nullptr, true);
    }
    trace::fit_curve(w.run, w.fit_error, w.scratch, w.records, true, b ? kBoundaryReach : 0);
    TracePath out{w.records[0]};
    emit_fitted(w.records, out);
    out[0].in_x = w.records.back().in_x;
    out[0].in_y = w.records.back().in_y;
    return out;
}

// Walks the path once, from its first corner round to it again. Each stretch between two
// corners is emitted once: its inner smooth points fitted when there are two or more, kept as
// a plain point when there is one. A corner takes the fitted handle of each fitted stretch it
// ends or starts and keeps its own on a straight side.
TracePath curve_path(const TracePath& p, double cos_corner, const Boundary* b, CurveWork& w) {
    const size_t n = p.size();
    w.smooth.resize(n);
    size_t first_corner = n;
    for (size_t h = 0; h < n; ++h) {
        const TracePoint& prev = p[h == 0 ? n - 1 : h - 1];
        const TracePoint& next = p[h + 1 < n ? h + 1 : 0];
        w.smooth[h] = -cos_corner > turn_cosine(prev, p[h], next);
        if (!w.smooth[h] && first_corner == n) first_corner = h;
    }
    if (first_corner == n) return curve_loop(p, b, w);

    TracePath out{p[first_corner]};
    w.run.assign(1, anchor(p[first_corner]));
    size_t run_points = 1; // path points in the run, the edge points not counted
    for (size_t k = 1; k <= n; ++k) {
        const size_t h = (first_corner + k) % n;
        if (k < n && w.smooth[h]) {
            add_stretch(w.run, p, h, b, false);
            ++run_points;
            continue;
        }
        TracePoint end = p[h];
        if (run_points >= 3) {
            add_stretch(w.run, p, h, b, true);
            trace::fit_curve(w.run, w.fit_error, w.scratch, w.records, false,
                             b ? kBoundaryReach : 0);
            emit_fitted(w.records, out);
            end.in_x = w.records.back().in_x;
            end.in_y = w.records.back().in_y;
        } else if (run_points == 2) {
            out.push_back(corner(anchor(p[(h + n - 1) % n])));
        }
        if (k < n) {
            out.push_back(end);
        } else {
            out[0].in_x = end.in_x;
            out[0].in_y = end.in_y;
        }
        w.run.assign(1, anchor(end));
        run_points = 1;
    }
    return out;
}

} // namespace

extern "C" void ChangeCurveLine2(float corner_angle, float, double fit_error) {
    const double cos_corner = std::cos(corner_angle / 180.0f * 3.1415927f);
    trace::rewriting_list([cos_corner, fit_error] {
        TracePathList& list = trace::path_list();
        const trace::CornerPaths& boundaries = trace::corner_paths();
        trace::rewrite_each<CurveWork>(
            list.size(), [&](size_t i) { return fitted_points(boundaries, i, list[i]); },
            kPointsAThread,
            [&](size_t i, CurveWork& w) {
                TracePath& path = list[i];
                // One or two points have no run to fit. At a corner angle of 180 rounding can
                // make both points of a two-point path smooth, and their one-segment fit would
                // leave it empty.
                if (path.size() < 3) return;
                w.fit_error = fit_error;
                // A shape a few pixels across can come out of a fit to its boundary thinner than
                // its straightened outline: one that loses a tenth of its area is fitted to its
                // chords instead.
                if (find_boundary(boundaries, i, path, w.boundary)) {
                    TracePath fitted = curve_path(path, cos_corner, &w.boundary, w);
                    if (enclosed_area(fitted) / enclosed_area(path) >= 0.9) {
                        path = std::move(fitted);
                        return;
                    }
                }
                path = curve_path(path, cos_corner, nullptr, w);
            });
        trace::forget_boundaries();
    });
}
