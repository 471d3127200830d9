// The line-edit tool of the auto-trace plug-in, worked through the stand-in host as a user works
// it: tool events replayed on small paths, the segments compared with values worked out here
// from the tool's rules; the cursors it shows; its markers; a failure at every host call.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "DocumentFiles.h"
#include "Host.h"
#include "QmhostRun.h"

namespace fs = std::filesystem;

namespace {

using qmdoc::Segment;

Segment Corner(double x, double y) {
    return {{x, y}, {x, y}, {x, y}, true};
}

Segment Smooth(double x, double y, double ix, double iy, double ox, double oy) {
    return {{x, y}, {ix, iy}, {ox, oy}, false};
}

Segment Handles(double x, double y, double ix, double iy, double ox, double oy) {
    return {{x, y}, {ix, iy}, {ox, oy}, true};
}

struct FixturePath {
    std::vector<Segment> segments;
    bool closed;
};

// A: an open polyline; B: a smooth anchor between two corners; C: a closed hexagon;
// D: a shallow line; E: a corner anchor with crooked handles; F: a closed path of two anchors.
enum { A, B, C, D, E, F };
std::vector<FixturePath> Fixture() {
    return {
        {{Corner(100, 200), Corner(200, 200), Corner(300, 300)}, false},
        {{Corner(100, 400), Smooth(200, 400, 170, 420, 230, 380), Corner(300, 400)}, false},
        {{Corner(400, 100), Corner(500, 100), Corner(550, 180), Corner(500, 260), Corner(400, 260),
          Corner(350, 180)},
         true},
        {{Corner(100, 600), Corner(200, 610)}, false},
        {{Corner(400, 400), Handles(500, 400, 470, 400, 530, 430), Corner(600, 400)}, false},
        {{Corner(400, 600), Corner(500, 600)}, true},
    };
}

std::unique_ptr<qmdoc::Document> MakeDocument(const std::vector<FixturePath>& paths) {
    auto doc = qmdoc::NewDocument();
    // Each new path goes to the front: made back to front, they list in fixture order.
    for (auto it = paths.rbegin(); it != paths.rend(); ++it) {
        qmdoc::ArtRef art;
        qmdoc::NewArt(*doc, qmdoc::ArtType::Path, qmdoc::PaintOrder::AboveAll, {}, &art);
        qmdoc::SetSegments(*doc, art, 0, int(it->segments.size()), it->segments.data());
        qmdoc::SetClosed(*doc, art, it->closed);
        qmdoc::PathStyle style;
        style.stroke_paint = true;
        style.stroke.color.kind = qmdoc::ColorKind::Gray;
        style.stroke.color.gray = 1;
        qmdoc::SetStyle(*doc, art, style);
    }
    return doc;
}

std::vector<FixturePath> PathsOf(const qmdoc::Document& doc) {
    std::vector<FixturePath> paths;
    for (qmdoc::ArtRef art : qmdoc::LayerArt(doc, qmdoc::NthLayer(doc, 0))) {
        FixturePath path;
        path.segments.resize(size_t(qmdoc::SegmentCount(doc, art)));
        qmdoc::GetSegments(doc, art, 0, int(path.segments.size()), path.segments.data());
        path.closed = qmdoc::GetArt(doc, art)->closed;
        paths.push_back(path);
    }
    return paths;
}

std::string Describe(const Segment& s) {
    std::ostringstream out;
    out << "(" << s.p.h << "," << s.p.v << " in " << s.in.h << "," << s.in.v << " out " << s.out.h
        << "," << s.out.v << (s.corner ? " corner)" : " smooth)");
    return out.str();
}

void ExpectPaths(const std::vector<FixturePath>& got, const std::vector<FixturePath>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t k = 0; k < want.size(); ++k) {
        SCOPED_TRACE("path " + std::string(1, char('A' + k)));
        ASSERT_EQ(got[k].segments.size(), want[k].segments.size());
        for (size_t i = 0; i < want[k].segments.size(); ++i) {
            const Segment &g = got[k].segments[i], &w = want[k].segments[i];
            const bool close = std::fabs(g.p.h - w.p.h) < 1e-3 && std::fabs(g.p.v - w.p.v) < 1e-3 &&
                               std::fabs(g.in.h - w.in.h) < 1e-3 &&
                               std::fabs(g.in.v - w.in.v) < 1e-3 &&
                               std::fabs(g.out.h - w.out.h) < 1e-3 &&
                               std::fabs(g.out.v - w.out.v) < 1e-3 && g.corner == w.corner;
            EXPECT_TRUE(close) << "segment " << i << ": " << Describe(g) << ", want "
                               << Describe(w);
        }
    }
}

struct Event {
    HostToolEvent kind;
    double x, y;
    uint16_t modifiers = 0;
};

constexpr uint16_t kShift = kHostShiftModifier, kAlt = kHostAltModifier;

constexpr const char* kPalette = "Line Edit"; // the palette's caption
// The palette's mode radios and marker check boxes.
enum {
    kEndBox = 1,
    kStartBox = 2,
    kCurveRadio = 4,
    kStraightRadio = 5,
    kHorizontalVerticalRadio = 6,
    kDeleteAddRadio = 7,
    kMoveRadio = 8,
    kSmoothRadio = 9,
    kBothHandlesRadio = 10,
    kOneHandleRadio = 11,
    kShortcutRadio = 12,
};

// A press and release at one point.
std::vector<Event> Click(double x, double y, uint16_t modifiers = 0) {
    return {{HostToolEvent::Down, x, y, modifiers}, {HostToolEvent::Up, x, y, modifiers}};
}

// A press at from, one drag step to to, the release there.
std::vector<Event> Drag(double fx, double fy, double tx, double ty, uint16_t modifiers = 0) {
    return {{HostToolEvent::Down, fx, fy, modifiers},
            {HostToolEvent::Drag, tx, ty, modifiers},
            {HostToolEvent::Up, tx, ty, modifiers}};
}

std::vector<Event> Join(std::initializer_list<std::vector<Event>> parts) {
    std::vector<Event> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

struct EditCase {
    const char* name;
    std::vector<Event> events;
    std::vector<FixturePath> want;
    int radio = 0; // the palette's radio pressed first, 0 for none
};

class LineEditTool : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("qmlineedit-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder / "Language");
        for (const auto& file : fs::directory_iterator(QM_TRACE_LANGUAGE_DIR))
            fs::copy_file(file.path(), folder / "Language" / file.path().filename());
        fs::copy_file(QM_TRACE_PLUGIN_FILE, folder / "LinnavoAI23.so");
    }
    void TearDown() override {
        if (host) host_destroy(host);
        fs::remove_all(folder);
    }

    // A host with the plug-in started, the fixture open and the line-edit tool chosen.
    void Start(const std::vector<FixturePath>& paths = Fixture()) {
        std::string error;
        host = host_create(HostConfig{}, &error);
        ASSERT_NE(host, nullptr) << error;
        ASSERT_GE(host_load_plugin(host, (folder / "LinnavoAI23.so").string(), &error), 0) << error;
        ASSERT_EQ(host_startup(host), 0);
        ASSERT_EQ(host_application_started(host), 0);
        ASSERT_EQ(host_open_document(host, "fixture", MakeDocument(paths)), 0);
        ASSERT_EQ(host_select_tool(host, 0, &error), 0) << error;
    }

    // Presses an item of the line-edit palette as the user clicks it.
    void Press(int item) {
        std::string error;
        ASSERT_TRUE(host_press_window_item(host, kPalette, item, &error)) << error;
    }

    void Replay(const std::vector<Event>& events) {
        for (const Event& e : events) {
            std::string error;
            SPErr result = host_tool_event(host, e.kind, e.x, e.y, e.modifiers, &error);
            ASSERT_EQ(result, 0) << error << " at " << e.x << "," << e.y;
        }
    }

    // Each case in a host of its own: the edit, then every step undone.
    void RunEdits(const std::vector<EditCase>& cases);

    Host* host = nullptr;
    fs::path folder;
};

// The fixture with one path replaced.
std::vector<FixturePath> With(int index, std::vector<Segment> segments) {
    auto paths = Fixture();
    paths[size_t(index)].segments = std::move(segments);
    return paths;
}

// Path B's out handle (230, 380) of the smooth anchor (200, 400) dragged with Shift to a point
// at the angle given, where it lands, and the in handle mirrored about the anchor.
EditCase HandleBand(const char* name, double x, double y, double wx, double wy) {
    return {name, Join({{{HostToolEvent::Track, 200, 400}}, Drag(230, 380, x, y, kShift)}),
            With(B, {Corner(100, 400), Smooth(200, 400, 400 - wx, 800 - wy, wx, wy),
                     Corner(300, 400)})};
}

} // namespace

TEST_F(LineEditTool, ShortcutKeyEditsReshapeThePathsAsTheirRulesSay) {
    const double r = std::hypot(30, 30); // the crooked out handle's length on path E
    // Curve 1 of B at t = 1/2: from (100, 400) (retracted) to (200, 400) with in (170, 420).
    const double bx = 0.125 * 100 + 0.375 * 100 + 0.375 * 170 + 0.125 * 200;
    const double by = 0.125 * 400 + 0.375 * 400 + 0.375 * 420 + 0.125 * 400;
    const std::vector<EditCase> cases = {
        {"move an anchor", Drag(100, 200, 110, 205),
         With(A, {Corner(110, 205), Corner(200, 200), Corner(300, 300)})},
        {"move an anchor with Shift keeps it level below 22.5 degrees",
         Drag(200, 200, 210, 203, kShift),
         With(A, {Corner(100, 200), Corner(210, 200), Corner(300, 300)})},
        HandleBand("handle at 10 degrees", 240, 407, 240, 400),
        HandleBand("handle at 40 degrees", 240, 433.6, 240, 440),
        HandleBand("handle at 80 degrees", 205, 428, 200, 428),
        HandleBand("handle at 120 degrees", 180, 434.6, 180, 420),
        HandleBand("handle at 170 degrees", 160, 407, 160, 400),
        HandleBand("handle at -30 degrees", 240, 377, 240, 360),
        HandleBand("handle at -100 degrees", 195, 372, 200, 372),
        HandleBand("handle at -140 degrees", 170, 375, 170, 370),
        {"one-side handle drag with 0x0080 makes a corner",
         Join({{{HostToolEvent::Track, 200, 400}}, Drag(230, 380, 250, 390, 0x0080)}),
         With(B, {Corner(100, 400), Handles(200, 400, 170, 420, 250, 390), Corner(300, 400)})},
        {"move the inner run between markers on anchors 2 and 5",
         Join({Click(550, 180), Click(350, 180), Drag(450, 260, 460, 270)}),
         With(C, {Corner(400, 100), Corner(500, 100), Corner(550, 180), Corner(510, 270),
                  Corner(410, 270), Corner(350, 180)})},
        {"move the outer run when the curve hit lies outside the markers",
         Join({Click(550, 180), Click(350, 180), Drag(450, 100, 455, 90)}),
         With(C, {Corner(405, 90), Corner(505, 90), Corner(550, 180), Corner(500, 260),
                  Corner(400, 260), Corner(350, 180)})},
        {"bend a curve with Alt", Drag(150, 200, 150, 230, kAlt),
         With(A, {Handles(100, 200, 100, 200, 125, 215), Handles(200, 200, 175, 215, 200, 200),
                  Corner(300, 300)})},
        {"straighten a curve with Shift", Click(bx, by, kShift),
         With(B, {Corner(100, 400), Smooth(200, 400, 200, 400, 230, 380), Corner(300, 400)})},
        {"a level line clicked with Alt and Shift turns vertical at the cursor",
         Click(150, 605, kAlt | kShift), With(D, {Corner(150, 600), Corner(150, 610)})},
        {"add an anchor with Alt", Click(150, 200, kAlt),
         With(A, {Corner(100, 200), Smooth(150, 200, 125, 200, 175, 200), Corner(200, 200),
                  Corner(300, 300)})},
        {"delete an anchor with Alt", Click(200, 200, kAlt),
         With(A, {Corner(100, 200), Corner(300, 300)})},
        {"smooth an anchor by clicking its out handle",
         Join({{{HostToolEvent::Track, 500, 400}}, Click(530, 430)}),
         With(E, {Corner(400, 400), Smooth(500, 400, 470, 400, 500 + r, 400), Corner(600, 400)})},
        // Markers on another path are not taken for this one's: the drag moves curve 4 alone.
        {"a start marker on another path is set anew",
         Join({Click(550, 180), Click(100, 200), Drag(450, 260, 460, 270)}),
         With(C, {Corner(400, 100), Corner(500, 100), Corner(550, 180), Corner(510, 270),
                  Corner(410, 270), Corner(350, 180)})},
        {"both markers on one anchor delete nothing",
         Join({Click(550, 180), Click(550, 180), Click(450, 260, kShift)}), Fixture()},
        {"a closed path keeps its last two anchors", Click(400, 600, kAlt), Fixture()},
    };
    RunEdits(cases);
}

// The palette's radios choose what the mouse does, whatever keys are held.
TEST_F(LineEditTool, EachModeOfThePaletteEditsAsItsRulesSay) {
    const double r = std::hypot(30, 30);
    const double bx = 0.125 * 100 + 0.375 * 100 + 0.375 * 170 + 0.125 * 200;
    const double by = 0.125 * 400 + 0.375 * 400 + 0.375 * 420 + 0.125 * 400;
    const std::vector<Event> b_handle = {{HostToolEvent::Track, 200, 400}};
    const std::vector<EditCase> cases = {
        {"curve: a drag bends the curve", Drag(150, 200, 150, 230),
         With(A, {Handles(100, 200, 100, 200, 125, 215), Handles(200, 200, 175, 215, 200, 200),
                  Corner(300, 300)}),
         kCurveRadio},
        {"curve: an anchor does not move", Drag(100, 200, 110, 205), Fixture(), kCurveRadio},
        {"straight: a click straightens the curve", Click(bx, by),
         With(B, {Corner(100, 400), Smooth(200, 400, 200, 400, 230, 380), Corner(300, 400)}),
         kStraightRadio},
        {"straight: a drag does nothing", Drag(150, 200, 150, 230), Fixture(), kStraightRadio},
        {"horizontal/vertical: a click turns a level line vertical", Click(150, 605),
         With(D, {Corner(150, 600), Corner(150, 610)}), kHorizontalVerticalRadio},
        {"both handles: the other handle turns with the one dragged",
         Join({b_handle, Drag(230, 380, 250, 390)}),
         With(B, {Corner(100, 400), Smooth(200, 400, 150, 410, 250, 390), Corner(300, 400)}),
         kBothHandlesRadio},
        // E's handles are crooked, so a smoothing would show.
        {"both handles: a click on a handle does not smooth",
         Join({{{HostToolEvent::Track, 500, 400}}, Click(530, 430)}), Fixture(), kBothHandlesRadio},
        {"one handle: the dragged handle alone, the anchor a corner",
         Join({b_handle, Drag(230, 380, 250, 390)}),
         With(B, {Corner(100, 400), Handles(200, 400, 170, 420, 250, 390), Corner(300, 400)}),
         kOneHandleRadio},
        {"smooth: a click on the out handle lines it up",
         Join({{{HostToolEvent::Track, 500, 400}}, Click(530, 430)}),
         With(E, {Corner(400, 400), Smooth(500, 400, 470, 400, 500 + r, 400), Corner(600, 400)}),
         kSmoothRadio},
        {"smooth: a drag of a handle does nothing", Join({b_handle, Drag(230, 380, 250, 390)}),
         Fixture(), kSmoothRadio},
        {"delete/add: a click on an anchor deletes it", Click(200, 200),
         With(A, {Corner(100, 200), Corner(300, 300)}), kDeleteAddRadio},
        {"delete/add: a click on a curve adds an anchor", Click(150, 200),
         With(A, {Corner(100, 200), Smooth(150, 200, 125, 200, 175, 200), Corner(200, 200),
                  Corner(300, 300)}),
         kDeleteAddRadio},
        {"delete/add: Alt changes nothing", Click(150, 200, kAlt | kShift),
         With(A, {Corner(100, 200), Smooth(150, 200, 125, 200, 175, 200), Corner(200, 200),
                  Corner(300, 300)}),
         kDeleteAddRadio},
        {"move: a drag moves an anchor", Drag(100, 200, 110, 205),
         With(A, {Corner(110, 205), Corner(200, 200), Corner(300, 300)}), kMoveRadio},
        {"move: a drag of a curve moves both its anchors", Drag(150, 200, 160, 210),
         With(A, {Corner(110, 210), Corner(210, 210), Corner(300, 300)}), kMoveRadio},
        {"move: Alt does not bend", Drag(150, 200, 160, 210, kAlt),
         With(A, {Corner(110, 210), Corner(210, 210), Corner(300, 300)}), kMoveRadio},
        {"shortcut keys again: Alt bends", Drag(150, 200, 150, 230, kAlt),
         With(A, {Handles(100, 200, 100, 200, 125, 215), Handles(200, 200, 175, 215, 200, 200),
                  Corner(300, 300)}),
         kShortcutRadio},
    };
    RunEdits(cases);
}

// With both markers set, straighten, bend and make-horizontal/vertical first delete the run on
// the side of the markers the hit lies: the inner run when the hit curve lies between them, else
// the outer one round the path's end. Smoothing falls back on the next anchor where the other
// handle is retracted. A drag clears the markers, and a third anchor click moves the end marker.
TEST_F(LineEditTool, MarkedRunsAndSmoothingReshapeThePathsAsTheirRulesSay) {
    // C's anchors 0 to 5: (400,100) (500,100) (550,180) (500,260) (400,260) (350,180).
    const std::vector<Event> marks_2_5 = Join({Click(550, 180), Click(350, 180)});
    // A bent as in "bend a curve with Alt": anchor 0's out and anchor 1's in handle drawn out.
    const std::vector<Event> bend_a = Drag(150, 200, 150, 230, kAlt);
    const double l = std::hypot(25, 15), d = std::hypot(30, 20) / std::sqrt(2.0);
    const std::vector<EditCase> cases = {
        {"straighten deletes the inner run of a closed path",
         Join({marks_2_5, Click(450, 260, kShift)}),
         With(C, {Corner(400, 100), Corner(500, 100), Corner(550, 180), Corner(350, 180)})},
        {"straighten deletes the outer run of a closed path",
         Join({marks_2_5, Click(450, 100, kShift)}),
         With(C, {Corner(550, 180), Corner(500, 260), Corner(400, 260), Corner(350, 180)})},
        {"straighten deletes the inner run of an open path",
         Join({Click(100, 200), Click(300, 300), Click(150, 200, kShift)}),
         With(A, {Corner(100, 200), Corner(300, 300)})},
        {"straighten deletes the outer run of an open path",
         Join({Click(200, 200), Click(300, 300), Click(150, 200, kShift)}),
         With(A, {Corner(200, 200), Corner(300, 300)})},
        {"bend with markers pulls both handles of the joined anchors, corners kept",
         Join({Click(100, 200), Click(300, 300), Drag(150, 200, 150, 230, kAlt)}),
         With(A, {Handles(100, 200, 100, 200, 125, 215), Handles(300, 300, 225, 265, 300, 300)})},
        {"horizontal/vertical with markers puts the joined anchors on the cursor's vertical",
         Join({Click(400, 100), Click(550, 180), Click(525, 140, kAlt | kShift)}),
         With(C, {Corner(525, 100), Corner(525, 180), Corner(500, 260), Corner(400, 260),
                  Corner(350, 180)})},
        {"horizontal/vertical turns a steep line level at the cursor's height",
         Click(525, 220, kAlt | kShift),
         With(C, {Corner(400, 100), Corner(500, 100), Corner(550, 220), Corner(500, 220),
                  Corner(400, 260), Corner(350, 180)})},
        {"bending next to a smooth anchor turns its other handle, its length kept",
         Drag(138.75, 407.5, 150, 450, kAlt),
         With(B, {Handles(100, 400, 100, 400, 125, 425),
                  Smooth(200, 400, 175, 425, 200 + d, 400 - d), Corner(300, 400)})},
        {"smoothing through the in handle with the out handle retracted aims at the next anchor",
         Join({bend_a, {{HostToolEvent::Track, 200, 200}}, Click(175, 215)}),
         With(A, {Handles(100, 200, 100, 200, 125, 215),
                  Smooth(200, 200, 200 - l / std::sqrt(2.0), 200 - l / std::sqrt(2.0), 200, 200),
                  Corner(300, 300)})},
        {"a move-run drag clears the markers: a later Shift click straightens its curve alone",
         Join({marks_2_5, Drag(450, 260, 460, 270), Click(450, 100, kShift)}),
         With(C, {Corner(400, 100), Corner(500, 100), Corner(550, 180), Corner(510, 270),
                  Corner(410, 270), Corner(350, 180)})},
        {"a bend drag clears the markers", Join({marks_2_5, bend_a, Click(450, 260, kShift)}),
         With(A, {Handles(100, 200, 100, 200, 125, 215), Handles(200, 200, 175, 215, 200, 200),
                  Corner(300, 300)})},
        {"a third anchor click moves the end marker",
         Join({marks_2_5, Click(500, 260), Click(450, 100)}),
         With(C, {Corner(550, 180), Corner(500, 260)}), kStraightRadio},
    };
    RunEdits(cases);
}

void LineEditTool::RunEdits(const std::vector<EditCase>& cases) {
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        if (c.radio) Press(c.radio);
        Replay(c.events);
        ExpectPaths(PathsOf(*host_document(host)), c.want);
        // The edit is one step per press: undoing them all gives the fixture back.
        std::string error;
        while (host_undo_steps(host) > 0)
            ASSERT_TRUE(host_undo(host, &error)) << error;
        ExpectPaths(PathsOf(*host_document(host)), Fixture());
        host_destroy(host);
        host = nullptr;
    }
}

TEST_F(LineEditTool, CursorsFollowTheHitTheKeysAndTheMarkers) {
    Start();
    const struct {
        const char* name;
        std::vector<Event> before; // clicks that set markers first
        double x, y;
        uint16_t modifiers;
        int cursor;
    } cases[] = {
        {"nothing under the cursor", {}, 50, 50, 0, 16000},
        {"anchor", {}, 100, 200, 0, 16001},
        {"anchor once the start marker is set", Click(300, 300), 100, 200, 0, 16002},
        {"curve", {}, 150, 200, 0, 16000},
        {"handle", {}, 230, 380, 0, 16007},
        {"Alt over an anchor", {}, 100, 200, 0x0800, 16005},
        {"Alt over a curve", {}, 150, 200, 0x0880, 16012},
        {"Alt over a handle", {}, 230, 380, 0x0808, 16007},
        {"Alt with both markers", Join({Click(400, 100), Click(550, 180)}), 150, 200, 0x0800,
         16008},
        {"Alt and Shift over a curve", {}, 150, 200, 0x0A00, 16006},
        {"Alt and Shift over an anchor", {}, 100, 200, 0x0A80, 16000},
        {"Shift over a curve", {}, 150, 200, 0x0208, 16006},
        {"Shift over a handle", {}, 230, 380, 0x0280, 16007},
        {"a word of no key set over a handle", {}, 230, 380, 0x0888, 16007},
        {"handle with both markers", Join({Click(400, 100), Click(550, 180)}), 230, 380, 0, 16000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Leaving the tool and choosing it again clears the markers; the track over B's smooth
        // anchor shows its handles.
        Replay({{HostToolEvent::Deselect, 0, 0},
                {HostToolEvent::Select, 0, 0},
                {HostToolEvent::Track, 200, 400}});
        Replay(c.before);
        Replay({{HostToolEvent::Track, c.x, c.y, c.modifiers}});
        EXPECT_EQ(host_cursor(host), c.cursor);
    }
    host_clear_alerts(host);
    Replay({{HostToolEvent::Track, 100, 200, kHostCapsLockModifier}});
    ASSERT_EQ(host_alerts(host).size(), 1u);
    EXPECT_EQ(host_alerts(host)[0].text, "Please cancel Caps Look");
}

// In the palette's modes the keys count for nothing: each mode shows its cursor by the hit.
TEST_F(LineEditTool, EachModeShowsTheCursorsOfItsHits) {
    Start();
    const struct {
        int radio;
        int anchor, handle, curve;
    } modes[] = {
        {kCurveRadio, 16001, 16000, 16008},
        {kStraightRadio, 16001, 16000, 16006},
        {kHorizontalVerticalRadio, 16001, 16000, 16006},
        {kBothHandlesRadio, 16000, 16007, 16000},
        {kOneHandleRadio, 16000, 16007, 16000},
        {kSmoothRadio, 16000, 16007, 16000},
        {kDeleteAddRadio, 16005, 16000, 16004},
        {kMoveRadio, 16001, 16000, 16000},
    };
    const struct {
        const char* name;
        double x, y;
        int which; // 0 anchor, 1 handle, 2 curve, 3 nothing
    } spots[] = {{"anchor", 100, 200, 0},
                 {"handle", 230, 380, 1},
                 {"curve", 150, 200, 2},
                 {"nothing", 50, 50, 3}};
    for (const auto& mode : modes) {
        Press(mode.radio);
        for (const auto& spot : spots)
            for (uint16_t keys : {uint16_t(0), uint16_t(0x0800), uint16_t(0x0A00), uint16_t(0x0200),
                                  kHostCapsLockModifier}) {
                SCOPED_TRACE("radio " + std::to_string(mode.radio) + ", " + spot.name + ", keys " +
                             std::to_string(keys));
                // The track over B's smooth anchor shows its handles.
                Replay({{HostToolEvent::Track, 200, 400},
                        {HostToolEvent::Track, spot.x, spot.y, keys}});
                const int want[] = {mode.anchor, mode.handle, mode.curve, 16000};
                EXPECT_EQ(host_cursor(host), want[spot.which]);
            }
    }
    // Caps lock is asked to be let go of only in shortcut-key mode.
    EXPECT_TRUE(host_alerts(host).empty());
    // The anchor cursor tells whether the start marker is set, in every mode that marks.
    for (int radio : {kCurveRadio, kStraightRadio, kHorizontalVerticalRadio, kMoveRadio}) {
        SCOPED_TRACE("radio " + std::to_string(radio));
        Press(radio);
        Replay(Click(300, 300));
        Replay({{HostToolEvent::Track, 100, 200}});
        EXPECT_EQ(host_cursor(host), 16002);
        Replay({{HostToolEvent::Deselect, 0, 0}, {HostToolEvent::Select, 0, 0}});
    }
}

// The palette stands beside the tool: shown while it is current, and its marker boxes take the
// markers away.
TEST_F(LineEditTool, ThePaletteComesWithTheToolAndItsBoxesClearTheMarkers) {
    Start();
    EXPECT_TRUE(host_window_shown(host, kPalette));
    Replay({{HostToolEvent::Deselect, 0, 0}});
    EXPECT_FALSE(host_window_shown(host, kPalette));
    std::string error;
    EXPECT_FALSE(host_press_window_item(host, kPalette, kCurveRadio, &error));
    EXPECT_EQ(error, "no window \"Line Edit\" is shown");
    Replay({{HostToolEvent::Select, 0, 0}});
    EXPECT_TRUE(host_window_shown(host, kPalette));
    Replay({{HostToolEvent::Reselect, 0, 0}});
    EXPECT_TRUE(host_window_shown(host, kPalette));
    auto anchor_cursor = [&] {
        Replay({{HostToolEvent::Track, 100, 200}});
        return host_cursor(host);
    };
    // Start and end marker on C's anchors 2 and 5; the start box takes the start marker away,
    // and the next anchor click sets it again.
    Replay(Join({Click(550, 180), Click(350, 180)}));
    EXPECT_EQ(anchor_cursor(), 16000); // with both markers set
    Press(kStartBox);
    EXPECT_EQ(anchor_cursor(), 16001);
    // Pressing the box again sets no marker.
    Press(kStartBox);
    EXPECT_EQ(anchor_cursor(), 16001);
    // The end box takes the end marker away: a drag of curve 3 then moves its own two anchors,
    // not the run from anchor 3 to 4 between the markers.
    Replay(Join({Click(550, 180), Click(350, 180)}));
    Press(kEndBox);
    EXPECT_EQ(anchor_cursor(), 16002);
    Replay(Drag(525, 220, 535, 230));
    ExpectPaths(PathsOf(*host_document(host)),
                With(C, {Corner(400, 100), Corner(500, 100), Corner(560, 190), Corner(510, 270),
                         Corner(400, 260), Corner(350, 180)}));
}

TEST_F(LineEditTool, AClickOnEmptyCanvasDeselectsAllAndKeepsTheMarkers) {
    Start();
    qmdoc::Document& doc = *host_document(host);
    ASSERT_TRUE(host_select_all(host));
    Replay(Click(550, 180)); // start marker on C's anchor 2
    Replay(Click(20, 20));   // nothing there
    EXPECT_TRUE(qmdoc::SelectedArt(doc).empty());
    // The start marker stayed: the next anchor click sets the end marker, and the drag of curve
    // 4 then moves the inner run.
    Replay(Join({Click(350, 180), Drag(450, 260, 460, 270)}));
    ExpectPaths(PathsOf(doc), With(C, {Corner(400, 100), Corner(500, 100), Corner(550, 180),
                                       Corner(510, 270), Corner(410, 270), Corner(350, 180)}));
}

TEST(LineEditRun, QmhostMovesTheAnchorAndUndoGivesTheFixtureBack) {
    const fs::path folder =
        fs::temp_directory_path() / ("qmlineedit-run-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::string error;
    const std::string traced = (folder / "traced.svg").string();
    ASSERT_TRUE(qmio::SaveSvg(*MakeDocument(Fixture()), traced, &error)) << error;
    auto run = [&](const std::string& out, bool undo) {
        std::vector<std::string> args = {
            "--open",       traced,         "--tool",       "0",
            "--tool-event", "down@100,200", "--tool-event", "drag@110,200",
            "--tool-event", "up@110,200"};
        if (undo) args.push_back("--undo");
        args.insert(args.end(), {"--save", out});
        return RunQmhost(args);
    };
    auto read = [](const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    QmhostResult moved = run((folder / "moved.svg").string(), false);
    ASSERT_EQ(moved.status, 0) << moved.err;
    auto doc = qmio::OpenDocument((folder / "moved.svg").string(), &error);
    ASSERT_NE(doc, nullptr) << error;
    ExpectPaths(PathsOf(*doc), With(A, {Corner(110, 200), Corner(200, 200), Corner(300, 300)}));
    QmhostResult undone = run((folder / "undone.svg").string(), true);
    ASSERT_EQ(undone.status, 0) << undone.err;
    QmhostResult plain = RunQmhost({"--open", traced, "--save", (folder / "plain.svg").string()});
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(read(folder / "undone.svg"), read(folder / "plain.svg"));
    // A drag far past the page: a point the document would not read back is refused where the
    // tool makes it, and the run stops before anything is saved.
    for (const char* far : {"1e13,-1e13", "-1e300,1e300"}) {
        const std::string out = (folder / "far.svg").string();
        fs::remove(out);
        QmhostResult dragged = RunQmhost({"--open", traced, "--tool", "0", "--tool-event",
                                          "down@100,200", "--tool-event",
                                          std::string("drag@") + far, "--tool-event",
                                          std::string("up@") + far, "--save", out});
        EXPECT_EQ(dragged.status, 1) << far << ": " << dragged.err;
        EXPECT_NE(dragged.err.find(std::string("--tool-event drag@") + far + " failed"),
                  std::string::npos)
            << dragged.err;
        EXPECT_FALSE(fs::exists(out)) << far;
    }
    QmhostResult bad = RunQmhost({"--open", traced, "--tool", "0", "--tool-event", "up@1,2"});
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.err.find("a release comes without a press"), std::string::npos) << bad.err;
    fs::remove_all(folder);
}

// Each operation with a failure at every counted host call it makes, one after another in one
// host: no crash, and the document saves and opens again with every path it had.
TEST_F(LineEditTool, AFailureAtEveryHostCallLeavesADocumentThatSavesAndReopens) {
    const std::vector<std::pair<const char*, std::vector<Event>>> operations = {
        {"move an anchor", Drag(100, 200, 110, 205)},
        {"drag a handle",
         Join({{{HostToolEvent::Track, 200, 400}}, Drag(230, 380, 240, 433, kShift)})},
        {"move a run", Join({Click(550, 180), Click(350, 180), Drag(450, 260, 460, 270)})},
        {"bend", Drag(150, 200, 150, 230, kAlt)},
        {"straighten a run", Join({Click(550, 180), Click(350, 180), Click(450, 260, kShift)})},
        {"horizontal or vertical", Click(150, 605, kAlt | kShift)},
        {"add an anchor", Click(150, 200, kAlt)},
        {"delete an anchor", Click(200, 200, kAlt)},
        {"smooth", Join({{{HostToolEvent::Track, 500, 400}}, Click(530, 430)})},
    };
    Start();
    host_start_counting(host);
    const std::string saved = (folder / "after.svg").string();
    auto replay = [&] {
        ASSERT_EQ(host_open_document(host, "fixture", MakeDocument(Fixture())), 0);
        std::string error;
        host_tool_event(host, HostToolEvent::Deselect, 0, 0, 0, &error);
        host_tool_event(host, HostToolEvent::Select, 0, 0, 0, &error);
    };
    for (const auto& [name, events] : operations) {
        replay();
        const long before = host_counted_calls(host);
        for (const Event& e : events) {
            std::string error;
            host_tool_event(host, e.kind, e.x, e.y, e.modifiers, &error);
        }
        const long calls = host_counted_calls(host) - before;
        ASSERT_GT(calls, 0) << name;
        for (long n = 1; n <= calls; ++n) {
            SCOPED_TRACE(std::string(name) + ", call " + std::to_string(n));
            replay();
            host_fail_call(host, n, kCantHappenErr);
            for (const Event& e : events) {
                std::string error;
                host_tool_event(host, e.kind, e.x, e.y, e.modifiers, &error);
            }
            std::string error;
            ASSERT_TRUE(qmio::SaveSvg(*host_document(host), saved, &error)) << error;
            auto reopened = qmio::OpenDocument(saved, &error);
            ASSERT_NE(reopened, nullptr) << error;
            EXPECT_EQ(PathsOf(*reopened).size(), Fixture().size());
        }
    }
}
