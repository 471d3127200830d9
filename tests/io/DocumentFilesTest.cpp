// Files on disk: opening chooses the reader by content and names the file in its errors;
// saving replaces the file whole or leaves everything as it was.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include "IoTestSupport.h"

namespace {

namespace fs = std::filesystem;
using namespace qmdoc;

class DocumentFiles : public testing::Test {
  protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("qmio-files-" +
                   std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }
    std::string Write(const std::string& name, const std::string& bytes) {
        std::ofstream(folder_ / name, std::ios::binary) << bytes;
        return (folder_ / name).string();
    }
    std::vector<std::string> Listing() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder_))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    fs::path folder_;
};

TEST_F(DocumentFiles, OpensByContentNotByName) {
    std::string png = iotest::MakePng(3, 2, PNG_COLOR_TYPE_GRAY, 8, std::vector<uint8_t>(6, 1));
    std::string error;
    auto doc = qmio::OpenDocument(Write("picture.svg", png), &error);
    ASSERT_TRUE(doc) << error;
    EXPECT_EQ(GetArt(*doc, iotest::Front(*doc))->type, ArtType::Raster);
    EXPECT_EQ(doc->state.file_path, (folder_ / "picture.svg").string());

    doc = qmio::OpenDocument(
        Write("drawing.png", "\xEF\xBB\xBF  " + iotest::Svg("<circle r='1'/>")), &error);
    ASSERT_TRUE(doc) << error;
    EXPECT_EQ(GetArt(*doc, iotest::Front(*doc))->type, ArtType::Path);
}

TEST_F(DocumentFiles, ErrorsNameTheFile) {
    struct Case {
        std::string name, bytes, error;
    } cases[] = {
        {"a.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='1' height='1'>\n\n<g></svg>",
         "a.svg: line 3: start-end tags mismatch"},
        {"b.svg", "GIF89a", "b.svg: not an SVG or PNG file"},
        {"c.svgz", "\x1f\x8b\x08", "c.svgz: compressed SVG (svgz) is not supported"},
        {"d.png", "\x89PNG\r\n\x1a\n", "d.png: not a PNG image"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(qmio::OpenDocument(Write(c.name, c.bytes), &error));
        EXPECT_EQ(error, (folder_ / c.error).string());
    }
    std::string error;
    EXPECT_FALSE(qmio::OpenDocument((folder_ / "missing.svg").string(), &error));
    EXPECT_EQ(error.rfind((folder_ / "missing.svg: ").string(), 0), 0u) << error;
}

TEST_F(DocumentFiles, LinkedImagesAreFoundBesideTheFile) {
    Write("pic.png", iotest::MakePng(2, 2, PNG_COLOR_TYPE_GRAY, 8, std::vector<uint8_t>(4, 0)));
    std::string error;
    auto doc = qmio::OpenDocument(Write("doc.svg", iotest::Svg("<image href='pic.png'/>")), &error);
    ASSERT_TRUE(doc) << error;
    EXPECT_EQ(GetArt(*doc, iotest::Front(*doc))->file, (folder_ / "pic.png").string());
}

TEST_F(DocumentFiles, SavedFileReopensToTheSameBytes) {
    auto doc = iotest::ReadBody("<rect width='5' height='5' fill='#123456'/>");
    ASSERT_TRUE(doc);
    std::string path = (folder_ / "saved.svg").string(), error;
    ASSERT_TRUE(qmio::SaveSvg(*doc, path, &error)) << error;
    ASSERT_TRUE(qmio::SaveSvg(*doc, path, &error)) << error; // over an existing file
    EXPECT_EQ(Listing(), std::vector<std::string>{"saved.svg"});
    auto again = qmio::OpenDocument(path, &error);
    ASSERT_TRUE(again) << error;
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(bytes, qmio::WriteSvg(*doc));
    EXPECT_EQ(again->state.file_path, path); // a file without a path takes its own
    again->state.file_path.clear();
    EXPECT_EQ(qmio::WriteSvg(*again), bytes);
}

TEST_F(DocumentFiles, AFailedSaveLeavesNothingBehind) {
    auto doc = NewDocument();
    std::string error;
    // The target is a folder: the rename fails after the temporary file was written.
    fs::create_directory(folder_ / "taken.svg");
    EXPECT_FALSE(qmio::SaveSvg(*doc, (folder_ / "taken.svg").string(), &error));
    EXPECT_EQ(error.rfind((folder_ / "taken.svg: ").string(), 0), 0u) << error;
    EXPECT_EQ(Listing(), std::vector<std::string>{"taken.svg"});
    EXPECT_TRUE(fs::is_empty(folder_ / "taken.svg"));
    // No folder to write in.
    EXPECT_FALSE(qmio::SaveSvg(*doc, (folder_ / "none" / "a.svg").string(), &error));
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
    EXPECT_EQ(Listing(), std::vector<std::string>{"taken.svg"});
    // A folder that may not be written in (the superuser may write anywhere).
    fs::create_directory(folder_ / "locked");
    fs::permissions(folder_ / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    if (geteuid() != 0) {
        EXPECT_FALSE(qmio::SaveSvg(*doc, (folder_ / "locked" / "a.svg").string(), &error));
        EXPECT_NE(error.find("Permission denied"), std::string::npos) << error;
        EXPECT_TRUE(fs::is_empty(folder_ / "locked"));
    }
    fs::permissions(folder_ / "locked", fs::perms::owner_all);
}

// The reader and the writer keep to the document's object limit: a file that would make more
// objects is refused, and a document that holds more is not saved, as it could not be opened.
TEST_F(DocumentFiles, FilesAndDocumentsPastTheObjectLimitAreRefused) {
    struct Restore {
        ~Restore() { LowerObjectLimit(kMaxObjects); }
    } restore;
    std::string error;
    auto doc = iotest::ReadBody("<g><rect width='5' height='5'/><rect width='5' height='5'/></g>",
                                &error);
    ASSERT_TRUE(doc) << error;
    std::string path = Write("three.svg", qmio::WriteSvg(*doc)); // three objects
    LowerObjectLimit(2);
    EXPECT_FALSE(qmio::OpenDocument(path, &error));
    EXPECT_NE(error.find("more than 2 objects"), std::string::npos) << error;
    EXPECT_FALSE(qmio::SaveSvg(*doc, (folder_ / "saved.svg").string(), &error));
    EXPECT_NE(error.find("the drawing holds more than 2 objects and could not be opened again"),
              std::string::npos)
        << error;
    EXPECT_FALSE(fs::exists(folder_ / "saved.svg"));
    LowerObjectLimit(3);
    EXPECT_TRUE(qmio::OpenDocument(path, &error)) << error;
    EXPECT_TRUE(qmio::SaveSvg(*doc, (folder_ / "saved.svg").string(), &error)) << error;
}

// A point the reader would refuse is refused where it would be made, and a document that holds
// one anyway is not saved.
TEST_F(DocumentFiles, PointsBeyondTheReadersRangeAreNeitherMadeNorSaved) {
    std::string error;
    auto doc = qmio::OpenDocument(Write("doc.svg", iotest::Svg("<path d='M0 0 L10 10'/>")), &error);
    ASSERT_TRUE(doc) << error;
    ArtRef path = iotest::Front(*doc);
    const std::string saved = (folder_ / "saved.svg").string();
    for (double far : {1e13, -1e13, double(INFINITY), -double(INFINITY), double(NAN)}) {
        SCOPED_TRACE(far);
        Segment s{{far, 1}, {far, 1}, {far, 1}, true};
        EXPECT_EQ(SetSegments(*doc, path, 1, 1, &s), Status::BadParameter);
        EXPECT_EQ(InsertSegments(*doc, path, 1, 1, &s), Status::BadParameter);
        EXPECT_EQ(SegmentCount(*doc, path), 2);
        auto data = std::make_shared<PathData>(*GetArt(*doc, path)->path);
        data->segments[1].out.v = far; // as a tool writing past the document's checks would
        auto kept = GetArt(*doc, path)->path;
        EditArt(*doc, path)->path = data;
        EXPECT_FALSE(qmio::SaveSvg(*doc, saved, &error));
        EXPECT_TRUE(error.find("out of range") != std::string::npos) << error;
        EXPECT_FALSE(fs::exists(saved));
        EditArt(*doc, path)->path = kept;
    }
    EXPECT_TRUE(qmio::SaveSvg(*doc, saved, &error)) << error;
}

} // namespace
