// The AI Path Suite over the document's path segments, with the path's area and length.
#include "ServedCall.h"
#include "geometry/PathGeometry.h"
#include "suites/ArtOfType.h"
#include "suites/Suites.h"

#include <vector>

namespace {

// Any nonzero corner value is stored as true.
qmdoc::Segment ToDocSegment(const AIPathSegment& s) {
    return {{s.p.h, s.p.v}, {s.in.h, s.in.v}, {s.out.h, s.out.v}, s.corner != 0};
}

AIPathSegment ToAISegment(const qmdoc::Segment& s) {
    return {{s.p.h, s.p.v}, {s.in.h, s.in.v}, {s.out.h, s.out.v}, s.corner};
}

// Reads exactly count records, and a count of 0 reads nothing; callers check count and the pointer
// first.
std::vector<qmdoc::Segment> ToDocSegments(const AIPathSegment* segments, ASInt16 count) {
    std::vector<qmdoc::Segment> converted;
    for (int i = 0; i < count; ++i)
        converted.push_back(ToDocSegment(segments[i]));
    return converted;
}

AIErr GetPathSegmentCount(AIArtHandle path, ASInt16* count) {
    AIErr error;
    // ReadArtOfType gives read-only access and fills error when the handle is not art of the
    // current document or not a path.
    const qmdoc::Art* found = ReadArtOfType(path, qmdoc::ArtType::Path, &error);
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
    // A negative count, or a positive one with no buffer, is refused; a count of 0 with a null
    // buffer passes and copies nothing.
    if (count < 0 || (count > 0 && !segments)) return kSPBadParameterError;
    // Segments are read into a temporary, so the caller's buffer is written only after the whole
    // range was read.
    std::vector<qmdoc::Segment> read(count);
    qmdoc::Status status =
        qmdoc::GetSegments(*CurrentDocument(), ToArt(path), segNumber, count, read.data());
    // qmdoc checks segNumber and the range; on any failure the caller's buffer stays untouched.
    if (status != qmdoc::Status::Ok) return ToError(status);
    for (int i = 0; i < count; ++i)
        segments[i] = ToAISegment(read[i]);
    return kSPNoError;
}

AIErr SetPathSegments(AIArtHandle path, ASInt16 segNumber, ASInt16 count,
                      const AIPathSegment* segments) {
    if (AIErr error = CheckArt(path)) return error;
    if (count < 0 || (count > 0 && !segments)) return kSPBadParameterError;
    // The segments are converted into qmdoc's own type before the call, and qmdoc checks segNumber
    // and count.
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
    const qmdoc::Art* found = ReadArtOfType(path, qmdoc::ArtType::Path, &error);
    if (!found) return error;
    if (!closed) return kSPBadParameterError;
    *closed = found->closed;
    return kSPNoError;
}

AIErr SetPathClosed(AIArtHandle path, AIBoolean closed) {
    if (AIErr error = CheckArt(path)) return error;
    // Any nonzero value closes the path.
    return ToError(qmdoc::SetClosed(*CurrentDocument(), ToArt(path), closed != 0));
}

// A compound path clips as a whole: its clip flag is that of its paths.
const qmdoc::Art* FindClipPath(AIArtHandle art, AIErr* error) {
    // ReadArt sets error for a handle it cannot read, and any type other than path or compound
    // path answers kSPBadParameterError.
    const qmdoc::Art* found = ReadArt(art, error);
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
    // The flag is set on the art and then on each child that FirstChild and NextSibling reach, so
    // a compound path and its member paths agree.
    qmdoc::EditArt(doc, ToArt(path))->style.Edit().clip = isClip != 0;
    for (qmdoc::ArtRef member = qmdoc::FirstChild(doc, ToArt(path)); member;
         member = qmdoc::NextSibling(doc, member))
        qmdoc::EditArt(doc, member)->style.Edit().clip = isClip != 0;
    return kSPNoError;
}

AIErr GetPathSegmentSelected(AIArtHandle path, ASInt16 segNumber,
                             AIPathSegmentSelection* selected) {
    AIErr error;
    const qmdoc::Art* found = ReadArtOfType(path, qmdoc::ArtType::Path, &error);
    if (!found) return error;
    if (!selected) return kSPBadParameterError;
    const qmdoc::PathData& data = *found->path;
    // Valid segment numbers run from 0 to the segment count minus one; on a 4-segment path, 4
    // answers kAIIndexOutOfRangeErr.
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

AIErr GetPathArea(AIArtHandle path, AIReal* area) {
    AIErr error;
    const qmdoc::Art* found = ReadArtOfType(path, qmdoc::ArtType::Path, &error);
    if (!found) return error;
    if (!area) return kSPBadParameterError;
    *area = qmgeo::PathArea(found->path->segments);
    return kSPNoError;
}

AIErr GetPathLength(AIArtHandle path, AIReal* length, AIReal flatness) {
    AIErr error;
    const qmdoc::Art* found = ReadArtOfType(path, qmdoc::ArtType::Path, &error);
    if (!found) return error;
    if (!length) return kSPBadParameterError;
    double measured = 0;
    // flatness and the closed flag go to qmgeo::PathLength; on a failure status *length stays
    // unchanged.
    qmdoc::Status status =
        qmgeo::PathLength(found->path->segments, found->closed, flatness, &measured);
    if (status != qmdoc::Status::Ok) return ToError(status);
    *length = measured;
    return kSPNoError;
}

// Filled by the QM_SERVE calls below and published by ServeSuite with every version number set to
// 12.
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
