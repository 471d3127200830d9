// Documents the writer refuses, with the object named, and writes that fail part way: in every
// case the target keeps what it held and no temporary file is left beside it.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>

#include "EpsTestSupport.h"
#include "EpsWriter.h"
#include "Png.h"

namespace {

using namespace epstest;

const std::string kOld = "the file as it was\n";

class EpsRefusal : public testing::Test {
  protected:
    // Writes over a target that holds kOld; the error, empty when the write succeeded.
    std::string WriteOverOld(const Document& doc) {
        WriteFile(target_, kOld);
        std::string error;
        bool written = qmio::WriteEps(doc, target_, &error);
        EXPECT_EQ(written, error.empty());
        return written ? "" : error;
    }
    void ExpectUntouched() {
        EXPECT_EQ(ReadFile(target_), kOld);
        for (const std::string& name : folder_.Names())
            EXPECT_TRUE(name == "out.eps" || name.ends_with(".png")) << "left behind: " << name;
    }
    TempFolder folder_;
    std::string target_ = folder_ / "out.eps";
};

// The document refuses such points where they are made; a writer must still refuse the ones a
// tool plants past those checks.
void PlantSegments(Document& doc, ArtRef path, std::vector<Segment> segments) {
    auto data = std::make_shared<PathData>();
    data->segments = std::move(segments);
    EditArt(doc, path)->path = data;
}

ArtRef AddText(Document& doc, ArtRef group, const std::string& text) {
    ArtRef art = AddArt(doc, group, ArtType::TextFrame);
    auto data = std::make_shared<TextData>();
    data->text = text;
    EditArt(doc, art)->text = data;
    return art;
}

TEST_F(EpsRefusal, BadArtIsRefusedByName) {
    const double nan = std::nan(""), inf = INFINITY;
    struct Case {
        const char* what;
        std::function<void(Document&, ArtRef layer)> add;
        std::string error;
    } cases[] = {
        {"a path with no segments",
         [](Document& d, ArtRef l) {
             AddArt(d, l, ArtType::Path);
             AddRect(d, l, 0, 0, 1, 1, Fill(Gray(1)));
         },
         "path 2 on layer \"Layer 1\": a path with no segments"},
        {"a NaN coordinate in an unpainted path",
         [&](Document& d, ArtRef l) {
             ArtRef p = AddPath(d, l, {{0, 0}, {1, 5}}, false, Unpainted());
             PlantSegments(d, p,
                           {{{0, 0}, {0, 0}, {0, 0}, true}, {{nan, 5}, {nan, 5}, {nan, 5}, true}});
         },
         "path 1 on layer \"Layer 1\": a coordinate out of range"},
        {"an infinite handle in a group",
         [&](Document& d, ArtRef l) {
             ArtRef g = AddArt(d, l, ArtType::Group);
             AddRect(d, g, 0, 0, 1, 1, Fill(Gray(1)));
             ArtRef p = AddRect(d, g, 0, 0, 1, 1, Fill(Gray(1)));
             std::vector<Segment> segments(SegmentCount(d, p));
             ASSERT_EQ(GetSegments(d, p, 0, int(segments.size()), segments.data()), Status::Ok);
             segments[0].out = {inf, 0};
             PlantSegments(d, p, segments);
         },
         "path 1 in group 1 on layer \"Layer 1\": a coordinate out of range"},
        {"an empty member of a compound path",
         [](Document& d, ArtRef l) {
             ArtRef c = AddArt(d, l, ArtType::CompoundPath);
             AddArt(d, c, ArtType::Path);
             AddRect(d, c, 0, 0, 1, 1, Fill(Gray(1)));
             SetStyle(d, c, Fill(Gray(1)));
         },
         "compound path 1 on layer \"Layer 1\": a path with no segments"},
        {"pixels that do not fill the image",
         [](Document& d, ArtRef l) {
             ArtRef r = AddArt(d, l, ArtType::Raster);
             Art* a = EditArt(d, r);
             a->raster_info = {4, 4, 1, 24, 12};
             a->pixels = std::make_shared<const std::vector<uint8_t>>(47, 0);
         },
         "raster image 1 on layer \"Layer 1\": an image whose pixels do not match its size"},
        {"rows shorter than the width",
         [](Document& d, ArtRef l) {
             ArtRef r = AddArt(d, l, ArtType::Raster);
             Art* a = EditArt(d, r);
             a->raster_info = {4, 1, 0, 8, 3};
             a->pixels = std::make_shared<const std::vector<uint8_t>>(4, 0);
         },
         "raster image 1 on layer \"Layer 1\": an image whose pixels do not match its size"},
        {"visible text with no outlines given",
         [](Document& d, ArtRef l) { AddText(d, l, "Hello"); },
         "text frame 1 on layer \"Layer 1\": holds text, and no outlines of its glyphs were given"},
        {"text in a symbol",
         [](Document& d, ArtRef l) {
             SymbolRef symbol;
             NewSymbol(d, "label", &symbol);
             AddText(d, GetSymbol(d, symbol)->art, "Hi");
             EditArt(d, AddArt(d, l, ArtType::Symbol))->symbol = symbol;
         },
         "text frame 1 in symbol \"label\": holds text, and no outlines of its glyphs were given"},
        {"a linked picture that is not there",
         [](Document& d, ArtRef l) {
             Art* a = EditArt(d, AddArt(d, l, ArtType::Placed));
             a->file = "/nonexistent/picture.png";
             a->size = {10, 10};
         },
         "placed image 1 on layer \"Layer 1\": the linked picture \"/nonexistent/picture.png\" "
         "cannot be read"},
        {"a stroke width of no number",
         [&](Document& d, ArtRef l) {
             ArtRef p = AddRect(d, l, 0, 0, 1, 1, Stroke(Gray(1), 1));
             EditArt(d, p)->style.Edit().stroke.width = nan;
         },
         "path 1 on layer \"Layer 1\": a stroke width out of range"},
        {"a symbol that holds itself",
         [](Document& d, ArtRef l) {
             SymbolRef symbol;
             NewSymbol(d, "loop", &symbol);
             ArtRef inner = AddArt(d, GetSymbol(d, symbol)->art, ArtType::Symbol);
             EditArt(d, inner)->symbol = symbol;
             EditArt(d, AddArt(d, l, ArtType::Symbol))->symbol = symbol;
         },
         "symbol instance 1 in symbol \"loop\": symbols and plug-in art nest more than 64 deep"},
        {"nothing on a painted layer",
         [](Document& d, ArtRef l) {
             ArtRef hidden = AddRect(d, l, 0, 0, 1, 1, Fill(Gray(1)));
             EditArt(d, hidden)->attributes |= kHidden;
         },
         "nothing to write: no art on a visible, printed layer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto doc = NewDocument();
        c.add(*doc, LayerGroup(*doc));
        EXPECT_EQ(WriteOverOld(*doc), target_ + ": " + c.error);
        ExpectUntouched();
    }
}

TEST_F(EpsRefusal, TextWhoseGlyphsCannotBeOutlined) {
    auto doc = NewDocument();
    ArtRef text = AddText(*doc, LayerGroup(*doc), "Hi");
    auto data = std::make_shared<TextData>(*GetArt(*doc, text)->text);
    data->font_size = 0;
    EditArt(*doc, text)->text = data;
    WriteFile(target_, kOld);
    std::string error;
    EXPECT_FALSE(qmio::WriteEps(*doc, target_, &error, WithGlyphs()));
    EXPECT_EQ(
        error.rfind(target_ + ": text frame 1 on layer \"Layer 1\": its text cannot be outlined: ",
                    0),
        0u)
        << error;
    ExpectUntouched();
}

TEST_F(EpsRefusal, TextThatPaintsNothingIsNoObstacle) {
    auto doc = NewDocument();
    ArtRef layer = LayerGroup(*doc);
    AddRect(*doc, layer, 0, 0, 10, 10, Fill(Gray(1)));
    EditArt(*doc, AddText(*doc, layer, "hidden"))->attributes |= kHidden;
    AddText(*doc, layer, "");
    LayerRef off;
    InsertLayer(*doc, {}, PaintOrder::AboveAll, &off);
    AddText(*doc, FirstArtOfLayer(*doc, off), "on a hidden layer");
    EditLayer(*doc, off)->visible = false;
    EXPECT_EQ(WriteOverOld(*doc), "");
    std::string log;
    EXPECT_TRUE(RunGhostscript(target_, {"-sDEVICE=nullpage"}, &log)) << log;
}

// The picture's header is sound, so the file is under way when its data turns out bad.
TEST_F(EpsRefusal, AFailureWhileWritingLeavesTheTargetAsItWas) {
    qmdoc::RasterInfo info{2, 2, 0, 8, 2};
    uint8_t pixels[] = {0, 50, 100, 150};
    std::string png = qmio::EncodePng(info, pixels);
    png.resize(png.size() - 20);
    WriteFile(folder_ / "broken.png", png);
    auto doc = NewDocument();
    ArtRef layer = LayerGroup(*doc);
    for (int i = 0; i < 200; ++i)
        AddRect(*doc, layer, i, 0, i + 1, 1, Fill(Gray(0.5)));
    Art* placed = EditArt(*doc, AddArt(*doc, layer, ArtType::Placed));
    placed->file = folder_ / "broken.png";
    placed->size = {10, 10};
    std::string error = WriteOverOld(*doc);
    EXPECT_EQ(error.rfind(target_ + ": placed image 1 on layer \"Layer 1\": the linked picture", 0),
              0u)
        << error;
    ExpectUntouched();
}

// A file size limit makes the system refuse the writes themselves.
TEST_F(EpsRefusal, AWriteTheSystemRefusesLeavesTheTargetAsItWas) {
    auto doc = NewDocument();
    ArtRef layer = LayerGroup(*doc);
    for (int i = 0; i < 2000; ++i)
        AddRect(*doc, layer, i, 0, i + 1, 1, Fill(Gray(0.5)));
    WriteFile(target_, kOld);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        std::string error;
        bool written = qmio::WriteEps(*doc, target_, &error);
        _exit(written ? 0 : error == target_ + ": File too large" ? 1 : 2);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    ExpectUntouched();
}

TEST_F(EpsRefusal, TargetsThatCannotBeWritten) {
    auto doc = NewDocument();
    AddRect(*doc, LayerGroup(*doc), 0, 0, 10, 10, Fill(Gray(1)));
    std::string error, missing = folder_ / "no/such/folder/out.eps";
    EXPECT_FALSE(qmio::WriteEps(*doc, missing, &error));
    EXPECT_EQ(error, missing + ": No such file or directory");
    std::filesystem::create_directory(folder_ / "a folder");
    EXPECT_FALSE(qmio::WriteEps(*doc, folder_ / "a folder", &error));
    EXPECT_EQ(error, folder_ / "a folder" + ": Is a directory");
    EXPECT_EQ(folder_.Names(), std::vector<std::string>{"a folder"});
}

} // namespace
