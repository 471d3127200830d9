// The union of many regions, part by part. Clipper's sweep visits every edge the sweep line
// crosses at every point's height, so one sweep over thousands of shapes side by side costs
// their points times the width of the whole drawing. Here the regions are split in quarters,
// by where they lie, until a part holds few; each part is united on its own, and the unions of
// four quarters are united next. A contour of a part's union that no region outside the part
// reaches into is a contour of the whole union: an outer one stays out of the sweeps above with
// all it holds, and so does a hole, so those sweeps see only the shapes along the parts'
// seams. The holes kept back go to the outer contour around them at the end. A region of many
// contours that lie apart (a merge's result for one fill) is first split into its pieces, so
// that it is parted too.
#include "BoxGrid.h"
#include "ThreadedSteps.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>

namespace qmgeo {

namespace {

struct Work {
    const std::vector<const cl::Paths*>& regions;
    std::size_t per_part;
    std::vector<Box> boxes;
    // The regions in an order where every part is a run; place: each region's position in it.
    std::vector<std::size_t> order, place;
    Grid grid;
    std::vector<std::unique_ptr<cl::PolyTree>> unions;
    std::vector<const cl::PolyNode*> kept;        // final holes
    std::vector<const cl::PolyNode*> kept_outers; // final outer contours, with all they hold
    // The contour each region was last looked at for: a region listed in many cells of a large
    // contour's box is traced once.
    std::vector<std::size_t> looked_at;
    std::size_t contours_looked_at = 0;
};

Work Prepare(const std::vector<const cl::Paths*>& regions, std::size_t per_part) {
    Work work{regions, std::max<std::size_t>(per_part, 1), {}, {}, {}, {}, {}, {}, {}, {}, 0};
    work.looked_at.assign(regions.size(), 0);
    for (std::size_t i = 0; i < regions.size(); ++i) {
        work.boxes.push_back(BoxOf(*regions[i]));
        if (!work.boxes.back().Empty()) work.order.push_back(i); // else nothing to unite
    }
    work.place.assign(regions.size(), 0);
    for (std::size_t k = 0; k < work.order.size(); ++k)
        work.place[work.order[k]] = k;
    work.grid.Index(work.boxes, work.order); // no cells: see Scattered
    return work;
}

// Whether the regions lie side by side enough for parts to pay: when most of them spread over
// much of the drawing, every part reaches into every other (and the cells would list each
// region many times), so one sweep does better.
bool Scattered(const Work& work) {
    return work.order.size() > work.per_part && !work.grid.reaching.empty();
}

bool Inside(const cl::IntPoint& p, const Box& box) {
    return p.X >= box.left && p.X <= box.right && p.Y >= box.bottom && p.Y <= box.top;
}

// Whether the edge from a to b meets box, edges included.
bool Meets(const cl::IntPoint& a, const cl::IntPoint& b, const Box& box) {
    if (Inside(a, box) || Inside(b, box)) return true;
    if ((a.X < box.left && b.X < box.left) || (a.X > box.right && b.X > box.right) ||
        (a.Y < box.bottom && b.Y < box.bottom) || (a.Y > box.top && b.Y > box.top))
        return false;
    // The corners on both sides of the edge's line (or one on it): the edge crosses the box.
    int below = 0, above = 0;
    for (cl::IntPoint c : {cl::IntPoint{box.left, box.bottom}, cl::IntPoint{box.right, box.bottom},
                           cl::IntPoint{box.left, box.top}, cl::IntPoint{box.right, box.top}}) {
        __int128 side = __int128(b.X - a.X) * (c.Y - a.Y) - __int128(b.Y - a.Y) * (c.X - a.X);
        below += side <= 0;
        above += side >= 0;
    }
    return below > 0 && above > 0;
}

// Whether a region (outer contours and their holes) has any point in box.
bool Reaches(const cl::Paths& region, const Box& box) {
    int around = 0;
    for (const cl::Path& path : region) {
        for (std::size_t i = 0, n = path.size(); i < n; ++i)
            if (Meets(path[i], path[(i + 1) % n], box)) return true;
        around += cl::PointInPolygon({box.left, box.bottom}, path) != 0;
    }
    return around % 2 == 1; // no edge in the box: it lies wholly inside or outside
}

// A contour of the union of the run [first, end) that no region outside the run reaches into:
// the whole union has it, and what it holds, as they are.
bool IsFinal(Work& work, std::size_t first, std::size_t end, const cl::Path& contour) {
    Box box;
    Extend(&box, contour);
    bool final = true;
    const std::size_t now = ++work.contours_looked_at;
    work.grid.ForCells(box, [&](std::size_t cell) {
        for (std::size_t i : work.grid.reaching[cell]) {
            if (!final || work.looked_at[i] == now) continue;
            work.looked_at[i] = now;
            if ((work.place[i] < first || work.place[i] >= end) && Meet(work.boxes[i], box) &&
                Reaches(*work.regions[i], box))
                final = false;
        }
    });
    return final;
}

// The contours of outer that the union above still needs: outer itself, and its holes with
// what lies in them, except final contours, which are kept back whole.
void Split(Work& work, std::size_t first, std::size_t end, const cl::PolyNode& outer,
           std::vector<const cl::Path*>* open) {
    if (IsFinal(work, first, end, outer.Contour)) {
        work.kept_outers.push_back(&outer);
        return;
    }
    open->push_back(&outer.Contour);
    for (const cl::PolyNode* hole : outer.Childs) {
        if (IsFinal(work, first, end, hole->Contour)) {
            work.kept.push_back(hole);
            continue;
        }
        open->push_back(&hole->Contour);
        for (const cl::PolyNode* island : hole->Childs)
            Split(work, first, end, *island, open);
    }
}

cl::IntPoint Centre(const Box& box) {
    return {box.left / 2 + box.right / 2, box.bottom / 2 + box.top / 2};
}

// Orders the run [first, end) so that its first half lies left of (or below, whichever
// spreads more) its second.
std::size_t Halve(Work& work, std::size_t first, std::size_t end) {
    Box spread;
    for (std::size_t k = first; k < end; ++k)
        Extend(&spread, {Centre(work.boxes[work.order[k]])});
    bool across = spread.right - spread.left >= spread.top - spread.bottom;
    auto at = [&](std::size_t i) {
        cl::IntPoint c = Centre(work.boxes[i]);
        return across ? c.X : c.Y;
    };
    std::size_t middle = first + (end - first) / 2;
    std::nth_element(work.order.begin() + std::ptrdiff_t(first),
                     work.order.begin() + std::ptrdiff_t(middle),
                     work.order.begin() + std::ptrdiff_t(end),
                     [&](std::size_t a, std::size_t b) { return at(a) < at(b); });
    for (std::size_t k = first; k < end; ++k)
        work.place[work.order[k]] = k;
    return middle;
}

// The union of the run [first, end), from the unions of its quarters when it holds more than a
// part; kept in work.unions.
const cl::PolyTree& Unite(Work& work, std::size_t first, std::size_t end) {
    cl::Clipper clipper;
    if (end - first <= work.per_part) {
        for (std::size_t k = first; k < end; ++k)
            clipper.AddPaths(*work.regions[work.order[k]], cl::ptSubject, true);
    } else {
        std::size_t middle = Halve(work, first, end);
        std::size_t quarters[] = {first, Halve(work, first, middle), middle,
                                  Halve(work, middle, end), end};
        std::vector<const cl::Path*> open;
        for (int q = 0; q < 4; ++q)
            for (const cl::PolyNode* outer : Unite(work, quarters[q], quarters[q + 1]).Childs)
                Split(work, quarters[q], quarters[q + 1], *outer, &open);
        for (const cl::Path* contour : open)
            clipper.AddPath(*contour, cl::ptSubject, true);
    }
    // As in UniteAll, the structure comes from a second sweep over the first one's contours.
    cl::Paths flat;
    clipper.Execute(cl::ctUnion, flat, cl::pftNonZero, cl::pftNonZero);
    cl::Clipper nesting;
    nesting.AddPaths(flat, cl::ptSubject, true);
    auto& made = work.unions.emplace_back(std::make_unique<cl::PolyTree>());
    nesting.Execute(cl::ctUnion, *made, cl::pftNonZero, cl::pftNonZero);
    return *made;
}

// A point strictly inside a closed contour: on a line halfway between two rows of units (no
// corner lies on it), the middle of the widest stretch inside.
bool InsidePoint(const cl::Path& contour, double* x, double* y) {
    Box box;
    Extend(&box, contour);
    if (box.top - box.bottom < 1) return false;
    *y = double(box.bottom + (box.top - box.bottom) / 2) + 0.5;
    std::vector<double> crossings;
    for (std::size_t i = 0, n = contour.size(); i < n; ++i) {
        const cl::IntPoint &a = contour[i], &b = contour[(i + 1) % n];
        if ((double(a.Y) < *y) != (double(b.Y) < *y))
            crossings.push_back(double(a.X) +
                                (*y - double(a.Y)) * double(b.X - a.X) / double(b.Y - a.Y));
    }
    std::sort(crossings.begin(), crossings.end());
    double widest = 0;
    for (std::size_t i = 0; i + 1 < crossings.size(); i += 2)
        if (crossings[i + 1] - crossings[i] > widest) {
            widest = crossings[i + 1] - crossings[i];
            *x = (crossings[i] + crossings[i + 1]) / 2;
        }
    return widest > 0;
}

// The outer contours of a result, for finding the one a hole belongs to: their edges by bands
// of height. Contours of a result do not cross, so of the outer contours around a point inside
// a hole those smaller than the hole lie in it, and the smallest of the others holds it.
class Outers {
  public:
    // The outer contours of whole, those kept back, and those in the holes kept back.
    Outers(const cl::PolyTree& whole, const std::vector<const cl::PolyNode*>& kept_outers,
           const std::vector<const cl::PolyNode*>& kept) {
        for (const cl::PolyNode* outer : whole.Childs)
            Add(*outer);
        for (const cl::PolyNode* outer : kept_outers)
            Add(*outer);
        for (const cl::PolyNode* hole : kept)
            for (const cl::PolyNode* island : hole->Childs)
                Add(*island);
        bands_.resize(std::max<std::size_t>(1, edges_.size() / 8));
        for (std::size_t e = 0; e < edges_.size(); ++e) {
            auto [low, high] = std::minmax(edges_[e].a->Y, edges_[e].b->Y);
            for (std::size_t band = Band(double(low)); band <= Band(double(high)); ++band)
                bands_[band].push_back(e);
        }
    }

    // The outer contour hole belongs to, given a point inside it, or none.
    const cl::PolyNode* Around(const cl::Path& hole, double x, double y) const {
        std::vector<std::pair<std::size_t, int>> crossed; // outer, crossings right of x
        if (y > double(bounds_.bottom) && y < double(bounds_.top))
            for (std::size_t e : bands_[Band(y)]) {
                const cl::IntPoint &a = *edges_[e].a, &b = *edges_[e].b;
                if ((double(a.Y) < y) == (double(b.Y) < y)) continue;
                if (double(a.X) + (y - double(a.Y)) * double(b.X - a.X) / double(b.Y - a.Y) <= x)
                    continue;
                auto found = std::find_if(crossed.begin(), crossed.end(), [&](const auto& c) {
                    return c.first == edges_[e].outer;
                });
                if (found == crossed.end())
                    crossed.push_back({edges_[e].outer, 1});
                else
                    ++found->second;
            }
        const cl::PolyNode* around = nullptr;
        double smallest = HUGE_VAL, least = std::fabs(cl::Area(hole));
        for (auto [outer, count] : crossed)
            if (count % 2 == 1 && areas_[outer] > least && areas_[outer] < smallest) {
                around = nodes_[outer];
                smallest = areas_[outer];
            }
        return around;
    }

  private:
    struct Edge {
        const cl::IntPoint *a, *b;
        std::size_t outer;
    };

    void Add(const cl::PolyNode& outer) {
        std::size_t index = nodes_.size();
        nodes_.push_back(&outer);
        areas_.push_back(std::fabs(cl::Area(outer.Contour)));
        const cl::Path& contour = outer.Contour;
        Extend(&bounds_, contour);
        for (std::size_t i = 0; i < contour.size(); ++i)
            edges_.push_back({&contour[i], &contour[(i + 1) % contour.size()], index});
        for (const cl::PolyNode* hole : outer.Childs)
            for (const cl::PolyNode* island : hole->Childs)
                Add(*island);
    }

    std::size_t Band(double y) const {
        double height = double(bounds_.top - bounds_.bottom) + 1;
        double at = (y - double(bounds_.bottom)) / height * double(bands_.size());
        return std::size_t(std::clamp(at, 0.0, double(bands_.size() - 1)));
    }

    std::vector<const cl::PolyNode*> nodes_;
    std::vector<double> areas_;
    std::vector<Edge> edges_;
    Box bounds_;
    std::vector<std::vector<std::size_t>> bands_;
};

// A region as pieces that lie apart, so that a few regions of thousands of contours (a merge's
// result for one fill) are still united part by part. Contours of different pieces do not
// overlap, so the pieces fill what the region fills.
void SplitRegion(const cl::Paths& region, std::vector<cl::Paths>* pieces) {
    std::vector<Box> boxes(region.size());
    for (std::size_t k = 0; k < region.size(); ++k)
        Extend(&boxes[k], region[k]);
    for (const std::vector<std::size_t>& cluster : Clusters(boxes)) {
        cl::Paths& piece = pieces->emplace_back();
        for (std::size_t i : cluster)
            piece.push_back(region[i]);
    }
}

// One sweep over everything. Its result goes through a second sweep for the outer contours and
// their holes: asked for that structure at once, Clipper fixes the nesting of every contour
// whenever it joins two along a common edge, which shapes that only touch (a fill and the
// outline of its stroke) give it thousands of times.
Contours UniteAll(const std::vector<const cl::Paths*>& regions) {
    cl::Clipper clipper;
    for (const cl::Paths* region : regions)
        clipper.AddPaths(*region, cl::ptSubject, true);
    cl::Paths flat;
    clipper.Execute(cl::ctUnion, flat, cl::pftNonZero, cl::pftNonZero);
    return ToContours(cl::ctUnion, flat);
}

Contours UniteParts(const std::vector<const cl::Paths*>& regions, std::size_t per_part) {
    Work work = Prepare(regions, per_part);
    if (!Scattered(work)) return UniteAll(regions);
    const cl::PolyTree& whole = Unite(work, 0, work.order.size());
    Outers outers(whole, work.kept_outers, work.kept);
    ExtraHoles extra;
    for (const cl::PolyNode* hole : work.kept) {
        double x = 0, y = 0;
        const cl::PolyNode* around =
            InsidePoint(hole->Contour, &x, &y) ? outers.Around(hole->Contour, x, y) : nullptr;
        if (!around) return UniteAll(regions); // no place found: the plain way is always right
        extra[around].push_back(hole);
    }
    Contours contours;
    for (const cl::PolyNode* outer : whole.Childs)
        AddOuter(*outer, extra, &contours);
    for (const cl::PolyNode* outer : work.kept_outers)
        AddOuter(*outer, extra, &contours);
    return contours;
}

Contours UniteCluster(const std::vector<cl::Paths>& pieces, const std::vector<std::size_t>& cluster,
                      std::size_t per_part) {
    if (cluster.size() == 1) return ToContours(cl::ctUnion, pieces[cluster[0]]);
    std::vector<const cl::Paths*> parts;
    for (std::size_t i : cluster)
        parts.push_back(&pieces[i]);
    return UniteParts(parts, per_part);
}

// Clusters shared among threads when there are enough of them to pay for the threads; each
// cluster's result keeps its place.
void UniteClusters(const std::vector<cl::Paths>& pieces,
                   const std::vector<std::vector<std::size_t>>& clusters, std::size_t per_part,
                   std::vector<Contours>* united) {
    constexpr std::size_t kClustersWorthAThread = 64;
    united->resize(clusters.size());
    RunInParts(clusters.size(), kClustersWorthAThread, [&](std::size_t first, std::size_t end) {
        for (std::size_t k = first; k < end; ++k)
            (*united)[k] = UniteCluster(pieces, clusters[k], per_part);
    });
}

} // namespace

// Pieces whose bounds meet no other piece's share no point with any, nor lie in a hole of one:
// each cluster of pieces is united on its own, in sweeps as narrow as the cluster.
Contours UniteRegions(const std::vector<const cl::Paths*>& regions, std::size_t per_part) {
    std::vector<cl::Paths> pieces;
    for (const cl::Paths* region : regions)
        SplitRegion(*region, &pieces);
    std::vector<Box> boxes;
    for (const cl::Paths& piece : pieces)
        boxes.push_back(BoxOf(piece));
    std::vector<Contours> united;
    UniteClusters(pieces, Clusters(boxes), per_part, &united);
    Contours contours;
    for (Contours& part : united)
        contours.insert(contours.end(), std::make_move_iterator(part.begin()),
                        std::make_move_iterator(part.end()));
    return contours;
}

} // namespace qmgeo
