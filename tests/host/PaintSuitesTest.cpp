// The suites that serve paths and paint from the document: path segments and their limits,
// path styles in both layouts, custom colours, swatches, gradients, real math, raster tiles,
// placed pictures, block preferences and the free-memory query, each slot named in the call
// log and open to failure injection.
#include "TestHost.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>

namespace {

AIPathSegment Seg(double x, double y) {
    return {{x, y}, {x, y}, {x, y}, true};
}

// A segment with handles, for curves.
AIPathSegment Smooth(double x, double y, double inx, double iny, double outx, double outy) {
    return {{x, y}, {inx, iny}, {outx, outy}, false};
}

AIArtHandle Handle(qmdoc::ArtRef art) {
    return static_cast<AIArtHandle>(qmdoc::ToPointer(art));
}
qmdoc::ArtRef Ref(AIArtHandle art) {
    return qmdoc::FromPointer<qmdoc::ArtTag>(art);
}

AIColor Gray(double gray) {
    AIColor color{};
    color.kind = kGrayColor;
    color.c.g.gray = gray;
    return color;
}

AIColor Custom(AICustomColorHandle handle, double tint) {
    AIColor color{};
    color.kind = kCustomColor;
    color.c.c = {handle, tint};
    return color;
}

AICustomColor Cmyk(double c, double m, double y, double k, bool spot) {
    AICustomColor color{};
    color.kind = kCustomFourColor;
    color.c.f = {c, m, y, k};
    color.flag = spot ? kCustomSpotColor : 0;
    return color;
}

using Anchors = std::vector<std::pair<double, double>>;

struct PaintSuites : HostFixture {
    const AIPathSuite* path = nullptr;
    const AICustomColorSuite* colors = nullptr;
    const AISwatchListSuite* swatches = nullptr;
    const AIGradientSuite* gradients = nullptr;
    const AIRealMathSuite* math = nullptr;
    const AIRasterSuite* raster = nullptr;
    const AIPlacedSuite* placed = nullptr;
    const AIPreferenceSuite* prefs = nullptr;
    const AIRuntimeSuite* runtime = nullptr;
    const AIUnicodeStringSuite* strings = nullptr;
    std::vector<AIUnicodeStringRef> made_strings;

    void Start(int host_version = 23) {
        HostConfig config;
        config.host_version = host_version;
        Create(config);
        path = Get<AIPathSuite>(kAIPathSuite, 12);
        colors = Get<AICustomColorSuite>(kAICustomColorSuite, 8);
        swatches = Get<AISwatchListSuite>(kAISwatchListSuite, 7);
        gradients = Get<AIGradientSuite>(kAIGradientSuite, 9);
        math = Get<AIRealMathSuite>(kAIRealMathSuite, 4);
        raster = Get<AIRasterSuite>(kAIRasterSuite, 10);
        placed = Get<AIPlacedSuite>(kAIPlacedSuite, 9);
        prefs = Get<AIPreferenceSuite>(kAIPreferenceSuite, 7);
        runtime = Get<AIRuntimeSuite>(kAIRuntimeSuite, 12);
        strings = Get<AIUnicodeStringSuite>(kAIUnicodeStringSuite, 8);
        ASSERT_EQ(host_open_document(host, "paint"), 0);
    }
    void SetUp() override { Start(); }
    void TearDown() override {
        for (AIUnicodeStringRef string : made_strings)
            strings->Dispose(string);
        HostFixture::TearDown();
    }
    qmdoc::Document& Doc() { return *host_document(host); }

    AIUnicodeStringRef Str(const char* text) {
        AIUnicodeStringRef string = nullptr;
        EXPECT_EQ(strings->NewFromPlatform(text, &string), 0);
        made_strings.push_back(string);
        return string;
    }
    std::string Text(AIUnicodeStringRef string) {
        made_strings.push_back(string);
        char buffer[256] = "";
        EXPECT_EQ(strings->GetPlatformString(string, buffer, sizeof buffer), 0);
        return buffer;
    }

    AIArtHandle NewArt(qmdoc::ArtType type, qmdoc::PaintOrder order = qmdoc::PaintOrder::AboveAll,
                       AIArtHandle prep = nullptr) {
        qmdoc::ArtRef art;
        EXPECT_EQ(qmdoc::NewArt(Doc(), type, order, Ref(prep), &art), qmdoc::Status::Ok);
        return Handle(art);
    }
    AIArtHandle NewPath(const std::vector<AIPathSegment>& segments, bool closed = true,
                        AIArtHandle prep = nullptr,
                        qmdoc::PaintOrder order = qmdoc::PaintOrder::AboveAll) {
        AIArtHandle art = NewArt(qmdoc::ArtType::Path, order, prep);
        EXPECT_EQ(path->SetPathSegments(art, 0, ASInt16(segments.size()), segments.data()), 0);
        EXPECT_EQ(path->SetPathClosed(art, closed), 0);
        return art;
    }
    // The anchors of a path, as (x, y) pairs.
    Anchors AnchorsOf(AIArtHandle art) {
        ASInt16 count = 0;
        EXPECT_EQ(path->GetPathSegmentCount(art, &count), 0);
        std::vector<AIPathSegment> segments(count);
        if (count) {
            EXPECT_EQ(path->GetPathSegments(art, 0, count, segments.data()), 0);
        }
        Anchors anchors;
        for (const auto& s : segments)
            anchors.push_back({s.p.h, s.p.v});
        return anchors;
    }
};

// ---- Paths ----------------------------------------------------------------------------------

TEST_F(PaintSuites, SegmentEditsLandWhereTheCallerAsked) {
    const AIPathSegment two[] = {Seg(7, 7), Seg(8, 8)};
    struct Case {
        const char* name;
        std::function<AIErr(AIArtHandle)> edit;
        Anchors expected;
    };
    const Case cases[] = {
        {"set overwrites",
         [&](AIArtHandle a) { return path->SetPathSegments(a, 1, 2, two); },
         {{0, 0}, {7, 7}, {8, 8}}},
        {"set past the end grows",
         [&](AIArtHandle a) { return path->SetPathSegments(a, 3, 2, two); },
         {{0, 0}, {10, 0}, {10, 10}, {7, 7}, {8, 8}}},
        {"insert at the front",
         [&](AIArtHandle a) { return path->InsertPathSegments(a, 0, 2, two); },
         {{7, 7}, {8, 8}, {0, 0}, {10, 0}, {10, 10}}},
        {"insert in the middle",
         [&](AIArtHandle a) { return path->InsertPathSegments(a, 1, 1, two); },
         {{0, 0}, {7, 7}, {10, 0}, {10, 10}}},
        {"insert at the count appends",
         [&](AIArtHandle a) { return path->InsertPathSegments(a, 3, 1, two); },
         {{0, 0}, {10, 0}, {10, 10}, {7, 7}}},
        {"delete", [&](AIArtHandle a) { return path->DeletePathSegments(a, 0, 2); }, {{10, 10}}},
        {"reverse",
         [&](AIArtHandle a) { return path->ReversePathSegments(a); },
         {{10, 10}, {10, 0}, {0, 0}}},
        {"count shrinks", [&](AIArtHandle a) { return path->SetPathSegmentCount(a, 1); }, {{0, 0}}},
        {"count grows at the origin",
         [&](AIArtHandle a) { return path->SetPathSegmentCount(a, 4); },
         {{0, 0}, {10, 0}, {10, 10}, {0, 0}}},
    };
    for (const auto& c : cases) {
        AIArtHandle art = NewPath({Seg(0, 0), Seg(10, 0), Seg(10, 10)});
        EXPECT_EQ(c.edit(art), 0) << c.name;
        EXPECT_EQ(AnchorsOf(art), c.expected) << c.name;
    }
}

TEST_F(PaintSuites, SegmentsRoundTripWithHandlesCornersAndSelection) {
    const AIPathSegment given[] = {Smooth(1, 2, 0, 2, 2, 2), Seg(5, 5)};
    AIArtHandle art = NewPath({given[0], given[1]}, false);
    AIPathSegment read[2];
    ASSERT_EQ(path->GetPathSegments(art, 0, 2, read), 0);
    EXPECT_EQ(std::memcmp(&read[0].in, &given[0].in, sizeof(AIRealPoint)), 0);
    EXPECT_EQ(std::memcmp(&read[0].out, &given[0].out, sizeof(AIRealPoint)), 0);
    EXPECT_FALSE(read[0].corner);
    EXPECT_TRUE(read[1].corner);
    AIBoolean closed = true;
    EXPECT_EQ(path->GetPathClosed(art, &closed), 0);
    EXPECT_FALSE(closed);

    // Reversing swaps each segment's handles and the in/out selection with them.
    ASSERT_EQ(path->SetPathSegmentSelected(art, 0, kSegmentInSelected), 0);
    ASSERT_EQ(path->ReversePathSegments(art), 0);
    ASSERT_EQ(path->GetPathSegments(art, 1, 1, read), 0);
    EXPECT_EQ(read[0].in.h, 2);
    EXPECT_EQ(read[0].out.h, 0);
    AIPathSegmentSelection selected = 0;
    EXPECT_EQ(path->GetPathSegmentSelected(art, 1, &selected), 0);
    EXPECT_EQ(selected, kSegmentOutSelected);

    AIBoolean clip = true;
    EXPECT_EQ(path->GetPathIsClip(art, &clip), 0);
    EXPECT_FALSE(clip);
    EXPECT_EQ(path->SetPathIsClip(art, true), 0);
    EXPECT_EQ(path->GetPathIsClip(art, &clip), 0);
    EXPECT_TRUE(clip);
}

TEST_F(PaintSuites, APathBeyond32767SegmentsIsRefusedAndLeftAsItWas) {
    AIArtHandle art = NewPath({Seg(0, 0)});
    ASSERT_EQ(path->SetPathSegmentCount(art, 32767), 0);
    const AIPathSegment one = Seg(1, 1);
    EXPECT_EQ(path->InsertPathSegments(art, 0, 1, &one), kAITooManySegmentsErr);
    EXPECT_EQ(path->SetPathSegments(art, 32767, 1, &one), kAITooManySegmentsErr);
    ASInt16 count = 0;
    EXPECT_EQ(path->GetPathSegmentCount(art, &count), 0);
    EXPECT_EQ(count, 32767);
    AIPathSegment first;
    ASSERT_EQ(path->GetPathSegments(art, 0, 1, &first), 0);
    EXPECT_EQ(first.p.h, 0);
    EXPECT_EQ(path->SetPathSegmentCount(art, -1), kSPBadParameterError);
}

TEST_F(PaintSuites, PathCallsRefuseWhatIsNotALivePath) {
    AIArtHandle group = NewArt(qmdoc::ArtType::Group);
    AIArtHandle gone = NewPath({Seg(0, 0)});
    ASSERT_EQ(qmdoc::DisposeArt(Doc(), Ref(gone)), qmdoc::Status::Ok);
    AIArtHandle art = NewPath({Seg(0, 0), Seg(1, 1)});
    ASInt16 count;
    AIPathSegment segment;
    EXPECT_EQ(path->GetPathSegmentCount(group, &count), kSPBadParameterError);
    EXPECT_EQ(path->GetPathSegmentCount(gone, &count), kAIBadHandleErr);
    EXPECT_EQ(path->GetPathSegmentCount(nullptr, &count), kAIBadHandleErr);
    EXPECT_EQ(path->GetPathSegments(art, 1, 2, &segment), kAIIndexOutOfRangeErr);
    EXPECT_EQ(path->DeletePathSegments(art, 2, 1), kAIIndexOutOfRangeErr);
    EXPECT_EQ(path->GetPathSegmentCount(art, nullptr), kSPBadParameterError);
    EXPECT_EQ(AnchorsOf(art), (Anchors{{0, 0}, {1, 1}}));
    host_open_document(host, "other");
    EXPECT_EQ(path->GetPathSegmentCount(art, &count), kAIBadHandleErr);
}

TEST_F(PaintSuites, AreaIsPositiveClockwiseAndLengthFollowsTheCurves) {
    // A circle of radius 10 from four quarter curves, counter-clockwise.
    const double k = 10 * 0.5522847498;
    const std::vector<AIPathSegment> circle = {
        Smooth(10, 0, 10, -k, 10, k), Smooth(0, 10, k, 10, -k, 10), Smooth(-10, 0, -10, k, -10, -k),
        Smooth(0, -10, -k, -10, k, -10)};
    const std::vector<AIPathSegment> square = {Seg(0, 0), Seg(0, 10), Seg(10, 10), Seg(10, 0)};
    const std::vector<AIPathSegment> ccw = {Seg(0, 0), Seg(10, 0), Seg(10, 10), Seg(0, 10)};
    struct Case {
        const char* name;
        std::vector<AIPathSegment> segments;
        bool closed;
        double area, length, tolerance;
    };
    const Case cases[] = {
        {"clockwise square", square, true, 100, 40, 1e-9},
        {"counter-clockwise square", ccw, true, -100, 40, 1e-9},
        {"open square: area as if closed, length without the closing side", square, false, 100, 30,
         1e-9},
        {"circle", circle, true, -M_PI * 100, 2 * M_PI * 10, 1e-3},
        {"empty path", {}, true, 0, 0, 0},
    };
    for (const auto& c : cases) {
        AIArtHandle art = NewPath(c.segments, c.closed);
        AIReal area = 1, length = 1;
        EXPECT_EQ(path->GetPathArea(art, &area), 0) << c.name;
        EXPECT_EQ(path->GetPathLength(art, &length, 0.001), 0) << c.name;
        EXPECT_NEAR(area, c.area, std::abs(c.area) * c.tolerance + 1e-12) << c.name;
        EXPECT_NEAR(length, c.length, c.length * c.tolerance + 1e-12) << c.name;
    }
    AIReal length;
    EXPECT_EQ(path->GetPathLength(NewPath(square), &length, 0), kSPBadParameterError);
}

// ---- Path styles ----------------------------------------------------------------------------

struct PathStyles : PaintSuites, ::testing::WithParamInterface<int> {
    void SetUp() override { Start(GetParam()); }

    // Whichever layout the host version serves, as one pair of calls.
    AIErr GetStyle(AIArtHandle art, AIPathStyle* style) {
        if (GetParam() <= 22) {
            auto* suite = Get<AIPathStyleSuite13>(kAIPathStyleSuite, 13);
            return suite->GetPathStyle(art, style);
        }
        auto* suite = Get<AIPathStyleSuite>(kAIPathStyleSuite, 14);
        AIBoolean advanced = true;
        AIErr error = suite->GetPathStyle(art, style, &advanced);
        EXPECT_FALSE(advanced);
        return error;
    }
    AIErr SetStyle(AIArtHandle art, const AIPathStyle& style) {
        if (GetParam() <= 22)
            return Get<AIPathStyleSuite13>(kAIPathStyleSuite, 13)->SetPathStyle(art, &style);
        return Get<AIPathStyleSuite>(kAIPathStyleSuite, 14)->SetPathStyle(art, &style);
    }
    AIErr GetCurrent(AIPathStyle* style, AIPathStyleMap* map) {
        if (GetParam() <= 22)
            return Get<AIPathStyleSuite13>(kAIPathStyleSuite, 13)
                ->GetCurrentPathStyle(style, map, nullptr);
        AIBoolean advanced = true;
        return Get<AIPathStyleSuite>(kAIPathStyleSuite, 14)
            ->GetCurrentPathStyle(style, map, nullptr, &advanced);
    }
    AIPathStyle Stroked() {
        AIPathStyle style{};
        AICustomColorHandle cut = nullptr;
        AICustomColor definition = Cmyk(1, 0, 1, 0, true);
        // One colour of the name, made the first time.
        if (colors->GetCustomColorByName(Str("CutContour"), &cut) != 0) {
            EXPECT_EQ(colors->NewCustomColor(&definition, Str("CutContour"), &cut), 0);
        }
        style.strokePaint = true;
        style.stroke.color = Custom(cut, 0);
        style.stroke.width = 0.001;
        style.stroke.dash = {2, 1.5, {3, 4}};
        style.stroke.cap = kAIRoundCap;
        style.stroke.join = kAIBevelJoin;
        style.stroke.miterLimit = 2;
        style.fill.color = Gray(0.25);
        style.evenodd = true;
        style.resolution = 72;
        return style;
    }
};

INSTANTIATE_TEST_SUITE_P(HostVersions, PathStyles, ::testing::Values(22, 23));

TEST_P(PathStyles, TheServedLayoutIsTheOneOfTheHostVersion) {
    EXPECT_EQ(host_suite_version(host, kAIPathStyleSuite), GetParam() <= 22 ? 13 : 14);
}

TEST_F(PaintSuites, PathStyle13And14AreServedFromTablesOfTheirOwn) {
    const void* table14 = Get<AIPathStyleSuite>(kAIPathStyleSuite, 14);
    host_destroy(host);
    host = nullptr;
    Start(22);
    const void* table13 = Get<AIPathStyleSuite13>(kAIPathStyleSuite, 13);
    EXPECT_NE(table13, table14);
}

TEST_P(PathStyles, AStyleRoundTripsOnAPathAndCoversACompoundPath) {
    AIPathStyle style = Stroked();
    AIArtHandle art = NewPath({Seg(0, 0), Seg(1, 1)});
    ASSERT_EQ(SetStyle(art, style), 0);
    AIPathStyle read{};
    ASSERT_EQ(GetStyle(art, &read), 0);
    EXPECT_TRUE(read.strokePaint);
    EXPECT_FALSE(read.fillPaint);
    EXPECT_EQ(read.stroke.color.kind, kCustomColor);
    EXPECT_EQ(read.stroke.color.c.c.color, style.stroke.color.c.c.color);
    EXPECT_EQ(read.stroke.width, 0.001);
    EXPECT_EQ(read.stroke.dash.length, 2);
    EXPECT_EQ(read.stroke.dash.array[1], 4);
    EXPECT_EQ(read.stroke.dash.offset, 1.5);
    EXPECT_EQ(read.stroke.cap, kAIRoundCap);
    EXPECT_EQ(read.stroke.join, kAIBevelJoin);
    EXPECT_EQ(read.fill.color.c.g.gray, 0.25);
    EXPECT_TRUE(read.evenodd);
    EXPECT_EQ(read.resolution, 72);

    AIArtHandle compound = NewArt(qmdoc::ArtType::CompoundPath);
    AIArtHandle a = NewPath({Seg(0, 0)}, true, compound, qmdoc::PaintOrder::InsideOnTop);
    AIArtHandle b = NewPath({Seg(0, 0)}, true, compound, qmdoc::PaintOrder::InsideOnBottom);
    ASSERT_EQ(SetStyle(compound, style), 0);
    for (AIArtHandle art : {a, b, compound}) {
        AIPathStyle member{};
        ASSERT_EQ(GetStyle(art, &member), 0);
        EXPECT_TRUE(member.strokePaint);
        EXPECT_EQ(member.stroke.color.c.c.color, style.stroke.color.c.c.color);
    }
}

TEST_P(PathStyles, ArtWithoutAStyleReadsUnpaintedAndRefusesOne) {
    AIArtHandle group = NewArt(qmdoc::ArtType::Group);
    AIArtHandle picture = NewArt(qmdoc::ArtType::Raster);
    for (AIArtHandle art : {group, picture}) {
        AIPathStyle read = Stroked();
        read.fillPaint = true;
        ASSERT_EQ(GetStyle(art, &read), 0);
        EXPECT_FALSE(read.fillPaint);
        EXPECT_FALSE(read.strokePaint);
    }
    EXPECT_EQ(SetStyle(group, Stroked()), kSPBadParameterError);
}

TEST_P(PathStyles, ABadStyleChangesNothing) {
    AIArtHandle art = NewPath({Seg(0, 0)});
    AIPathStyle style = Stroked();
    ASSERT_EQ(SetStyle(art, style), 0);
    AIPathStyle bad = style;
    bad.stroke.dash.length = 7;
    EXPECT_EQ(SetStyle(art, bad), kSPBadParameterError);
    bad = style;
    bad.fillPaint = true;
    bad.fill.color = Custom(reinterpret_cast<AICustomColorHandle>(0x99), 0);
    EXPECT_EQ(SetStyle(art, bad), kAIBadHandleErr);
    bad = style;
    bad.fill.color.kind = 42;
    EXPECT_EQ(SetStyle(art, bad), kSPBadParameterError);
    AIPathStyle read{};
    ASSERT_EQ(GetStyle(art, &read), 0);
    EXPECT_FALSE(read.fillPaint);
    EXPECT_EQ(read.stroke.dash.length, 2);
}

TEST_P(PathStyles, TheCurrentStyleIsTheDocumentsWithEveryFieldKnown) {
    Doc().state.current_style.stroke.width = 3;
    Doc().state.current_style.stroke_paint = true;
    AIPathStyle style{};
    AIPathStyleMap map{};
    ASSERT_EQ(GetCurrent(&style, &map), 0);
    EXPECT_TRUE(style.strokePaint);
    EXPECT_EQ(style.stroke.width, 3);
    EXPECT_TRUE(map.fillPaint);
    EXPECT_TRUE(map.resolution);
    EXPECT_EQ(GetCurrent(&style, nullptr), 0);
}

// ---- Custom colours -------------------------------------------------------------------------

TEST_F(PaintSuites, CustomColoursAreFoundByTheirNameAndOtherwiseReportNotFound) {
    AICustomColorHandle found = reinterpret_cast<AICustomColorHandle>(1);
    EXPECT_EQ(colors->GetCustomColorByName(Str("CutContour"), &found), kCustomColorNotFoundErr);
    EXPECT_EQ(found, nullptr);
    EXPECT_NE(kCustomColorNotFoundErr, kCantHappenErr);

    AICustomColor cut = Cmyk(1, 0, 1, 0, true), process = Cmyk(0, 0.5, 0, 0, false);
    AICustomColorHandle first = nullptr, second = nullptr;
    ASSERT_EQ(colors->NewCustomColor(&cut, Str("CutContour"), &first), 0);
    // A second colour of a name in use is refused, made or renamed.
    EXPECT_EQ(colors->NewCustomColor(&process, Str("CutContour"), &second), kSPBadParameterError);
    ASSERT_EQ(colors->NewCustomColor(&process, Str("Other"), &second), 0);
    EXPECT_EQ(colors->SetCustomColorName(second, Str("CutContour")), kSPBadParameterError);
    EXPECT_EQ(colors->SetCustomColorName(first, Str("CutContour")), 0);
    EXPECT_NE(first, second);
    ASSERT_EQ(colors->GetCustomColorByName(Str("CutContour"), &found), 0);
    EXPECT_EQ(found, first);
    EXPECT_EQ(colors->GetCustomColorByName(Str("cutcontour"), &found), kCustomColorNotFoundErr);

    ASInt32 count = 0;
    EXPECT_EQ(colors->CountCustomColors(&count), 0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(colors->GetNthCustomColor(1, &found), 0);
    EXPECT_EQ(found, second);
    EXPECT_EQ(colors->GetNthCustomColor(2, &found), kAIIndexOutOfRangeErr);

    AICustomColor read{};
    ASSERT_EQ(colors->GetCustomColor(second, &read), 0);
    EXPECT_EQ(read.kind, kCustomFourColor);
    EXPECT_EQ(read.c.f.magenta, 0.5);
    EXPECT_EQ(read.flag & kCustomSpotColor, 0);
}

TEST_F(PaintSuites, SettingAColourKeepsItsNameAndBadDefinitionsChangeNothing) {
    AICustomColor cut = Cmyk(1, 0, 1, 0, true);
    AICustomColorHandle color = nullptr;
    ASSERT_EQ(colors->NewCustomColor(&cut, Str("RawWhite"), &color), 0);
    AICustomColor edited = Cmyk(0, 0, 0, 0.39, true);
    ASSERT_EQ(colors->SetCustomColor(color, &edited), 0);
    AICustomColor bad = Cmyk(2, 0, 0, 0, true);
    EXPECT_EQ(colors->SetCustomColor(color, &bad), kSPBadParameterError);
    bad.kind = 9;
    EXPECT_EQ(colors->SetCustomColor(color, &bad), kSPBadParameterError);
    AICustomColor read{};
    ASSERT_EQ(colors->GetCustomColor(color, &read), 0);
    EXPECT_EQ(read.c.f.black, 0.39);
    EXPECT_EQ(read.flag, kCustomSpotColor);

    AIUnicodeStringRef name = nullptr;
    ASSERT_EQ(colors->GetCustomColorName(color, &name), 0);
    EXPECT_EQ(Text(name), "RawWhite");
    ASSERT_EQ(colors->SetCustomColorName(color, Str("RDG_WHITE")), 0);
    ASSERT_EQ(colors->GetCustomColorName(color, &name), 0);
    EXPECT_EQ(Text(name), "RDG_WHITE");
    EXPECT_EQ(colors->NewCustomColor(&cut, Str(""), &color), kSPBadParameterError);

    // The display name is the colour's own, else the name.
    qmdoc::CustomColorRef ref = qmdoc::CustomColorByName(Doc(), "RDG_WHITE");
    qmdoc::CustomColor shown = *qmdoc::GetCustomColor(Doc(), ref);
    shown.display_name = "White ink";
    ASSERT_EQ(qmdoc::SetCustomColor(Doc(), ref, shown), qmdoc::Status::Ok);
    AIUnicodeStringRef display = nullptr;
    ASSERT_EQ(colors->GetCustomColorDisplayName(Str("RDG_WHITE"), &display), 0);
    EXPECT_EQ(Text(display), "White ink");
    ASSERT_EQ(colors->GetCustomColorDisplayName(Str("L-01B"), &display), 0);
    EXPECT_EQ(Text(display), "L-01B");

    // Names beyond ASCII keep their letters both ways; a stored name that is no UTF-8 is refused.
    ASSERT_EQ(colors->GetCustomColorDisplayName(Str("Weiß"), &display), 0);
    EXPECT_EQ(Text(display), "Weiß");
    shown.display_name = "Blanc cassé";
    ASSERT_EQ(qmdoc::SetCustomColor(Doc(), ref, shown), qmdoc::Status::Ok);
    ASSERT_EQ(colors->GetCustomColorDisplayName(Str("RDG_WHITE"), &display), 0);
    EXPECT_EQ(Text(display), "Blanc cassé");
    shown.display_name = "Blanc \xff";
    ASSERT_EQ(qmdoc::SetCustomColor(Doc(), ref, shown), qmdoc::Status::Ok);
    EXPECT_EQ(colors->GetCustomColorDisplayName(Str("RDG_WHITE"), &display), kAIConversionErr);
}

TEST_F(PaintSuites, AColourInUseCannotBeDeleted) {
    AICustomColor cut = Cmyk(1, 0, 1, 0, true);
    AICustomColorHandle color = nullptr;
    ASSERT_EQ(colors->NewCustomColor(&cut, Str("CutContour"), &color), 0);
    AISwatchRef swatch = nullptr;
    ASSERT_EQ(swatches->InsertNthSwatch(nullptr, -1, &swatch), 0);
    AIColor paint = Custom(color, 0);
    ASSERT_EQ(swatches->SetAIColor(swatch, &paint), 0);
    EXPECT_EQ(colors->DeleteCustomColor(color), kAICantDisposeErr);
    ASSERT_EQ(swatches->RemoveNthSwatch(nullptr, 0), 0);
    EXPECT_EQ(colors->DeleteCustomColor(color), 0);
    AICustomColor read;
    EXPECT_EQ(colors->GetCustomColor(color, &read), kAIBadHandleErr);
}

// ---- Swatches -------------------------------------------------------------------------------

TEST_F(PaintSuites, ASwatchIsAppendedColouredAndNamedThenFoundByName) {
    AISwatchRef swatch = reinterpret_cast<AISwatchRef>(1);
    ASSERT_EQ(swatches->GetSwatchByName(nullptr, Str("CutContour"), &swatch), 0);
    EXPECT_EQ(swatch, nullptr);

    for (const char* name : {"White", "CutContour"}) {
        ASInt32 count = -1;
        ASSERT_EQ(swatches->CountSwatches(nullptr, &count), 0);
        ASSERT_EQ(swatches->InsertNthSwatch(nullptr, count, &swatch), 0);
        AIColor gray = Gray(count * 0.5);
        ASSERT_EQ(swatches->SetAIColor(swatch, &gray), 0);
        ASSERT_EQ(swatches->SetSwatchName(swatch, Str(name)), 0);
    }
    ASSERT_EQ(swatches->GetSwatchByName(nullptr, Str("CutContour"), &swatch), 0);
    AISwatchRef second = nullptr;
    ASSERT_EQ(swatches->GetNthSwatch(nullptr, 1, &second), 0);
    EXPECT_EQ(swatch, second);
    AIColor read{};
    ASSERT_EQ(swatches->GetAIColor(swatch, &read), 0);
    EXPECT_EQ(read.kind, kGrayColor);
    EXPECT_EQ(read.c.g.gray, 0.5);
    AIUnicodeStringRef name = nullptr;
    ASSERT_EQ(swatches->GetSwatchName(swatch, &name), 0);
    EXPECT_EQ(Text(name), "CutContour");
    ASSERT_EQ(Doc().state.swatches.size(), 2u);
    EXPECT_EQ(Doc().state.swatches[0].name, "White");
}

TEST_F(PaintSuites, SwatchCallsRefuseOtherListsStalePlacesAndBadColours) {
    AISwatchRef swatch = nullptr;
    ASSERT_EQ(swatches->InsertNthSwatch(nullptr, 0, &swatch), 0);
    AIColor gray = Gray(1);
    ASSERT_EQ(swatches->SetAIColor(swatch, &gray), 0);
    ASInt32 count;
    EXPECT_EQ(swatches->CountSwatches(reinterpret_cast<AISwatchListRef>(8), &count),
              kSPBadParameterError);
    EXPECT_EQ(swatches->InsertNthSwatch(nullptr, 5, &swatch), kAIIndexOutOfRangeErr);
    AIColor bad = Custom(reinterpret_cast<AICustomColorHandle>(0x99), 0);
    EXPECT_EQ(swatches->SetAIColor(swatch, &bad), kAIBadHandleErr);
    bad = Gray(1.5);
    EXPECT_EQ(swatches->SetAIColor(swatch, &bad), kSPBadParameterError);
    ASSERT_EQ(Doc().state.swatches.size(), 1u);
    EXPECT_EQ(Doc().state.swatches[0].color.gray, 1);
    ASSERT_EQ(swatches->RemoveNthSwatch(nullptr, 0), 0);
    AIColor read;
    EXPECT_EQ(swatches->GetAIColor(swatch, &read), kAIBadHandleErr);
    EXPECT_EQ(swatches->GetAIColor(nullptr, &read), kAIBadHandleErr);
}

// ---- Gradients ------------------------------------------------------------------------------

TEST_F(PaintSuites, ANewGradientRunsWhiteToBlackAndTakesCustomStops) {
    AIGradientHandle gradient = nullptr;
    ASSERT_EQ(gradients->NewGradient(&gradient), 0);
    ASInt16 count = 0;
    ASSERT_EQ(gradients->GetGradientStopCount(gradient, &count), 0);
    ASSERT_EQ(count, 2);
    AIGradientStop stop{};
    ASSERT_EQ(gradients->GetNthGradientStop(gradient, 1, &stop), 0);
    EXPECT_EQ(stop.color.kind, kGrayColor);
    EXPECT_EQ(stop.color.c.g.gray, 1);
    EXPECT_EQ(stop.rampPoint, 100);
    AIGradientType type = -1;
    EXPECT_EQ(gradients->GetGradientType(gradient, &type), 0);
    EXPECT_EQ(type, kLinearGradient);

    AICustomColor emboss = Cmyk(0, 0, 0, 0.39, true);
    AICustomColorHandle color = nullptr;
    ASSERT_EQ(colors->NewCustomColor(&emboss, Str("ORV_EM_01"), &color), 0);
    AIGradientStop custom{40, 0, Custom(color, 0.2), 0.5};
    ASSERT_EQ(gradients->SetNthGradientStop(gradient, 0, &custom), 0);
    AIGradientStop middle{50, 50, Gray(0.5), 1};
    ASSERT_EQ(gradients->InsertGradientStop(gradient, 1, &middle), 0);
    ASSERT_EQ(gradients->GetGradientStopCount(gradient, &count), 0);
    EXPECT_EQ(count, 3);
    ASSERT_EQ(gradients->GetNthGradientStop(gradient, 0, &stop), 0);
    EXPECT_EQ(stop.color.kind, kCustomColor);
    EXPECT_EQ(stop.color.c.c.color, color);
    EXPECT_EQ(stop.color.c.c.tint, 0.2);
    EXPECT_EQ(stop.midPoint, 40);
    EXPECT_EQ(stop.opacity, 0.5);
    ASSERT_EQ(gradients->GetNthGradientStop(gradient, 1, &stop), 0);
    EXPECT_EQ(stop.rampPoint, 50);
    EXPECT_EQ(gradients->GetNthGradientStop(gradient, 3, &stop), kAIIndexOutOfRangeErr);

    ASSERT_EQ(gradients->SetGradientName(gradient, Str("Relief")), 0);
    AIUnicodeStringRef name = nullptr;
    ASSERT_EQ(gradients->GetGradientName(gradient, &name), 0);
    EXPECT_EQ(Text(name), "Relief");
    EXPECT_EQ(gradients->SetGradientType(gradient, kRadialGradient), 0);
    EXPECT_EQ(gradients->SetGradientType(gradient, 5), kSPBadParameterError);
}

TEST_F(PaintSuites, StopsTheDocumentCannotPaintAreRefused) {
    AIGradientHandle gradient = nullptr;
    ASSERT_EQ(gradients->NewGradient(&gradient), 0);
    AIGradientStop good{50, 0, Gray(0), 1};
    const AIGradientStop bad[] = {
        {50, 150, Gray(0), 1},
        {50, 0, Gray(-0.1), 1},
        {50, 0, Gray(0), 2},
        {50, 0, Custom(reinterpret_cast<AICustomColorHandle>(0x99), 0), 1},
        {50, 0, AIColor{kNoneColor, {}}, 1},
    };
    for (const auto& stop : bad) {
        EXPECT_EQ(gradients->SetNthGradientStop(gradient, 0, &stop), kSPBadParameterError);
        EXPECT_EQ(gradients->InsertGradientStop(gradient, 0, &stop), kSPBadParameterError);
    }
    ASInt16 count = 0;
    ASSERT_EQ(gradients->GetGradientStopCount(gradient, &count), 0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(gradients->SetNthGradientStop(gradient, 2, &good), kAIIndexOutOfRangeErr);
    EXPECT_EQ(gradients->GetGradientStopCount(nullptr, &count), kAIBadHandleErr);
}

// ---- Real math ------------------------------------------------------------------------------

TEST_F(PaintSuites, RealMathTransformsPointsAsItsStepsSay) {
    struct Case {
        const char* name;
        std::function<void(AIRealMatrix*)> build;
        AIRealPoint in, out;
    };
    const Case cases[] = {
        {"identity", [&](AIRealMatrix* m) { math->AIRealMatrixSetIdentity(m); }, {3, 4}, {3, 4}},
        {"translate then scale (the preview mapping)",
         [&](AIRealMatrix* m) {
             math->AIRealMatrixSetTranslate(m, 10, 20);
             math->AIRealMatrixConcatScale(m, 2, 3);
         },
         {1, 1},
         {22, 63}},
        {"scale then translate",
         [&](AIRealMatrix* m) {
             math->AIRealMatrixSetScale(m, 2, 3);
             math->AIRealMatrixConcatTranslate(m, 10, 20);
         },
         {1, 1},
         {12, 23}},
        {"a quarter turn counter-clockwise",
         [&](AIRealMatrix* m) { math->AIRealMatrixSetRotate(m, M_PI / 2); },
         {1, 0},
         {0, 1}},
        {"rotate then translate",
         [&](AIRealMatrix* m) {
             math->AIRealMatrixSetRotate(m, M_PI);
             math->AIRealMatrixConcatTranslate(m, 5, 0);
         },
         {1, 0},
         {4, 0}},
        {"inverse undoes",
         [&](AIRealMatrix* m) {
             math->AIRealMatrixSetTranslate(m, 10, 20);
             math->AIRealMatrixConcatRotate(m, 0.3);
             math->AIRealMatrixConcatScale(m, 2, 0.5);
             AIRealMatrix inverse = *m;
             EXPECT_TRUE(math->AIRealMatrixInvert(&inverse));
             math->AIRealMatrixConcat(m, &inverse, m);
         },
         {7, -3},
         {7, -3}},
    };
    for (const auto& c : cases) {
        AIRealMatrix m{};
        c.build(&m);
        AIRealPoint out{};
        math->AIRealMatrixXformPoint(&m, &c.in, &out);
        EXPECT_NEAR(out.h, c.out.h, 1e-12) << c.name;
        EXPECT_NEAR(out.v, c.out.v, 1e-12) << c.name;
    }
    AIRealMatrix singular{};
    math->AIRealMatrixSetScale(&singular, 0, 1);
    AIRealMatrix kept = singular;
    EXPECT_FALSE(math->AIRealMatrixInvert(&singular));
    EXPECT_EQ(std::memcmp(&kept, &singular, sizeof kept), 0);

    AIRealRect a{0, 10, 5, 2}, b{-1, 4, 3, -6}, joined{};
    math->AIRealRectUnion(&a, &b, &joined);
    EXPECT_EQ(joined.left, -1);
    EXPECT_EQ(joined.top, 10);
    EXPECT_EQ(joined.right, 5);
    EXPECT_EQ(joined.bottom, -6);
    AIRealPoint p{1, 1}, q{1, 1}, r{1, 2};
    EXPECT_TRUE(math->AIRealPointEqual(&p, &q));
    EXPECT_FALSE(math->AIRealPointEqual(&p, &r));
    EXPECT_EQ(math->AIRealPointLength(&p, &r), 1);
    EXPECT_NEAR(math->AIRealPointAngle(&p, &r), M_PI / 2, 1e-12);
}

TEST_F(PaintSuites, RealMathReadsAMatrixBackAsScaleAndRotation) {
    struct Case {
        const char* name;
        double scaleH, scaleV, angle; // built as scale, then rotation, then a translation
        double wantH, wantV, wantAngle;
    };
    const Case cases[] = {
        {"identity", 1, 1, 0, 1, 1, 0},
        {"a picture at 2 by 3 points a pixel", 2, 3, 0, 2, 3, 0},
        {"turned a quarter", 0.5, 0.5, M_PI / 2, 0.5, 0.5, M_PI / 2},
        {"turned back a third", 4, 1, -1.0, 4, 1, -1.0},
        {"mirrored top to bottom", 1, -1, 0, 1, -1, 0},
        {"mirrored and turned", 2, -2, 0.7, 2, -2, 0.7},
        {"no width at all", 0, 1, 0, 0, 1, 0},
    };
    for (const auto& c : cases) {
        AIRealMatrix m{};
        math->AIRealMatrixSetScale(&m, c.scaleH, c.scaleV);
        math->AIRealMatrixConcatRotate(&m, c.angle);
        math->AIRealMatrixConcatTranslate(&m, 40, -7);
        AIReal h = -99, v = -99, angle = -99;
        math->AIRealMatrixGetScale(&m, &h, &v);
        math->AIRealMatrixGetRotate(&m, &angle);
        EXPECT_NEAR(h, c.wantH, 1e-12) << c.name;
        EXPECT_NEAR(v, c.wantV, 1e-12) << c.name;
        EXPECT_NEAR(angle, c.wantAngle, 1e-12) << c.name;
    }
}

// ---- Rasters and placed pictures ------------------------------------------------------------

AIRasterRecord ArgbRecord(int width, int height) {
    AIRasterRecord record{};
    record.bounds = {0, 0, width, height};
    record.byteWidth = width * 4;
    record.colorSpace = kARGBColorSpace;
    record.bitsPerPixel = 32;
    return record;
}

TEST_F(PaintSuites, RasterTilesRoundTripInAnyLayout) {
    AIArtHandle art = NewArt(qmdoc::ArtType::Raster);
    AIRasterRecord record = ArgbRecord(3, 2);
    ASSERT_EQ(raster->SetRasterInfo(art, &record), 0);
    AIRasterRecord read{};
    ASSERT_EQ(raster->GetRasterInfo(art, &read), 0);
    EXPECT_EQ(read.bounds.right, 3);
    EXPECT_EQ(read.bounds.bottom, 2);
    EXPECT_EQ(read.byteWidth, 12);

    // Write packed ARGB, read back as planes in the order B, G, R, A.
    uint8_t packed[24];
    for (int i = 0; i < 24; ++i)
        packed[i] = uint8_t(i + 1);
    AISlice slice{0, 0, 2, 3, 0, 4};
    AITile in{packed, slice, 12, 4, 0, {0, 1, 2, 3}};
    ASSERT_EQ(raster->SetRasterTile(art, &slice, &in, &slice), 0);
    uint8_t planes[24] = {};
    AITile out{planes, slice, 3, 1, 6, {3, 2, 1, 0}};
    ASSERT_EQ(raster->GetRasterTile(art, &slice, &out, &slice), 0);
    for (int pixel = 0; pixel < 6; ++pixel)
        for (int channel = 0; channel < 4; ++channel)
            EXPECT_EQ(planes[(3 - channel) * 6 + pixel], packed[pixel * 4 + channel])
                << pixel << "/" << channel;

    // One channel of one pixel, through a work slice elsewhere in the tile.
    AISlice one{1, 2, 2, 3, 1, 2}, there{0, 0, 1, 1, 0, 1};
    uint8_t red = 0;
    AITile single{&red, {0, 0, 1, 1, 0, 1}, 1, 1, 0, {0}};
    ASSERT_EQ(raster->GetRasterTile(art, &one, &single, &there), 0);
    EXPECT_EQ(red, packed[(1 * 3 + 2) * 4 + 1]);
}

TEST_F(PaintSuites, TilesOutsideTheRasterOrTheBufferCopyNothing) {
    AIArtHandle art = NewArt(qmdoc::ArtType::Raster);
    AIRasterRecord record = ArgbRecord(2, 2);
    ASSERT_EQ(raster->SetRasterInfo(art, &record), 0);
    uint8_t buffer[64];
    std::memset(buffer, 7, sizeof buffer);
    AISlice whole{0, 0, 2, 2, 0, 4};
    struct Case {
        const char* name;
        AISlice art, work;
        AITile tile;
    };
    const Case cases[] = {
        {"rows past the raster",
         {0, 0, 3, 2, 0, 4},
         {0, 0, 3, 2, 0, 4},
         {buffer, {0, 0, 3, 2, 0, 4}, 8, 4, 0, {0, 1, 2, 3}}},
        {"channels past the pixel",
         {0, 0, 2, 2, 0, 5},
         {0, 0, 2, 2, 0, 5},
         {buffer, {0, 0, 2, 2, 0, 5}, 10, 5, 0, {0, 1, 2, 3, 4}}},
        {"work slice outside the tile",
         whole,
         {1, 0, 3, 2, 0, 4},
         {buffer, whole, 8, 4, 0, {0, 1, 2, 3}}},
        {"slices of different sizes",
         whole,
         {0, 0, 1, 2, 0, 4},
         {buffer, whole, 8, 4, 0, {0, 1, 2, 3}}},
        {"no buffer", whole, whole, {nullptr, whole, 8, 4, 0, {0, 1, 2, 3}}},
        {"negative row bytes", whole, whole, {buffer, whole, -8, 4, 0, {0, 1, 2, 3}}},
    };
    for (const auto& c : cases) {
        AITile tile = c.tile;
        EXPECT_EQ(raster->SetRasterTile(art, &c.art, &tile, &c.work), kSPBadParameterError)
            << c.name;
        EXPECT_EQ(raster->GetRasterTile(art, &c.art, &tile, &c.work), kSPBadParameterError)
            << c.name;
    }
    for (uint8_t byte : buffer)
        ASSERT_EQ(byte, 7);
    const auto& pixels = *qmdoc::GetArt(Doc(), Ref(art))->pixels;
    for (uint8_t byte : pixels)
        ASSERT_EQ(byte, 0);
    AIRasterRecord bad = ArgbRecord(2, 2);
    bad.bitsPerPixel = 24;
    EXPECT_EQ(raster->SetRasterInfo(art, &bad), kSPBadParameterError);
    AIRasterRecord info;
    EXPECT_EQ(raster->GetRasterInfo(NewPath({Seg(0, 0)}), &info), kSPBadParameterError);
}

TEST_F(PaintSuites, RasterSpacePutsRowZeroAtTheTop) {
    AIArtHandle art = NewArt(qmdoc::ArtType::Raster);
    AIRasterRecord record = ArgbRecord(4, 3);
    ASSERT_EQ(raster->SetRasterInfo(art, &record), 0);
    AIRealMatrix m{};
    math->AIRealMatrixSetTranslate(&m, 100, 500); // the grid's top-left corner
    ASSERT_EQ(raster->SetRasterMatrix(art, &m), 0);
    AIRealMatrix read{};
    ASSERT_EQ(raster->GetRasterMatrix(art, &read), 0);
    EXPECT_EQ(std::memcmp(&read, &m, sizeof m), 0);
    qmdoc::Rect bounds;
    ASSERT_TRUE(qmdoc::ArtBounds(Doc(), Ref(art), &bounds));
    EXPECT_EQ(bounds, (qmdoc::Rect{100, 500, 104, 497}));

    // A picture read from a file keeps its top row at the top: pixel (c, r) of a picture 3
    // rows high, placed at the origin, lies at (c, 3 - r).
    qmdoc::EditArt(Doc(), Ref(art))->matrix = {1, 0, 0, -1, 0, 3};
    ASSERT_EQ(raster->GetRasterMatrix(art, &read), 0);
    AIRealPoint corner{2, -1}, page{};
    math->AIRealMatrixXformPoint(&read, &corner, &page);
    EXPECT_EQ(page.h, 2);
    EXPECT_EQ(page.v, 2);
}

TEST_F(PaintSuites, PlacedArtBecomesRasterArtInItsPlace) {
    AIArtHandle below = NewPath({Seg(0, 0)});
    AIArtHandle art = NewArt(qmdoc::ArtType::Placed, qmdoc::PaintOrder::Above, below);
    qmdoc::Art* picture = qmdoc::EditArt(Doc(), Ref(art));
    picture->file = "/pictures/Größe.png";
    picture->size = {20, 10};
    picture->matrix = {1, 0, 0, 1, 50, 60};
    picture->attributes = qmdoc::kSelected;

    SPPlatformFileSpecification file{};
    ASSERT_EQ(placed->GetPlacedFileSpecification(art, &file), 0);
    EXPECT_EQ(std::wstring(file.path), L"/pictures/Größe.png");
    AIArtHandle native = nullptr;
    EXPECT_EQ(placed->MakePlacedObjectNative(art, &native, false), kPlacedFileUnreadableErr);
    EXPECT_TRUE(qmdoc::GetArt(Doc(), Ref(art)));

    static std::string asked;
    host_set_picture_reader(host, [](const std::string& path, qmdoc::RasterInfo* info,
                                     std::vector<uint8_t>* pixels, std::string*) {
        asked = path;
        *info = {2, 1, 1, 24, 6};
        *pixels = {255, 0, 0, 0, 0, 255};
        return true;
    });
    ASSERT_EQ(placed->MakePlacedObjectNative(art, &native, true), 0);
    EXPECT_EQ(asked, "/pictures/Größe.png");
    EXPECT_FALSE(qmdoc::GetArt(Doc(), Ref(art)));
    const qmdoc::Art* made = qmdoc::GetArt(Doc(), Ref(native));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->type, qmdoc::ArtType::Raster);
    EXPECT_EQ(made->attributes, qmdoc::kSelected);
    EXPECT_EQ(qmdoc::NextSibling(Doc(), Ref(native)), Ref(below));
    qmdoc::Rect bounds;
    ASSERT_TRUE(qmdoc::ArtBounds(Doc(), Ref(native), &bounds));
    EXPECT_EQ(bounds, (qmdoc::Rect{50, 70, 70, 60}));

    host_set_picture_reader(host, [](const std::string&, qmdoc::RasterInfo*, std::vector<uint8_t>*,
                                     std::string* error) {
        *error = "not a PNG";
        return false;
    });
    AIArtHandle other = NewArt(qmdoc::ArtType::Placed);
    EXPECT_EQ(placed->MakePlacedObjectNative(other, &native, false), kPlacedFileUnreadableErr);
    EXPECT_TRUE(qmdoc::GetArt(Doc(), Ref(other)));
    EXPECT_EQ(placed->MakePlacedObjectNative(below, &native, false), kSPBadParameterError);
}

// ---- Block preferences and free memory ------------------------------------------------------

TEST_F(PaintSuites, BlockPreferencesRoundTripAtTheirOwnSizeOnly) {
    const uint16_t color[3] = {0xffff, 0x0102, 0};
    ASSERT_EQ(prefs->PutBlockPreference("OrvaneTrace", "kSLColor", color, sizeof color), 0);
    uint16_t read[3] = {};
    ASSERT_EQ(prefs->GetBlockPreference("OrvaneTrace", "kSLColor", read, sizeof read), 0);
    EXPECT_EQ(std::memcmp(read, color, sizeof color), 0);
    EXPECT_NE(host_prefs_json(host).find("\"block\":\"ffff02010000\""), std::string::npos)
        << host_prefs_json(host);

    uint8_t untouched[8];
    std::memset(untouched, 9, sizeof untouched);
    for (size_t other : {4, 8})
        EXPECT_EQ(prefs->GetBlockPreference("OrvaneTrace", "kSLColor", untouched, other),
                  kAIPreferenceTypeErr)
            << other;
    EXPECT_EQ(prefs->GetBlockPreference("OrvaneTrace", "kTLColor", untouched, 6),
              kAIPreferenceNotFoundErr);
    ASSERT_EQ(prefs->PutStringPreference("OrvaneTrace", "RecommendMode", "ffff"), 0);
    EXPECT_EQ(prefs->GetBlockPreference("OrvaneTrace", "RecommendMode", untouched, 2),
              kAIPreferenceTypeErr);
    for (uint8_t byte : untouched)
        EXPECT_EQ(byte, 9);
    char text[32];
    EXPECT_EQ(prefs->GetStringPreference("OrvaneTrace", "kSLColor", text, sizeof text),
              kAIPreferenceTypeErr);
    EXPECT_EQ(prefs->PutBlockPreference("OrvaneTrace", "empty", nullptr, 0), 0);
    EXPECT_EQ(prefs->GetBlockPreference("OrvaneTrace", "empty", nullptr, 0), 0);
}

TEST_F(PaintSuites, BlocksTheStoreHoldsInABrokenFormAreRefused) {
    host_destroy(host);
    host = nullptr;
    std::ofstream(temp / "prefs.json")
        << R"({"T": {"odd": {"block": "fff"}, "junk": {"block": "zz"},
        "number": {"block": 5}, "upper": {"block": "FFfe"}}})";
    Start();
    uint8_t block[2] = {9, 9};
    EXPECT_EQ(prefs->GetBlockPreference("T", "odd", block, 1), kAIPreferenceTypeErr);
    EXPECT_EQ(prefs->GetBlockPreference("T", "odd", block, 2), kAIPreferenceTypeErr);
    EXPECT_EQ(prefs->GetBlockPreference("T", "junk", block, 1), kAIPreferenceTypeErr);
    EXPECT_EQ(prefs->GetBlockPreference("T", "number", block, 1), kAIPreferenceTypeErr);
    EXPECT_EQ(block[0], 9);
    ASSERT_EQ(prefs->GetBlockPreference("T", "upper", block, 2), 0);
    EXPECT_EQ(block[0], 0xff);
    EXPECT_EQ(block[1], 0xfe);
}

TEST_F(PaintSuites, FreeMemoryIsTheSystemsUnlessATestSetsIt) {
    uint64_t bytes = 0;
    ASSERT_EQ(runtime->GetAppFreeMemory(&bytes), 0);
    EXPECT_GT(bytes, 0u);
    host_set_free_memory(host, 12345);
    ASSERT_EQ(runtime->GetAppFreeMemory(&bytes), 0);
    EXPECT_EQ(bytes, 12345u);
    host_set_free_memory(host, -1);
    ASSERT_EQ(runtime->GetAppFreeMemory(&bytes), 0);
    EXPECT_NE(bytes, 12345u);
}

// ---- The serving wrapper --------------------------------------------------------------------

TEST_F(PaintSuites, EveryCountedSlotCanBeFailedByName) {
    AIArtHandle art = NewPath({Seg(0, 0)});
    AIArtHandle picture = NewArt(qmdoc::ArtType::Raster);
    AIRasterRecord record = ArgbRecord(1, 1);
    ASSERT_EQ(raster->SetRasterInfo(picture, &record), 0);
    auto* styles = Get<AIPathStyleSuite>(kAIPathStyleSuite, 14);
    struct Case {
        const char* suite;
        const char* function;
        std::function<AIErr()> call;
    };
    ASInt16 count;
    AIPathStyle style{};
    AICustomColorHandle color;
    AISwatchRef swatch;
    AIGradientHandle gradient;
    uint8_t block[2];
    uint64_t bytes;
    AIRasterRecord info;
    AIRealMatrix matrix;
    const Case cases[] = {
        {kAIPathSuite, "GetPathSegmentCount",
         [&] { return path->GetPathSegmentCount(art, &count); }},
        {kAIPathStyleSuite, "GetPathStyle",
         [&] { return styles->GetPathStyle(art, &style, nullptr); }},
        {kAICustomColorSuite, "GetCustomColorByName",
         [&] { return colors->GetCustomColorByName(Str("x"), &color); }},
        {kAISwatchListSuite, "InsertNthSwatch",
         [&] { return swatches->InsertNthSwatch(nullptr, 0, &swatch); }},
        {kAIGradientSuite, "NewGradient", [&] { return gradients->NewGradient(&gradient); }},
        {kAIRasterSuite, "GetRasterInfo", [&] { return raster->GetRasterInfo(picture, &info); }},
        {kAIPlacedSuite, "GetPlacedMatrix",
         [&] { return placed->GetPlacedMatrix(picture, &matrix); }},
        {kAIPreferenceSuite, "GetBlockPreference",
         [&] { return prefs->GetBlockPreference("a", "b", block, 2); }},
        {kAIRuntimeSuite, "GetAppFreeMemory", [&] { return runtime->GetAppFreeMemory(&bytes); }},
    };
    host_start_counting(host);
    host_record_calls(host, true);
    for (const auto& c : cases) {
        host_clear_calls(host);
        host_fail_call(host, 1, 'TEST', c.function);
        EXPECT_EQ(c.call(), 'TEST') << c.function;
        bool logged = false;
        for (const auto& call : host_calls(host))
            logged |= call.suite == c.suite && call.function == c.function && call.injected;
        EXPECT_TRUE(logged) << c.function;
    }
    EXPECT_EQ(path->GetPathSegmentCount(art, &count), 0); // only the first call of each failed
}

TEST_F(PaintSuites, NoServedSlotIsNull) {
    const std::string mine[] = {kAIPathSuite,       kAIPathStyleSuite, kAICustomColorSuite,
                                kAISwatchListSuite, kAIGradientSuite,  kAIRealMathSuite,
                                kAIRasterSuite,     kAIPlacedSuite,    kAIPreferenceSuite,
                                kAIRuntimeSuite};
    int seen = 0;
    for (const auto& table : host_suite_tables(host)) {
        if (std::find(std::begin(mine), std::end(mine), table.name) == std::end(mine)) continue;
        ++seen;
        auto* slots = static_cast<void* const*>(table.table);
        for (size_t i = 0; i < table.size / sizeof(void*); ++i)
            EXPECT_NE(slots[i], nullptr) << table.name << " slot " << i;
    }
    EXPECT_EQ(seen, int(std::size(mine)));
}

} // namespace
