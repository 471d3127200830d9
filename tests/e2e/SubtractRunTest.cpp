// "Quillmarch Subtract" run through qmhost: the mask and inverse-mask layers it adds on top of
// the document, read back from the saved document, and a failure injected at its host calls.
#include <gtest/gtest.h>

#include <cmath>

#include "DocumentFiles.h"
#include "EpsTestSupport.h"
#include "FailureSweep.h"
#include "QmhostRun.h"

namespace {

using namespace qmdoc;

// Two layers: the top one holds two squares and a group with a triangle (the source of the
// outline), the bottom one a large square (the selection layer, since Select All reaches it).
const char kTwoLayers[] = R"(<svg xmlns='http://www.w3.org/2000/svg'
  xmlns:inkscape='http://www.inkscape.org/namespaces/inkscape'
  width='200pt' height='200pt' viewBox='0 -200 200 200'>
  <g inkscape:groupmode='layer' inkscape:label='Bottom'>
    <path d='M0 0 h150 v-150 h-150 Z' fill='#39f'/>
  </g>
  <g inkscape:groupmode='layer' inkscape:label='Top'>
    <path d='M20 -20 h50 v-50 h-50 Z' fill='#e33'/>
    <path d='M90 -90 h40 v-40 h-40 Z' fill='#3a3'/>
    <g><path d='M100 -20 h40 l-20 -40 Z' fill='#fc0'/></g>
  </g></svg>)";

Rect BoundsOf(const Document& doc, ArtRef art) {
    Rect r;
    EXPECT_TRUE(ArtBounds(doc, art, &r));
    return r;
}

bool Near(const Rect& a, const Rect& b) {
    return std::abs(a.left - b.left) < 0.02 && std::abs(a.top - b.top) < 0.02 &&
           std::abs(a.right - b.right) < 0.02 && std::abs(a.bottom - b.bottom) < 0.02;
}

Rect Union(const Rect& a, const Rect& b) {
    return {std::min(a.left, b.left), std::max(a.top, b.top), std::max(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

std::vector<ArtRef> Children(const Document& doc, ArtRef group) {
    std::vector<ArtRef> children;
    for (ArtRef k = FirstChild(doc, group); k; k = NextSibling(doc, k))
        children.push_back(k);
    return children;
}

std::vector<ArtRef> LayerChildren(const Document& doc, int index) {
    return Children(doc, FirstArtOfLayer(doc, NthLayer(doc, index)));
}

bool IsWhiteFill(const PathStyle& style) {
    const Color& c = style.fill.color;
    return style.fill_paint && !style.stroke_paint && c.kind == ColorKind::Four && c.cyan == 0 &&
           c.magenta == 0 && c.yellow == 0 && c.black == 0;
}

// The same shape and paint as the original object.
void ExpectCopyOf(const Document& doc, ArtRef copy, const Document& original, ArtRef art) {
    EXPECT_EQ(GetArt(doc, copy)->type, GetArt(original, art)->type);
    EXPECT_TRUE(Near(BoundsOf(doc, copy), BoundsOf(original, art)));
    EXPECT_EQ(GetStyle(doc, copy).fill.color.kind, GetStyle(original, art).fill.color.kind);
}

struct SubtractRun : ::testing::Test {
    epstest::TempFolder temp;
    std::string input = temp / "two.svg";
    void SetUp() override { epstest::WriteFile(input, kTwoLayers); }
    std::vector<std::string> Base() {
        return {
            "--prefs", temp / "prefs.json", "--pref", "Quillmarch.OnlineInfoCheck=false", "--open",
            input,     "--select-all"};
    }
    std::unique_ptr<Document> Read(const std::string& path) {
        std::string error;
        auto doc = qmio::OpenDocument(path, &error);
        EXPECT_NE(doc, nullptr) << error;
        return doc;
    }
    // Subtract on the whole input, which must end without an alert; the saved document, or
    // none when the run failed.
    std::unique_ptr<Document> RunSubtract() {
        std::vector<std::string> args = Base();
        args.insert(args.end(), {"--menu", "Quillmarch Subtract", "--save", temp / "out.svg"});
        QmhostResult run = RunQmhost(args);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err.find("alert:"), std::string::npos) << run.err;
        return run.status == 0 ? Read(temp / "out.svg") : nullptr;
    }
};

TEST_F(SubtractRun, MaskAndInverseMaskOnTopOfTheDocument) {
    auto original = Read(input);
    auto doc = RunSubtract();
    ASSERT_TRUE(original && doc);

    ASSERT_EQ(CountLayers(*doc), 4);
    EXPECT_EQ(GetLayer(*doc, NthLayer(*doc, 0))->title, "Mask1");
    EXPECT_EQ(GetLayer(*doc, NthLayer(*doc, 1))->title, "Inverse Mask1");
    EXPECT_EQ(GetLayer(*doc, NthLayer(*doc, 2))->title, "Top");
    EXPECT_EQ(GetLayer(*doc, NthLayer(*doc, 3))->title, "Bottom");
    // The document's own layers are as they were.
    for (int i = 0; i < 2; ++i) {
        std::vector<ArtRef> now = LayerChildren(*doc, i + 2), was = LayerChildren(*original, i);
        ASSERT_EQ(now.size(), was.size()) << i;
        for (size_t k = 0; k < now.size(); ++k)
            ExpectCopyOf(*doc, now[k], *original, was[k]);
    }
    Rect outline{};
    for (ArtRef art : LayerChildren(*original, 0))
        outline = outline.right == 0 ? BoundsOf(*original, art)
                                     : Union(outline, BoundsOf(*original, art));
    ArtRef bottomSquare = LayerChildren(*original, 1)[0];

    // Mask: the white outline of the top layer's art, above a copy of the selection layer's.
    std::vector<ArtRef> mask = LayerChildren(*doc, 0);
    ASSERT_EQ(mask.size(), 2u);
    EXPECT_TRUE(IsWhiteFill(GetStyle(*doc, mask[0])));
    EXPECT_TRUE(Near(BoundsOf(*doc, mask[0]), outline));
    // Three separate shapes: the outline keeps them apart.
    EXPECT_EQ(GetArt(*doc, mask[0])->type, ArtType::CompoundPath);
    EXPECT_EQ(Children(*doc, mask[0]).size(), 3u);
    ExpectCopyOf(*doc, mask[1], *original, bottomSquare);

    // Inverse mask: white over the union of the outline and the selection layer's art, with
    // the three shapes cut out, above another copy.
    std::vector<ArtRef> inverse = LayerChildren(*doc, 1);
    ASSERT_EQ(inverse.size(), 2u);
    EXPECT_TRUE(IsWhiteFill(GetStyle(*doc, inverse[0])));
    EXPECT_TRUE(
        Near(BoundsOf(*doc, inverse[0]), Union(outline, BoundsOf(*original, bottomSquare))));
    std::vector<ArtRef> contours = Children(*doc, inverse[0]);
    ASSERT_EQ(contours.size(), 4u);
    std::vector<ArtRef> shapes = Children(*doc, mask[0]);
    for (ArtRef shape : shapes) {
        bool cut = false;
        for (ArtRef contour : contours)
            cut = cut || Near(BoundsOf(*doc, contour), BoundsOf(*doc, shape));
        EXPECT_TRUE(cut);
    }
    ExpectCopyOf(*doc, inverse[1], *original, bottomSquare);
}

// Hidden art, at the top of a layer or inside a group, shows nothing: the outline leaves its
// area alone, and the masks carry no copy of it.
TEST_F(SubtractRun, HiddenArtTakesNoPartInTheMasks) {
    epstest::WriteFile(input, R"(<svg xmlns='http://www.w3.org/2000/svg'
  xmlns:inkscape='http://www.inkscape.org/namespaces/inkscape'
  width='200pt' height='200pt' viewBox='0 -200 200 200'>
  <g inkscape:groupmode='layer' inkscape:label='Bottom'>
    <path d='M0 0 h150 v-150 h-150 Z' fill='#39f'/>
    <path d='M100 -100 h30 v-30 h-30 Z' fill='#000' display='none'/>
  </g>
  <g inkscape:groupmode='layer' inkscape:label='Top'>
    <path d='M20 -20 h50 v-50 h-50 Z' fill='#e33'/>
    <path d='M150 -150 h40 v-40 h-40 Z' fill='#000' display='none'/>
    <g><path d='M90 -90 h40 v-40 h-40 Z' fill='#3a3'/>
       <path d='M160 -10 h30 v-30 h-30 Z' fill='#000' display='none'/></g>
  </g></svg>)");
    auto original = Read(input);
    auto doc = RunSubtract();
    ASSERT_TRUE(original && doc);
    ASSERT_EQ(CountLayers(*doc), 4);
    // The top layer's visible paths (the group's, front first) and the bottom square.
    std::vector<ArtRef> top = LayerChildren(*original, 0);
    const Rect shown =
        Union(BoundsOf(*original, top[2]), BoundsOf(*original, Children(*original, top[0])[1]));
    const Rect bottomSquare = BoundsOf(*original, LayerChildren(*original, 1)[1]);
    for (int layer : {0, 1}) {
        SCOPED_TRACE(layer);
        std::vector<ArtRef> art = LayerChildren(*doc, layer);
        // The white shape and the one visible square of the selection layer.
        ASSERT_EQ(art.size(), 2u);
        EXPECT_EQ(GetArt(*doc, art[1])->attributes & kHidden, 0u);
        EXPECT_TRUE(Near(BoundsOf(*doc, art[1]), bottomSquare));
    }
    std::vector<ArtRef> mask = LayerChildren(*doc, 0);
    EXPECT_TRUE(Near(BoundsOf(*doc, mask[0]), shown));
    EXPECT_EQ(Children(*doc, mask[0]).size(), 2u);
    // The inverse mask covers the visible art, with the two shapes cut out.
    std::vector<ArtRef> inverse = LayerChildren(*doc, 1);
    EXPECT_TRUE(Near(BoundsOf(*doc, inverse[0]), Union(shown, bottomSquare)));
    EXPECT_EQ(Children(*doc, inverse[0]).size(), 3u);
}

TEST_F(SubtractRun, ASecondRunNumbersItsLayersTwo) {
    std::vector<std::string> args = Base();
    args.insert(args.end(), {"--menu", "Quillmarch Subtract", "--select-all", "--menu",
                             "Quillmarch Subtract", "--save", temp / "out.svg"});
    QmhostResult run = RunQmhost(args);
    ASSERT_EQ(run.status, 0) << run.err;
    auto doc = Read(temp / "out.svg");
    ASSERT_NE(doc, nullptr);
    std::vector<std::string> titles;
    for (int i = 0; i < CountLayers(*doc); ++i)
        titles.push_back(GetLayer(*doc, NthLayer(*doc, i))->title);
    EXPECT_EQ(titles, (std::vector<std::string>{"Mask2", "Inverse Mask2", "Mask1", "Inverse Mask1",
                                                "Top", "Bottom"}));
}

// The source layer's art as the outline takes it: a hidden square is left out, a locked one
// (which Select All passes over) is in, and of a clipped square only what its clip shows. The
// document's own layers keep the art as it was.
TEST_F(SubtractRun, TheOutlineTakesTheSourceArtThatShows) {
    const Rect three{20, 130, 140, 20}; // the outline of the top layer's three shapes
    const struct {
        const char* name;
        std::string art; // added to the top layer, at its back
        Rect outline;
        size_t shapes;
    } cases[] = {
        {"hidden", "<path d='M150 -150 h40 v-40 h-40 Z' fill='#000' style='display:none'/>", three,
         3},
        {"locked",
         "<path d='M150 -150 h40 v-40 h-40 Z' fill='#000' sodipodi:insensitive='true'/>",
         {20, 190, 190, 20},
         4},
        {"clipped",
         "<clipPath id='k'><rect x='150' y='-170' width='40' height='20'/></clipPath>"
         "<g clip-path='url(#k)'><path d='M150 -150 h40 v-40 h-40 Z' fill='#000'/></g>",
         {20, 170, 190, 20},
         4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = kTwoLayers;
        text.insert(text.find("'Top'>") + 6, c.art);
        text.insert(text.find("xmlns:inkscape"),
                    "xmlns:sodipodi='http://sodipodi.sourceforge.net/DTD/sodipodi-0.dtd' ");
        epstest::WriteFile(input, text);
        std::vector<std::string> args = Base();
        args.insert(args.end(), {"--save", temp / "before.svg", "--menu", "Quillmarch Subtract",
                                 "--save", temp / "out.svg"});
        QmhostResult run = RunQmhost(args);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err.find("alert:"), std::string::npos) << run.err;
        auto before = Read(temp / "before.svg");
        auto doc = Read(temp / "out.svg");
        ASSERT_TRUE(before && doc);
        ASSERT_EQ(CountLayers(*doc), 4);
        std::vector<ArtRef> mask = LayerChildren(*doc, 0);
        ASSERT_EQ(mask.size(), 2u);
        EXPECT_TRUE(Near(BoundsOf(*doc, mask[0]), c.outline))
            << BoundsOf(*doc, mask[0]).left << " " << BoundsOf(*doc, mask[0]).top << " "
            << BoundsOf(*doc, mask[0]).right << " " << BoundsOf(*doc, mask[0]).bottom;
        EXPECT_EQ(Children(*doc, mask[0]).size(), c.shapes);
        // The top layer is as it was, its added art with its own attributes.
        std::vector<ArtRef> now = LayerChildren(*doc, 2), was = LayerChildren(*before, 0);
        ASSERT_EQ(now.size(), was.size());
        for (size_t k = 0; k < now.size(); ++k) {
            ExpectCopyOf(*doc, now[k], *before, was[k]);
            EXPECT_EQ(GetArt(*doc, now[k])->attributes & (kHidden | kLocked),
                      GetArt(*before, was[k])->attributes & (kHidden | kLocked));
        }
    }
}

// The sweep takes minutes: its positions are run in shares, a test case each.
constexpr int kSweepShares = 3;
struct SubtractFailures : SubtractRun, ::testing::WithParamInterface<int> {};

// A failure at each counted host call: never a crash; the document is either as it was
// (the failure reported and everything undone) or as a run without the failure leaves it
// (the failing call's answer passed over), except where the rules keep a change on purpose:
// a temporary layer the host fails to delete stays (its deletion is not checked), and a
// failing undo leaves what it could not undo.
TEST_P(SubtractFailures, AFailureAtEveryHostCallIsUndoneOrPassedOver) {
    std::vector<std::string> logged = Base(), plain = Base();
    logged.insert(logged.end(), {"--log-calls", temp / "calls.log", "--menu", "Quillmarch Subtract",
                                 "--save", temp / "done.svg"});
    plain.insert(plain.end(), {"--log-calls", temp / "none.log", "--save", temp / "before.svg"});
    ASSERT_EQ(RunQmhost(logged).status, 0);
    ASSERT_EQ(RunQmhost(plain).status, 0);
    std::string log = epstest::ReadFile(temp / "calls.log");
    const long last = LastCommandCall(log, epstest::ReadFile(temp / "none.log"));
    const std::string before = epstest::ReadFile(temp / "before.svg");
    const std::string done = epstest::ReadFile(temp / "done.svg");
    std::set<long> positions = SweepPositions(log);
    std::printf("%zu positions of %ld\n", positions.size(), last);
    const std::set<std::string> kept = {"AI Layer Suite\tDeleteLayer",
                                        "AI Undo Suite\tUndoChanges"};
    SweepFailures(
        SweepShare(positions, GetParam(), kSweepShares),
        [&](long n) { return RunFailingAt(Base(), n, "Quillmarch Subtract", temp.path()); },
        [&](long n, const QmhostResult& run) {
            std::string function = FunctionAt(log, n);
            ASSERT_EQ(run.status, StatusOfCompleteRun(run))
                << "call " << n << " " << function << ": " << run.err;
            std::string after = epstest::ReadFile(FailedRunSave(temp.path(), n));
            if (kept.count(function)) return;
            bool alert = run.err.find("alert:") != std::string::npos;
            if (after == before) {
                EXPECT_TRUE(n > last || alert) << "call " << n << " " << function;
            } else {
                EXPECT_EQ(after, done) << "call " << n << " " << function << ": " << run.err;
            }
        });
}
INSTANTIATE_TEST_SUITE_P(Shares, SubtractFailures, ::testing::Range(0, kSweepShares));

} // namespace
