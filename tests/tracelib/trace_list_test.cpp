/*
 * Tests the trace library's exported path list in two ways: through a private copy of the shared
 * library loaded with dlopen, and through the functions linked straight into the test. The copy
 * shows the state a fresh load starts with, an empty list and zeroed progress, and that its list
 * stays apart from the linked one. The PathList tests share the linked library's single list and
 * check appending, reading by index, out-of-range indexes, sampling, noise erasure and null
 * arguments. Rasters, paths and their comparisons come from the support header's helpers.
 */
#include "trace_test_support.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <filesystem>
#include <stdexcept>

namespace {

// Each name here must resolve through dlsym in the loaded copy.
const char* const kExports[] = {
    "AddMonoRasterData", "ChangeCurveLine2",   "ChangeStraightLine",
    "DelMonoRasterData", "DeleteAllPath",      "DilationContractionEffect",
    "EraseNoise",        "GetListChildCount",  "GetListChildData",
    "GetListCount",      "GetNowPathList",     "GetProgressInfo",
    "Monochrome32",      "OutlineSampling",    "SelectColorsMono",
    "SetListPathData",   "TurnMonoRasterData", "labeling"};

// A private copy of the library file gets its own, freshly loaded state, as the plug-in sees
// it each time it opens the trace dialog.
class FreshLibrary : public ::testing::Test {
  protected:
    // The copy is written under this fixed name, so the build's file must carry the same name; the
    // process id in the directory name keeps test processes running side by side from sharing one
    // copy.
    void SetUp() override {
        namespace fs = std::filesystem;
        ASSERT_EQ(fs::path(TRACE_LIBRARY_FILE).filename(), "libOrvaneTraceLibrary.so");
        dir_ = fs::temp_directory_path() / ("tracelib-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        fs::copy_file(TRACE_LIBRARY_FILE, dir_ / "libOrvaneTraceLibrary.so",
                      fs::copy_options::overwrite_existing);
        // Loading from a different path gives a second instance with its own globals, where
        // opening the file already linked into the test would hand back that instance; RTLD_NOW
        // resolves every symbol at load time, so a failure shows here with dlerror's text.
        handle_ = dlopen((dir_ / "libOrvaneTraceLibrary.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle_, nullptr) << dlerror();
    }
    // Closes the copy before deleting the directory that holds its file.
    void TearDown() override {
        if (handle_) dlclose(handle_);
        std::filesystem::remove_all(dir_);
    }
    // Returns whatever dlsym finds, null for a name that is not exported, so callers assert on the
    // result before calling through it.
    template <typename F> F* bind(const char* name) {
        return reinterpret_cast<F*>(dlsym(handle_, name));
    }
    std::filesystem::path dir_;
    void* handle_ = nullptr;
};

TEST_F(FreshLibrary, ExportsEveryNameAndNothingElseOfItsOwn) {
    for (const char* name : kExports)
        EXPECT_NE(dlsym(handle_, name), nullptr) << name;
    // Internal helpers stay hidden.
    EXPECT_EQ(dlsym(handle_, "_ZN5trace9path_listEv"), nullptr);
}

TEST_F(FreshLibrary, StartsWithAnEmptyListAndZeroProgressThenSamples) {
    auto count = bind<decltype(GetListCount)>("GetListCount");
    auto progress = bind<decltype(GetProgressInfo)>("GetProgressInfo");
    auto sample = bind<decltype(OutlineSampling)>("OutlineSampling");
    ASSERT_TRUE(count && progress && sample);
    // Every field starts at 9, so reading 0 afterwards shows that GetProgressInfo wrote it.
    TraceProgress p{9, 9, 9};
    EXPECT_EQ(count(), 0u);
    EXPECT_EQ(progress(&p), 0);
    EXPECT_EQ(p.stop, 0);
    EXPECT_EQ(p.total, 0);
    EXPECT_EQ(p.done, 0);

    TestRaster r({"....", ".##.", ".##."});
    sample(r.get());
    // The raster is 4 columns by 3 rows, so total and done both reach 12, and the call returns
    // done.
    EXPECT_EQ(progress(&p), 12);
    EXPECT_EQ(p.total, 12);
    EXPECT_EQ(p.done, 12);
    EXPECT_EQ(count(), 1u);
    // Sampling through the copy leaves the linked library's list empty.
    EXPECT_EQ(GetListCount(), 0u) << "the copy's list is its own";
}

class PathList : public ::testing::Test {
  protected:
    // Both hooks empty the one list that all PathList tests share in the linked library, so no
    // test sees another's paths.
    void SetUp() override { DeleteAllPath(); }
    void TearDown() override { DeleteAllPath(); }
};

TEST_F(PathList, AppendsCopiesAndReadsThemBack) {
    DeleteAllPath();
    EXPECT_EQ(GetListCount(), 0u);
    TracePath empty, square = corner_path({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    SetListPathData(&square);
    SetListPathData(&empty);
    square.clear(); // the list holds its own copy
    ASSERT_EQ(GetListCount(), 2u);
    EXPECT_EQ(GetListChildCount(0), 4);
    EXPECT_EQ(GetListChildCount(1), 0);

    // GetListChildData appends rather than replaces: out keeps its {7, 7} and gains the square's
    // four corners, while the empty path at index 1 adds nothing.
    TracePath out = corner_path({{7, 7}});
    GetListChildData(&out, 0);
    GetListChildData(&out, 1);
    EXPECT_EQ(anchors_of(out),
              (std::vector<std::pair<double, double>>{{7, 7}, {0, 0}, {0, 1}, {1, 1}, {1, 0}}));

    // GetNowPathList replaces the whole vector: three entries go in, two come out.
    TracePathList all = {corner_path({{5, 5}}), {}, {}};
    GetNowPathList(&all);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].size(), 4u);
    EXPECT_TRUE(all[1].empty());

    DeleteAllPath();
    GetNowPathList(&all);
    EXPECT_TRUE(all.empty());
}

TEST_F(PathList, OutOfRangeIndexThrowsAndChangesNothing) {
    TracePath p = corner_path({{1, 2}, {3, 4}});
    SetListPathData(&p);
    // -1 and 1 lie just outside the one-path list; the two extremes probe the far ends of int32_t.
    for (int32_t index : {-1, 1, INT32_MIN, INT32_MAX}) {
        TracePath out = corner_path({{9, 9}});
        EXPECT_THROW(GetListChildCount(index), std::out_of_range) << index;
        EXPECT_THROW(GetListChildData(&out, index), std::out_of_range) << index;
        // A read that throws leaves the output path with only its seed point.
        EXPECT_EQ(out.size(), 1u);
    }
    EXPECT_EQ(GetListCount(), 1u);
    EXPECT_EQ(GetListChildCount(0), 2);
}

TEST_F(PathList, SampledPathsReadAndChangeLikeAnyOther) {
    // Two squares, read before and after paths are added, dropped and sampled again.
    TestRaster r({"......", ".##.##", ".##.##", "......"});
    // Each 2 by 2 block gives one outline, whose four anchors sit on the centres of its corner
    // pixels.
    OutlineSampling(r.get());
    ASSERT_EQ(GetListCount(), 2u);
    EXPECT_EQ(GetListChildCount(0), 4);
    EXPECT_EQ(GetListChildCount(1), 4);
    for (int32_t index : {-1, 2, INT32_MIN, INT32_MAX})
        EXPECT_THROW(GetListChildCount(index), std::out_of_range) << index;

    TracePath extra = corner_path({{9, 9}, {9, 10}});
    SetListPathData(&extra); // behind the sampled ones
    const TracePathList all = library_paths();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(anchors_of(all[0]),
              (std::vector<std::pair<double, double>>{{1, 1}, {1, 2}, {2, 2}, {2, 1}}));
    EXPECT_EQ(anchors_of(all[1]),
              (std::vector<std::pair<double, double>>{{4, 1}, {4, 2}, {5, 2}, {5, 1}}));
    EXPECT_EQ(anchors_of(all[2]), anchors_of(extra));

    TestRaster again({"......", ".##.##", ".##.##", "......"});
    OutlineSampling(again.get()); // replaces the list, the added path included
    EraseNoise(1);                // each square is 3 long: both go
    EXPECT_EQ(GetListCount(), 0u);
    TestRaster third({"###", "###"});
    OutlineSampling(third.get());
    // The test expects the outline of the single 3 by 2 block to survive level 0.
    EraseNoise(0);
    EXPECT_EQ(GetListCount(), 1u);
    DeleteAllPath();
    EXPECT_EQ(GetListCount(), 0u);
    EXPECT_TRUE(library_paths().empty());
}

TEST_F(PathList, NullArgumentsAreIgnored) {
    // Neither call may crash or add a path.
    SetListPathData(nullptr);
    GetNowPathList(nullptr);
    EXPECT_EQ(GetListCount(), 0u);
    TestRaster r({"....", ".##.", "...."});
    OutlineSampling(r.get());
    EXPECT_EQ(GetProgressInfo(nullptr), 12) << "done is still returned";
}

} // namespace
