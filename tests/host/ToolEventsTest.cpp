// Tools as the user works them: choosing one, the mouse's messages to its plug-in, each press
// to release one undoable step; the undo history; the hit test the tools ask.
#include "TestHost.h"

#include "HostAPI.h"
#include "ServedCall.h"

namespace {

qmdoc::ArtRef AddPath(qmdoc::Document& doc, std::vector<qmdoc::Segment> segments, bool closed,
                      qmdoc::ArtRef prep = {}) {
    qmdoc::ArtRef art;
    EXPECT_EQ(qmdoc::NewArt(doc, qmdoc::ArtType::Path,
                            prep ? qmdoc::PaintOrder::Above : qmdoc::PaintOrder::AboveAll, prep,
                            &art),
              qmdoc::Status::Ok);
    qmdoc::SetSegments(doc, art, 0, int(segments.size()), segments.data());
    qmdoc::SetClosed(doc, art, closed);
    return art;
}

qmdoc::Segment Corner(double x, double y) {
    return {{x, y}, {x, y}, {x, y}, true};
}

struct ToolFixture : HostFixture {
    AIToolHandle tool = nullptr;
    void SetUp() override {
        Create();
        LoadTestPlugin();
        ASSERT_EQ(host_startup(host), kSPNoError);
        auto* tools = Get<AIToolSuite>(kAIToolSuite, kAIToolSuiteVersion);
        AIAddToolData data{"Test Pen", "Draws", 1, 1, kNoTool, kNoTool, 2};
        ASSERT_EQ(tools->AddTool(host_plugin(host, 0), "Test Pen Tool", &data,
                                 kToolWantsToTrackCursorOption, &tool),
                  kSPNoError);
        AIAddToolData other{"Other", "", 1, 1, kNoTool, kNoTool, 2};
        AIToolHandle second = nullptr;
        ASSERT_EQ(tools->AddTool(host_plugin(host, 0), "Other Tool", &other, 0, &second),
                  kSPNoError);
        ASSERT_EQ(host_open_document(host, "doc"), kSPNoError);
        Events();
    }
    SPErr Send(HostToolEvent event, double x = 0, double y = 0, uint16_t modifiers = 0,
               std::string* error = nullptr) {
        std::string reason;
        return host_tool_event(host, event, x, y, modifiers, error ? error : &reason);
    }
};

TEST_F(ToolFixture, ChoosingToolsSendsDeselectSelectAndReselectToTheirPlugins) {
    std::string error;
    EXPECT_EQ(host_select_tool(host, "Test Pen", &error), kSPNoError) << error; // by title
    EXPECT_EQ(host_select_tool(host, "Test Pen Tool", &error), kSPNoError);     // by name
    EXPECT_EQ(host_select_tool(host, 1, &error), kSPNoError);                   // by index
    EXPECT_EQ(Events(), (std::vector<std::string>{
                            "tool AI Select 0,0 0x0000", "tool AI Reselect 0,0 0x0000",
                            "tool AI Deselect 0,0 0x0000", "tool AI Select 0,0 0x0000"}));
    EXPECT_TRUE(host_tools(host)[1].selected);
    EXPECT_EQ(host_select_tool(host, "Nothing", &error), kSPBadParameterError);
    EXPECT_EQ(error, "no tool \"Nothing\"");
    EXPECT_EQ(host_select_tool(host, 2, &error), kSPBadParameterError);
}

TEST_F(ToolFixture, EventsCarryTheirPointAndModifiersAndTrackingOnlyWhenAskedFor) {
    std::string error;
    EXPECT_EQ(Send(HostToolEvent::Down, 1, 2, 0, &error), kSPBadParameterError);
    EXPECT_EQ(error, "no tool is current");
    ASSERT_EQ(host_select_tool(host, 0, &error), kSPNoError);
    Events();
    EXPECT_EQ(Send(HostToolEvent::Track, 5, 6, 0x0001), kSPNoError);
    EXPECT_EQ(Send(HostToolEvent::Down, 10, 20.5, 0x0A80), kSPNoError);
    EXPECT_EQ(Send(HostToolEvent::Drag, 11, 20, 0x0200), kSPNoError);
    EXPECT_EQ(Send(HostToolEvent::Up, 12, 20, 0x0800), kSPNoError);
    EXPECT_EQ(Send(HostToolEvent::EditOptions), kSPNoError);
    EXPECT_EQ(Events(), (std::vector<std::string>{
                            "tool AI Track Cursor 5,6 0x0001", "tool AI Mouse Down 10,20.5 0x0a80",
                            "tool AI Mouse Drag 11,20 0x0200", "tool AI Mouse Up 12,20 0x0800",
                            "tool AI Edit Options 0,0 0x0000"}));
    ASSERT_EQ(host_select_tool(host, 1, &error), kSPNoError); // does not track
    Events();
    EXPECT_EQ(Send(HostToolEvent::Track, 5, 6), kSPNoError);
    EXPECT_TRUE(Events().empty());
}

TEST_F(ToolFixture, DragsAndReleasesNeedAPressAndPressesDoNotNest) {
    std::string error;
    ASSERT_EQ(host_select_tool(host, 0, &error), kSPNoError);
    EXPECT_EQ(Send(HostToolEvent::Drag, 0, 0, 0, &error), kSPBadParameterError);
    EXPECT_EQ(error, "a drag comes without a press");
    EXPECT_EQ(Send(HostToolEvent::Up, 0, 0, 0, &error), kSPBadParameterError);
    EXPECT_EQ(error, "a release comes without a press");
    ASSERT_EQ(Send(HostToolEvent::Down), kSPNoError);
    EXPECT_EQ(Send(HostToolEvent::Down, 0, 0, 0, &error), kSPBadParameterError);
    EXPECT_EQ(host_select_tool(host, 1, &error), kSPBadParameterError);
    EXPECT_FALSE(host_undo(host, &error));
    EXPECT_EQ(error, "a command is still running");
}

TEST_F(ToolFixture, EachPressToReleaseIsOneStepTheUndoTakesBack) {
    qmdoc::Document& doc = *host_document(host);
    qmdoc::LayerRef layer = qmdoc::NthLayer(doc, 0);
    std::string error;
    ASSERT_EQ(host_select_tool(host, 0, &error), kSPNoError);
    EXPECT_FALSE(host_undo(host, &error));
    EXPECT_EQ(error, "there is nothing to undo");
    qmdoc::ArtRef first = AddPath(doc, {Corner(0, 0), Corner(10, 0)}, false);
    // Two presses, each changing the document while the mouse is down.
    for (int press = 0; press < 2; ++press) {
        ASSERT_EQ(Send(HostToolEvent::Down), kSPNoError);
        EXPECT_TRUE(host->counting);
        AddPath(doc, {Corner(press, 1), Corner(press, 2)}, false);
        ASSERT_EQ(Send(HostToolEvent::Drag, 1, 1), kSPNoError);
        ASSERT_EQ(Send(HostToolEvent::Up, 1, 1), kSPNoError);
    }
    EXPECT_EQ(host_undo_steps(host), 2u);
    EXPECT_EQ(qmdoc::LayerArt(doc, layer).size(), 3u);
    ASSERT_TRUE(host_undo(host, &error)) << error;
    EXPECT_EQ(qmdoc::LayerArt(doc, layer).size(), 2u);
    ASSERT_TRUE(host_undo(host, &error)) << error;
    EXPECT_EQ(qmdoc::LayerArt(doc, layer), std::vector<qmdoc::ArtRef>{first});
    EXPECT_FALSE(host_undo(host, &error));
}

TEST_F(ToolFixture, UndoChangesInsideAPressReturnsToThePressOnly) {
    qmdoc::Document& doc = *host_document(host);
    std::string error;
    ASSERT_EQ(host_select_tool(host, 0, &error), kSPNoError);
    ASSERT_EQ(Send(HostToolEvent::Down), kSPNoError);
    AddPath(doc, {Corner(0, 0), Corner(1, 1)}, false);
    ASSERT_EQ(Send(HostToolEvent::Up), kSPNoError);
    ASSERT_EQ(Send(HostToolEvent::Down), kSPNoError);
    AddPath(doc, {Corner(0, 0), Corner(2, 2)}, false);
    auto* undo = Get<AIUndoSuite>(kAIUndoSuite, kAIUndoSuiteVersion);
    EXPECT_EQ(undo->UndoChanges(), kSPNoError);
    EXPECT_EQ(qmdoc::LayerArt(doc, qmdoc::NthLayer(doc, 0)).size(), 1u);
    ASSERT_EQ(Send(HostToolEvent::Up), kSPNoError);
    // Outside a command UndoChanges leaves the document alone.
    EXPECT_EQ(undo->UndoChanges(), kSPNoError);
    EXPECT_EQ(qmdoc::LayerArt(doc, qmdoc::NthLayer(doc, 0)).size(), 1u);
}

// ---- The hit test ----------------------------------------------------------------------------

struct HitCase {
    const char* name;
    AIRealPoint where;
    ASInt32 request;
    bool hit;
    ASInt16 type, segment;
    AIRealPoint point;
    double t;
};

TEST_F(HostFixture, HitTestFindsAnchorsShownHandlesCurvesAndFillsFrontToBack) {
    Create();
    ASSERT_EQ(host_open_document(host, "doc"), kSPNoError);
    qmdoc::Document& doc = *host_document(host);
    // Back: a filled square 0..100 with a curved top edge; front: a short open line.
    qmdoc::ArtRef square = AddPath(doc,
                                   {Corner(0, 0),
                                    Corner(100, 0),
                                    {{100, 100}, {100, 70}, {100, 100}, true},
                                    {{0, 100}, {66.67, 140}, {0, 100}, true}},
                                   true);
    qmdoc::PathStyle style;
    style.fill_paint = true;
    style.fill.color.kind = qmdoc::ColorKind::Gray;
    qmdoc::SetStyle(doc, square, style);
    // Segment 3's handles show (its in handle at (66.67, 140)); segment 2's in handle at
    // (100, 70), on its own straight curve, does not.
    qmdoc::SetSegmentSelection(doc, square, 3, 4);
    qmdoc::ArtRef line = AddPath(doc, {Corner(40, 50), Corner(60, 50)}, false, square);
    ASSERT_EQ(qmdoc::PriorSibling(doc, square), line);
    // The curve 3 from (100, 100) with out (100, 100) to (0, 100) with in (66.67, 140): at
    // t = 0.5 it passes (75, 115) with the tangent (-100, 30); one point along its normal.
    const HitCase cases[] = {
        {"anchor", {101, 1}, kAllNsSegmentHitRequest, true, 0, 1, {100, 0}, 0},
        {"anchor within tolerance", {2, 102}, kAllNsSegmentHitRequest, true, 0, 3, {0, 100}, 0},
        {"shown handle", {66, 139}, kAllNsSegmentHitRequest, true, 2, 3, {66.67, 140}, 0},
        {"curve", {75.287, 115.958}, kAllNsSegmentHitRequest, true, 3, 3, {75, 115}, 0.5},
        {"closing curve", {0, 50}, kAllNsSegmentHitRequest, true, 3, 0, {0, 50}, 0.5},
        {"a handle that does not show",
         {100, 70},
         kAllNsSegmentHitRequest,
         true,
         3,
         2,
         {100, 70},
         -1},
        {"front line over back fill", {50, 50}, kAllHitRequest, true, 3, 1, {50, 50}, 0.5},
        {"fill only with all", {30, 30}, kAllHitRequest, true, 4, -1, {30, 30}, 0},
        {"fill not with segments", {30, 30}, kAllNsSegmentHitRequest, false, 0, 0, {0, 0}, 0},
        {"outside", {200, 200}, kAllHitRequest, false, 0, 0, {0, 0}, 0},
    };
    auto* suite = Get<AIHitTestSuite>(kAIHitTestSuite, kAIHitTestSuiteVersion);
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.name);
        AIHitRef hit = nullptr;
        ASSERT_EQ(suite->HitTest(nullptr, &c.where, c.request, &hit), kSPNoError);
        AIToolHitData data{};
        ASSERT_EQ(suite->GetHitData(hit, &data), kSPNoError);
        EXPECT_EQ(bool(data.hit), c.hit);
        if (c.hit) {
            EXPECT_EQ(data.type, c.type);
            EXPECT_EQ(data.segment, c.segment);
            EXPECT_EQ(data.object, qmdoc::ToPointer(c.type == 3 && c.segment == 1 ? line : square));
            EXPECT_NEAR(data.point.h, c.point.h, 0.01);
            EXPECT_NEAR(data.point.v, c.point.v, 0.01);
            if (c.t >= 0) {
                EXPECT_NEAR(data.t, c.t, 0.001);
            }
        }
        EXPECT_EQ(suite->Release(hit), kSPNoError);
        EXPECT_EQ(suite->Release(hit), kSPBadParameterError); // gone
    }
    // Hidden and locked art is not hit; nor art on a hidden layer.
    qmdoc::EditArt(doc, line)->attributes |= qmdoc::kLocked;
    AIRealPoint on_line{50, 50};
    AIHitRef hit = nullptr;
    ASSERT_EQ(suite->HitTest(nullptr, &on_line, kAllHitRequest, &hit), kSPNoError);
    ASInt32 type = -1;
    EXPECT_EQ(suite->GetType(hit, &type), kSPNoError);
    EXPECT_EQ(type, 4); // the fill behind it
    suite->Release(hit);
    qmdoc::EditLayer(doc, qmdoc::NthLayer(doc, 0))->visible = false;
    ASSERT_EQ(suite->HitTest(nullptr, &on_line, kAllHitRequest, &hit), kSPNoError);
    AIBoolean is_hit = true;
    EXPECT_EQ(suite->IsHit(hit, &is_hit), kSPNoError);
    EXPECT_FALSE(is_hit);
    EXPECT_EQ(suite->GetType(hit, &type), kSPBadParameterError);
    suite->Release(hit);
    ASInt32 unknown_request = 3;
    EXPECT_EQ(suite->HitTest(nullptr, &on_line, unknown_request, &hit), kSPUnimplementedError);
}

// Paths inside groups and compound paths are hit as themselves; other art only by its area, and
// only when fills are asked for. HitTestEx reaches as far as its tolerance, within its root.
TEST_F(HostFixture, HitTestReachesIntoGroupsAndFindsOtherArtByItsArea) {
    Create();
    ASSERT_EQ(host_open_document(host, "doc"), kSPNoError);
    qmdoc::Document& doc = *host_document(host);
    auto add = [&](qmdoc::ArtType type, qmdoc::ArtRef parent = {}) {
        qmdoc::ArtRef art;
        EXPECT_EQ(
            qmdoc::NewArt(doc, type,
                          parent ? qmdoc::PaintOrder::InsideOnTop : qmdoc::PaintOrder::AboveAll,
                          parent, &art),
            qmdoc::Status::Ok);
        return art;
    };
    auto shape = [&](qmdoc::ArtRef art, std::vector<qmdoc::Segment> segments, bool closed) {
        qmdoc::SetSegments(doc, art, 0, int(segments.size()), segments.data());
        qmdoc::SetClosed(doc, art, closed);
    };
    // From back to front: a raster 0..100 x 0..50, placed art 200..260 x 0..40, a group with a
    // line from (0, 200) to (100, 200) and a hidden line below it in a group of its own, a compound
    // path of two filled squares.
    qmdoc::ArtRef raster = add(qmdoc::ArtType::Raster);
    qmdoc::EditArt(doc, raster)->raster_info = {100, 50, 0, 8, 100};
    qmdoc::ArtRef placed = add(qmdoc::ArtType::Placed);
    qmdoc::EditArt(doc, placed)->size = {60, 40};
    qmdoc::EditArt(doc, placed)->matrix.tx = 200;
    qmdoc::ArtRef group = add(qmdoc::ArtType::Group);
    qmdoc::ArtRef subgroup = add(qmdoc::ArtType::Group, group);
    qmdoc::ArtRef hidden = add(qmdoc::ArtType::Path, subgroup);
    shape(hidden, {Corner(0, 190), Corner(100, 190)}, false);
    qmdoc::EditArt(doc, hidden)->attributes |= qmdoc::kHidden;
    qmdoc::ArtRef line = add(qmdoc::ArtType::Path, subgroup);
    shape(line, {Corner(0, 200), Corner(100, 200)}, false);
    qmdoc::ArtRef compound = add(qmdoc::ArtType::CompoundPath);
    qmdoc::ArtRef outer = add(qmdoc::ArtType::Path, compound);
    shape(outer, {Corner(300, 300), Corner(400, 300), Corner(400, 400), Corner(300, 400)}, true);
    qmdoc::ArtRef inner = add(qmdoc::ArtType::Path, compound);
    shape(inner, {Corner(320, 320), Corner(340, 320), Corner(340, 340), Corner(320, 340)}, true);
    qmdoc::PathStyle filled;
    filled.fill_paint = true;
    qmdoc::SetStyle(doc, outer, filled);
    qmdoc::SetStyle(doc, inner, filled);
    const struct {
        const char* name;
        AIRealPoint where;
        ASInt32 request;
        double tolerance;
        qmdoc::ArtRef root, want; // want null: no hit
        ASInt16 type;
        qmdoc::ArtRef group;
    } cases[] = {
        {"a line in a group", {50, 201}, kAllNsSegmentHitRequest, 3, {}, line, 3, group},
        {"not the hidden line beside it", {50, 191}, kAllNsSegmentHitRequest, 3, {}, {}, 0, {}},
        {"a member's anchor", {341, 341}, kAllNsSegmentHitRequest, 3, {}, inner, 0, compound},
        {"a member's fill", {380, 380}, kAllHitRequest, 3, {}, outer, 4, compound},
        {"a raster by its area", {50, 25}, kAllHitRequest, 3, {}, raster, 5, {}},
        {"placed art by its area", {250, 30}, kAllHitRequest, 3, {}, placed, 5, {}},
        {"no area without fills asked", {50, 25}, kAllNsSegmentHitRequest, 3, {}, {}, 0, {}},
        {"an anchor out of reach", {-5, 200}, kAllNsSegmentHitRequest, 3, {}, {}, 0, {}},
        {"an anchor within a wider tolerance",
         {-5, 200},
         kAllNsSegmentHitRequest,
         6,
         {},
         line,
         0,
         group},
        {"nothing within no tolerance", {50, 200.01}, kAllNsSegmentHitRequest, 0, {}, {}, 0, {}},
        {"exactly on the line with none",
         {50, 200},
         kAllNsSegmentHitRequest,
         0,
         {},
         line,
         3,
         group},
        {"only below the root", {341, 341}, kAllNsSegmentHitRequest, 3, outer, {}, 0, {}},
        {"the root's own art", {301, 301}, kAllNsSegmentHitRequest, 3, outer, outer, 0, compound},
    };
    auto* suite = Get<AIHitTestSuite>(kAIHitTestSuite, kAIHitTestSuiteVersion);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AIHitRef hit = nullptr;
        ASSERT_EQ(suite->HitTestEx(static_cast<AIArtHandle>(qmdoc::ToPointer(c.root)), &c.where,
                                   c.request, c.tolerance, &hit),
                  kSPNoError);
        AIToolHitData data{};
        ASSERT_EQ(suite->GetHitData(hit, &data), kSPNoError);
        EXPECT_EQ(bool(data.hit), bool(c.want));
        if (c.want && data.hit) {
            EXPECT_EQ(data.object, qmdoc::ToPointer(c.want));
            EXPECT_EQ(data.type, c.type);
            AIArtHandle outermost = nullptr;
            EXPECT_EQ(suite->GetGroup(hit, &outermost), kSPNoError);
            EXPECT_EQ(outermost, qmdoc::ToPointer(c.group));
        }
        suite->Release(hit);
    }
    const AIRealPoint anywhere{0, 0};
    AIHitRef hit = nullptr;
    EXPECT_EQ(suite->HitTestEx(nullptr, &anywhere, kAllHitRequest, -1, &hit), kSPBadParameterError);
    // A locked group hides what is inside it from the hit test.
    qmdoc::EditArt(doc, group)->attributes |= qmdoc::kLocked;
    const AIRealPoint on_line{50, 200};
    ASSERT_EQ(suite->HitTest(nullptr, &on_line, kAllNsSegmentHitRequest, &hit), kSPNoError);
    AIBoolean is_hit = true;
    EXPECT_EQ(suite->IsHit(hit, &is_hit), kSPNoError);
    EXPECT_FALSE(is_hit);
    suite->Release(hit);
}

} // namespace
