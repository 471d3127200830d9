// The example artwork: each file opens, holds what it shows, and saves to its own bytes.
#include <fstream>
#include <gtest/gtest.h>

#include "IoTestSupport.h"

namespace {

using namespace qmdoc;

// The file is read twice: once as raw bytes for comparison and once through OpenDocument. A
// missing file leaves bytes empty and fails the open.
std::unique_ptr<Document> OpenExample(const std::string& name, std::string* bytes) {
    std::string path = std::string(QM_EXAMPLES_DIR) + "/" + name, error;
    std::ifstream in(path, std::ios::binary);
    bytes->assign(std::istreambuf_iterator<char>(in), {});
    auto doc = qmio::OpenDocument(path, &error);
    // EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions returning
    // void; each caller asserts on the result instead.
    EXPECT_TRUE(doc) << error;
    if (doc) doc->state.file_path.clear(); // the files do not record where they lie
    return doc;
}

TEST(Examples, SaveToTheirOwnBytes) {
    for (const char* name : {"sticker.svg", "label.svg", "page.svg"}) {
        std::string bytes;
        auto doc = OpenExample(name, &bytes);
        ASSERT_TRUE(doc) << name;
        // A round trip must reproduce the file byte for byte, so any change to the writer's output
        // format means regenerating these examples.
        EXPECT_EQ(qmio::WriteSvg(*doc), bytes) << name;
    }
}

TEST(Examples, TheStickerIsCutOnTopInASpotColour) {
    std::string bytes;
    auto doc = OpenExample("sticker.svg", &bytes);
    ASSERT_TRUE(doc);
    ASSERT_EQ(CountLayers(*doc), 2);
    // Layer 0 is the topmost, which puts the die cut above the artwork.
    const Layer* cut = GetLayer(*doc, NthLayer(*doc, 0));
    EXPECT_EQ(cut->title, "Die cut");
    EXPECT_FALSE(cut->editable);
    PathStyle s = GetStyle(*doc, iotest::Front(*doc, 0));
    EXPECT_FALSE(s.fill_paint);
    // The cut line must be a named custom colour with overprint set, not a process colour.
    ASSERT_EQ(s.stroke.color.kind, ColorKind::Custom);
    EXPECT_EQ(GetCustomColor(*doc, s.stroke.color.custom)->name, "CutContour");
    EXPECT_TRUE(s.stroke.overprint);
}

TEST(Examples, TheLabelsWhiteInkLiesUnderItsProcessColours) {
    std::string bytes;
    auto doc = OpenExample("label.svg", &bytes);
    ASSERT_TRUE(doc);
    ASSERT_EQ(CountLayers(*doc), 3);
    EXPECT_EQ(GetLayer(*doc, NthLayer(*doc, 1))->title, "Process");
    const Layer* bottom = GetLayer(*doc, NthLayer(*doc, 2));
    EXPECT_EQ(bottom->title, "White ink");
    PathStyle white = GetStyle(*doc, iotest::Front(*doc, 2));
    ASSERT_EQ(white.fill.color.kind, ColorKind::Custom);
    const CustomColor* ink = GetCustomColor(*doc, white.fill.color.custom);
    EXPECT_EQ(ink->name, "RawWhite"); // the name the output knows as white ink
    EXPECT_TRUE(ink->spot);
    // Every child of the Process layer's first art must avoid custom colours, so the white ink
    // stays only on the bottom layer.
    for (ArtRef art : iotest::Kids(*doc, FirstArtOfLayer(*doc, NthLayer(*doc, 1))))
        EXPECT_NE(GetStyle(*doc, art).fill.color.kind, ColorKind::Custom);
}

TEST(Examples, ThePageHasItsText) {
    std::string bytes;
    auto doc = OpenExample("page.svg", &bytes);
    ASSERT_TRUE(doc);
    int frames = 0, lines = 0;
    for (ArtRef art : LayerArt(*doc, NthLayer(*doc, 1))) {
        const Art* a = GetArt(*doc, art);
        if (a->type != ArtType::TextFrame) continue;
        ++frames;
        // Each frame counts its newlines plus one, so a frame without a newline counts as one
        // line.
        lines += int(std::count(a->text->text.begin(), a->text->text.end(), '\n')) + 1;
        EXPECT_FALSE(a->text->font_family.empty());
    }
    EXPECT_EQ(frames, 5);
    // The five frames hold 1, 8, 1, 3 and 1 lines, adding up to 14.
    EXPECT_EQ(lines, 1 + 8 + 1 + 3 + 1);
}

} // namespace
