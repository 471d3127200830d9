// The union of many regions part by part against the union of all of them in one sweep: the
// same contours (count, areas, outer contours first with their holes after them) for shapes
// that overlap across the parts' seams, that fall apart into clusters, that nest, and that
// all lie on one background, each also as a few regions of many contours.
#include "GeometryFixture.h"
#include "geometry/GeometryInternal.h"

#include <algorithm>
#include <functional>
#include <random>

namespace geotest {
namespace {

namespace cl = ClipperLib;

cl::Paths Region(const std::vector<std::vector<Segment>>& contours) {
    cl::Clipper clipper;
    for (const auto& contour : contours) {
        qmgeo::Polyline line;
        EXPECT_TRUE(qmgeo::FlattenOutline(contour, true, qmgeo::kTolerance, &line));
        clipper.AddPath(qmgeo::ToClipper(line), cl::ptSubject, true);
    }
    cl::Paths region;
    clipper.Execute(cl::ctUnion, region, cl::pftNonZero, cl::pftNonZero);
    return region;
}

// Shoelace area, positive clockwise (y upwards).
double SignedArea(const qmgeo::Polyline& line) {
    double sum = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const Point &a = line[i], &b = line[(i + 1) % line.size()];
        sum += (b.h - a.h) * (b.v + a.v) / 2;
    }
    return sum;
}

// Every hole comes after the outer contour it lies in, before the next outer contour.
void ExpectOuterThenHoles(const qmgeo::Contours& contours) {
    ASSERT_FALSE(contours.empty());
    EXPECT_GT(SignedArea(contours[0]), 0) << "the first contour is an outer one";
    cl::Path outer;
    for (std::size_t i = 0; i < contours.size(); ++i) {
        if (SignedArea(contours[i]) > 0) {
            outer = qmgeo::ToClipper(contours[i]);
            continue;
        }
        EXPECT_NE(cl::PointInPolygon(qmgeo::ToClipper(contours[i][0]), outer), 0)
            << "hole " << i << " is not inside the outer contour before it";
    }
}

// Each contour's area with the area of the outer contour it belongs to (its own, for an outer
// one), in order.
std::vector<std::pair<double, double>> AreasAndOwners(const qmgeo::Contours& contours) {
    std::vector<std::pair<double, double>> areas;
    double owner = 0;
    for (const auto& line : contours) {
        double area = SignedArea(line);
        if (area > 0) owner = area;
        areas.push_back({area, owner});
    }
    std::sort(areas.begin(), areas.end());
    return areas;
}

void ExpectSameUnion(const qmgeo::Contours& parts, const qmgeo::Contours& whole) {
    ASSERT_EQ(parts.size(), whole.size());
    auto a = AreasAndOwners(parts), b = AreasAndOwners(whole);
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_NEAR(a[i].first, b[i].first, 0.01 + 1e-6 * std::fabs(b[i].first)) << i;
        EXPECT_NEAR(a[i].second, b[i].second, 0.01 + 1e-6 * b[i].second) << i;
    }
    ExpectOuterThenHoles(parts);
}

// Circles and squares on a grid, each overlapping its neighbours: one shape with a hole
// between every four of them.
std::vector<cl::Paths> OverlappingGrid() {
    std::mt19937 random(3);
    std::uniform_real_distribution<double> jitter(-2, 2), radius(4.5, 7.5);
    std::vector<cl::Paths> regions;
    for (int i = 0; i < 400; ++i) {
        double h = (i % 20) * 10 + jitter(random), v = (i / 20) * 10 + jitter(random);
        double r = radius(random);
        regions.push_back(
            Region({i % 3 ? Circle(h, v, r) : Rectangle(h - r, v - r, h + r, v + r)}));
    }
    return regions;
}

// Clusters of nine overlapping squares, far apart.
std::vector<cl::Paths> DisjointClusters() {
    std::vector<cl::Paths> regions;
    for (int cluster = 0; cluster < 25; ++cluster)
        for (int k = 0; k < 9; ++k) {
            double h = (cluster % 5) * 100 + (k % 3) * 8, v = (cluster / 5) * 100 + (k / 3) * 8;
            regions.push_back(Region({Rectangle(h, v, h + 10, v + 10)}));
        }
    return regions;
}

// Pairs of overlapping squares far apart, enough of them to be united on several threads.
std::vector<cl::Paths> ManyPairs() {
    std::vector<cl::Paths> regions;
    for (int pair = 0; pair < 400; ++pair) {
        double h = (pair % 20) * 30, v = (pair / 20) * 30;
        regions.push_back(Region({Rectangle(h, v, h + 10, v + 10)}));
        regions.push_back(Region({Rectangle(h + 5, v + 5, h + 15, v + 15)}));
    }
    return regions;
}

// Rings with a disc in their holes, the discs listed after all rings: the disc of a ring
// often falls into another part than its ring.
std::vector<cl::Paths> RingsWithDiscs() {
    std::vector<cl::Paths> rings, discs;
    for (int i = 0; i < 36; ++i) {
        double h = (i % 6) * 50, v = (i / 6) * 50;
        rings.push_back(Region({Circle(h, v, 20), Circle(h, v, 12, false)}));
        discs.push_back(Region({Circle(h + (i % 3), v, 6)}));
    }
    rings.insert(rings.end(), discs.begin(), discs.end());
    return rings;
}

// Small shapes with holes between them, all on one rectangle that covers them: no hole
// survives.
std::vector<cl::Paths> OnABackground() {
    std::vector<cl::Paths> regions = OverlappingGrid();
    regions.insert(regions.begin() + 150, Region({Rectangle(-20, -20, 220, 220)}));
    return regions;
}

// One ring far from a sheet of overlapping shapes, with a disc in its hole: a hole final in
// its own part that holds an island.
std::vector<cl::Paths> AnIslandFarAway() {
    std::vector<cl::Paths> regions = OverlappingGrid();
    regions.push_back(Region({Circle(1000, 1000, 50), Circle(1000, 1000, 30, false)}));
    regions.push_back(Region({Circle(1000, 1000, 20)}));
    return regions;
}

// Rings in rings with a disc in the middle: holes of outer contours that lie inside other
// outer contours' holes.
std::vector<cl::Paths> Nested() {
    std::vector<cl::Paths> regions;
    for (int i = 0; i < 9; ++i) {
        double h = (i % 3) * 150, v = (i / 3) * 150;
        regions.push_back(Region({Circle(h, v, 10)}));
        regions.push_back(Region({Circle(h, v, 50), Circle(h, v, 40, false)}));
        regions.push_back(Region({Circle(h, v, 30), Circle(h, v, 20, false)}));
    }
    return regions;
}

// Large squares all over each other: every part would reach into every other.
std::vector<cl::Paths> AllOverEachOther() {
    std::mt19937 random(5);
    std::uniform_real_distribution<double> at(0, 50);
    std::vector<cl::Paths> regions;
    for (int i = 0; i < 150; ++i) {
        double h = at(random), v = at(random);
        regions.push_back(Region({Rectangle(h - 100, v - 100, h + 100, v + 100)}));
    }
    return regions;
}

// Rows of rings with a disc in their holes, a thin bar across each row through every ring's
// hole above its disc: each row is one cluster, and the holes its bar reaches are united again
// with their discs above the parts that hold them.
std::vector<cl::Paths> BarsThroughRings() {
    std::vector<cl::Paths> regions;
    for (int i = 0; i < 36; ++i) {
        double h = (i % 6) * 50, v = (i / 6) * 50;
        regions.push_back(Region({Circle(h, v, 20), Circle(h, v, 12, false)}));
        regions.push_back(Region({Circle(h, v, 6)}));
        if (i % 6 == 5) regions.push_back(Region({Rectangle(-30, v + 8, 280, v + 10)}));
    }
    return regions;
}

// Square frames of four bars each inside the hole of one large ring, the frames of a pair
// joined by a bar between them: a frame's hole is whole before the join reaches its outline,
// and the joined pair, inside the ring's hole, owns it.
std::vector<cl::Paths> FramesInABigRing() {
    std::vector<cl::Paths> regions = {Region({Circle(200, 200, 400), Circle(200, 200, 380, false)})};
    for (int pair = 0; pair < 8; ++pair) {
        double v = (pair / 2) * 100, h0 = (pair % 2) * 200;
        for (double h : {h0, h0 + 100}) {
            regions.push_back(Region({Rectangle(h, v, h + 40, v + 6)}));
            regions.push_back(Region({Rectangle(h, v + 34, h + 40, v + 40)}));
            regions.push_back(Region({Rectangle(h, v, h + 6, v + 40)}));
            regions.push_back(Region({Rectangle(h + 34, v, h + 40, v + 40)}));
        }
        regions.push_back(Region({Rectangle(h0 + 38, v + 18, h0 + 102, v + 22)}));
    }
    return regions;
}

// The shapes of scene in three regions of many contours each (i % 3), as a merge gives one
// region of thousands of contours for each fill.
std::function<std::vector<cl::Paths>()> InThree(std::vector<cl::Paths> (*scene)()) {
    return [scene] {
        std::vector<cl::Paths> three(3);
        std::vector<cl::Paths> regions = scene();
        for (std::size_t i = 0; i < regions.size(); ++i)
            three[i % 3].insert(three[i % 3].end(), regions[i].begin(), regions[i].end());
        return three;
    };
}

struct Scene {
    const char* name;
    std::function<std::vector<cl::Paths>()> make;
};

TEST(UniteRegionsTest, PartByPartGivesTheUnionOfAllInOneSweep) {
    Scene scenes[] = {{"overlapping grid", OverlappingGrid},
                      {"disjoint clusters", DisjointClusters},
                      {"many pairs", ManyPairs},
                      {"rings with discs", RingsWithDiscs},
                      {"on a background", OnABackground},
                      {"an island far away", AnIslandFarAway},
                      {"nested", Nested},
                      {"all over each other", AllOverEachOther},
                      {"bars through rings", BarsThroughRings},
                      {"frames in a big ring", FramesInABigRing},
                      {"overlapping grid in three", InThree(OverlappingGrid)},
                      {"disjoint clusters in three", InThree(DisjointClusters)},
                      {"rings with discs in three", InThree(RingsWithDiscs)},
                      {"nested in three", InThree(Nested)}};
    for (const Scene& scene : scenes) {
        std::vector<cl::Paths> regions = scene.make();
        std::vector<const cl::Paths*> pointers;
        cl::Paths all;
        for (const cl::Paths& region : regions) {
            pointers.push_back(&region);
            all.insert(all.end(), region.begin(), region.end());
        }
        qmgeo::Contours whole = qmgeo::ToContours(cl::ctUnion, all);
        for (std::size_t per_part : {1, 3, 16, 100000}) {
            SCOPED_TRACE(std::string(scene.name) + ", parts of " + std::to_string(per_part));
            ExpectSameUnion(qmgeo::UniteRegions(pointers, per_part), whole);
        }
    }
}

TEST(UniteRegionsTest, NoRegionsGiveNothing) {
    cl::Paths empty;
    EXPECT_TRUE(qmgeo::UniteRegions({}, 1).empty());
    EXPECT_TRUE(qmgeo::UniteRegions({&empty, &empty, &empty}, 1).empty());
}

// 30 x 30 square frames (10 pt, a hole of 7 pt) 8 pt apart: each frame covers a strip of its
// neighbours' holes, so every hole shrinks to 6 pt across (6.5 pt at the ends of a row or
// column). Enough objects for the pathfinder to unite them part by part.
TEST_F(GeometryTest, UniteOfNineHundredOverlappingFramesKeepsWhatTheyLeaveOfEveryHole) {
    for (int i = 0; i < 900; ++i) {
        double h = (i % 30) * 8, v = (i / 30) * 8;
        AddCompound({Rectangle(h, v, h + 10, v + 10),
                     Rectangle(h + 1.5, v + 1.5, h + 8.5, v + 8.5, false)});
    }
    ASSERT_EQ(qmgeo::RunPathfinder(*doc, qmgeo::Pathfinder::Unite), Status::Ok);
    std::vector<ArtRef> made = Selected();
    ASSERT_EQ(made.size(), 1u);
    std::vector<double> areas = ContourAreas(made[0]);
    ASSERT_EQ(areas.size(), 901u);
    EXPECT_NEAR(areas[0], 242.0 * 242, 1e-6);
    for (std::size_t i = 1; i < areas.size(); ++i)
        EXPECT_LT(areas[i], 0) << "contour " << i;
    double holes = 2 * 6.5 + 28 * 6;
    EXPECT_NEAR(Area(made[0]), 242.0 * 242 - holes * holes, 1e-6);
}

} // namespace
} // namespace geotest
