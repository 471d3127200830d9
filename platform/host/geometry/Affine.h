// Arithmetic on the document's matrices and points.
#pragma once

#include "document/DocumentModel.h"

#include <cmath>

namespace qmgeo {

inline qmdoc::Point Apply(const qmdoc::Matrix& m, qmdoc::Point p) {
    return {m.a * p.h + m.c * p.v + m.tx, m.b * p.h + m.d * p.v + m.ty};
}

// outer after inner: Apply(Multiply(outer, inner), p) == Apply(outer, Apply(inner, p)).
inline qmdoc::Matrix Multiply(const qmdoc::Matrix& outer, const qmdoc::Matrix& inner) {
    const qmdoc::Matrix& o = outer;
    const qmdoc::Matrix& i = inner;
    return {o.a * i.a + o.c * i.b, o.b * i.a + o.d * i.b,          o.a * i.c + o.c * i.d,
            o.b * i.c + o.d * i.d, o.a * i.tx + o.c * i.ty + o.tx, o.b * i.tx + o.d * i.ty + o.ty};
}

inline double Determinant(const qmdoc::Matrix& m) {
    return m.a * m.d - m.b * m.c;
}

// Finite and invertible: a matrix that maps the plane onto the plane.
inline bool Regular(const qmdoc::Matrix& m) {
    for (double v : {m.a, m.b, m.c, m.d, m.tx, m.ty})
        if (!std::isfinite(v)) return false;
    double det = Determinant(m);
    return std::isfinite(det) && std::fabs(det) > 1e-12;
}

// The inverse of a Regular matrix.
inline qmdoc::Matrix Inverse(const qmdoc::Matrix& m) {
    double det = Determinant(m);
    double a = m.d / det, b = -m.b / det, c = -m.c / det, d = m.a / det;
    return {a, b, c, d, -(a * m.tx + c * m.ty), -(b * m.tx + d * m.ty)};
}

} // namespace qmgeo
