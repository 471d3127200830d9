// Whole runs of the auto-trace plug-in through qmhost, beside the main plug-in.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "DocumentFiles.h"
#include "Png.h"
#include "geometry/Render.h"
#include "FailureSweep.h"
#include "QmhostRun.h"
#include "TraceInkPicture.h"

namespace fs = std::filesystem;

namespace {

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

std::string ReadFile(const fs::path& path) {
    return qmrun::Read(path);
}

class TraceRun : public ::testing::Test {
  protected:
    void SetUp() override {
        // A case of a parameterised test is named NAME/N: one folder, not a folder in one.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        folder = fs::temp_directory_path() /
                 ("qm-trace-e2e-" + std::to_string(getpid()) + "-" + name);
        fs::remove_all(folder);
        fs::create_directories(folder / "plugins" / "Language");
    }
    void TearDown() override { fs::remove_all(folder); }

    // A plug-ins folder with the auto-trace plug-in and its texts, without the library.
    void InstallTracePlugin() {
        fs::copy_file(QM_TRACE_PLUGIN_FILE, folder / "plugins" / "LinnavoAI23.so");
        for (const auto& file : fs::directory_iterator(QM_TRACE_LANGUAGE_DIR))
            fs::copy_file(file.path(), folder / "plugins" / "Language" / file.path().filename());
    }
    std::string Picture() {
        std::vector<uint8_t> rgb;
        for (int i = 0; i < 20 * 12; ++i) rgb.insert(rgb.end(), {uint8_t(i), uint8_t(i * 3), 40});
        const fs::path path = folder / "picture.png";
        std::ofstream(path, std::ios::binary) << qmio::EncodePng({20, 12, 1, 24, 60}, rgb.data());
        return path.string();
    }
    QmhostResult Run(std::vector<std::string> steps) {
        std::vector<std::string> args = {"--plugins", (folder / "plugins").string(), "--prefs",
                                         (folder / "prefs.json").string()};
        args.insert(args.end(), steps.begin(), steps.end());
        return RunQmhost(args);
    }

    fs::path folder;
};

} // namespace

TEST(TraceRunBuild, ListsTheTraceItemBesideTheMainPluginsItems) {
    QmhostResult run = RunQmhost({"--list-menus"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Quillmarch Trace\tQuillmarch Trace...\tQuillmarch Trace Group\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("Quillmarch Cutline\t"), std::string::npos) << run.out;
    EXPECT_EQ(Count(run.out, "Quillmarch Group\t"), 1u) << run.out;
    EXPECT_EQ(run.err.find("alert:"), std::string::npos) << run.err;
}

// The plug-in's own version gate stops it, quietly, on a host that reports 15 while serving
// host 23's suites; the main plug-in still starts.
TEST(TraceRunBuild, AHostReportingVersion15StopsItAtItsGate) {
    QmhostResult run = RunQmhost({"--report-version", "15", "--list-menus"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "qmhost: start-up failed with code 28673\n");
}

TEST_F(TraceRun, AHiddenLibraryIsReportedOnceAndBoundOnceItIsBack) {
    InstallTracePlugin();
    const std::string picture = Picture();
    const std::vector<std::string> trace = {"--open", picture, "--select-all", "--menu",
                                            "Quillmarch Trace", "--dialogs", "item:19"};
    const std::string missing =
        "alert: The tracing library was not found or is incomplete. Please reinstall Quillmarch.";
    std::vector<std::string> steps = trace;
    steps.insert(steps.end(), {"--save", (folder / "hidden.svg").string()});
    QmhostResult hidden = Run(steps);
    // The steps after the command still run, but the run says the command failed.
    EXPECT_EQ(hidden.status, 1) << hidden.err;
    EXPECT_NE(hidden.err.find("qmhost: --menu Quillmarch Trace reported an error: The tracing"),
              std::string::npos)
        << hidden.err;
    EXPECT_TRUE(fs::exists(folder / "hidden.svg"));
    EXPECT_EQ(Count(hidden.err, missing), 1u) << hidden.err;

    fs::copy_file(QM_TRACE_LIBRARY_FILE, folder / "plugins" / "libOrvaneTraceLibrary.so");
    steps = trace;
    steps.insert(steps.end(), {"--save", (folder / "bound.svg").string()});
    QmhostResult bound = Run(steps);
    EXPECT_EQ(bound.status, 0) << bound.err;
    EXPECT_EQ(bound.err.find("alert:"), std::string::npos) << bound.err;

    // A cancelled trace leaves the document as it was.
    QmhostResult plain = Run({"--open", picture, "--save", (folder / "plain.svg").string()});
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(ReadFile(folder / "hidden.svg"), ReadFile(folder / "plain.svg"));
    EXPECT_EQ(ReadFile(folder / "bound.svg"), ReadFile(folder / "plain.svg"));
}

TEST_F(TraceRun, WithOnlyTheTracePluginItsPlaceholderGroupsShow) {
    InstallTracePlugin();
    QmhostResult run = Run({"--list-menus"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Count(run.out, "Quillmarch Dummy Menu\t-\t"), 9u) << run.out;
    EXPECT_NE(run.out.find("Quillmarch Dummy Menu\t-\tQuillmarch Quillmarch Group\n"),
              std::string::npos);
}

TEST_F(TraceRun, ASelectionWithoutAPictureIsReported) {
    InstallTracePlugin();
    const fs::path svg = folder / "shapes.svg";
    std::ofstream(svg) << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100pt\" "
                          "height=\"100pt\" viewBox=\"0 0 100 100\"><path d=\"M0 0 L10 0 L10 10 "
                          "Z\" fill=\"#000\"/></svg>";
    QmhostResult run = Run({"--open", svg.string(), "--select-all", "--menu", "Quillmarch Trace",
                            "--save", (folder / "after.svg").string()});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("alert: Select one raster image or placed image to trace.\n"),
              std::string::npos)
        << run.err;
    QmhostResult plain = Run({"--open", svg.string(), "--save", (folder / "plain.svg").string()});
    EXPECT_EQ(ReadFile(folder / "after.svg"), ReadFile(folder / "plain.svg"));
}

namespace {

// The ink picture on white paper, or with clearPaper on a transparent ground (the paper's
// pixels transparent black, as pictures cut out in design programs have them).
std::string InkPicture(const fs::path& folder, bool clearPaper = false) {
    std::vector<uint8_t> bytes;
    for (int y = 0; y < kInkHeight; ++y)
        for (int x = 0; x < kInkWidth; ++x) {
            const uint8_t v = Ink(x, y) ? 0 : 255;
            if (clearPaper)
                bytes.insert(bytes.end(), {uint8_t(255 - v), 0, 0, 0});
            else
                bytes.insert(bytes.end(), {v, v, v});
        }
    const fs::path path = folder / (clearPaper ? "clear-ink.png" : "ink.png");
    const int channels = clearPaper ? 4 : 3;
    const qmdoc::RasterInfo info{kInkWidth, kInkHeight, int16_t(clearPaper ? 0x11 : 1),
                                 int16_t(8 * channels), kInkWidth * channels};
    std::ofstream(path, std::ios::binary) << qmio::EncodePng(info, bytes.data());
    return path.string();
}

qmdoc::LayerRef LayerTitled(const qmdoc::Document& doc, const std::string& title) {
    for (int i = 0; i < qmdoc::CountLayers(doc); ++i) {
        const qmdoc::LayerRef layer = qmdoc::NthLayer(doc, i);
        if (qmdoc::GetLayer(doc, layer)->title == title) return layer;
    }
    return {};
}

// The group of outlines a first trace leaves on its "Trace1" layer; none without that layer.
qmdoc::ArtRef TracedGroup(const qmdoc::Document& doc) {
    const qmdoc::LayerRef layer = LayerTitled(doc, "Trace1");
    return layer ? qmdoc::FirstChild(doc, qmdoc::GetLayer(doc, layer)->group) : qmdoc::ArtRef();
}

// The shares of the picture's pixels on which the traced outlines, filled (even-odd, as one
// shape), and the ink disagree: all of them, and those not on the ink's edge (whose four
// neighbours are all ink or all paper, as the pixel is).
struct Difference {
    double all, inside;
};
Difference FilledBackDifference(qmdoc::Document& doc, qmdoc::ArtRef group) {
    using namespace qmdoc;
    ArtRef compound;
    EXPECT_EQ(NewArt(doc, ArtType::CompoundPath, PaintOrder::Above, group, &compound), Status::Ok);
    while (ArtRef path = FirstChild(doc, group))
        EXPECT_EQ(ReorderArt(doc, PaintOrder::InsideOnTop, compound, path), Status::Ok);
    PathStyle style;
    style.fill_paint = true;
    style.fill.color.kind = ColorKind::Gray;
    style.fill.color.gray = 1;
    style.even_odd = true;
    EXPECT_EQ(SetStyle(doc, compound, style), Status::Ok);
    qmgeo::Canvas canvas = qmgeo::NewCanvas(kInkWidth, kInkHeight);
    qmgeo::RenderOptions options;
    options.to_canvas = {1, 0, 0, -1, 0, double(kInkHeight)};
    options.antialias = false;
    EXPECT_TRUE(qmgeo::DrawArt(doc, compound, canvas, options));
    int wrong = 0, inside = 0;
    for (int y = 0; y < kInkHeight; ++y)
        for (int x = 0; x < kInkWidth; ++x) {
            if ((canvas.pixels[size_t(y * kInkWidth + x)] >> 24 > 127) == Ink(x, y)) continue;
            ++wrong;
            const bool edge = Ink(x - 1, y) != Ink(x, y) || Ink(x + 1, y) != Ink(x, y) ||
                              Ink(x, y - 1) != Ink(x, y) || Ink(x, y + 1) != Ink(x, y);
            inside += !edge;
        }
    const double pixels = kInkWidth * kInkHeight;
    return {wrong / pixels, inside / pixels};
}

} // namespace

// OK on the trace dialog, twice: each run leaves a layer of its own, numbered, not printed,
// holding a group of closed outlines, stroked and unfilled, that cover the ink when filled.
TEST_F(TraceRun, OkLeavesANumberedFrameLayerOfClosedOutlinesOverTheInk) {
    InstallTracePlugin();
    fs::copy_file(QM_TRACE_LIBRARY_FILE, folder / "plugins" / "libOrvaneTraceLibrary.so");
    const std::string picture = InkPicture(folder);
    const fs::path saved = folder / "traced.svg";
    QmhostResult run = Run({"--open", picture, "--select-all", "--dialogs", "item:18", "--menu",
                            "Quillmarch Trace", "--dialogs", "item:18", "--menu",
                            "Quillmarch Trace", "--save", saved.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err.find("alert:"), std::string::npos) << run.err;
    std::string error;
    auto doc = qmio::OpenDocument(saved.string(), &error);
    ASSERT_NE(doc, nullptr) << error;
    EXPECT_FALSE(LayerTitled(*doc, "<kFrameLayerName>"));
    for (const char* title : {"Trace1", "Trace2"}) {
        SCOPED_TRACE(title);
        const qmdoc::LayerRef layer = LayerTitled(*doc, title);
        ASSERT_TRUE(layer);
        const qmdoc::Layer* frame = qmdoc::GetLayer(*doc, layer);
        EXPECT_FALSE(frame->printed);
        EXPECT_TRUE(frame->visible);
        // The work copy and the preview's arts are gone: only the output group stays.
        const qmdoc::ArtRef group = qmdoc::FirstChild(*doc, frame->group);
        ASSERT_TRUE(group);
        EXPECT_FALSE(qmdoc::NextSibling(*doc, group));
        ASSERT_EQ(qmdoc::GetArt(*doc, group)->type, qmdoc::ArtType::Group);
        int paths = 0;
        for (qmdoc::ArtRef path = qmdoc::FirstChild(*doc, group); path;
             path = qmdoc::NextSibling(*doc, path), ++paths) {
            ASSERT_EQ(qmdoc::GetArt(*doc, path)->type, qmdoc::ArtType::Path);
            EXPECT_TRUE(qmdoc::GetArt(*doc, path)->closed);
            const qmdoc::PathStyle& style = qmdoc::GetStyle(*doc, path);
            EXPECT_FALSE(style.fill_paint);
            EXPECT_TRUE(style.stroke_paint);
            EXPECT_DOUBLE_EQ(style.stroke.width, 0.5);
        }
        EXPECT_EQ(paths, 3); // the disk, the frame and its hole
        // The outlines run through the centres of the ink's edge pixels, so half of each edge
        // pixel falls outside them; nothing away from the edges is missed or added.
        const Difference difference = FilledBackDifference(*doc, group);
        EXPECT_LT(difference.all, 0.04);
        EXPECT_LT(difference.inside, 0.002);
    }
}

// A picture whose paper is transparent shows its ink over white paper, and traces so: the
// outlines of the ink, not one rectangle around the picture.
TEST_F(TraceRun, TransparentPaperTracesAsThePaperItShows) {
    InstallTracePlugin();
    fs::copy_file(QM_TRACE_LIBRARY_FILE, folder / "plugins" / "libOrvaneTraceLibrary.so");
    const fs::path saved = folder / "traced.svg";
    QmhostResult run = Run({"--open", InkPicture(folder, true), "--select-all", "--dialogs",
                            "item:18", "--menu", "Quillmarch Trace", "--save", saved.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    std::string error;
    auto doc = qmio::OpenDocument(saved.string(), &error);
    ASSERT_NE(doc, nullptr) << error;
    const qmdoc::ArtRef group = TracedGroup(*doc);
    ASSERT_TRUE(group);
    int paths = 0;
    for (qmdoc::ArtRef path = qmdoc::FirstChild(*doc, group); path;
         path = qmdoc::NextSibling(*doc, path))
        ++paths;
    EXPECT_EQ(paths, 3); // the disk, the frame and its hole
    EXPECT_LT(FilledBackDifference(*doc, group).inside, 0.002);
}

// A comb of 12,000 teeth a pixel wide traces to one outline of some 48,000 points, more than a
// host path holds: the dialog says so once, when it traces it, and OK on the same outline
// ends the run without saying it again.
TEST_F(TraceRun, AnOutlineTooLongForAPathIsReportedOnce) {
    InstallTracePlugin();
    fs::copy_file(QM_TRACE_LIBRARY_FILE, folder / "plugins" / "libOrvaneTraceLibrary.so");
    const int32_t width = 24'000, height = 8;
    std::vector<uint8_t> rgb;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            const uint8_t grey = y >= 5 || (y >= 1 && x % 2 == 0) ? 0 : 255;
            rgb.insert(rgb.end(), {grey, grey, grey});
        }
    const fs::path comb = folder / "comb.png";
    std::ofstream(comb, std::ios::binary)
        << qmio::EncodePng({width, height, 1, 24, width * 3}, rgb.data());
    QmhostResult run = Run({"--open", comb.string(), "--select-all", "--dialogs", "item:18",
                            "--menu", "Quillmarch Trace", "--save", (folder / "after.svg").string()});
    EXPECT_EQ(Count(run.err, "alert: A number is out of range.\n"), 1u) << run.err;
    EXPECT_EQ(Count(run.err, "alert:"), 1u) << run.err;
}

// A picture of 100 square spots traces to 100 outlines. In a document whose object limit (lowered
// as tests may) leaves room for the dialog's lines but not for the result, the host refuses the
// result's paths, as a saved file could hold no more: the trace says so, undoes its run, and
// the document saves as it was and opens again. With room for the result it traces.
TEST_F(TraceRun, OutlinesPastTheDocumentsObjectLimitAreReportedAndUndone) {
    InstallTracePlugin();
    fs::copy_file(QM_TRACE_LIBRARY_FILE, folder / "plugins" / "libOrvaneTraceLibrary.so");
    const int32_t side = 200;
    std::vector<uint8_t> rgb;
    for (int32_t y = 0; y < side; ++y)
        for (int32_t x = 0; x < side; ++x) {
            const uint8_t grey = x % 20 < 10 && y % 20 < 10 ? 0 : 255;
            rgb.insert(rgb.end(), {grey, grey, grey});
        }
    const fs::path spots = folder / "spots.png";
    std::ofstream(spots, std::ios::binary)
        << qmio::EncodePng({side, side, 1, 24, side * 3}, rgb.data());
    QmhostResult plain = Run({"--open", spots.string(), "--select-all", "--save",
                              (folder / "plain.svg").string()});
    ASSERT_EQ(plain.status, 0) << plain.err;
    const struct {
        const char* limit;
        size_t paths; // in the saved file; none: refused
    } cases[] = {{"230", 0}, {"400", 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        const fs::path saved = folder / (std::string("traced-") + c.limit + ".svg");
        setenv("QM_OBJECT_LIMIT", c.limit, 1);
        QmhostResult run = Run({"--open", spots.string(), "--select-all", "--dialogs", "item:18",
                                "--menu", "Quillmarch Trace", "--save", saved.string()});
        QmhostResult again = Run({"--open", saved.string()});
        unsetenv("QM_OBJECT_LIMIT");
        EXPECT_EQ(again.status, 0) << again.err;
        EXPECT_EQ(Count(ReadFile(saved), "<path"), c.paths);
        if (c.paths > 0) {
            EXPECT_EQ(run.status, 0) << run.err;
            continue;
        }
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_EQ(Count(run.err, "alert: There is not enough memory to trace this picture.\n"),
                  1u)
            << run.err;
        EXPECT_EQ(Count(run.err, "alert:"), 1u) << run.err;
        EXPECT_EQ(ReadFile(saved), ReadFile(folder / "plain.svg"));
    }
}

// Cancel after the dialog has traced leaves the document byte for byte as it was.
TEST_F(TraceRun, CancelLeavesTheDocumentAsItWas) {
    InstallTracePlugin();
    fs::copy_file(QM_TRACE_LIBRARY_FILE, folder / "plugins" / "libOrvaneTraceLibrary.so");
    const std::string picture = InkPicture(folder);
    QmhostResult cancelled = Run({"--open", picture, "--select-all", "--dialogs", "item:19",
                                  "--menu", "Quillmarch Trace", "--save",
                                  (folder / "cancelled.svg").string()});
    ASSERT_EQ(cancelled.status, 0) << cancelled.err;
    QmhostResult plain = Run({"--open", picture, "--select-all", "--save",
                              (folder / "plain.svg").string()});
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(ReadFile(folder / "cancelled.svg"), ReadFile(folder / "plain.svg"));
}

// The launcher's trace button opens the trace dialog of the auto-trace plug-in installed beside
// the main one (the build's plug-ins folder): OK leaves the traced layer as the menu item does.
TEST_F(TraceRun, TheLaunchersTraceButtonOpensTheTraceDialog) {
    const std::string picture = InkPicture(folder);
    const fs::path saved = folder / "launched.svg";
    QmhostResult run = RunQmhost({"--prefs", (folder / "prefs.json").string(), "--open", picture,
                                  "--select-all", "--dialogs", "item:18", "--launcher-click", "5",
                                  "--save", saved.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err.find("alert:"), std::string::npos) << run.err;
    std::string error;
    auto doc = qmio::OpenDocument(saved.string(), &error);
    ASSERT_NE(doc, nullptr) << error;
    const qmdoc::ArtRef group = TracedGroup(*doc);
    ASSERT_TRUE(group);
    EXPECT_LT(FilledBackDifference(*doc, group).inside, 0.002);
}

// qmhost's own word that the run ended before its script did: the OK press was left over (the
// failure ended the dialog first), the dialog was closed when OK did nothing (its init procedure
// failed before OK was given its procedure; the dialog opens all the same), or the run made
// fewer calls than the position (the preview draws as often as the display asks).
bool ScriptLeftOver(const std::string& err) {
    for (const char* reason : {"no dialog was left to press it in",
                               "a dialog did not end as the --dialogs script said",
                               "counted calls"})
        if (err.find(reason) != std::string::npos) return true;
    return false;
}

// The sweep opens the trace dialog once per position: its positions are run in shares, a test
// case each.
constexpr int kSweepShares = 3;
struct TraceFailures : TraceRun, ::testing::WithParamInterface<int> {};

// A failure at each counted host call of a trace ended with OK never crashes qmhost, and is
// either reported and undone (the document as it was), or passed over with the finished trace
// whole: never a half-made frame layer, nor a work art left beside the trace. A failure inside
// the dialog is reported there and the dialog stays open, so OK then finishes the trace. The
// calls fail with the out-of-memory code, which has a text, so every failure the run catches
// shows. The positions are the first and last call of every host function, sixteen more evenly
// spread, and the command's last ten, where the run disposes of its work arts.
TEST_P(TraceFailures, AFailureAtEveryHostCallOfATraceIsReportedAndUndoneOrPassedOver) {
    InstallTracePlugin();
    fs::copy_file(QM_TRACE_LIBRARY_FILE, folder / "plugins" / "libOrvaneTraceLibrary.so");
    const std::string picture = InkPicture(folder);
    auto steps = [&](const std::vector<std::string>& before, const std::string& saved) {
        std::vector<std::string> args = before;
        args.insert(args.end(), {"--open", picture, "--select-all", "--dialogs", "item:18",
                                 "--menu", "Quillmarch Trace", "--save", saved});
        return args;
    };
    const fs::path calls = folder / "calls.log", none = folder / "none.log";
    ASSERT_EQ(Run(steps({"--log-calls", calls.string()}, (folder / "done.svg").string())).status,
              0);
    ASSERT_EQ(Run({"--log-calls", none.string(), "--open", picture, "--select-all", "--save",
                   (folder / "before.svg").string()})
                  .status,
              0);
    const std::string log = ReadFile(calls);
    const long last = LastCommandCall(log, ReadFile(none));
    ASSERT_GT(last, 1);
    const std::string before = ReadFile(folder / "before.svg");
    const std::string done = ReadFile(folder / "done.svg");
    ASSERT_NE(before, done);
    const std::string shown = "reported an error";
    std::set<long> positions = SweepPositions(log, 100, 16);
    for (long n = last - 9; n <= last; ++n) positions.insert(n);
    SweepFailures(
        SweepShare(positions, GetParam(), kSweepShares),
        [&](long n) {
            return Run(steps({"--fail-call", std::to_string(n) + ":!MEM"},
                             (folder / ("f" + std::to_string(n) + ".svg")).string()));
        },
        [&](long n, const QmhostResult& run) {
            const std::string function = FunctionAt(log, n);
            const bool reported = run.err.find(shown) != std::string::npos;
            EXPECT_TRUE(run.status == 0 || (run.status == 1 && (reported || ScriptLeftOver(run.err))))
                << "call " << n << " " << function << ": " << run.err;
            if (n > last) return;
            const std::string after = ReadFile(folder / ("f" + std::to_string(n) + ".svg"));
            if (reported)
                EXPECT_TRUE(after == before || after == done)
                    << "reported, neither undone nor finished: call " << n << " " << function;
            else
                EXPECT_EQ(after, done) << "passed over but not complete: call " << n << " "
                                       << function << ": " << run.err;
        });
}
INSTANTIATE_TEST_SUITE_P(Shares, TraceFailures, ::testing::Range(0, kSweepShares));
