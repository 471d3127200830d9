// The host's long operations count their steps for the progress display and stop, changing
// nothing, when the caller asks them to at any step.
#include "GeometryFixture.h"

#include <functional>
#include <string>

namespace geotest {
namespace {

// Records what an operation reports and asks it to stop at one poll (0: never).
struct Watch {
    long stop_at = 0, polls = 0;
    std::vector<std::pair<long, long>> reports; // done, total

    qmgeo::Progress progress() {
        return {[](void* c, long done, long total) {
                    static_cast<Watch*>(c)->reports.push_back({done, total});
                },
                [](void* c) {
                    auto* watch = static_cast<Watch*>(c);
                    return ++watch->polls == watch->stop_at;
                },
                this};
    }
};

using Operation = std::function<Status(Document&, const qmgeo::Progress&)>;

struct ProgressTest : GeometryTest {
    static constexpr int kShapes = 12;

    // Overlapping stroked squares in a row, filled in two greys, all selected.
    void Draw() {
        doc = NewDocument();
        for (int i = 0; i < kShapes; ++i) {
            ArtRef square = AddPath(Rectangle(i * 8, 0, i * 8 + 10, 10), Gray(i % 2 ? 0.2 : 0.7));
            Stroke(square, StrokeStyle{}, true);
        }
    }

    // What the operations could change: the objects, their selection and their paint.
    std::string State() {
        std::string state;
        for (ArtRef art : LayerArt(*doc, NthLayer(*doc, 0))) {
            const PathStyle style = GetStyle(*doc, art);
            state += std::to_string(art.index) + ":" + std::to_string(art.generation) + ":" +
                     std::to_string(GetArt(*doc, art)->attributes) + ":" +
                     std::to_string(style.fill_paint) + std::to_string(style.stroke_paint) + " ";
        }
        return state;
    }
};

TEST_F(ProgressTest, EachOperationCountsItsStepsAndAStopAtAnyStepChangesNothing) {
    const struct {
        const char* name;
        Operation run;
        long steps; // one a selected shape, twice for a merge
    } cases[] = {
        {"unite",
         [](Document& d, const qmgeo::Progress& p) {
             return qmgeo::RunPathfinder(d, qmgeo::Pathfinder::Unite, p);
         },
         kShapes},
        {"merge",
         [](Document& d, const qmgeo::Progress& p) {
             return qmgeo::RunPathfinder(d, qmgeo::Pathfinder::Merge, p);
         },
         2 * kShapes},
        {"offset",
         [](Document& d, const qmgeo::Progress& p) {
             return qmgeo::OffsetSelection(d, 2, LineJoin::Round, 4, p);
         },
         kShapes},
        {"stroke outlines",
         [](Document& d, const qmgeo::Progress& p) { return qmgeo::OutlineSelectedStrokes(d, p); },
         kShapes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Draw();
        Watch all;
        ASSERT_EQ(c.run(*doc, all.progress()), Status::Ok);
        EXPECT_EQ(all.polls, c.steps);
        ASSERT_FALSE(all.reports.empty());
        EXPECT_EQ(all.reports.front(), std::make_pair(1L, c.steps));
        EXPECT_EQ(all.reports.back(), std::make_pair(c.steps, c.steps));
        for (long stop : {1L, c.steps / 2, c.steps}) {
            Draw();
            const std::string before = State();
            Watch stopped;
            stopped.stop_at = stop;
            EXPECT_EQ(c.run(*doc, stopped.progress()), Status::Cancelled) << "at step " << stop;
            EXPECT_EQ(stopped.polls, stop);
            EXPECT_EQ(State(), before) << "at step " << stop;
        }
    }
}

} // namespace
} // namespace geotest
