// Between document art and Clipper polygons: the area art fills, the art an operation takes,
// and result shapes made into art.
#include "BoxGrid.h"
#include "ThreadedSteps.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>
#include <unordered_set>

namespace qmgeo {

using qmdoc::ArtRef;
using qmdoc::ArtType;
using qmdoc::Document;
using qmdoc::Point;
using qmdoc::Status;

cl::IntPoint ToClipper(Point p) {
    return {cl::cInt(std::llround(p.h * kScale)), cl::cInt(std::llround(p.v * kScale))};
}

Point FromClipper(const cl::IntPoint& p) {
    return {double(p.X) / kScale, double(p.Y) / kScale};
}

cl::Path ToClipper(const Polyline& line) {
    cl::Path path;
    path.reserve(line.size());
    for (Point p : line)
        path.push_back(ToClipper(p));
    return path;
}

namespace {

bool Outline(const Document& doc, ArtRef path, cl::Path* contour) {
    const qmdoc::Art* art = qmdoc::GetArt(doc, path);
    Polyline line;
    if (!FlattenOutline(art->path->segments, true, kTolerance, &line)) return false;
    *contour = ToClipper(line);
    return true;
}

bool IsShape(const qmdoc::Art& art) {
    return art.type == ArtType::Path || art.type == ArtType::CompoundPath;
}

// The path itself, or the compound path it belongs to.
ArtRef ShapeOf(const Document& doc, ArtRef art) {
    ArtRef parent = qmdoc::Parent(doc, art);
    const qmdoc::Art* container = qmdoc::GetArt(doc, parent);
    return container && container->type == ArtType::CompoundPath ? parent : art;
}

void AddShape(const Document& doc, ArtRef art, std::unordered_set<uint32_t>* seen,
              std::vector<ArtRef>* shapes) {
    ArtRef shape = ShapeOf(doc, art);
    if (seen->insert(shape.index).second) shapes->push_back(shape);
}

} // namespace

bool IsConvex(const cl::Path& contour) {
    std::vector<cl::IntPoint> edges;
    for (std::size_t i = 0, n = contour.size(); i < n; ++i) {
        cl::IntPoint a = contour[i], b = contour[(i + 1) % n];
        if (!(a == b)) edges.push_back({b.X - a.X, b.Y - a.Y});
    }
    if (edges.size() < 3) return false;
    bool left = false, right = false;
    double turned = 0;
    for (std::size_t i = 0; i < edges.size(); ++i) {
        const cl::IntPoint &a = edges[i], &b = edges[(i + 1) % edges.size()];
        __int128 cross = __int128(a.X) * b.Y - __int128(a.Y) * b.X;
        __int128 dot = __int128(a.X) * b.X + __int128(a.Y) * b.Y;
        if (cross == 0 && dot < 0) return false; // turning back on itself
        left = left || cross > 0;
        right = right || cross < 0;
        turned += std::atan2(double(cross), double(dot));
    }
    return !(left && right) && std::fabs(turned) < 3 * std::numbers::pi; // once round: 2 pi
}

bool FilledRegion(const Document& doc, ArtRef art, cl::Paths* region) {
    // Contours and clusters of a large compound path are shared among threads, each keeping
    // its place, so the region is the one a single thread makes.
    constexpr std::size_t kClustersWorthAThread = 16;
    region->clear();
    std::vector<ArtRef> paths;
    if (qmdoc::GetArt(doc, art)->type == ArtType::Path) {
        paths.push_back(art);
    } else {
        for (ArtRef member = qmdoc::FirstChild(doc, art); member;
             member = qmdoc::NextSibling(doc, member))
            paths.push_back(member);
    }
    cl::Paths contours(paths.size());
    std::vector<char> flattened(paths.size(), false);
    RunInParts(paths.size(), kContoursWorthAThread, [&](std::size_t first, std::size_t end) {
        for (std::size_t k = first; k < end; ++k)
            flattened[k] = Outline(doc, paths[k], &contours[k]);
    });
    if (std::find(flattened.begin(), flattened.end(), false) != flattened.end()) return false;
    if (contours.size() == 1 && IsConvex(contours[0])) { // most shapes: no sweep needed
        if (!cl::Orientation(contours[0])) cl::ReversePath(contours[0]);
        *region = std::move(contours);
        return true;
    }
    cl::PolyFillType rule = qmdoc::GetStyle(doc, art).even_odd ? cl::pftEvenOdd : cl::pftNonZero;
    if (contours.size() == 1 && rule == cl::pftNonZero && FillWoundContour(contours[0], region))
        return true;
    // Contours that lie apart fill apart: a compound path of thousands of them (a merge's
    // result) is filled cluster by cluster, never by one sweep across the whole drawing.
    std::vector<Box> boxes(contours.size());
    for (std::size_t k = 0; k < contours.size(); ++k)
        Extend(&boxes[k], contours[k]);
    const std::vector<std::vector<std::size_t>> clusters = Clusters(boxes);
    std::vector<cl::Paths> filled(clusters.size());
    RunInParts(clusters.size(), kClustersWorthAThread, [&](std::size_t first, std::size_t end) {
        for (std::size_t k = first; k < end; ++k) {
            cl::Clipper clipper;
            for (std::size_t i : clusters[k])
                clipper.AddPath(contours[i], cl::ptSubject, true);
            clipper.Execute(cl::ctUnion, filled[k], rule, rule);
        }
    });
    for (cl::Paths& part : filled)
        region->insert(region->end(), std::make_move_iterator(part.begin()),
                       std::make_move_iterator(part.end()));
    return true;
}

std::vector<ArtRef> SelectedShapes(const Document& doc, bool with_groups) {
    std::vector<ArtRef> shapes;
    std::unordered_set<uint32_t> seen;
    for (ArtRef art : qmdoc::SelectedArt(doc)) {
        const qmdoc::Art* object = qmdoc::GetArt(doc, art);
        if (IsShape(*object)) AddShape(doc, art, &seen, &shapes);
        if (object->type != ArtType::Group || !with_groups) continue;
        for (ArtRef below = qmdoc::NextInSubtree(doc, art, art); below;
             below = qmdoc::NextInSubtree(doc, art, below))
            if (IsShape(*qmdoc::GetArt(doc, below))) AddShape(doc, below, &seen, &shapes);
    }
    return shapes;
}

cl::Paths Combine(cl::ClipType type, const cl::Paths& subject, const cl::Paths& clip) {
    cl::Clipper clipper;
    clipper.AddPaths(subject, cl::ptSubject, true);
    clipper.AddPaths(clip, cl::ptClip, true);
    cl::Paths result;
    clipper.Execute(type, result, cl::pftNonZero, cl::pftNonZero);
    return result;
}

void SetSelected(Document& doc, ArtRef art, bool selected) {
    for (ArtRef below = art; below; below = qmdoc::NextInSubtree(doc, art, below)) {
        qmdoc::Art* object = qmdoc::EditArt(doc, below);
        object->attributes = selected ? object->attributes | qmdoc::kSelected
                                      : object->attributes & ~qmdoc::kSelected;
    }
}

// ---- Results --------------------------------------------------------------------------------

// y upwards, Clipper's positive orientation runs counter-clockwise.
Polyline Oriented(const cl::Path& path, bool clockwise) {
    Polyline line;
    line.reserve(path.size());
    for (const cl::IntPoint& p : path)
        line.push_back(FromClipper(p));
    if ((cl::Area(path) < 0) != clockwise) std::reverse(line.begin(), line.end());
    return line;
}

namespace {

std::vector<qmdoc::Segment> Corners(const Polyline& line) {
    std::vector<qmdoc::Segment> segments;
    segments.reserve(line.size());
    for (Point p : line)
        segments.push_back({p, p, p, true});
    return segments;
}

Status SetContour(Document& doc, ArtRef path, const Polyline& line) {
    std::vector<qmdoc::Segment> segments = Corners(line);
    Status status = qmdoc::SetSegments(doc, path, 0, int(segments.size()), segments.data());
    if (status != Status::Ok) return status;
    return qmdoc::SetClosed(doc, path, true);
}

} // namespace

void AddOuter(const cl::PolyNode& outer, const ExtraHoles& extra, Contours* contours) {
    std::vector<const cl::PolyNode*> holes(outer.Childs.begin(), outer.Childs.end());
    if (auto found = extra.find(&outer); found != extra.end())
        holes.insert(holes.end(), found->second.begin(), found->second.end());
    contours->push_back(Oriented(outer.Contour, true));
    for (const cl::PolyNode* hole : holes)
        contours->push_back(Oriented(hole->Contour, false));
    for (const cl::PolyNode* hole : holes)
        for (const cl::PolyNode* island : hole->Childs)
            AddOuter(*island, extra, contours);
}

Contours ToContours(cl::Clipper& clipper, cl::ClipType type, cl::PolyFillType fill) {
    cl::PolyTree tree;
    clipper.Execute(type, tree, fill, fill);
    Contours contours;
    for (const cl::PolyNode* outer : tree.Childs)
        AddOuter(*outer, {}, &contours);
    return contours;
}

Contours ToContours(cl::ClipType type, const cl::Paths& subject, const cl::Paths& clip,
                    cl::PolyFillType fill) {
    cl::Clipper clipper;
    clipper.AddPaths(subject, cl::ptSubject, true);
    clipper.AddPaths(clip, cl::ptClip, true);
    return ToContours(clipper, type, fill);
}

Status CheckContours(const Contours& contours) {
    for (const Polyline& line : contours)
        if (line.size() > std::size_t(qmdoc::kMaxSegments)) return Status::TooManySegments;
    return Status::Ok;
}

Status MakeShape(Document& doc, const Contours& contours, const qmdoc::PathStyle& style,
                 qmdoc::PaintOrder order, ArtRef prep, ArtRef* made) {
    *made = {};
    if (contours.empty()) return Status::Ok;
    bool compound = contours.size() > 1;
    Status status =
        qmdoc::NewArt(doc, compound ? ArtType::CompoundPath : ArtType::Path, order, prep, made);
    for (std::size_t i = 0; status == Status::Ok && i < contours.size(); ++i) {
        ArtRef path = *made;
        if (compound)
            status =
                qmdoc::NewArt(doc, ArtType::Path, qmdoc::PaintOrder::InsideOnBottom, *made, &path);
        if (status == Status::Ok) status = SetContour(doc, path, contours[i]);
    }
    if (status == Status::Ok) status = qmdoc::SetStyle(doc, *made, style);
    if (status == Status::Ok) SetSelected(doc, *made, true);
    return status;
}

} // namespace qmgeo
