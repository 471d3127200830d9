// Path segments, their selection, and path styles. Segment data is shared with snapshots and
// copied the first time a shared path is written.
#include "DocumentInternal.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace qmdoc {

using namespace detail;

namespace {

// A missing object gives BadHandle, while an object of another type, or a Path carrying no path
// data, gives BadParameter, so callers can tell a stale handle from a wrong kind of object.
Status PathStatus(const Art* art) {
    if (!art) return Status::BadHandle;
    return art->type == ArtType::Path && art->path ? Status::Ok : Status::BadParameter;
}

// Always sets *status, and returns the object only when that status is Ok, so callers test the
// pointer and hand back the status unchanged.
const Art* ReadPath(const Document& doc, ArtRef ref, Status* status) {
    const Art* art = Find(doc.state.art, ref);
    *status = PathStatus(art);
    return *status == Status::Ok ? art : nullptr;
}

// Same check as ReadPath but yields a mutable object; its path data may still be shared with
// snapshots until Writable is called on it.
Art* WritePath(Document& doc, ArtRef ref, Status* status) {
    Art* art = Find(doc.state.art, ref);
    *status = PathStatus(art);
    return *status == Status::Ok ? art : nullptr;
}

int Count(const Art& art) {
    return int(art.path->segments.size());
}

// The path's data for writing, copied first when a snapshot still shares it. Data nobody
// shares was made here as a non-const PathData, so writing through it is sound. A selection
// is empty until a segment is selected, and from then on keeps one entry a segment.
PathData& Writable(Art& art) {
    // The count includes this object's own pointer, so 1 means nothing else holds the data and it
    // can be written in place.
    if (art.path.use_count() > 1) art.path = std::make_shared<PathData>(*art.path);
    auto& data = const_cast<PathData&>(*art.path);
    // Brings a selection that exists back to one entry a segment before the caller edits, so
    // indexing it by segment stays in bounds.
    if (!data.selection.empty()) data.selection.resize(data.segments.size());
    return data;
}

// Grows with value-initialised segments or cuts from the end; a selection that exists follows with
// zero entries, and an empty one stays empty.
void Resize(PathData& data, std::size_t count) {
    data.segments.resize(count);
    if (!data.selection.empty()) data.selection.resize(count);
}

} // namespace

// Returns -1 for a stale handle or an object that is not a path; the status is not passed on.
int SegmentCount(const Document& doc, ArtRef path) {
    Status status;
    const Art* art = ReadPath(doc, path, &status);
    return art ? Count(*art) : -1;
}

// Handle errors come first, then bad arguments, then range. The sum is taken in 64 bits so a huge
// count cannot wrap. With 5 segments, first 3 and count 2 reaches exactly 5 and copies; count 3
// gives OutOfRange. A count of 0 with a null out succeeds when first is at most the segment count.
Status GetSegments(const Document& doc, ArtRef path, int first, int count, Segment* out) {
    Status status;
    const Art* art = ReadPath(doc, path, &status);
    if (!art) return status;
    if (count < 0 || (count > 0 && !out)) return Status::BadParameter;
    if (first < 0 || int64_t(first) + count > Count(*art)) return Status::OutOfRange;
    std::copy_n(art->path->segments.begin() + first, count, out);
    return Status::Ok;
}

// Checks the anchor and both handles of each segment. NaN fails because any comparison with it is
// false; a count of 0 passes.
bool SegmentsInRange(const Segment* segments, size_t count) {
    auto in_range = [](Point p) {
        return std::fabs(p.h) <= kMaxCoordinate && std::fabs(p.v) <= kMaxCoordinate;
    };
    for (size_t i = 0; i < count; ++i)
        if (!in_range(segments[i].p) || !in_range(segments[i].in) || !in_range(segments[i].out))
            return false;
    return true;
}

Status SetSegments(Document& doc, ArtRef path, int first, int count, const Segment* in) {
    Status status;
    Art* art = WritePath(doc, path, &status);
    if (!art) return status;
    if (count < 0 || (count > 0 && !in)) return Status::BadParameter;
    // first may equal the segment count, which appends.
    if (first < 0 || first > Count(*art)) return Status::OutOfRange;
    // The limit applies to the path's length after the write, summed in 64 bits.
    if (int64_t(first) + count > kMaxSegments) return Status::TooManySegments;
    if (!SegmentsInRange(in, size_t(count))) return Status::BadParameter;
    // Resize below may reallocate the segment array that in points into, so the input is copied
    // out before anything changes.
    std::vector<Segment> given(in, in + count); // in may point into this very path
    PathData& data = Writable(*art);
    // Only grows and never shrinks: with 4 segments, first 3 and count 3 make 6, overwriting
    // segment 3 and filling 4 and 5.
    if (std::size_t(first + count) > data.segments.size()) Resize(data, first + count);
    std::copy(given.begin(), given.end(), data.segments.begin() + first);
    return Status::Ok;
}

// before equal to the segment count appends; the limit is checked on the total after insertion.
Status InsertSegments(Document& doc, ArtRef path, int before, int count, const Segment* in) {
    Status status;
    Art* art = WritePath(doc, path, &status);
    if (!art) return status;
    if (count < 0 || (count > 0 && !in)) return Status::BadParameter;
    if (before < 0 || before > Count(*art)) return Status::OutOfRange;
    if (int64_t(Count(*art)) + count > kMaxSegments) return Status::TooManySegments;
    if (!SegmentsInRange(in, size_t(count))) return Status::BadParameter;
    // Copied first, since insert may reallocate storage that in points into.
    std::vector<Segment> given(in, in + count);
    PathData& data = Writable(*art);
    data.segments.insert(data.segments.begin() + before, given.begin(), given.end());
    // New segments join an existing selection as unselected (0) entries, keeping one entry a
    // segment.
    if (!data.selection.empty()) data.selection.insert(data.selection.begin() + before, count, 0);
    return Status::Ok;
}

// A count of 0 is accepted and removes nothing, though Writable may still copy shared data.
Status DeleteSegments(Document& doc, ArtRef path, int first, int count) {
    Status status;
    Art* art = WritePath(doc, path, &status);
    if (!art) return status;
    if (count < 0) return Status::BadParameter;
    if (first < 0 || int64_t(first) + count > Count(*art)) return Status::OutOfRange;
    PathData& data = Writable(*art);
    data.segments.erase(data.segments.begin() + first, data.segments.begin() + first + count);
    if (!data.selection.empty())
        data.selection.erase(data.selection.begin() + first,
                             data.selection.begin() + first + count);
    return Status::Ok;
}

// Shrinking drops segments from the end; growing adds value-initialised ones.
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
    // An empty selection stays empty; otherwise it is reversed with the segments so each entry
    // stays with its anchor.
    std::reverse(data.selection.begin(), data.selection.end());
    for (int16_t& selection : data.selection)
        if (selection == 1 || selection == 2) selection = int16_t(3 - selection);
    return Status::Ok;
}

// The closed flag lives on the object, not in the path data, so no segment data is copied. The
// lookup status is returned either way.
Status SetClosed(Document& doc, ArtRef path, bool closed) {
    Status status;
    Art* art = WritePath(doc, path, &status);
    if (art) art->closed = closed;
    return status;
}

// Accepts codes 0 to 4 for an existing segment.
Status SetSegmentSelection(Document& doc, ArtRef path, int index, int16_t selection) {
    Status status;
    Art* art = WritePath(doc, path, &status);
    if (!art) return status;
    if (selection < 0 || selection > 4) return Status::BadParameter;
    if (index < 0 || index >= Count(*art)) return Status::OutOfRange;
    PathData& data = Writable(*art);
    // The first selection made on a path creates the full selection, all zeros, even when the code
    // set is 0.
    data.selection.resize(data.segments.size());
    data.selection[index] = selection;
    return Status::Ok;
}

// ---- Styles ---------------------------------------------------------------------------------

namespace {

// The only types that carry a style of their own; a compound path uses its first child's.
bool HasOwnStyle(ArtType type) {
    return type == ArtType::Path || type == ArtType::TextFrame || type == ArtType::LegacyText;
}

// Rejects NaN, infinities and negatives; -0 passes.
bool NonNegative(double x) {
    return std::isfinite(x) && x >= 0;
}

// At most 6 dash entries, each non-negative and finite. Cap and join must lie in 0 to 2. The dash
// offset only has to be finite, so it may be negative.
Status CheckStroke(const StrokeStyle& stroke) {
    bool dash_ok =
        stroke.dash.size() <= 6 && std::all_of(stroke.dash.begin(), stroke.dash.end(), NonNegative);
    bool ok = dash_ok && NonNegative(stroke.width) && NonNegative(stroke.miter_limit) &&
              std::isfinite(stroke.dash_offset) && int(stroke.cap) >= 0 && int(stroke.cap) <= 2 &&
              int(stroke.join) >= 0 && int(stroke.join) <= 2;
    return ok ? Status::Ok : Status::BadParameter;
}

} // namespace

// Both colours are checked even when fill or stroke is not painted, and the first failing colour
// status is returned.
Status detail::CheckPathStyle(const Document& doc, const PathStyle& style) {
    for (const Color* color : {&style.fill.color, &style.stroke.color}) {
        Status status = CheckColor(doc, *color);
        if (status != Status::Ok) return status;
    }
    // Written as !(x > 0) so that NaN is rejected too.
    if (!(style.resolution > 0) || !std::isfinite(style.resolution)) return Status::BadParameter;
    return CheckStroke(style.stroke);
}

// An unknown handle, a type with no style, or a compound path with no children all yield one
// static default-constructed style.
const PathStyle& GetStyle(const Document& doc, ArtRef ref) {
    static const PathStyle unpainted{};
    const Art* art = Find(doc.state.art, ref);
    if (!art) return unpainted;
    if (HasOwnStyle(art->type)) return art->style;
    if (art->type == ArtType::CompoundPath && art->first_child)
        return Node(doc.state, art->first_child).style;
    return unpainted;
}

// Compound paths are accepted here, though HasOwnStyle excludes them.
Status SetStyle(Document& doc, ArtRef ref, const PathStyle& style) {
    DocumentState& s = doc.state;
    Art* art = Find(s.art, ref);
    if (!art) return Status::BadHandle;
    if (!HasOwnStyle(art->type) && art->type != ArtType::CompoundPath) return Status::BadParameter;
    Status status = CheckPathStyle(doc, style);
    if (status != Status::Ok) return status;
    // Interned, so objects given equal styles hold one shared value.
    art->style = ShareStyle(doc, style);
    if (art->type == ArtType::CompoundPath)
        for (uint32_t i = art->first_child; i; i = Node(s, i).next)
            Node(s, i).style = art->style;
    return Status::Ok;
}

namespace {

// Mixes 64 bits into a hash.
void Mix(std::size_t& hash, uint64_t bits) {
    hash = (hash ^ bits) * 0x9e3779b97f4a7c15u;
    hash ^= hash >> 29;
}

// 0 and -0 compare equal, so they hash alike.
void MixNumber(std::size_t& hash, double x) {
    // bit_cast alone would give 0 and -0 different bits.
    Mix(hash, x == 0 ? 0 : std::bit_cast<uint64_t>(x));
}

template <class Tag> void MixHandle(std::size_t& hash, Handle<Tag> handle) {
    // Generation goes in the high 32 bits and index in the low 32, so both decide the mixed value.
    Mix(hash, uint64_t(handle.generation) << 32 | handle.index);
}

// Only the fields of the colour's kind: equal colours are of one kind, so they still hash alike.
void MixColor(std::size_t& hash, const Color& c) {
    // The kind is mixed first, so a None colour and a gray of 0 still mix different values.
    Mix(hash, uint64_t(c.kind));
    const GradientPaint& g = c.gradient;
    const Matrix& m = g.matrix;
    switch (c.kind) {
    case ColorKind::Gray:
        return MixNumber(hash, c.gray);
    case ColorKind::Four:
        for (double x : {c.cyan, c.magenta, c.yellow, c.black})
            MixNumber(hash, x);
        return;
    case ColorKind::Three:
        for (double x : {c.red, c.green, c.blue})
            MixNumber(hash, x);
        return;
    case ColorKind::Custom:
        MixHandle(hash, c.custom);
        return MixNumber(hash, c.tint);
    case ColorKind::Gradient:
        MixHandle(hash, g.gradient);
        for (double x : {g.origin.h, g.origin.v, g.angle, g.length, m.a, m.b, m.c, m.d, m.tx, m.ty,
                         g.highlight_angle, g.highlight_length})
            MixNumber(hash, x);
        return;
    case ColorKind::Pattern:
        return MixHandle(hash, c.pattern);
    case ColorKind::None:
        return;
    }
}

// Equal styles hash alike.
std::size_t HashOf(const PathStyle& style) {
    std::size_t hash = 0;
    const StrokeStyle& stroke = style.stroke;
    // Packs the booleans into bits 0 to 6, the cap from bit 8, the join from bit 16 and the dash
    // count from bit 24, then mixes them as one word.
    uint64_t flags = uint64_t(style.fill_paint) | uint64_t(style.stroke_paint) << 1 |
                     uint64_t(style.clip) << 2 | uint64_t(style.lock_clip) << 3 |
                     uint64_t(style.even_odd) << 4 | uint64_t(style.fill.overprint) << 5 |
                     uint64_t(stroke.overprint) << 6 | uint64_t(stroke.cap) << 8 |
                     uint64_t(stroke.join) << 16 | uint64_t(stroke.dash.size()) << 24;
    Mix(hash, flags);
    MixColor(hash, style.fill.color);
    MixColor(hash, stroke.color);
    for (double x : stroke.dash)
        MixNumber(hash, x);
    for (double x : {stroke.width, stroke.dash_offset, stroke.miter_limit, style.resolution})
        MixNumber(hash, x);
    return hash;
}

// Forgets the styles nobody holds any more.
void SweepStyles(Document& doc) {
    // Erases entries whose style no holder keeps alive, and records the size left as the base for
    // the next sweep threshold.
    std::erase_if(doc.styles, [](const auto& entry) { return entry.second.expired(); });
    doc.styles_after_sweep = doc.styles.size();
}

} // namespace

// A value its only holder changes in place stays under its old hash, where the comparison
// turns it away. The sweep runs when the table has doubled since the last one, so it costs a
// constant per style made.
Shared<PathStyle> detail::ShareStyle(Document& doc, const PathStyle& style) {
    std::size_t hash = HashOf(style);
    // All entries filed under this hash; unequal styles that collide are told apart by the value
    // comparison below.
    auto [first, last] = doc.styles.equal_range(hash);
    for (auto it = first; it != last; ++it)
        if (std::shared_ptr<const PathStyle> held = it->second.lock(); held && *held == style)
            return Shared<PathStyle>(std::move(held));
    // The floor of 64 stops sweeps on small tables: after a sweep leaving 40 entries the next
    // comes at 80, and after one leaving 10 it comes at 64.
    if (doc.styles.size() >= std::max<std::size_t>(64, 2 * doc.styles_after_sweep))
        SweepStyles(doc);
    // Made apart from its control block, which the table's weak pointer keeps alive.
    std::shared_ptr<const PathStyle> made(new PathStyle(style));
    // Added even when an expired equal entry remains under this hash; the next sweep drops that
    // one.
    doc.styles.emplace(hash, made);
    return Shared<PathStyle>(std::move(made));
}

} // namespace qmdoc
