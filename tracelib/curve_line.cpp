// Splits each path at its corners and replaces the smooth runs between them by fitted cubic
// Bezier segments.
#include "curve_fit.h"
#include "trace_state.h"

#include <cmath>
#include <new>

using trace::Vec;

namespace {

TracePoint corner(Vec v) {
    return {v.x, v.y, v.x, v.y, v.x, v.y};
}

Vec anchor(const TracePoint& p) {
    return {p.x, p.y};
}

double handle_length(double hx, double hy, const TracePoint& p) {
    double dx = hx - p.x, dy = hy - p.y;
    return std::sqrt(dx * dx + dy * dy);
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

// Emits the fitted records between the run's two ends; the ends themselves are corners emitted
// with their own records. One overlong handle at either end of the chain is pulled back.
void emit_inner(TracePath& records, TracePath& out) {
    const size_t segments = records.size() - 1;
    if (segments >= 2) {
        TracePoint& last = records[segments - 1];
        if (handle_length(last.out_x, last.out_y, last) /
                handle_length(last.in_x, last.in_y, last) >
            2.0) {
            last.out_x = last.x;
            last.out_y = last.y;
        } else if (segments >= 3) {
            TracePoint& first = records[1];
            if (handle_length(first.in_x, first.in_y, first) /
                    handle_length(first.out_x, first.out_y, first) >
                2.0) {
                first.in_x = first.x;
                first.in_y = first.y;
            }
        }
    }
    for (size_t i = 1; i + 1 < records.size(); ++i)
        out.push_back(records[i]);
}

struct CurveWork {
    std::vector<Vec> run;
    TracePath records;
    trace::FitScratch scratch;
    double fit_error;
};

void fit_run(CurveWork& w, TracePath& out) {
    trace::fit_curve(w.run, w.fit_error, w.scratch, w.records);
    emit_inner(w.records, out);
}

TracePath curve_path(const TracePath& p, double cos_corner, CurveWork& w) {
    const size_t n = p.size();
    TracePath out;
    w.run.clear();
    const TracePoint* prev = &p[n - 1];
    for (size_t h = 0; h < n; ++h) {
        const TracePoint& cur = p[h];
        const TracePoint& next = h + 1 < n ? p[h + 1] : p[0];
        if (-cos_corner > turn_cosine(*prev, cur, next)) {
            if (w.run.empty()) w.run.push_back(anchor(*prev));
            w.run.push_back(anchor(cur));
        } else {
            if (w.run.size() >= 3) {
                w.run.push_back(anchor(cur));
                fit_run(w, out);
            } else if (w.run.size() == 2) {
                out.push_back(corner(w.run[1]));
            }
            out.push_back(cur);
            w.run.clear();
        }
        if (h == n - 1 && w.run.size() >= 2) {
            w.run.push_back(anchor(p[0]));
            fit_run(w, out);
        }
        prev = &cur;
    }
    return out;
}

} // namespace

extern "C" void ChangeCurveLine2(float corner_angle, float, double fit_error) {
    const double cos_corner = std::cos(corner_angle / 180.0f * 3.1415927f);
    CurveWork w;
    w.fit_error = fit_error;
    try {
        w.run.reserve(1);
        w.records.reserve(1);
    } catch (const std::bad_alloc&) {
        return;
    }
    for (TracePath& path : trace::path_list()) {
        // One or two points have no run to fit. At a corner angle of 180 rounding can make both
        // points of a two-point path smooth, and their one-segment fit would leave it empty.
        if (path.size() < 3) continue;
        path = curve_path(path, cos_corner, w);
    }
}
