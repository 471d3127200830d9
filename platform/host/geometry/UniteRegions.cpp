// The union of many regions, part by part. Clipper's sweep visits every edge the sweep line
// crosses at every point's height, so one sweep over thousands of shapes side by side costs
// their points times the width of the whole drawing. Here the regions are split in quarters,
// by where they lie, until a part holds few; each part is united on its own, and the unions of
// four quarters are united next. A contour of a part's union that no region outside the part
// reaches into is a contour of the whole union: an outer one stays out of the sweeps above with
// all it holds, and so does a hole, so those sweeps see only the shapes along the parts'
// seams. The holes kept back go to the outer contour around them at the end. A region of many
// contours that lie apart (a merge's result for one fill) is first split into its pieces, so
// that it is parted too. The parts are laid out before any is united, so that the four quarters
// of the whole are united on threads of their own, each reading only what is laid out.
#include "BoxGrid.h"
#include "ThreadedSteps.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>

namespace qmgeo {

namespace {

// A path's bounds, and the bounds of each run of kEdgesARun of its edges (the last edge closing
// it), so that a box is compared with a few runs instead of every edge.
constexpr std::size_t kEdgesARun = 32;
struct PathRuns {
    Box box;
    std::vector<Box> runs;
};

PathRuns RunsOfPath(const cl::Path& path) {
    PathRuns made;
    Extend(&made.box, path);
    for (std::size_t from = 0, n = path.size(); from < n; from += kEdgesARun) {
        Box& run = made.runs.emplace_back();
        for (std::size_t i = from; i <= std::min(n, from + kEdgesARun); ++i)
            Extend(&run, path[i % n]);
    }
    return made;
}

// A run [first, end) of the regions' order; one of more than a part's regions is parted in
// four quarters, given by their indices among the parts.
struct Part {
    std::size_t first = 0, end = 0;
    bool parted = false;
    std::size_t quarters[4] = {};
};

// What the union reads, made before any part is united and only read while they are.
struct Work {
    const std::vector<const cl::Paths*>& regions;
    std::size_t per_part;
    std::vector<Box> boxes;
    // The regions in an order where every part is a run; place: each region's position in it.
    std::vector<std::size_t> order, place;
    Grid grid;
    std::vector<Part> parts; // the whole first
    // The bounds of each region's paths and of runs of their edges.
    std::vector<std::vector<PathRuns>> runs;
};

// What uniting a part leaves: the unions made (the kept contours lie in them), and the
// contours kept back.
struct Kept {
    std::vector<std::unique_ptr<cl::PolyTree>> unions;
    std::vector<const cl::PolyNode*> holes;  // final holes
    std::vector<const cl::PolyNode*> outers; // final outer contours, with all they hold
};

// The contour each region was last looked at for, one record a thread: a region listed in many
// cells of a large contour's box is traced once.
struct Marks {
    std::vector<std::size_t> looked_at;
    std::size_t contours = 0;
};

Work Prepare(const std::vector<const cl::Paths*>& regions, std::size_t per_part) {
    Work work{regions, std::max<std::size_t>(per_part, 1), {}, {}, {}, {}, {}, {}};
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

// Clipper's PointInPolygon over the edges from..end of path (the last one closing it): the
// crossings it counts toggle inside, and a point on an edge answers -1 at once.
int EdgesAround(const cl::IntPoint& pt, const cl::Path& path, std::size_t from, std::size_t end,
                int inside) {
    for (std::size_t i = from; i < end; ++i) {
        const cl::IntPoint &ip = path[i], &next = path[(i + 1) % path.size()];
        if (next.Y == pt.Y &&
            (next.X == pt.X || (ip.Y == pt.Y && ((next.X > pt.X) == (ip.X < pt.X)))))
            return -1;
        if ((ip.Y < pt.Y) == (next.Y < pt.Y) || (ip.X < pt.X && next.X <= pt.X)) continue;
        if (ip.X >= pt.X && next.X > pt.X) {
            inside = 1 - inside;
            continue;
        }
        double d = double(ip.X - pt.X) * double(next.Y - pt.Y) -
                   double(next.X - pt.X) * double(ip.Y - pt.Y);
        if (d == 0) return -1;
        if ((d > 0) == (next.Y > ip.Y)) inside = 1 - inside;
    }
    return inside;
}

// Whether a region (outer contours and their holes) has any point in box. Only the runs of
// edges whose bounds meet the box can meet it, and only those whose bounds reach the box's
// corner's height on its right can cross the line to its right: the answer is the one every
// edge would give.
bool Reaches(const cl::Paths& region, const std::vector<PathRuns>& runs, const Box& box) {
    const cl::IntPoint corner{box.left, box.bottom};
    int around = 0;
    for (std::size_t p = 0; p < region.size(); ++p) {
        const cl::Path& path = region[p];
        if (!Meet(runs[p].box, box)) continue; // nor can it hold the corner
        const std::size_t n = path.size();
        int inside = 0;
        for (std::size_t r = 0; r < runs[p].runs.size(); ++r) {
            const Box& run = runs[p].runs[r];
            const std::size_t from = r * kEdgesARun, end = std::min(n, from + kEdgesARun);
            if (Meet(run, box))
                for (std::size_t i = from; i < end; ++i)
                    if (Meets(path[i], path[(i + 1) % n], box)) return true;
            if (n >= 3 && inside >= 0 && run.bottom <= corner.Y && run.top >= corner.Y &&
                run.right >= corner.X)
                inside = EdgesAround(corner, path, from, end, inside);
        }
        around += inside != 0;
    }
    return around % 2 == 1; // no edge in the box: it lies wholly inside or outside
}

// A contour of the union of the run [first, end) that no region outside the run reaches into:
// the whole union has it, and what it holds, as they are.
bool IsFinal(const Work& work, Marks* marks, std::size_t first, std::size_t end,
             const cl::Path& contour) {
    Box box;
    Extend(&box, contour);
    bool final = true;
    const std::size_t now = ++marks->contours;
    work.grid.ForCells(box, [&](std::size_t cell) {
        for (std::size_t i : work.grid.reaching[cell]) {
            if (!final || marks->looked_at[i] == now) continue;
            marks->looked_at[i] = now;
            if ((work.place[i] < first || work.place[i] >= end) && Meet(work.boxes[i], box) &&
                Reaches(*work.regions[i], work.runs[i], box))
                final = false;
        }
    });
    return final;
}

// The contours of outer that the union above still needs: outer itself, and its holes with
// what lies in them, except final contours, which are kept back whole.
void Split(const Work& work, const Part& part, const cl::PolyNode& outer, Marks* marks,
           Kept* kept, std::vector<const cl::Path*>* open) {
    if (IsFinal(work, marks, part.first, part.end, outer.Contour)) {
        kept->outers.push_back(&outer);
        return;
    }
    open->push_back(&outer.Contour);
    for (const cl::PolyNode* hole : outer.Childs) {
        if (IsFinal(work, marks, part.first, part.end, hole->Contour)) {
            kept->holes.push_back(hole);
            continue;
        }
        open->push_back(&hole->Contour);
        for (const cl::PolyNode* island : hole->Childs)
            Split(work, part, *island, marks, kept, open);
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

// Parts the run [first, end) in quarters, and those again, until each holds at most a part's
// regions; the index of its part.
std::size_t PartRun(Work& work, std::size_t first, std::size_t end) {
    const std::size_t index = work.parts.size();
    work.parts.push_back({first, end});
    if (end - first <= work.per_part) return index;
    std::size_t middle = Halve(work, first, end);
    std::size_t bounds[] = {first, Halve(work, first, middle), middle, Halve(work, middle, end),
                            end};
    work.parts[index].parted = true;
    for (int q = 0; q < 4; ++q) {
        std::size_t quarter = PartRun(work, bounds[q], bounds[q + 1]);
        work.parts[index].quarters[q] = quarter;
    }
    return index;
}

void Adopt(Kept&& from, Kept* kept) {
    std::move(from.unions.begin(), from.unions.end(), std::back_inserter(kept->unions));
    kept->holes.insert(kept->holes.end(), from.holes.begin(), from.holes.end());
    kept->outers.insert(kept->outers.end(), from.outers.begin(), from.outers.end());
}

const cl::PolyTree& Unite(const Work& work, std::size_t index, Marks* marks, Kept* kept);

// The contours of a parted part's quarters that its union still needs. The quarters are
// united on threads of their own unless this runs on one already; taken in order, what they
// keep back comes in the order one thread keeps it.
std::vector<const cl::Path*> OpenContours(const Work& work, const Part& part, Marks* marks,
                                          Kept* kept) {
    Kept quarters[4];
    const cl::PolyTree* unions[4] = {};
    RunInParts(4, 1, [&](std::size_t first, std::size_t end) {
        Marks own;
        const bool alone = first > 0 || end < 4; // on a thread of its own
        if (alone) own.looked_at.assign(work.regions.size(), 0);
        for (std::size_t q = first; q < end; ++q)
            unions[q] = &Unite(work, part.quarters[q], alone ? &own : marks, &quarters[q]);
    });
    std::vector<const cl::Path*> open;
    for (int q = 0; q < 4; ++q) {
        Adopt(std::move(quarters[q]), kept);
        for (const cl::PolyNode* outer : unions[q]->Childs)
            Split(work, work.parts[part.quarters[q]], *outer, marks, kept, &open);
    }
    return open;
}

// The union of a part, from the unions of its quarters when it is parted; kept in
// kept->unions.
const cl::PolyTree& Unite(const Work& work, std::size_t index, Marks* marks, Kept* kept) {
    const Part& part = work.parts[index];
    cl::Clipper clipper;
    if (!part.parted) {
        for (std::size_t k = part.first; k < part.end; ++k)
            clipper.AddPaths(*work.regions[work.order[k]], cl::ptSubject, true);
    } else {
        for (const cl::Path* contour : OpenContours(work, part, marks, kept))
            clipper.AddPath(*contour, cl::ptSubject, true);
    }
    // As in UniteAll, the structure comes from a second sweep over the first one's contours.
    cl::Paths flat;
    clipper.Execute(cl::ctUnion, flat, cl::pftNonZero, cl::pftNonZero);
    cl::Clipper nesting;
    nesting.AddPaths(flat, cl::ptSubject, true);
    auto& made = kept->unions.emplace_back(std::make_unique<cl::PolyTree>());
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
    PartRun(work, 0, work.order.size());
    work.runs.resize(regions.size());
    for (std::size_t i : work.order)
        for (const cl::Path& path : *regions[i])
            work.runs[i].push_back(RunsOfPath(path));
    Marks marks{std::vector<std::size_t>(regions.size(), 0)};
    Kept kept;
    const cl::PolyTree& whole = Unite(work, 0, &marks, &kept);
    Outers outers(whole, kept.outers, kept.holes);
    ExtraHoles extra;
    for (const cl::PolyNode* hole : kept.holes) {
        double x = 0, y = 0;
        const cl::PolyNode* around =
            InsidePoint(hole->Contour, &x, &y) ? outers.Around(hole->Contour, x, y) : nullptr;
        if (!around) return UniteAll(regions); // no place found: the plain way is always right
        extra[around].push_back(hole);
    }
    Contours contours;
    for (const cl::PolyNode* outer : whole.Childs)
        AddOuter(*outer, extra, &contours);
    for (const cl::PolyNode* outer : kept.outers)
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
