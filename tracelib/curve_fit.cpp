// The fitter follows the published 1990 code step for step, in the same order of arithmetic,
// so that the traced outlines come out the same. It differs in four places: its tables are
// sized to the run instead of a fixed count, the recursion runs on an explicit stack (a long
// run can split thousands of times), two degenerate cases that would spin or step out of
// the run are mended (a zero Newton denominator keeps the parameter; a split point outside
// the range, left when every error is NaN, moves to the middle), and a loop is never left as
// one segment.
#include "curve_fit.h"

#include <cmath>

namespace trace {
namespace {

Vec sub(Vec a, Vec b) {
    return {a.x - b.x, a.y - b.y};
}
Vec add(Vec a, Vec b) {
    return {a.x + b.x, a.y + b.y};
}
Vec mul(Vec v, double s) {
    return {v.x * s, v.y * s};
}
double dot(Vec a, Vec b) {
    return (a.x * b.x) + (a.y * b.y);
}
double length(Vec v) {
    return std::sqrt(dot(v, v));
}
double distance(Vec a, Vec b) {
    return length(sub(a, b));
}

Vec normalize(Vec v) {
    double len = length(v);
    if (len != 0.0) {
        v.x /= len;
        v.y /= len;
    }
    return v;
}

// Sets the length of v, leaving a zero vector zero.
Vec scale(Vec v, double new_length) {
    double len = length(v);
    if (len != 0.0) {
        v.x *= new_length / len;
        v.y *= new_length / len;
    }
    return v;
}

double b0(double u) {
    double t = 1.0 - u;
    return t * t * t;
}
double b1(double u) {
    double t = 1.0 - u;
    return 3 * u * (t * t);
}
double b2(double u) {
    double t = 1.0 - u;
    return 3 * u * u * t;
}
double b3(double u) {
    return u * u * u;
}

struct Bezier {
    Vec p[4];
};

// de Casteljau's construction for degree 1 to 3.
Vec evaluate(const Vec* control, int degree, double t) {
    Vec v[4];
    for (int i = 0; i <= degree; ++i)
        v[i] = control[i];
    for (int i = 1; i <= degree; ++i)
        for (int j = 0; j <= degree - i; ++j) {
            v[j].x = (1.0 - t) * v[j].x + t * v[j + 1].x;
            v[j].y = (1.0 - t) * v[j].y + t * v[j + 1].y;
        }
    return v[0];
}

Bezier fallback_segment(Vec first, Vec last, Vec t1, Vec t2) {
    double dist = distance(last, first) / 3.0;
    return {{first, add(first, scale(t1, dist)), add(last, scale(t2, dist)), last}};
}

// u[j] as the published code sums it, from the run's edge lengths worked out once per run: a
// run is parameterised again at every split.
void chord_length_parameters(const std::vector<double>& edge, size_t first, size_t last,
                             std::vector<double>& u) {
    const size_t n = last - first + 1;
    u.resize(n);
    u[0] = 0.0;
    for (size_t i = first + 1; i <= last; ++i)
        u[i - first] = u[i - first - 1] + edge[i];
    for (size_t i = first + 1; i <= last; ++i)
        u[i - first] = u[i - first] / u[last - first];
}

Bezier generate(const std::vector<Vec>& d, size_t first, size_t last, const std::vector<double>& u,
                Vec t1, Vec t2, FitScratch& s) {
    const size_t n = last - first + 1;
    s.a0.resize(n);
    s.a1.resize(n);
    // scale() with the tangents' lengths worked out once: the same products and quotients.
    const double len1 = length(t1), len2 = length(t2);
    for (size_t i = 0; i < n; ++i) {
        s.a0[i] = len1 != 0.0 ? Vec{t1.x * (b1(u[i]) / len1), t1.y * (b1(u[i]) / len1)} : t1;
        s.a1[i] = len2 != 0.0 ? Vec{t2.x * (b2(u[i]) / len2), t2.y * (b2(u[i]) / len2)} : t2;
    }
    double c00 = 0.0, c01 = 0.0, c11 = 0.0, x0 = 0.0, x1 = 0.0;
    for (size_t i = 0; i < n; ++i) {
        c00 += dot(s.a0[i], s.a0[i]);
        c01 += dot(s.a0[i], s.a1[i]);
        c11 += dot(s.a1[i], s.a1[i]);
        Vec tmp = sub(d[first + i], add(mul(d[first], b0(u[i])),
                                        add(mul(d[first], b1(u[i])),
                                            add(mul(d[last], b2(u[i])), mul(d[last], b3(u[i]))))));
        x0 += dot(s.a0[i], tmp);
        x1 += dot(s.a1[i], tmp);
    }
    double det = c00 * c11 - c01 * c01;
    double det_c0_x = c00 * x1 - c01 * x0;
    double det_x_c1 = x0 * c11 - x1 * c01;
    if (det == 0.0) det = (c00 * c11) * 10e-12;
    double alpha_l = det_x_c1 / det;
    double alpha_r = det_c0_x / det;
    if (alpha_l < 1.0e-6 || alpha_r < 1.0e-6) return fallback_segment(d[first], d[last], t1, t2);
    return {
        {d[first], add(d[first], scale(t1, alpha_l)), add(d[last], scale(t2, alpha_r)), d[last]}};
}

double max_error(const std::vector<Vec>& d, size_t first, size_t last, const Bezier& bez,
                 const std::vector<double>& u, size_t* split) {
    *split = (last - first + 1) / 2;
    double max_dist = 0.0;
    for (size_t i = first + 1; i < last; ++i) {
        Vec v = sub(evaluate(bez.p, 3, u[i - first]), d[i]);
        double dist = dot(v, v);
        if (dist >= max_dist) {
            max_dist = dist;
            *split = i;
        }
    }
    // Every error NaN leaves the published default, a count, not an index of this range.
    if (*split <= first || *split >= last) *split = first + (last - first) / 2;
    return max_dist;
}

double newton_step(const Bezier& q, Vec p, double u) {
    Vec q1[3], q2[2];
    for (int i = 0; i <= 2; ++i)
        q1[i] = mul(sub(q.p[i + 1], q.p[i]), 3.0);
    for (int i = 0; i <= 1; ++i)
        q2[i] = mul(sub(q1[i + 1], q1[i]), 2.0);
    Vec q_u = evaluate(q.p, 3, u);
    Vec q1_u = evaluate(q1, 2, u);
    Vec q2_u = evaluate(q2, 1, u);
    double numerator = (q_u.x - p.x) * (q1_u.x) + (q_u.y - p.y) * (q1_u.y);
    double denominator = (q1_u.x) * (q1_u.x) + (q1_u.y) * (q1_u.y) + (q_u.x - p.x) * (q2_u.x) +
                         (q_u.y - p.y) * (q2_u.y);
    if (denominator == 0.0) return u;
    return u - (numerator / denominator);
}

void emit(const Bezier& b, TracePath& records) {
    records.back().out_x = b.p[1].x;
    records.back().out_y = b.p[1].y;
    records.push_back({b.p[3].x, b.p[3].y, b.p[2].x, b.p[2].y, b.p[3].x, b.p[3].y});
}

// One range: returns true with its segment, or false with the point to split at.
bool fit_range(const std::vector<Vec>& d, const FitScratch::Range& r, double error, FitScratch& s,
               Bezier* bez, size_t* split) {
    if (r.last - r.first == 1) {
        *bez = fallback_segment(d[r.first], d[r.last], r.t1, r.t2);
        *split = r.first;
        return true;
    }
    chord_length_parameters(s.edge, r.first, r.last, s.u);
    *bez = generate(d, r.first, r.last, s.u, r.t1, r.t2, s);
    double err = max_error(d, r.first, r.last, *bez, s.u, split);
    if (err < error) return true;
    if (err < error * error) {
        for (int iteration = 0; iteration < 4; ++iteration) {
            s.u_prime.resize(s.u.size());
            for (size_t i = r.first; i <= r.last; ++i)
                s.u_prime[i - r.first] = newton_step(*bez, d[i], s.u[i - r.first]);
            *bez = generate(d, r.first, r.last, s.u_prime, r.t1, r.t2, s);
            err = max_error(d, r.first, r.last, *bez, s.u_prime, split);
            if (err < error) return true;
            s.u.swap(s.u_prime);
        }
    }
    return false;
}

// The tangent at an inner point, along its neighbours' difference, pointing back.
Vec centre_tangent(Vec before, Vec at, Vec after) {
    Vec v1 = sub(before, at);
    Vec v2 = sub(at, after);
    return normalize({(v1.x + v2.x) / 2.0, (v1.y + v2.y) / 2.0});
}

// The first inner point of a loop farthest from its ends.
size_t farthest_from_ends(const std::vector<Vec>& d) {
    size_t at = 1;
    double best = -1;
    for (size_t i = 1; i + 1 < d.size(); ++i) {
        const Vec v = sub(d[i], d[0]);
        if (dot(v, v) > best) best = dot(v, v), at = i;
    }
    return at;
}

// The first point from i towards the run's end (or its start) at least reach away from d[i],
// or the run's last (first) point.
size_t reach_forward(const std::vector<Vec>& d, size_t i, double reach) {
    size_t j = i + 1;
    while (j + 1 < d.size() && dot(sub(d[j], d[i]), sub(d[j], d[i])) < reach * reach)
        ++j;
    return j;
}
size_t reach_back(const std::vector<Vec>& d, size_t i, double reach) {
    size_t j = i - 1;
    while (j > 0 && dot(sub(d[j], d[i]), sub(d[j], d[i])) < reach * reach)
        --j;
    return j;
}

} // namespace

void fit_curve(const std::vector<Vec>& d, double error, FitScratch& s, TracePath& records,
               bool smooth_join, double reach) {
    const size_t m = d.size();
    records.clear();
    records.push_back({d[0].x, d[0].y, d[0].x, d[0].y, d[0].x, d[0].y});
    if (m < 2) return;
    const bool loop = m > 2 && d[0].x == d[m - 1].x && d[0].y == d[m - 1].y;
    Vec t1 = normalize(sub(d[1], d[0])), t2 = normalize(sub(d[m - 2], d[m - 1]));
    if (loop && smooth_join) {
        t2 = centre_tangent(d[m - 2], d[0], d[1]);
        t1 = {-t2.x, -t2.y};
    }
    s.edge.resize(m);
    for (size_t i = 1; i < m; ++i)
        s.edge[i] = distance(d[i], d[i - 1]);
    s.pending.clear();
    s.pending.push_back({0, m - 1, t1, t2});
    // Depth first, left half before right, as the published recursion emits them.
    for (bool whole = true; !s.pending.empty(); whole = false) {
        FitScratch::Range r = s.pending.back();
        s.pending.pop_back();
        Bezier bez;
        size_t split;
        if (fit_range(d, r, error, s, &bez, &split)) {
            if (!(whole && loop)) {
                emit(bez, records);
                continue;
            }
            split = farthest_from_ends(d);
        }
        Vec centre = centre_tangent(d[reach_back(d, split, reach)], d[split],
                                    d[reach_forward(d, split, reach)]);
        s.pending.push_back({split, r.last, {-centre.x, -centre.y}, r.t2});
        s.pending.push_back({r.first, split, r.t1, centre});
    }
}

} // namespace trace
