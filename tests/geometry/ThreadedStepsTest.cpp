// Operations on more shapes than one batch, their work shared among threads: each shape gets
// what it gets alone, every shape is stepped once and in order, a stop at a batch's edge changes
// nothing, and a shape refused in a later batch is answered at its own step.
#include "GeometryFixture.h"

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>

namespace geotest {
namespace {

using Operation = std::function<Status(Document&, const qmgeo::Progress&)>;

// Two batches' worth of shapes (a batch is 1024), the second one shared among threads too.
constexpr int kShapes = 1024 + 300;

struct Case {
    const char* name;
    Operation run;
};

const Case kCases[] = {
    {"offset",
     [](Document& d, const qmgeo::Progress& p) {
         return qmgeo::OffsetSelection(d, 1.5, LineJoin::Miter, 4, p);
     }},
    {"stroke outlines",
     [](Document& d, const qmgeo::Progress& p) { return qmgeo::OutlineSelectedStrokes(d, p); }},
    {"merge",
     [](Document& d, const qmgeo::Progress& p) {
         return qmgeo::RunPathfinder(d, qmgeo::Pathfinder::Merge, p);
     }},
    {"unite",
     [](Document& d, const qmgeo::Progress& p) {
         return qmgeo::RunPathfinder(d, qmgeo::Pathfinder::Unite, p);
     }},
};

// Counts the polls and stops at one of them (0: never).
struct Watch {
    long stop_at = 0, polls = 0;
    qmgeo::Progress progress() {
        return {nullptr,
                [](void* c) {
                    auto* watch = static_cast<Watch*>(c);
                    return ++watch->polls == watch->stop_at;
                },
                this};
    }
};

struct ThreadedStepsTest : GeometryTest {
    // Shape i of the drawing: circles and polygons of several sizes and strokes, each apart
    // from the others, so what it becomes depends on it alone.
    void AddShape(int i) {
        double h = (i % 50) * 30, v = (i / 50) * 30, r = 3 + i % 7;
        ArtRef shape = AddPath(i % 3 ? Circle(h, v, r) : Polygon(h, v, r, 3 + i % 5),
                               Gray(i % 2 ? 0.2 : 0.7));
        StrokeStyle stroke;
        stroke.width = 0.5 + i % 4;
        stroke.join = i % 2 ? LineJoin::Round : LineJoin::Miter;
        if (i % 5) Stroke(shape, stroke, i % 4 != 0);
    }

    // The drawing's objects, their selection and their anchors, front to back.
    std::string Drawing() {
        std::ostringstream out;
        out.precision(17);
        for (ArtRef art : LayerArt(*doc, NthLayer(*doc, 0))) {
            out << int(GetArt(*doc, art)->type) << ' ' << GetArt(*doc, art)->attributes << ':';
            for (ArtRef path : Contours(art))
                for (const Segment& s : GetArt(*doc, path)->path->segments)
                    out << ' ' << s.p.h << ',' << s.p.v;
            out << '\n';
        }
        return out.str();
    }
};

TEST_F(ThreadedStepsTest, EachShapeGetsWhatItGetsAlone) {
    for (const Case& c : kCases) {
        if (std::string(c.name) == "merge" || std::string(c.name) == "unite") continue;
        SCOPED_TRACE(c.name);
        std::string alone;
        for (int i = 0; i < kShapes; ++i) {
            doc = NewDocument();
            AddShape(i);
            ASSERT_EQ(c.run(*doc, {}), Status::Ok) << i;
            alone += Drawing();
        }
        doc = NewDocument();
        for (int i = 0; i < kShapes; ++i)
            AddShape(i);
        ASSERT_EQ(c.run(*doc, {}), Status::Ok);
        EXPECT_EQ(Drawing(), alone);
    }
}

// Every shape is stepped once (a merge steps again through the filled ones), and a stop at the
// first step, at the edges of a batch and at the last changes nothing.
TEST_F(ThreadedStepsTest, AStopAtABatchsEdgeChangesNothing) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        doc = NewDocument();
        for (int i = 0; i < kShapes; ++i)
            AddShape(i);
        const std::string before = Drawing();
        Watch all;
        ASSERT_EQ(c.run(*doc, all.progress()), Status::Ok);
        EXPECT_NE(Drawing(), before);
        const long steps = all.polls;
        if (std::string(c.name) == "merge")
            EXPECT_GT(steps, kShapes + 1024); // past the second pass's first batch
        else
            EXPECT_EQ(steps, kShapes);
        for (long stop : {1L, 1024L, 1025L, kShapes + 1024L + 1, steps}) {
            if (stop > steps) continue;
            doc = NewDocument();
            for (int i = 0; i < kShapes; ++i)
                AddShape(i);
            Watch watch;
            watch.stop_at = stop;
            EXPECT_EQ(c.run(*doc, watch.progress()), Status::Cancelled) << "at step " << stop;
            EXPECT_EQ(watch.polls, stop);
            EXPECT_EQ(Drawing(), before) << "at step " << stop;
        }
    }
}

// A shape out of range in the second batch: its step is taken, none after it, and nothing
// changes.
TEST_F(ThreadedStepsTest, AShapeRefusedInALaterBatchIsAnsweredAtItsStep) {
    constexpr int kRefused = 1100;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        doc = NewDocument();
        for (int i = 0; i < kShapes; ++i) {
            if (i == kRefused)
                Stroke(AddPath(Rectangle(0, 0, 2e6, 10)), StrokeStyle{}, true);
            else
                AddShape(i);
        }
        const std::string before = Drawing();
        Watch watch;
        EXPECT_EQ(c.run(*doc, watch.progress()), Status::BadParameter);
        EXPECT_EQ(watch.polls, kRefused + 1);
        EXPECT_EQ(Drawing(), before);
    }
}

// One compound path of many contours apart, some of them rings with a hole, flattened and
// filled on threads: its offset covers what the offsets of its contours as shapes of their own
// cover, contour for contour.
TEST_F(ThreadedStepsTest, ACompoundPathOfManyContoursIsFilledWhole) {
    auto contours = [](int i) {
        double h = (i % 50) * 30, v = (i / 50) * 30, r = 3 + i % 7;
        std::vector<std::vector<Segment>> ring{Circle(h, v, r)};
        if (i % 3 == 0) ring.push_back(Circle(h, v, r / 2, false));
        return ring;
    };
    auto offset_areas = [&](bool compound) {
        doc = NewDocument();
        if (compound) {
            std::vector<std::vector<Segment>> all;
            for (int i = 0; i < kShapes; ++i)
                for (const auto& contour : contours(i))
                    all.push_back(contour);
            AddCompound(all);
        } else {
            for (int i = 0; i < kShapes; ++i)
                AddCompound(contours(i));
        }
        EXPECT_EQ(qmgeo::OffsetSelection(*doc, 1, LineJoin::Round, 4), Status::Ok);
        std::vector<double> areas;
        for (ArtRef made : Selected())
            for (double area : ContourAreas(made))
                areas.push_back(area);
        std::sort(areas.begin(), areas.end());
        return areas;
    };
    const std::vector<double> alone = offset_areas(false), whole = offset_areas(true);
    ASSERT_EQ(whole.size(), alone.size());
    EXPECT_EQ(alone.size(), std::size_t(kShapes + (kShapes + 2) / 3));
    for (std::size_t k = 0; k < whole.size(); ++k)
        EXPECT_NEAR(whole[k], alone[k], 0.01) << k; // the sweeps round apart
}

} // namespace
} // namespace geotest
