// Splitting and joining paths with Windows buffer sizes; nothing is ever cut.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "path_parts.h"

namespace {

TEST(PathParts, SplitsIntoFolderNameAndExtension) {
    const struct {
        const char* path;
        const char* dir;
        const char* fname;
        const char* ext;
    } cases[] = {
        {"/jobs/poster.eps", "/jobs/", "poster", ".eps"},
        {"/jobs/a.b/cd", "/jobs/a.b/", "cd", ""}, // a dot in a folder is no extension
        {"/jobs/a.tar.gz", "/jobs/", "a.tar", ".gz"},
        {"poster", "", "poster", ""},
        {"/jobs/", "/jobs/", "", ""},
        {"/jobs/.hidden", "/jobs/", "", ".hidden"},
        {"/", "/", "", ""},
        {"", "", "", ""},
        {"C:\\jobs\\x.eps", "", "C:\\jobs\\x", ".eps"}, // only '/' separates folders
    };
    for (const auto& c : cases) {
        // drive starts as "x" so each case shows SplitPath writing an empty drive. Only '/'
        // separates folders, so no case here finds a drive.
        char drive[kMaxDrive] = "x", dir[kMaxDir], fname[kMaxFname], ext[kMaxExt];
        ASSERT_EQ(SplitPath(c.path, drive, dir, fname, ext), 0) << c.path;
        EXPECT_STREQ(drive, "") << c.path;
        EXPECT_STREQ(dir, c.dir) << c.path;
        EXPECT_STREQ(fname, c.fname) << c.path;
        EXPECT_STREQ(ext, c.ext) << c.path;
    }
    char dir[kMaxDir];
    // Null outputs are parts that are not wanted, and only the folder is written.
    EXPECT_EQ(SplitPath("/a/b.c", nullptr, dir, nullptr, nullptr), 0);
    EXPECT_STREQ(dir, "/a/");
}

TEST(PathParts, APartThatDoesNotFitItsBufferIsRefused) {
    // kMaxFname characters plus the terminator is one more than the buffer holds. The longest name
    // that fits is kMaxFname - 1.
    const std::string longName(kMaxFname, 'n'); // one too many with its terminator
    // A slash, kMaxDir - 1 characters and a slash make kMaxDir + 1 characters, so the folder with
    // its terminator is two past its buffer.
    const std::string longFolder = "/" + std::string(kMaxDir - 1, 'd') + "/";
    for (const std::string& path : {"/jobs/" + longName + ".eps", longFolder + "x.eps",
                                    "/jobs/x." + std::string(kMaxExt, 'e')}) {
        // Each checked output starts as "x" so the checks show that every part is cleared when any
        // one part does not fit.
        char drive[kMaxDrive], dir[kMaxDir] = "x", fname[kMaxFname] = "x", ext[kMaxExt] = "x";
        EXPECT_EQ(SplitPath(path.c_str(), drive, dir, fname, ext), ERANGE);
        EXPECT_STREQ(dir, "");
        EXPECT_STREQ(fname, "");
        EXPECT_STREQ(ext, "");
    }
    // The longest that fit.
    char fname[kMaxFname];
    // A slash and kMaxFname - 1 characters: the name fills fname exactly with its terminator.
    std::string fits = "/" + std::string(kMaxFname - 1, 'n');
    EXPECT_EQ(SplitPath(fits.c_str(), nullptr, nullptr, fname, nullptr), 0);
    EXPECT_EQ(std::string(fname).size(), kMaxFname - 1);
    // A part that is not wanted need not fit.
    EXPECT_EQ(SplitPath(("/" + longName).c_str(), nullptr, nullptr, nullptr, nullptr), 0);
    // A null path is refused with EINVAL even when an output is given.
    EXPECT_EQ(SplitPath(nullptr, nullptr, nullptr, fname, nullptr), EINVAL);
}

TEST(PathParts, JoinsWithSeparatorAndDot) {
    const struct {
        const char* dir;
        const char* fname;
        const char* ext;
        const char* path;
    } cases[] = {
        {"/jobs/", "poster", ".eps", "/jobs/poster.eps"},
        {"/jobs", "poster", "eps", "/jobs/poster.eps"},
        {"/jobs/", "", "", "/jobs/"},
        {"", "poster", "", "poster"},
        {nullptr, nullptr, nullptr, ""},
    };
    for (const auto& c : cases) {
        char path[kMaxPath] = "x";
        // A missing separator and dot are added, so "/jobs" gets a '/' and "eps" gets a '.'. Null
        // parts join as empty.
        ASSERT_EQ(MakePath(path, "", c.dir, c.fname, c.ext), 0);
        EXPECT_STREQ(path, c.path);
    }
    // Split and join give the folder back with its '/'.
    char dir[kMaxDir], path[kMaxPath];
    ASSERT_EQ(SplitPath("/jobs/out/a.eps", nullptr, dir, nullptr, nullptr), 0);
    // A folder from SplitPath already ends in '/', so joining it adds no second separator.
    ASSERT_EQ(MakePath(path, nullptr, dir, nullptr, nullptr), 0);
    EXPECT_STREQ(path, "/jobs/out/");
}

TEST(PathParts, AJoinedPathThatDoesNotFitIsRefused) {
    char path[kMaxPath] = "x";
    std::string dir = "/" + std::string(200, 'd');
    std::string fname(54, 'n'); // 201 + '/' + 54 + ".eps" = 260 characters: one too many
    EXPECT_EQ(MakePath(path, nullptr, dir.c_str(), fname.c_str(), "eps"), ERANGE);
    // On refusal the output is cleared to empty and does not keep "x" or part of the path.
    EXPECT_STREQ(path, "");
    // Dropping one 'n' leaves 259 characters, which fill kMaxPath exactly with the terminator.
    fname.pop_back();
    EXPECT_EQ(MakePath(path, nullptr, dir.c_str(), fname.c_str(), "eps"), 0);
    EXPECT_EQ(std::string(path).size(), kMaxPath - 1);
    EXPECT_EQ(MakePath(path, "C", "/jobs/", "a", ".eps"), EINVAL); // there are no drives
    // A null output buffer is refused.
    EXPECT_EQ(MakePath(nullptr, nullptr, "/", "a", ""), EINVAL);
}

} // namespace
