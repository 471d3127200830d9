// The host's outline-stroke command, offset action and pathfinder, called as the commands call
// them, with results checked against formulas.
#include "CommandsFixture.h"

#include <cmath>

#include "AIPath.h"
#include "ArtPreparation.h"
#include "ArtSets.h"
#include "ErrorCodes.h"
#include "ExtractFrame.h"
#include "HostOperations.h"
#include "PathGeometry.h"
#include "SuitePointers.h"

namespace {

// A rectangle in the document's y-up points, clockwise, as SVG path data.
std::string Rect(double left, double bottom, double width, double height) {
    double top = bottom + height, right = left + width;
    return "M" + std::to_string(left) + " " + std::to_string(-bottom) + " L" +
           std::to_string(left) + " " + std::to_string(-top) + " L" + std::to_string(right) + " " +
           std::to_string(-top) + " L" + std::to_string(right) + " " + std::to_string(-bottom) +
           " Z";
}

std::string Layer(const std::string& paths) {
    return "<g inkscape:groupmode='layer' inkscape:label='A'>" + paths + "</g>";
}

std::string Filled(const std::string& d) {
    return "<path d='" + d + "' fill='#000'/>";
}

// Outline's last step on its work copies, over the selection.
int32_t DisposeSelection() {
    HeldArtSet selection;
    if (int32_t result = GetSelectedArtSet(&selection.set, &selection.count); result != 0)
        return result;
    return DisposeNonGroupArt(selection.set);
}

struct HostOperationsTest : CommandsFixture {
    double Area(AIArtHandle path) {
        AIReal area = 0;
        EXPECT_EQ(sAIPath->GetPathArea(path, &area), 0);
        return area;
    }
    qmdoc::Rect Bounds(AIArtHandle art) {
        qmdoc::Rect bounds{};
        EXPECT_TRUE(qmdoc::ArtBounds(Doc(), ToRef(art), &bounds));
        return bounds;
    }
    // Selected paths and compound paths, front first.
    std::vector<AIArtHandle> SelectedShapes() {
        std::vector<AIArtHandle> shapes;
        for (AIArtHandle art : Selected()) {
            qmdoc::ArtType type = ArtOf(art).type;
            if (type == qmdoc::ArtType::CompoundPath ||
                (type == qmdoc::ArtType::Path &&
                 ArtOf(ToHandle(qmdoc::Parent(Doc(), ToRef(art)))).type !=
                     qmdoc::ArtType::CompoundPath))
                shapes.push_back(art);
        }
        return shapes;
    }
};

TEST_F(HostOperationsTest, UnknownMenuItemIsNotFound) {
    Open(Page(Layer(Filled(Rect(0, 0, 10, 10)))));
    EXPECT_EQ(InvokeMenuItemByName("No Such Item", "AI Menu", "AI Go"), kMenuItemNotFoundError);
}

// Two items share the name: the first one added runs. The second, with no command behind it,
// would outline nothing.
TEST_F(HostOperationsTest, TheFirstOfTwoItemsOfOneNameRuns) {
    ASSERT_EQ(host_add_menu_item(host, "Path", "OffsetPath v22", "Copy"), 0);
    Open(Page(Layer("<path d='M0 0 L100 0' fill='none' stroke='#000' stroke-width='2'/>")));
    SelectAll();
    ASSERT_EQ(InvokeMenuItemByName("OffsetPath v22", "AI Menu", "AI Go"), 0);
    std::vector<AIArtHandle> shapes = OfType(qmdoc::ArtType::Path);
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_NEAR(std::fabs(Area(shapes[0])), 200, 0.5);
}

// Strokes thinner than 0.01 pt are widened before they are outlined; 0.01 stays; paths shorter
// than 1 pt are dropped first.
TEST_F(HostOperationsTest, OutlinedStrokesHaveTheirWidthsAreas) {
    const struct {
        const char* width;
        double length, area; // area of the outline; 0: the path is gone
    } cases[] = {{"0.005", 100, 1.0}, {"0.01", 100, 1.0}, {"0.02", 100, 2.0}, {"2", 0.5, 0}};
    for (const auto& c : cases) {
        Open(Page(Layer("<path d='M0 0 L" + std::to_string(c.length) +
                        " 0' fill='none' stroke='#000' stroke-width='" + c.width + "'/>")));
        SelectAll();
        ASSERT_EQ(OutlineSelectedStrokes(), 0) << c.width;
        std::vector<AIArtHandle> paths = OfType(qmdoc::ArtType::Path);
        if (c.area == 0) {
            EXPECT_TRUE(paths.empty()) << c.width;
            continue;
        }
        ASSERT_EQ(paths.size(), 1u) << c.width;
        EXPECT_NEAR(std::fabs(Area(paths[0])), c.area, c.area * 0.01) << c.width;
        EXPECT_TRUE(ArtOf(paths[0]).attributes & qmdoc::kSelected);
    }
}

// A 100 x 50 pt rectangle grown by 10 pt with each join key: the area tells the join.
TEST_F(HostOperationsTest, JoinKeysChooseTheJoin) {
    const double grown = 120.0 * 70.0, d = 10;
    const struct {
        const char* key;
        double area;
    } cases[] = {{"<kMiterJoinType>", grown},
                 {"<kRoundJoinType>", grown - (4 - M_PI) * d * d},
                 {"<kBevelJoinType>", grown - 2 * d * d},
                 {"anything", grown - 2 * d * d}};
    for (const auto& c : cases) {
        Open(Page(Layer(Filled(Rect(0, 0, 100, 50)))));
        SelectAll();
        ASSERT_EQ(OffsetSelection(10, c.key, 4), 0) << c.key;
        std::vector<AIArtHandle> shapes = SelectedShapes();
        ASSERT_EQ(shapes.size(), 1u) << c.key;
        EXPECT_NEAR(std::fabs(Area(shapes[0])), c.area, c.area * 0.001) << c.key;
    }
}

TEST_F(HostOperationsTest, ZeroOffsetBecomesAThousandthOfAPoint) {
    Open(Page(Layer(Filled(Rect(0, 0, 100, 50)))));
    SelectAll();
    ASSERT_EQ(OffsetSelection(0, "<kMiterJoinType>", 4), 0);
    std::vector<AIArtHandle> shapes = SelectedShapes();
    ASSERT_EQ(shapes.size(), 1u);
    qmdoc::Rect b = Bounds(shapes[0]);
    EXPECT_NEAR(b.right - b.left, 100.002, 1e-6);
    EXPECT_NEAR(b.top - b.bottom, 50.002, 1e-6);
}

// A negative offset drops a clockwise path no larger than the offset each way before the
// action runs; one that is taller than the offset stays.
TEST_F(HostOperationsTest, PathsTheOffsetShrinksAwayAreDroppedFirst) {
    const struct {
        double width, height;
        size_t left;
    } cases[] = {{2, 5, 1}, {2, 2, 0}, {3, 3, 0}};
    for (const auto& c : cases) {
        Open(Page(Layer(Filled(Rect(0, 0, c.width, c.height)))));
        SelectAll();
        ASSERT_EQ(OffsetSelection(-3, "<kMiterJoinType>", 4), 0);
        EXPECT_EQ(OfType(qmdoc::ArtType::Path).size(), c.left) << c.width << " x " << c.height;
    }
}

TEST_F(HostOperationsTest, UniteNeedsTwoObjects) {
    Open(Page(Layer(Filled(Rect(0, 0, 10, 10)))));
    SelectAll();
    host_record_calls(host, true);
    ASSERT_EQ(UniteSelection(), 0);
    for (const HostCall& call : host_calls(host))
        EXPECT_NE(call.function, "DoUniteEffect");
    EXPECT_EQ(OfType(qmdoc::ArtType::Path).size(), 1u);
}

// Unite, merge and back-minus-front of two overlapping 10 x 10 squares, offset by 5 each way.
TEST_F(HostOperationsTest, PathfinderWrappersLeaveTheirResultSelected) {
    const struct {
        const char* name;
        int32_t (*run)();
        double area;
    } cases[] = {{"unite", UniteSelection, 175},
                 {"merge", MergeSelection, 175},
                 {"back minus front", MinusFrontSelection, 75}};
    for (const auto& c : cases) {
        Open(Page(Layer(Filled(Rect(0, 0, 10, 10)) + Filled(Rect(5, 5, 10, 10)))));
        SelectAll();
        ASSERT_EQ(c.run(), 0) << c.name;
        double area = 0;
        for (AIArtHandle shape : SelectedShapes()) {
            if (ArtOf(shape).type == qmdoc::ArtType::Path) area += std::fabs(Area(shape));
        }
        EXPECT_NEAR(area, c.area, 0.01) << c.name;
    }
}

TEST_F(HostOperationsTest, CancelKeyEndsAPathfinderRunQuietly) {
    Open(Page(Layer(Filled(Rect(0, 0, 10, 10)) + Filled(Rect(5, 5, 10, 10)))));
    SelectAll();
    host_set_cancel_at(host, host_cancel_polls(host) + 1);
    EXPECT_EQ(UniteSelection(), kUserCanceledError);
}

// The host's own operations stop at the cancel key with its cancelled answer: for the commands
// that is the user's cancel, never an error to report.
TEST_F(HostOperationsTest, TheHostStoppingAtTheCancelKeyIsTheUsersCancel) {
    const struct {
        const char* name;
        int32_t (*run)();
        long before; // the command's own polls before the host's operation
    } cases[] = {
        {"outline strokes", [] { return OutlineSelectedStrokes(); }, 0},
        // the nesting pass's three passes and the shrink check over the two paths
        {"offset", [] { return OffsetSelection(2, "<kRoundJoinType>", 4); }, 8},
        {"merge", [] { return MergeSelection(); }, 0},
    };
    for (const auto& c : cases) {
        Open(Page(Layer("<path d='" + Rect(0, 0, 10, 10) + "' fill='#000' stroke='#f00'/>" +
                        Filled(Rect(20, 0, 10, 10)))));
        SelectAll();
        const size_t objects = Selected().size();
        // inside, at the second shape
        host_set_cancel_at(host, host_cancel_polls(host) + c.before + 2);
        EXPECT_EQ(c.run(), kUserCanceledError) << c.name;
        EXPECT_EQ(Selected().size(), objects) << c.name;
    }
}

// The command's own loops over the selected paths count them on the progress display and stop
// at the cancel key: a cancel at the nth poll of the loop ends it there with the user's cancel,
// the display showing n of its total; without a cancel each loop polls once a path and pass.
TEST_F(HostOperationsTest, TheCommandsOwnLoopsShowProgressAndStopAtTheCancelKey) {
    const struct {
        const char* name;
        int32_t (*run)();
        long polls; // over three paths; 0: not counted here
        long stop;  // the poll that cancels
        long at, of; // the display then
    } cases[] = {
        {"tiny paths", [] { return DeleteTinyPaths(); }, 3, 2, 2, 3},
        {"unpainted paths", [] { return DeleteUnpaintedPaths(); }, 3, 3, 3, 3},
        {"nesting pass", [] { return NormalizeNestedOrientation(0); }, 9, 5, 5, 9},
        {"nesting pass, last", [] { return NormalizeNestedOrientation(0); }, 9, 9, 9, 9},
        // its nesting pass's nine polls, then the shrink check's
        {"offset's shrink check", [] { return OffsetSelection(-1, "<kMiterJoinType>", 4); }, 0,
         11, 2, 3},
        {"work art disposal", DisposeSelection, 3, 2, 2, 3},
    };
    const std::string paths = Filled(Rect(0, 0, 10, 10)) + Filled(Rect(2, 2, 4, 4)) +
                              "<path d='" + Rect(30, 0, 10, 10) + "' fill='none'/>";
    for (const auto& c : cases) {
        if (c.polls > 0) {
            Open(Page(Layer(paths)));
            SelectAll();
            const long before = host_cancel_polls(host);
            ASSERT_EQ(c.run(), 0) << c.name;
            EXPECT_EQ(host_cancel_polls(host) - before, c.polls) << c.name;
        }
        Open(Page(Layer(paths)));
        SelectAll();
        host_set_cancel_at(host, host_cancel_polls(host) + c.stop);
        EXPECT_EQ(c.run(), kUserCanceledError) << c.name;
        const HostProgress shown = host_progress(host);
        EXPECT_EQ(shown.current, c.at) << c.name;
        EXPECT_EQ(shown.max, c.of) << c.name;
        host_set_cancel_at(host, 0);
    }
}

} // namespace
