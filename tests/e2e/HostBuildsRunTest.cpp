// The builds of the main plug-in for host versions 21 to 24, each run through qmhost in its own
// host version: the same job gives the same document and the same EPS files in every build, each
// build reaches the slots of its own suite layouts, and a build in a host whose suites have
// another layout refuses to start and says why. The auto-trace plug-in's builds for 22 and 23
// trace one picture alike.
#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <map>
#include <string>
#include <vector>

#include "EpsTestSupport.h"
#include "Png.h"
#include "QmhostRun.h"

namespace fs = std::filesystem;

namespace {

const int kBuilds[] = {21, 22, 23, 24};

// Paths of several paints on one layer, the first with a corner at the origin.
const char kJob[] = R"(<svg xmlns='http://www.w3.org/2000/svg'
  xmlns:inkscape='http://www.inkscape.org/namespaces/inkscape'
  width='200pt' height='200pt' viewBox='0 -200 200 200'>
  <g inkscape:groupmode='layer' inkscape:label='Art'>
    <path d='M0 0 L0 -60 L60 -60 L60 0 Z' fill='#e33'/>
    <path d='M80 -10 L150 -10 L150 -80' fill='none' stroke='#33e' stroke-width='4'/>
    <path d='M20 -100 L60 -100 L40 -140 Z' fill='#fff' stroke='#000'/>
  </g></svg>)";

// The file as it is apart from its creation date, the wall-clock time of the write.
std::string WithoutCreationDate(std::string eps) {
    size_t at = eps.find("%%CreationDate:");
    if (at != std::string::npos) eps.erase(at, eps.find('\n', at) - at);
    return eps;
}

// What one build's run left: its exit, its call log, the saved document and every EPS file.
struct BuildRun {
    QmhostResult result;
    std::string log, saved;
    std::map<std::string, std::string> eps; // file name -> bytes
};

// Outline of everything (its dialog answered OK), Cutline of the frame it leaves selected and
// the layered Output, in one run per build.
BuildRun RunJob(const epstest::TempFolder& temp, int build) {
    std::string name = std::to_string(build);
    fs::path out = temp / ("out" + name);
    fs::create_directories(out);
    BuildRun run;
    run.result = RunQmhost({"--host-version",
                            name,
                            "--prefs",
                            temp / ("prefs" + name + ".json"),
                            "--pref",
                            "Quillmarch.PrintLayerCheck=true",
                            "--pref",
                            "Quillmarch.OnlineInfoCheck=false",
                            "--clock",
                            "14:25:30",
                            "--log-calls",
                            temp / ("calls" + name + ".log"),
                            "--dialogs",
                            "ok",
                            "--save-file",
                            (out / "job.eps").string(),
                            "--open",
                            temp / "job.svg",
                            "--select-all",
                            "--menu",
                            "Quillmarch Outline",
                            "--menu",
                            "Quillmarch Cutline",
                            "--menu",
                            "Quillmarch Quillmarch Output",
                            "--save",
                            (out / "job.svg").string()},
                           {.seconds = 300});
    run.log = epstest::ReadFile(temp / ("calls" + name + ".log"));
    run.saved = epstest::ReadFile((out / "job.svg").string());
    for (const auto& entry : fs::directory_iterator(out))
        if (entry.path().extension() == ".eps")
            run.eps[entry.path().filename().string()] =
                WithoutCreationDate(epstest::ReadFile(entry.path().string()));
    return run;
}

struct HostBuilds : ::testing::Test {
    static inline epstest::TempFolder* temp = nullptr;
    static inline std::map<int, BuildRun> runs;

    // The four runs are made once, side by side, for all the tests below.
    static void SetUpTestSuite() {
        temp = new epstest::TempFolder;
        epstest::WriteFile(*temp / "job.svg", kJob);
        std::map<int, std::future<BuildRun>> started;
        for (int build : kBuilds)
            started[build] = std::async(std::launch::async, RunJob, std::cref(*temp), build);
        for (auto& [build, run] : started)
            runs[build] = run.get();
    }
    static void TearDownTestSuite() {
        runs.clear();
        delete temp;
        temp = nullptr;
    }
};

bool HasLine(const std::string& log, const std::string& part) {
    return log.find(part) != std::string::npos;
}

TEST_F(HostBuilds, EveryBuildWritesTheSameDocumentAndFiles) {
    const BuildRun& reference = runs[23];
    ASSERT_EQ(reference.result.status, 0) << reference.result.err;
    // The layered output: more than one ink, the cut contour among them.
    ASSERT_GE(reference.eps.size(), 2u);
    bool cut = false;
    for (const auto& [file, bytes] : reference.eps)
        cut = cut || bytes.find("CutContour") != std::string::npos;
    EXPECT_TRUE(cut);
    EXPECT_NE(reference.saved.find("QuillmarchExtractFrameTag"), std::string::npos);
    for (int build : kBuilds) {
        const BuildRun& run = runs[build];
        ASSERT_EQ(run.result.status, 0) << build << ": " << run.result.err;
        EXPECT_EQ(run.saved, reference.saved) << build;
        ASSERT_EQ(run.eps.size(), reference.eps.size()) << build;
        for (const auto& [file, bytes] : reference.eps) {
            ASSERT_EQ(run.eps.count(file), 1u) << build << ": " << file;
            EXPECT_TRUE(run.eps.at(file) == bytes) << build << ": " << file << " differs";
        }
    }
}

// Each suite whose slots move or change between versions: every build acquires the version of
// its own column and calls the slots by their names in that layout; the slot a version inserts
// is never reached. (Path Style 13 reads styles without version 14's advanced-fill argument.)
TEST_F(HostBuilds, EachBuildCallsTheSlotsOfItsOwnLayout) {
    struct Moved {
        const char* suite;
        std::map<int, int> version; // by build
        std::vector<const char*> slots;
        const char* inserted; // null: none
    };
    const Moved moved[] = {
        {"AI Document Suite",
         {{21, 16}, {22, 16}, {23, 16}, {24, 17}},
         {"RedrawDocument", "SetDocumentFileFormat", "SetDocumentFileFormatParameters",
          "WriteDocument"},
         "Reserved17"},
        {"AI User Suite",
         {{21, 14}, {22, 15}, {23, 16}, {24, 17}},
         {"SetProgressText", "CloseProgress"},
         "Reserved15"},
        {"AI Path Style Suite",
         {{21, 13}, {22, 13}, {23, 14}, {24, 14}},
         {"GetPathStyle", "GetCurrentPathStyle"},
         nullptr},
    };
    for (int build : kBuilds) {
        const std::string& log = runs[build].log;
        ASSERT_FALSE(log.empty()) << build;
        for (const Moved& m : moved) {
            std::string version = std::to_string(m.version.at(build));
            EXPECT_TRUE(HasLine(log, "\tAcquireSuite\t0\t" + std::string(m.suite) + " " + version +
                                         ", served " + version + "\n"))
                << build << ": " << m.suite;
            for (const char* slot : m.slots)
                EXPECT_TRUE(HasLine(log, "\t" + std::string(m.suite) + "\t" + slot + "\t0"))
                    << build << ": " << m.suite << " " << slot;
            if (m.inserted) {
                EXPECT_FALSE(HasLine(log, std::string("\t") + m.inserted + "\t"))
                    << build << ": " << m.suite;
            }
        }
    }
}

// A build in a neighbouring host could get a suite one version lower through the retry, whose
// slots lie elsewhere: it refuses to start, and qmhost names the suites asked for and served.
TEST_F(HostBuilds, ABuildRefusesASuiteOfAnotherLayout) {
    struct Case {
        int build, host;
        const char* explained; // the line that explains the refusal
    };
    const Case cases[] = {
        {24, 23, "AI Document Suite: asked 17, 16; served 16\n"},
        {22, 21, "AI User Suite: asked 15, 14; served 14\n"},
        {23, 22, "AI Path Style Suite: asked 14, 13; served 13\n"},
        // Too old rather than of another layout: not found at all.
        {21, 22, "AI User Suite: asked 14, 13; served 15 (not acquired)\n"},
    };
    std::vector<std::future<QmhostResult>> started;
    for (const Case& c : cases) {
        std::vector<std::string> args = {
            "--host-version", std::to_string(c.host),
            "--plugins",      std::string(QM_PLUGIN_DIR) + "/AI" + std::to_string(c.build),
            "--prefs",        *temp / ("refusal" + std::to_string(c.build) + ".json"),
            "--list-menus"};
        started.push_back(std::async(std::launch::async, [args] { return RunQmhost(args); }));
    }
    for (size_t i = 0; i < std::size(cases); ++i) {
        QmhostResult run = started[i].get();
        const Case& c = cases[i];
        EXPECT_EQ(run.status, 1) << c.build << " in " << c.host;
        EXPECT_TRUE(HasLine(run.err, "start-up failed with code 1394689636 ('S!Fd')\n"))
            << c.build << " in " << c.host << ": " << run.err;
        EXPECT_TRUE(
            HasLine(run.err, std::string(c.build == 21 ? "QuillmarchAI21" : "QuillmarchAI") +
                                 " did not start; the suites it asked for:\n"))
            << run.err;
        EXPECT_TRUE(HasLine(run.err, std::string("qmhost:   ") + c.explained))
            << c.build << " in " << c.host << ": " << run.err;
        EXPECT_EQ(run.out.find("Quillmarch Cutline"), std::string::npos) << run.out;
    }
}

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// A white picture with black ink: a disk, and a frame with a hole.
std::string InkPicture(const fs::path& folder) {
    const int width = 90, height = 60;
    std::vector<uint8_t> rgb;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double dx = x + 0.5 - 24, dy = y + 0.5 - 30;
            const bool disk = dx * dx + dy * dy <= 16.5 * 16.5;
            const bool frame = x >= 50 && x < 84 && y >= 8 && y < 52 &&
                               !(x >= 60 && x < 74 && y >= 20 && y < 40);
            const uint8_t v = disk || frame ? 0 : 255;
            rgb.insert(rgb.end(), {v, v, v});
        }
    const fs::path path = folder / "ink.png";
    epstest::WriteFile(path.string(),
                       qmio::EncodePng({width, height, 1, 24, width * 3}, rgb.data()));
    return path.string();
}

// Each build of the auto-trace plug-in, in its host version beside that version's main plug-in,
// traces one picture (the trace dialog's OK) into the same paths, and registers its line-edit
// tool through the Tool suite of its own version, whose record has no icon type before 18.
TEST_F(HostBuilds, EachAutoTraceBuildTracesAPictureAlike) {
    const struct {
        int build, toolSuite;
    } builds[] = {{22, 17}, {23, 18}};
    const std::string picture = InkPicture(temp->path());
    std::map<int, std::future<QmhostResult>> started;
    for (const auto& b : builds) {
        const std::string name = "trace" + std::to_string(b.build);
        std::vector<std::string> args = {
            "--host-version", std::to_string(b.build), "--prefs", *temp / (name + ".json"),
            "--pref", "Quillmarch.OnlineInfoCheck=false", "--log-calls", *temp / (name + ".log"),
            "--open", picture, "--select-all", "--dialogs", "item:18", "--menu",
            "Quillmarch Trace", "--save", *temp / (name + ".svg")};
        started[b.build] = std::async(std::launch::async, [args] { return RunQmhost(args); });
    }
    std::map<int, std::string> saved;
    for (const auto& b : builds) {
        const std::string name = "trace" + std::to_string(b.build);
        QmhostResult run = started[b.build].get();
        ASSERT_EQ(run.status, 0) << b.build << ": " << run.err;
        EXPECT_EQ(run.err.find("alert:"), std::string::npos) << b.build << ": " << run.err;
        const std::string log = epstest::ReadFile(*temp / (name + ".log"));
        const std::string tool = std::to_string(b.toolSuite);
        EXPECT_TRUE(HasLine(log, "\tAcquireSuite\t0\tAI Tool Suite " + tool + ", served " + tool +
                                     "\n"))
            << b.build;
        EXPECT_TRUE(HasLine(log, "\tAI Tool Suite\tAddTool\t0")) << b.build;
        saved[b.build] = epstest::ReadFile(*temp / (name + ".svg"));
        EXPECT_TRUE(HasLine(saved[b.build], "Trace1")) << b.build;
    }
    // The disk, the frame and its hole, in one group, the same in both builds.
    EXPECT_GE(Count(saved[23], "<path"), 3u) << saved[23];
    EXPECT_EQ(saved[22], saved[23]);
}

// qmhost loads the folder of its host version; a version without one is named with those built.
TEST_F(HostBuilds, QmhostLoadsTheFolderOfItsHostVersion) {
    for (int build : kBuilds) {
        QmhostResult run =
            RunQmhost({"--host-version", std::to_string(build), "--prefs",
                       *temp / ("menus" + std::to_string(build) + ".json"), "--list-menus"});
        EXPECT_EQ(run.status, 0) << build << ": " << run.err;
        EXPECT_TRUE(HasLine(run.out, "Quillmarch Cutline\t")) << build << ": " << run.out;
        // The auto-trace plug-in is built for hosts 22 and 23.
        EXPECT_EQ(HasLine(run.out, "Quillmarch Trace\t"), build == 22 || build == 23)
            << build << ": " << run.out;
    }
    QmhostResult run = RunQmhost({"--host-version", "20", "--list-menus"});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(HasLine(run.err, "no plug-ins are built for host version 20")) << run.err;
    EXPECT_TRUE(HasLine(run.err, "there are plug-ins for host versions 21, 22, 23 and 24\n"))
        << run.err;
}

} // namespace
