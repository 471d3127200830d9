// Whole runs of the auto-trace plug-in through qmhost, beside the main plug-in.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Png.h"
#include "QmhostRun.h"

namespace fs = std::filesystem;

namespace {

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class TraceRun : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("qm-trace-e2e-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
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
                                            "Quillmarch Trace", "--dialogs", "cancel"};
    const std::string missing =
        "alert: The tracing library was not found or is incomplete. Please reinstall Quillmarch.";
    std::vector<std::string> steps = trace;
    steps.insert(steps.end(), {"--save", (folder / "hidden.svg").string()});
    QmhostResult hidden = Run(steps);
    EXPECT_EQ(hidden.status, 0) << hidden.err;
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
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("alert: Select one raster image or placed image to trace.\n"),
              std::string::npos)
        << run.err;
    QmhostResult plain = Run({"--open", svg.string(), "--save", (folder / "plain.svg").string()});
    EXPECT_EQ(ReadFile(folder / "after.svg"), ReadFile(folder / "plain.svg"));
}
