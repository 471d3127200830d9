// Path segments, their selection, and path styles. Segment data is shared with snapshots and
// copied the first time a shared path is written.
#include "DocumentInternal.h"

#include <algorithm>
#include <cmath>

namespace qmdoc {

using namespace detail;

namespace {

Status PathStatus(const Art* art) {
    if (!art) return Status::BadHandle;
    return art->type == ArtType::Path && art->path ? Status::Ok : Status::BadParameter;
}

const Art* ReadPath(const Document& doc, ArtRef ref, Status* status) {
    const Art* art = Find(doc.state.art, ref);
    *status = PathStatus(art);
    return *status == Status::Ok ? art : nullptr;
}

Art* WritePath(Document& doc, ArtRef ref, Status* status) {
    Art* art = Find(doc.state.art, ref);
    *status = PathStatus(art);
    return *status == Status::Ok ? art : nullptr;
}

int Count(const Art& art) {
    return int(art.path->segments.size());
}

// The path's data for writing, copied first when a snapshot still shares it. Data nobody
// shares was made here as a non-const PathData, so writing through it is sound.
PathData& Writable(Art& art) {
    if (art.path.use_count() > 1) art.path = std::make_shared<PathData>(*art.path);
    auto& data = const_cast<PathData&>(*art.path);
    data.selection.resize(data.segments.size());
    return data;
}

void Resize(PathData& data, std::size_t count) {
    data.segments.resize(count);
    data.selection.resize(count);
}

} // namespace

int SegmentCount(const Document& doc, ArtRef path) {
    Status status;
    const Art* art = ReadPath(doc, path, &status);
    return art ? Count(*art) : -1;
}

Status GetSegments(const Document& doc, ArtRef path, int first, int count, Segment* out) {
    Status status;
    const Art* art = ReadPath(doc, path, &status);
    if (!art) return status;
    if (count < 0 || (count > 0 && !out)) return Status::BadParameter;
    if (first < 0 || int64_t(first) + count > Count(*art)) return Status::OutOfRange;
    std::copy_n(art->path->segments.begin() + first, count, out);
    return Status::Ok;
}

Status SetSegments(Document& doc, ArtRef path, int first, int count, const Segment* in) {
    Status status;
    Art* art = WritePath(doc, path, &status);
    if (!art) return status;
    if (count < 0 || (count > 0 && !in)) return Status::BadParameter;
    if (first < 0 || first > Count(*art)) return Status::OutOfRange;
    if (int64_t(first) + count > kMaxSegments) return Status::TooManySegments;
    std::vector<Segment> given(in, in + count); // in may point into this very path
    PathData& data = Writable(*art);
    if (std::size_t(first + count) > data.segments.size()) Resize(data, first + count);
    std::copy(given.begin(), given.end(), data.segments.begin() + first);
    return Status::Ok;
}

Status InsertSegments(Document& doc, ArtRef path, int before, int count, const Segment* in) {
    Status status;
    Art* art = WritePath(doc, path, &status);
    if (!art) return status;
    if (count < 0 || (count > 0 && !in)) return Status::BadParameter;
    if (before < 0 || before > Count(*art)) return Status::OutOfRange;
    if (int64_t(Count(*art)) + count > kMaxSegments) return Status::TooManySegments;
    std::vector<Segment> given(in, in + count);
    PathData& data = Writable(*art);
    data.segments.insert(data.segments.begin() + before, given.begin(), given.end());
    data.selection.insert(data.selection.begin() + before, count, 0);
    return Status::Ok;
}

Status DeleteSegments(Document& doc, ArtRef path, int first, int count) {
    Status status;
    Art* art = WritePath(doc, path, &status);
    if (!art) return status;
    if (count < 0) return Status::BadParameter;
    if (first < 0 || int64_t(first) + count > Count(*art)) return Status::OutOfRange;
    PathData& data = Writable(*art);
    data.segments.erase(data.segments.begin() + first, data.segments.begin() + first + count);
    data.selection.erase(data.selection.begin() + first, data.selection.begin() + first + count);
    return Status::Ok;
}

Status SetSegmentCount(Document& doc, ArtRef path, int count) {
    Status status;
    Art* art = WritePath(doc, path, &status);
    if (!art) return status;
    if (count < 0) return Status::BadParameter;
    if (count > kMaxSegments) return Status::TooManySegments;
    Resize(Writable(*art), count);
    return Status::Ok;
}

// The path runs the other way: anchors in reverse order, each with its handles swapped.
Status ReverseSegments(Document& doc, ArtRef path) {
    Status status;
    Art* art = WritePath(doc, path, &status);
    if (!art) return status;
    PathData& data = Writable(*art);
    std::reverse(data.segments.begin(), data.segments.end());
    for (Segment& segment : data.segments)
        std::swap(segment.in, segment.out);
    std::reverse(data.selection.begin(), data.selection.end());
    for (int16_t& selection : data.selection)
        if (selection == 1 || selection == 2) selection = int16_t(3 - selection);
    return Status::Ok;
}

Status SetClosed(Document& doc, ArtRef path, bool closed) {
    Status status;
    Art* art = WritePath(doc, path, &status);
    if (art) art->closed = closed;
    return status;
}

Status SetSegmentSelection(Document& doc, ArtRef path, int index, int16_t selection) {
    Status status;
    Art* art = WritePath(doc, path, &status);
    if (!art) return status;
    if (selection < 0 || selection > 4) return Status::BadParameter;
    if (index < 0 || index >= Count(*art)) return Status::OutOfRange;
    Writable(*art).selection[index] = selection;
    return Status::Ok;
}

// ---- Styles ---------------------------------------------------------------------------------

namespace {

bool HasOwnStyle(ArtType type) {
    return type == ArtType::Path || type == ArtType::TextFrame || type == ArtType::LegacyText;
}

bool NonNegative(double x) {
    return std::isfinite(x) && x >= 0;
}

Status CheckStroke(const StrokeStyle& stroke) {
    bool dash_ok =
        stroke.dash.size() <= 6 && std::all_of(stroke.dash.begin(), stroke.dash.end(), NonNegative);
    bool ok = dash_ok && NonNegative(stroke.width) && NonNegative(stroke.miter_limit) &&
              std::isfinite(stroke.dash_offset) && int(stroke.cap) >= 0 && int(stroke.cap) <= 2 &&
              int(stroke.join) >= 0 && int(stroke.join) <= 2;
    return ok ? Status::Ok : Status::BadParameter;
}

} // namespace

Status detail::CheckPathStyle(const Document& doc, const PathStyle& style) {
    for (const Color* color : {&style.fill.color, &style.stroke.color}) {
        Status status = CheckColor(doc, *color);
        if (status != Status::Ok) return status;
    }
    if (!(style.resolution > 0) || !std::isfinite(style.resolution)) return Status::BadParameter;
    return CheckStroke(style.stroke);
}

PathStyle GetStyle(const Document& doc, ArtRef ref) {
    const Art* art = Find(doc.state.art, ref);
    if (!art) return {};
    if (HasOwnStyle(art->type)) return art->style;
    if (art->type == ArtType::CompoundPath && art->first_child)
        return Node(doc.state, art->first_child).style;
    return {};
}

Status SetStyle(Document& doc, ArtRef ref, const PathStyle& style) {
    DocumentState& s = doc.state;
    Art* art = Find(s.art, ref);
    if (!art) return Status::BadHandle;
    if (!HasOwnStyle(art->type) && art->type != ArtType::CompoundPath) return Status::BadParameter;
    Status status = CheckPathStyle(doc, style);
    if (status != Status::Ok) return status;
    art->style = ShareStyle(doc, style);
    if (art->type == ArtType::CompoundPath)
        for (uint32_t i = art->first_child; i; i = Node(s, i).next)
            Node(s, i).style = art->style;
    return Status::Ok;
}

const Shared<PathStyle>& detail::ShareStyle(Document& doc, const PathStyle& style) {
    for (const Shared<PathStyle>& recent : doc.recent_styles)
        if (*recent == style) return recent;
    Shared<PathStyle>& made = doc.recent_styles[doc.next_recent++ % doc.recent_styles.size()];
    made = style;
    return made;
}

} // namespace qmdoc
