// The AI Path Suite over the document's path segments, with the path's area and length.
#include "ServedCall.h"
#include "suites/ArtOfType.h"
#include "suites/Suites.h"

#include <cmath>
#include <vector>

namespace {

qmdoc::Segment ToDocSegment(const AIPathSegment& s) {
    return {{s.p.h, s.p.v}, {s.in.h, s.in.v}, {s.out.h, s.out.v}, s.corner != 0};
}

AIPathSegment ToAISegment(const qmdoc::Segment& s) {
    return {{s.p.h, s.p.v}, {s.in.h, s.in.v}, {s.out.h, s.out.v}, s.corner};
}

std::vector<qmdoc::Segment> ToDocSegments(const AIPathSegment* segments, ASInt16 count) {
    std::vector<qmdoc::Segment> converted;
    for (int i = 0; i < count; ++i)
        converted.push_back(ToDocSegment(segments[i]));
    return converted;
}

AIErr GetPathSegmentCount(AIArtHandle path, ASInt16* count) {
    AIErr error;
    const qmdoc::Art* found = FindArtOfType(path, qmdoc::ArtType::Path, &error);
    if (!found) return error;
    if (!count) return kSPBadParameterError;
    *count = ASInt16(found->path->segments.size());
    return kSPNoError;
}

AIErr SetPathSegmentCount(AIArtHandle path, ASInt16 count) {
    if (AIErr error = CheckArt(path)) return error;
    return ToError(qmdoc::SetSegmentCount(*CurrentDocument(), ToArt(path), count));
}

AIErr GetPathSegments(AIArtHandle path, ASInt16 segNumber, ASInt16 count, AIPathSegment* segments) {
    if (AIErr error = CheckArt(path)) return error;
    if (count < 0 || (count > 0 && !segments)) return kSPBadParameterError;
    std::vector<qmdoc::Segment> read(count);
    qmdoc::Status status =
        qmdoc::GetSegments(*CurrentDocument(), ToArt(path), segNumber, count, read.data());
    if (status != qmdoc::Status::Ok) return ToError(status);
    for (int i = 0; i < count; ++i)
        segments[i] = ToAISegment(read[i]);
    return kSPNoError;
}

AIErr SetPathSegments(AIArtHandle path, ASInt16 segNumber, ASInt16 count,
                      const AIPathSegment* segments) {
    if (AIErr error = CheckArt(path)) return error;
    if (count < 0 || (count > 0 && !segments)) return kSPBadParameterError;
    std::vector<qmdoc::Segment> given = ToDocSegments(segments, count);
    return ToError(
        qmdoc::SetSegments(*CurrentDocument(), ToArt(path), segNumber, count, given.data()));
}

AIErr InsertPathSegments(AIArtHandle path, ASInt16 segNumber, ASInt16 count,
                         const AIPathSegment* segments) {
    if (AIErr error = CheckArt(path)) return error;
    if (count < 0 || (count > 0 && !segments)) return kSPBadParameterError;
    std::vector<qmdoc::Segment> given = ToDocSegments(segments, count);
    return ToError(
        qmdoc::InsertSegments(*CurrentDocument(), ToArt(path), segNumber, count, given.data()));
}

AIErr DeletePathSegments(AIArtHandle path, ASInt16 segNumber, ASInt16 count) {
    if (AIErr error = CheckArt(path)) return error;
    return ToError(qmdoc::DeleteSegments(*CurrentDocument(), ToArt(path), segNumber, count));
}

AIErr GetPathClosed(AIArtHandle path, AIBoolean* closed) {
    AIErr error;
    const qmdoc::Art* found = FindArtOfType(path, qmdoc::ArtType::Path, &error);
    if (!found) return error;
    if (!closed) return kSPBadParameterError;
    *closed = found->closed;
    return kSPNoError;
}

AIErr SetPathClosed(AIArtHandle path, AIBoolean closed) {
    if (AIErr error = CheckArt(path)) return error;
    return ToError(qmdoc::SetClosed(*CurrentDocument(), ToArt(path), closed != 0));
}

// A compound path clips as a whole: its clip flag is that of its paths.
const qmdoc::Art* FindClipPath(AIArtHandle art, AIErr* error) {
    const qmdoc::Art* found = FindArt(art, error);
    if (found && found->type != qmdoc::ArtType::Path &&
        found->type != qmdoc::ArtType::CompoundPath) {
        *error = kSPBadParameterError;
        return nullptr;
    }
    return found;
}

AIErr GetPathIsClip(AIArtHandle path, AIBoolean* isClip) {
    AIErr error;
    if (!FindClipPath(path, &error)) return error;
    if (!isClip) return kSPBadParameterError;
    *isClip = qmdoc::GetStyle(*CurrentDocument(), ToArt(path)).clip;
    return kSPNoError;
}

AIErr SetPathIsClip(AIArtHandle path, AIBoolean isClip) {
    AIErr error;
    if (!FindClipPath(path, &error)) return error;
    qmdoc::Document& doc = *CurrentDocument();
    qmdoc::EditArt(doc, ToArt(path))->style.clip = isClip != 0;
    for (qmdoc::ArtRef member = qmdoc::FirstChild(doc, ToArt(path)); member;
         member = qmdoc::NextSibling(doc, member))
        qmdoc::EditArt(doc, member)->style.clip = isClip != 0;
    return kSPNoError;
}

AIErr GetPathSegmentSelected(AIArtHandle path, ASInt16 segNumber,
                             AIPathSegmentSelection* selected) {
    AIErr error;
    const qmdoc::Art* found = FindArtOfType(path, qmdoc::ArtType::Path, &error);
    if (!found) return error;
    if (!selected) return kSPBadParameterError;
    const qmdoc::PathData& data = *found->path;
    if (segNumber < 0 || size_t(segNumber) >= data.segments.size()) return kAIIndexOutOfRangeErr;
    *selected = size_t(segNumber) < data.selection.size() ? data.selection[segNumber] : 0;
    return kSPNoError;
}

AIErr SetPathSegmentSelected(AIArtHandle path, ASInt16 segNumber, AIPathSegmentSelection selected) {
    if (AIErr error = CheckArt(path)) return error;
    return ToError(
        qmdoc::SetSegmentSelection(*CurrentDocument(), ToArt(path), segNumber, selected));
}

AIErr ReversePathSegments(AIArtHandle path) {
    if (AIErr error = CheckArt(path)) return error;
    return ToError(qmdoc::ReverseSegments(*CurrentDocument(), ToArt(path)));
}

// ---- Area and length ------------------------------------------------------------------------

// The cubic from segment a's anchor to segment b's anchor.
struct Curve {
    qmdoc::Point p0, p1, p2, p3;
};

Curve CurveBetween(const qmdoc::Segment& a, const qmdoc::Segment& b) {
    return {a.p, a.out, b.in, b.p};
}

// The integral of y dx along the curve: positive under a curve run left to right, so the
// sum around an outline is positive when it runs clockwise (y upwards). The integrand is a
// polynomial of degree five, which three-point Gauss-Legendre integrates exactly.
double AreaUnder(const Curve& c) {
    static const double kNodes[] = {0.5 - 0.5 * std::sqrt(0.6), 0.5, 0.5 + 0.5 * std::sqrt(0.6)};
    static const double kWeights[] = {5.0 / 18, 8.0 / 18, 5.0 / 18};
    double sum = 0;
    for (int i = 0; i < 3; ++i) {
        double t = kNodes[i], u = 1 - t;
        double y = u * u * u * c.p0.v + 3 * u * u * t * c.p1.v + 3 * u * t * t * c.p2.v +
                   t * t * t * c.p3.v;
        double dx = 3 * u * u * (c.p1.h - c.p0.h) + 6 * u * t * (c.p2.h - c.p1.h) +
                    3 * t * t * (c.p3.h - c.p2.h);
        sum += kWeights[i] * y * dx;
    }
    return sum;
}

double Distance(qmdoc::Point a, qmdoc::Point b) {
    return std::hypot(b.h - a.h, b.v - a.v);
}

// How far p lies from the line through a and b (from a when they coincide).
double DistanceFromChord(qmdoc::Point p, qmdoc::Point a, qmdoc::Point b) {
    double length = Distance(a, b);
    if (length == 0) return Distance(a, p);
    return std::abs((b.h - a.h) * (p.v - a.v) - (b.v - a.v) * (p.h - a.h)) / length;
}

qmdoc::Point Mid(qmdoc::Point a, qmdoc::Point b) {
    return {(a.h + b.h) / 2, (a.v + b.v) / 2};
}

// The curve lies inside its control polygon's hull, so once both inner control points are
// within flatness of the chord, the chord is within flatness of the curve. The depth bounds
// the work: at most 1024 pieces a curve.
double CurveLength(const Curve& c, double flatness, int depth = 0) {
    if (depth >= 10 || (DistanceFromChord(c.p1, c.p0, c.p3) <= flatness &&
                        DistanceFromChord(c.p2, c.p0, c.p3) <= flatness))
        return Distance(c.p0, c.p3);
    qmdoc::Point a = Mid(c.p0, c.p1), b = Mid(c.p1, c.p2), d = Mid(c.p2, c.p3);
    qmdoc::Point e = Mid(a, b), f = Mid(b, d), m = Mid(e, f);
    return CurveLength({c.p0, a, e, m}, flatness, depth + 1) +
           CurveLength({m, f, d, c.p3}, flatness, depth + 1);
}

AIErr GetPathArea(AIArtHandle path, AIReal* area) {
    AIErr error;
    const qmdoc::Art* found = FindArtOfType(path, qmdoc::ArtType::Path, &error);
    if (!found) return error;
    if (!area) return kSPBadParameterError;
    const auto& segments = found->path->segments;
    double sum = 0;
    for (size_t i = 0; i < segments.size(); ++i)
        sum += AreaUnder(CurveBetween(segments[i], segments[(i + 1) % segments.size()]));
    *area = sum;
    return kSPNoError;
}

AIErr GetPathLength(AIArtHandle path, AIReal* length, AIReal flatness) {
    AIErr error;
    const qmdoc::Art* found = FindArtOfType(path, qmdoc::ArtType::Path, &error);
    if (!found) return error;
    if (!length || !(flatness > 0)) return kSPBadParameterError;
    const auto& segments = found->path->segments;
    size_t curves = segments.empty() ? 0 : found->closed ? segments.size() : segments.size() - 1;
    double sum = 0;
    for (size_t i = 0; i < curves; ++i)
        sum +=
            CurveLength(CurveBetween(segments[i], segments[(i + 1) % segments.size()]), flatness);
    *length = sum;
    return kSPNoError;
}

AIPathSuite suite;

} // namespace

void RegisterPathSuite(Host& host) {
    QM_SERVE(kAIPathSuite, suite, GetPathSegmentCount, GetPathSegmentCount);
    QM_SERVE(kAIPathSuite, suite, SetPathSegmentCount, SetPathSegmentCount);
    QM_SERVE(kAIPathSuite, suite, GetPathSegments, GetPathSegments);
    QM_SERVE(kAIPathSuite, suite, SetPathSegments, SetPathSegments);
    QM_SERVE(kAIPathSuite, suite, InsertPathSegments, InsertPathSegments);
    QM_SERVE(kAIPathSuite, suite, DeletePathSegments, DeletePathSegments);
    QM_SERVE(kAIPathSuite, suite, GetPathClosed, GetPathClosed);
    QM_SERVE(kAIPathSuite, suite, SetPathClosed, SetPathClosed);
    QM_SERVE(kAIPathSuite, suite, GetPathIsClip, GetPathIsClip);
    QM_SERVE(kAIPathSuite, suite, SetPathIsClip, SetPathIsClip);
    QM_SERVE(kAIPathSuite, suite, GetPathSegmentSelected, GetPathSegmentSelected);
    QM_SERVE(kAIPathSuite, suite, SetPathSegmentSelected, SetPathSegmentSelected);
    QM_SERVE(kAIPathSuite, suite, ReversePathSegments, ReversePathSegments);
    QM_SERVE(kAIPathSuite, suite, GetPathArea, GetPathArea);
    QM_SERVE(kAIPathSuite, suite, GetPathLength, GetPathLength);
    ServeSuite(host, kAIPathSuite, {12, 12, 12, 12}, {Layout(suite)});
}
