// The AI Real Math Suite: plain arithmetic, served without the call log or failure injection.
#include "AIRealMath.h"
#include "ServedCall.h"
#include "suites/Suites.h"

#include <algorithm>
#include <cmath>

namespace {

// Null arguments answer false or 0, or change nothing: these slots have no error code.
AIBoolean PointEqual(const AIRealPoint* a, const AIRealPoint* b) {
    // Exact comparison, with no tolerance.
    return a && b && a->h == b->h && a->v == b->v;
}

AIReal PointLength(const AIRealPoint* a, const AIRealPoint* b) {
    // hypot avoids the overflow that squaring large differences would cause.
    return a && b ? std::hypot(b->h - a->h, b->v - a->v) : 0;
}

AIReal PointAngle(const AIRealPoint* a, const AIRealPoint* b) {
    // Equal points answer 0 instead of the result of atan2(0, 0). Otherwise the angle is in
    // radians, within [-pi, pi].
    return !a || !b || PointEqual(a, b) ? 0 : std::atan2(b->v - a->v, b->h - a->h);
}

void RectUnion(const AIRealRect* a, const AIRealRect* b, AIRealRect* result) {
    // Top takes the larger value and bottom the smaller, as y points up. The result may alias a or
    // b, because the new rectangle is built before it is assigned.
    if (!a || !b || !result) return;
    *result = {std::min(a->left, b->left), std::max(a->top, b->top), std::max(a->right, b->right),
               std::min(a->bottom, b->bottom)};
}

// first, then second.
AIRealMatrix Then(const AIRealMatrix& first, const AIRealMatrix& second) {
    // Applies first, then second, with XformPoint's convention x' = a x + c y + tx. For example,
    // translating by (5, 0) then scaling by 2 gives tx = 10.
    const AIRealMatrix &m = first, &n = second;
    return {m.a * n.a + m.b * n.c, m.a * n.b + m.b * n.d,          m.c * n.a + m.d * n.c,
            m.c * n.b + m.d * n.d, m.tx * n.a + m.ty * n.c + n.tx, m.tx * n.b + m.ty * n.d + n.ty};
}

AIRealMatrix Translation(AIReal tx, AIReal ty) {
    return {1, 0, 0, 1, tx, ty};
}
AIRealMatrix Scaling(AIReal h, AIReal v) {
    return {h, 0, 0, v, 0, 0};
}
AIRealMatrix Rotation(AIReal angle) {
    double c = std::cos(angle), s = std::sin(angle);
    // The angle is in radians, counterclockwise with y up: a quarter turn takes (1, 0) to (0, 1).
    return {c, s, -s, c, 0, 0};
}

void SetIdentity(AIRealMatrix* m) {
    if (m) *m = Translation(0, 0);
}
void SetTranslate(AIRealMatrix* m, AIReal tx, AIReal ty) {
    if (m) *m = Translation(tx, ty);
}
void SetScale(AIRealMatrix* m, AIReal h, AIReal v) {
    if (m) *m = Scaling(h, v);
}
void SetRotate(AIRealMatrix* m, AIReal angle) {
    if (m) *m = Rotation(angle);
}
void ConcatTranslate(AIRealMatrix* m, AIReal tx, AIReal ty) {
    // Each Concat call applies the new transform after the existing one. ConcatTranslate on a
    // scale-by-2 matrix therefore adds tx unscaled.
    if (m) *m = Then(*m, Translation(tx, ty));
}
void ConcatScale(AIRealMatrix* m, AIReal h, AIReal v) {
    if (m) *m = Then(*m, Scaling(h, v));
}
void ConcatRotate(AIRealMatrix* m, AIReal angle) {
    if (m) *m = Then(*m, Rotation(angle));
}
void Concat(const AIRealMatrix* first, const AIRealMatrix* second, AIRealMatrix* result) {
    // The result may alias first or second, because Then works from copies of both.
    if (first && second && result) *result = Then(*first, *second);
}

AIBoolean Invert(AIRealMatrix* m) {
    if (!m) return false;
    double det = m->a * m->d - m->b * m->c;
    // A singular or non-finite matrix leaves m unchanged and returns false.
    if (det == 0 || !std::isfinite(det)) return false;
    AIRealMatrix inverse{m->d / det, -m->b / det, -m->c / det, m->a / det, 0, 0};
    // The inverse translation is the original one sent through the inverse linear part and
    // negated. Translation(3, 4) inverts to (-3, -4).
    inverse.tx = -(m->tx * inverse.a + m->ty * inverse.c);
    inverse.ty = -(m->tx * inverse.b + m->ty * inverse.d);
    *m = inverse;
    return true;
}

void XformPoint(const AIRealMatrix* m, const AIRealPoint* in, AIRealPoint* out) {
    if (!m || !in || !out) return;
    // The point is copied first, so out may be the same object as in.
    AIRealPoint p = *in;
    *out = {m->a * p.h + m->c * p.v + m->tx, m->b * p.h + m->d * p.v + m->ty};
}

void GetRotate(const AIRealMatrix* m, AIReal* angle) {
    // Gives the angle of the transformed x axis. A zero first column gives 0.
    if (m && angle) *angle = m->a == 0 && m->b == 0 ? 0 : std::atan2(m->b, m->a);
}

void GetScale(const AIRealMatrix* m, AIReal* h, AIReal* v) {
    if (!m || !h || !v) return;
    *h = std::hypot(m->a, m->b);
    *v = std::hypot(m->c, m->d);
    // A mirroring matrix, with a negative determinant, puts the sign on v. Both Scaling(1, -1) and
    // Scaling(-1, 1) give h = 1, v = -1.
    if (m->a * m->d - m->b * m->c < 0) *v = -*v;
}

AIRealMathSuite suite;

} // namespace

void RegisterRealMathSuite(Host& host) {
    QM_SERVE_PURE(suite, AIRealPointEqual, PointEqual);
    QM_SERVE_PURE(suite, AIRealPointLength, PointLength);
    QM_SERVE_PURE(suite, AIRealPointAngle, PointAngle);
    QM_SERVE_PURE(suite, AIRealRectUnion, RectUnion);
    QM_SERVE_PURE(suite, AIRealMatrixSetIdentity, SetIdentity);
    QM_SERVE_PURE(suite, AIRealMatrixSetTranslate, SetTranslate);
    QM_SERVE_PURE(suite, AIRealMatrixSetScale, SetScale);
    QM_SERVE_PURE(suite, AIRealMatrixSetRotate, SetRotate);
    QM_SERVE_PURE(suite, AIRealMatrixConcatTranslate, ConcatTranslate);
    QM_SERVE_PURE(suite, AIRealMatrixConcatScale, ConcatScale);
    QM_SERVE_PURE(suite, AIRealMatrixConcatRotate, ConcatRotate);
    QM_SERVE_PURE(suite, AIRealMatrixConcat, Concat);
    QM_SERVE_PURE(suite, AIRealMatrixInvert, Invert);
    QM_SERVE_PURE(suite, AIRealMatrixXformPoint, XformPoint);
    QM_SERVE_PURE(suite, AIRealMatrixGetRotate, GetRotate);
    QM_SERVE_PURE(suite, AIRealMatrixGetScale, GetScale);
    ServeSuite(host, kAIRealMathSuite, {4, 4, 4, 4}, {Layout(suite)});
}
