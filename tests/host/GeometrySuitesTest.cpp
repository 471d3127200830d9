// The suites served through the host's geometry (text frames, legacy text, symbols, expansion,
// plug-in groups, rasterizing, drawing art into image ports) and the User suite's progress
// display and cancel key, called as plug-ins call them.
#include "../geometry/TestArt.h"
#include "TestHost.h"

#include <cstring>
#include <functional>

// fontconfig keeps part of its configuration where leak checks cannot see it.
extern "C" const char* __lsan_default_options() {
    // print_suppressions=0 keeps LeakSanitizer from listing the suppressions it matched at exit,
    // so a run with no leaks prints nothing extra.
    return "print_suppressions=0";
}
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace {

using namespace testart;

// H wraps an ArtRef as the opaque pointer the suites take, and R turns a handle a suite returned
// back into an ArtRef for the document helpers; tests cross between the two worlds only through
// this pair.
AIArtHandle H(ArtRef art) {
    return static_cast<AIArtHandle>(ToPointer(art));
}
ArtRef R(AIArtHandle art) {
    return FromPointer<ArtTag>(art);
}

struct GeometrySuites : HostFixture {
    const AITextFrameSuite* frames = nullptr;
    const AILegacyTextConversionSuite* legacy = nullptr;
    const AISymbolSuite* symbols = nullptr;
    const AIExpandSuite* expand = nullptr;
    const AIPluginGroupSuite* plugin_groups = nullptr;
    const AIRasterizeSuite* rasterize = nullptr;
    const AIDrawArtSuite* draw = nullptr;
    const AIArtSetSuite* sets = nullptr;
    const AIRasterSuite* rasters = nullptr;

    // Create must come first, since every Get fetches from the host it makes. Each version asked
    // for here that the table in the first test lists is the one host 23 serves. The ASSERT on the
    // open stops SetUp, because Doc() dereferences host_document and every test relies on it.
    void SetUp() override {
        Create();
        frames = Get<AITextFrameSuite>(kAITextFrameSuite, 4);
        legacy = Get<AILegacyTextConversionSuite>(kAILegacyTextConversionSuite, 3);
        symbols = Get<AISymbolSuite>(kAISymbolSuite, 8);
        expand = Get<AIExpandSuite>(kAIExpandSuite, 4);
        plugin_groups = Get<AIPluginGroupSuite>(kAIPluginGroupSuite, 6);
        rasterize = Get<AIRasterizeSuite>(kAIRasterizeSuite, 11);
        draw = Get<AIDrawArtSuite>(kAIDrawArtSuite, 11);
        sets = Get<AIArtSetSuite>(kAIArtSetSuite, 9);
        rasters = Get<AIRasterSuite>(kAIRasterSuite, 10);
        ASSERT_EQ(host_open_document(host, "shapes"), kSPNoError);
    }
    Document& Doc() { return *host_document(host); }
    // Walks root and every descendant through NextInSubtree and fails on the first one without
    // kSelected; a leaf checks only itself, and a null root skips the loop and counts as selected.
    bool Selected(ArtRef root) {
        for (ArtRef at = root; at; at = NextInSubtree(Doc(), root, at))
            if (!(GetArt(Doc(), at)->attributes & kSelected)) return false;
        return true;
    }
    // A raster of width x height pixels in colour space kind at the suite's matrix.
    ArtRef Picture(int width, int height, int16_t kind, const AIRealMatrix& matrix,
                   std::vector<uint8_t> pixels) {
        // The raster gets its record and matrix through the suites first, and its pixels are then
        // set straight on the art.
        ArtRef made;
        EXPECT_EQ(NewArt(Doc(), ArtType::Raster, PaintOrder::AboveAll, {}, &made), Status::Ok);
        // Bytes per row are width * bits / 8, so a 3 wide ARGB picture has 12 and an 8 wide RGB
        // one has 24.
        const int16_t bits = kind == kARGBColorSpace ? 32 : 24;
        AIRasterRecord record{0, {0, 0, width, height}, width * bits / 8, kind, bits, kind};
        EXPECT_EQ(rasters->SetRasterInfo(H(made), &record), 0);
        EXPECT_EQ(rasters->SetRasterMatrix(H(made), &matrix), 0);
        // The vector is moved in unchecked, so callers pass width * height * bytes per pixel
        // values, e.g. 3 * 2 * 4 = 24 for the ARGB picture below.
        EditArt(Doc(), made)->pixels = std::make_shared<std::vector<uint8_t>>(std::move(pixels));
        return made;
    }
    AIArtSet SetOf(std::vector<ArtRef> art) {
        // An empty list gives an empty set. The caller owns the set and disposes of it with
        // DisposeArtSet.
        AIArtSet set = nullptr;
        EXPECT_EQ(sets->NewArtSet(&set), 0);
        for (ArtRef a : art)
            EXPECT_EQ(sets->AddArtToArtSet(set, H(a)), 0);
        return set;
    }
    // A symbol holding a 10 x 10 square and an instance of it placed at (20, 20).
    ArtRef Instance() {
        // Tests call this several times, so NewSymbol must accept "Square" again each time. The
        // instance matrix moves the 0 to 10 square by 20 on both axes, giving bounds 20 to 30 on
        // both axes.
        SymbolRef symbol;
        EXPECT_EQ(NewSymbol(Doc(), "Square", &symbol), Status::Ok);
        Box(Doc(), 0, 0, 10, 10, Filled(Rgb(1, 0, 0)), PaintOrder::InsideOnTop,
            GetSymbol(Doc(), symbol)->art);
        ArtRef instance;
        EXPECT_EQ(NewArt(Doc(), ArtType::Symbol, PaintOrder::AboveAll, {}, &instance), Status::Ok);
        EditArt(Doc(), instance)->symbol = symbol;
        EditArt(Doc(), instance)->matrix = {1, 0, 0, 1, 20, 20};
        return instance;
    }
};

TEST_F(GeometrySuites, EachSuiteIsServedAtTheVersionsOfEachHost) {
    const struct {
        const char* name;
        int versions[4]; // hosts 21 to 24
    } cases[] = {
        {kAITextFrameSuite, {4, 4, 4, 4}},   {kAILegacyTextConversionSuite, {3, 3, 3, 3}},
        {kAISymbolSuite, {7, 7, 8, 8}},      {kAIExpandSuite, {4, 4, 4, 4}},
        {kAIPluginGroupSuite, {6, 6, 6, 6}}, {kAIRasterizeSuite, {11, 11, 11, 12}},
        {kAIDrawArtSuite, {11, 11, 11, 11}}, {kAIUserSuite, {14, 15, 16, 17}},
    };
    // The host made in SetUp is destroyed and rebuilt once per version; host_version - 21 picks
    // the column, so host 24 reads index 3 and expects Rasterize 12.
    for (int host_version = 21; host_version <= 24; ++host_version) {
        host_destroy(host);
        HostConfig config;
        config.host_version = host_version;
        Create(config);
        for (const auto& c : cases)
            EXPECT_EQ(host_suite_version(host, c.name), c.versions[host_version - 21])
                << c.name << " on host " << host_version;
    }
}

// ---- Text -----------------------------------------------------------------------------------

TEST_F(GeometrySuites, LegacyTextIsConvertedAndThenOutlinedAsTheArtPreparationDoes) {
    // "O" is used because its glyph has a hole, which makes the outline a compound path with an
    // outer and an inner contour.
    ArtRef text = Text(Doc(), "O", 40, 10, 10, Filled(Rgb(0, 0, 0)), ArtType::LegacyText);
    AIArtHandle converted = nullptr;
    // The converted art is placed above the legacy text and comes back as a group holding a text
    // frame; the legacy original is then disposed of.
    ASSERT_EQ(legacy->ConvertToNative(H(text), kPlaceAbove, H(text), &converted), 0);
    EXPECT_EQ(GetArt(Doc(), R(converted))->type, ArtType::Group);
    ArtRef frame = FirstChild(Doc(), R(converted));
    EXPECT_EQ(GetArt(Doc(), frame)->type, ArtType::TextFrame);
    ASSERT_EQ(DisposeArt(Doc(), text), Status::Ok);

    AIArtHandle outline = nullptr;
    // The outline is inserted as the frame's prior sibling and comes back selected throughout.
    ASSERT_EQ(frames->CreateOutline(H(frame), &outline), 0);
    EXPECT_EQ(NextSibling(Doc(), R(outline)), frame);
    EXPECT_TRUE(Selected(R(outline)));
    ArtRef glyph = FirstChild(Doc(), R(outline));
    ASSERT_TRUE(glyph);
    EXPECT_EQ(GetArt(Doc(), glyph)->type, ArtType::CompoundPath);
    ArtRef outer = FirstChild(Doc(), glyph), inner = NextSibling(Doc(), outer);
    ASSERT_TRUE(inner);
    // The product of the two signed areas is negative only when one contour runs clockwise and the
    // other counter-clockwise, which is what leaves the hole open.
    EXPECT_LT(SignedArea(GetArt(Doc(), outer)->path->segments) *
                  SignedArea(GetArt(Doc(), inner)->path->segments),
              0); // opposite orientations
}

TEST_F(GeometrySuites, TextSuitesRefuseOtherArtAndNulls) {
    ArtRef box = Box(Doc(), 0, 0, 10, 10, Filled(Rgb(0, 0, 0)));
    ArtRef frame = Text(Doc(), "A", 10, 0, 0, Filled(Rgb(0, 0, 0)));
    // out starts non-null so the check below proves a refused call resets it.
    AIArtHandle out = H(box);
    EXPECT_EQ(frames->CreateOutline(H(box), &out), kSPBadParameterError);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(frames->CreateOutline(H(frame), nullptr), kSPBadParameterError);
    // A null art handle is reported as a bad handle, while wrong art or a null result pointer is a
    // bad parameter.
    EXPECT_EQ(frames->CreateOutline(nullptr, &out), kAIBadHandleErr);
    // The frame is already native text, so the legacy conversion refuses it.
    EXPECT_EQ(legacy->ConvertToNative(H(frame), kPlaceAbove, H(frame), &out), kSPBadParameterError);
}

// ---- Symbols, plug-in art, expansion --------------------------------------------------------

TEST_F(GeometrySuites, ExpansionOfSymbolsAndPluginArtLeavesPlainSelectedArt) {
    // The art preparation: break the link below the instance, dispose of it, expand the result.
    ArtRef instance = Instance();
    AIArtHandle broken = nullptr;
    // kPlaceBelow with the instance as the reference puts the broken art right after the instance
    // in sibling order.
    ASSERT_EQ(symbols->BreakLinkToSymbol(H(instance), kPlaceBelow, H(instance), &broken), 0);
    EXPECT_EQ(PriorSibling(Doc(), R(broken)), instance);
    ASSERT_EQ(DisposeArt(Doc(), instance), Status::Ok);
    EXPECT_TRUE(Selected(R(broken)));
    Rect r;
    ASSERT_TRUE(ArtBounds(Doc(), R(broken), &r));
    EXPECT_EQ(r, (Rect{20, 30, 30, 20}));
    // The count is taken so the check below can prove that expanding plain art adds and removes
    // nothing.
    size_t count = LiveArtCount(Doc());
    EXPECT_EQ(expand->Expand(broken, 0x8041, 255), 0); // plain art: nothing changes
    EXPECT_EQ(LiveArtCount(Doc()), count);
    EXPECT_NE(GetArt(Doc(), R(broken)), nullptr);

    ArtRef plugin;
    ASSERT_EQ(NewArt(Doc(), ArtType::PluginArt, PaintOrder::AboveAll, {}, &plugin), Status::Ok);
    AIArtHandle result = nullptr, edit = nullptr;
    // For this plug-in art the result group and the edit group are the same handle, so the box
    // placed in the result is what expansion turns into plain art.
    ASSERT_EQ(plugin_groups->GetPluginArtResultArt(H(plugin), &result), 0);
    ASSERT_EQ(plugin_groups->GetPluginArtEditArt(H(plugin), &edit), 0);
    EXPECT_EQ(result, edit);
    Box(Doc(), 0, 0, 5, 5, Filled(Rgb(0, 1, 0)), PaintOrder::InsideOnTop, R(result));
    // Expansion disposes of the plug-in art and leaves a selected group holding the path.
    ASSERT_EQ(expand->Expand(H(plugin), 0x8041, 255), 0);
    EXPECT_EQ(GetArt(Doc(), plugin), nullptr);
    // The group is found as the first child of layer 0's first art.
    ArtRef made = FirstChild(Doc(), FirstArtOfLayer(Doc(), NthLayer(Doc(), 0)));
    EXPECT_EQ(GetArt(Doc(), made)->type, ArtType::Group);
    EXPECT_TRUE(Selected(made));
    EXPECT_EQ(GetArt(Doc(), FirstChild(Doc(), made))->type, ArtType::Path);

    ArtRef second = Instance();
    // kExpandSymbolInstances alone is enough to expand and dispose of an instance.
    ASSERT_EQ(expand->Expand(H(second), kExpandSymbolInstances, 255), 0);
    EXPECT_EQ(GetArt(Doc(), second), nullptr);
}

TEST_F(GeometrySuites, ExpansionRefusesFlagsItDoesNotOfferAndOtherArtForGroups) {
    ArtRef instance = Instance();
    // The art must survive a refused expansion.
    EXPECT_EQ(expand->Expand(H(instance), 0x0002, 255), kSPUnimplementedError);
    EXPECT_NE(GetArt(Doc(), instance), nullptr);
    AIArtHandle group = nullptr;
    // An instance is not plug-in art, so asking for its result group is a bad parameter.
    EXPECT_EQ(plugin_groups->GetPluginArtResultArt(H(instance), &group), kSPBadParameterError);
    AIArtHandle broken = nullptr;
    ArtRef box = Box(Doc(), 0, 0, 1, 1, {});
    // Breaking the link on a box is refused, and broken stays null.
    EXPECT_EQ(symbols->BreakLinkToSymbol(H(box), kPlaceBelow, H(box), &broken),
              kSPBadParameterError);
    EXPECT_EQ(broken, nullptr);
}

// The progress callback appends each reported state to the vector passed as context, so context
// must point to a std::vector<HostProgress>.
void Record(const HostProgress& progress, void* context) {
    static_cast<std::vector<HostProgress>*>(context)->push_back(progress);
}

TEST_F(GeometrySuites, ExpansionShowsTheProgressDisplayOnlyWhenAskedAndNobodyElseHasItOpen) {
    std::vector<HostProgress> shown;
    host_set_progress_display(host, Record, &shown);
    // With kExpandSymbolInstances alone, no progress is reported.
    ASSERT_EQ(expand->Expand(H(Instance()), kExpandSymbolInstances, 255), 0);
    EXPECT_TRUE(shown.empty());
    ASSERT_EQ(expand->Expand(H(Instance()), 0x8041, 255), 0);
    // With 0x8041 the expansion opens the display and then closes it, giving two reports, and
    // leaves it closed.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(shown[0].open);
    EXPECT_FALSE(shown[1].open);
    EXPECT_FALSE(host_progress(host).open);

    // A display a plug-in opened stays as it set it.
    const auto* user = Get<AIUserSuite>(kAIUserSuite, 16);
    // The plug-in opens the display itself with 1 of 5. The expansion then adds only one report
    // and leaves the display open at 1.
    user->UpdateProgress(1, 5);
    ASSERT_EQ(expand->Expand(H(Instance()), 0x8041, 255), 0);
    EXPECT_EQ(shown.size(), 3u);
    EXPECT_TRUE(host_progress(host).open);
    EXPECT_EQ(host_progress(host).current, 1);
}

// ---- Rasterize ------------------------------------------------------------------------------

// A 3 x 2 RGB raster whose raster-space matrix (y up) is the identity, as the trace capture
// sets it: pixel (c, r) covers [c, c + 1] x [-r - 1, -r] on the page.
struct Capture : GeometrySuites {
    ArtRef work;
    // Rows are stored top first at 3 bytes per pixel, 9 bytes per row: row 0 is pure red, green
    // and blue, and row 1 holds the three greyish pixels.
    const std::vector<uint8_t> rgb = {255, 0,  0,  0,  255, 0,  0,  0,  255,
                                      10,  20, 30, 40, 50,  60, 70, 80, 90};
    void SetUp() override {
        GeometrySuites::SetUp();
        ASSERT_EQ(NewArt(Doc(), ArtType::Raster, PaintOrder::AboveAll, {}, &work), Status::Ok);
        AIRasterRecord record{0, {0, 0, 3, 2}, 9, kRGBColorSpace, 24, kRGBColorSpace};
        ASSERT_EQ(rasters->SetRasterInfo(H(work), &record), 0);
        AIRealMatrix identity{1, 0, 0, 1, 0, 0};
        ASSERT_EQ(rasters->SetRasterMatrix(H(work), &identity), 0);
        EditArt(Doc(), work)->pixels = std::make_shared<std::vector<uint8_t>>(rgb);
    }
};

TEST_F(Capture, RasterizingAtSeventyTwoPpiGivesThePictureItsOwnPixelGridInArgb) {
    AIArtSet set = SetOf({work});
    AIRealRect bounds;
    // With y up and the identity matrix, the two rows run down from 0, so bottom is -2.
    ASSERT_EQ(rasterize->ComputeArtBounds(set, &bounds, false), 0);
    EXPECT_EQ(bounds.left, 0);
    EXPECT_EQ(bounds.top, 0);
    EXPECT_EQ(bounds.right, 3);
    EXPECT_EQ(bounds.bottom, -2);
    AIRasterizeSettings settings{kRasterizeARGB, 72, false, kRasterizeOptionsNone};
    AIArtHandle made = nullptr;
    // kPlaceAbove with work as the reference makes work the next sibling of the new raster.
    ASSERT_EQ(rasterize->Rasterize(set, &settings, &bounds, kPlaceAbove, H(work), &made, nullptr),
              0);
    EXPECT_EQ(NextSibling(Doc(), R(made)), work);
    AIRasterRecord record;
    ASSERT_EQ(rasters->GetRasterInfo(made, &record), 0);
    // At 72 ppi one point is one pixel, so the raster keeps the 3 x 2 grid.
    EXPECT_EQ(record.bounds.right, 3);
    EXPECT_EQ(record.bounds.bottom, 2);
    EXPECT_EQ(record.colorSpace, kARGBColorSpace);
    std::vector<uint8_t> argb(24);
    AISlice slice{0, 0, 2, 3, 0, 4};
    // The tile is 3 pixels of 4 channels, 12 bytes per row, with channels in the order alpha, red,
    // green, blue.
    AITile tile{argb.data(), slice, 12, 4, 0, {0, 1, 2, 3}};
    ASSERT_EQ(rasters->GetRasterTile(made, &slice, &tile, &slice), 0);
    // Each pixel comes back opaque with its RGB copied; e.g. i = 4 reads argb[16..19] as 255, 40,
    // 50, 60.
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(argb[4 * i], 255) << i;
        for (size_t k = 0; k < 3; ++k)
            EXPECT_EQ(argb[4 * i + 1 + k], rgb[3 * i + k]) << i << " " << k;
    }
    AIRealMatrix matrix;
    ASSERT_EQ(rasters->GetRasterMatrix(made, &matrix), 0);
    EXPECT_EQ(matrix.a, 1);
    EXPECT_EQ(matrix.d, 1);
    EXPECT_EQ(matrix.ty, 0);
    sets->DisposeArtSet(&set);
}

TEST_F(Capture, TheResolutionSetsThePixelCountAndTheCropBoxLimitsTheBounds) {
    AIArtSet set = SetOf({work});
    AIRealRect bounds{0, 0, 3, -2};
    // 144 ppi doubles the pixel count, so the 3 x 2 point bounds give 6 x 4 pixels.
    AIRasterizeSettings settings{kRasterizeARGB, 144, true, kRasterizeOptionsNone};
    AIArtHandle made = nullptr;
    ASSERT_EQ(rasterize->Rasterize(set, &settings, &bounds, kPlaceAbove, H(work), &made, nullptr),
              0);
    AIRasterRecord record;
    ASSERT_EQ(rasters->GetRasterInfo(made, &record), 0);
    EXPECT_EQ(record.bounds.right, 6);
    EXPECT_EQ(record.bounds.bottom, 4);
    // The work copy lies below the artboard (0 to 612, 0 to 792): cropped to nothing.
    ASSERT_EQ(rasterize->ComputeArtBounds(set, &bounds, true), 0);
    EXPECT_EQ(bounds.right - bounds.left, 0);
    sets->DisposeArtSet(&set);
}

TEST_F(Capture, RasterizingRefusesWhatItCannotMakeAndChangesNothing) {
    AIArtSet set = SetOf({work}), empty = SetOf({});
    // flat has no height. huge is 40000 points wide, 40000 pixels at 72 ppi.
    AIRealRect bounds{0, 0, 3, -2}, flat{0, 0, 3, 0}, huge{0, 0, 40000, -1};
    AIRasterizeSettings argb{kRasterizeARGB, 72, false, kRasterizeOptionsNone};
    AIRasterizeSettings rgb{kRGBColorSpace, 72, false, kRasterizeOptionsNone};
    AIRasterizeSettings options{kRasterizeARGB, 72, false, 1};
    AIRasterizeSettings no_resolution{kRasterizeARGB, 0, false, kRasterizeOptionsNone};
    const struct {
        AIArtSet set;
        const AIRasterizeSettings* settings;
        const AIRealRect* bounds;
        AIErr expected;
    } cases[] = {
        {set, &rgb, &bounds, kSPUnimplementedError},
        {set, &options, &bounds, kSPUnimplementedError},
        {set, &no_resolution, &bounds, kSPBadParameterError},
        {set, &argb, &flat, kSPBadParameterError},
        {set, &argb, &huge, kSPBadParameterError},
        {empty, &argb, &bounds, kSPBadParameterError},
        {set, nullptr, &bounds, kSPBadParameterError},
        {reinterpret_cast<AIArtSet>(&bounds), &argb, &bounds, kAIBadHandleErr},
    };
    size_t count = LiveArtCount(Doc());
    for (const auto& c : cases) {
        // made starts as a live handle so each case proves a refusal resets it to null. The count
        // check after the loop proves nothing was added.
        AIArtHandle made = H(work);
        EXPECT_EQ(
            rasterize->Rasterize(c.set, c.settings, c.bounds, kPlaceAbove, H(work), &made, nullptr),
            c.expected);
        EXPECT_EQ(made, nullptr);
    }
    EXPECT_EQ(LiveArtCount(Doc()), count);
    sets->DisposeArtSet(&set);
    sets->DisposeArtSet(&empty);
}

TEST_F(Capture, APictureAtItsOwnResolutionIsCopiedAsPaintingWouldGiveIt) {
    // An RGB picture and a picture with alpha (opaque, half and fully transparent pixels), each
    // rasterized alone (copied) and inside a group (painted), onto its own bounds and onto
    // bounds a whole point larger on every side.
    const ArtRef argb = Picture(3, 2, kARGBColorSpace, {1, 0, 0, 1, 10, 0},
                                {255, 1, 2, 3, 128, 200, 100, 50, 0, 9, 9, 9, 77, 255, 255, 255,
                                 255, 0, 0, 0, 1, 255, 0, 0});
    AIRasterizeSettings settings{kRasterizeARGB, 72, false, kRasterizeOptionsNone};
    for (ArtRef picture : {work, argb}) {
        ArtRef group;
        ASSERT_EQ(NewArt(Doc(), ArtType::Group, PaintOrder::AboveAll, {}, &group), Status::Ok);
        ArtRef inGroup;
        ASSERT_EQ(DuplicateArt(Doc(), picture, PaintOrder::InsideOnTop, group, &inGroup),
                  Status::Ok);
        AIArtSet alone = SetOf({picture}), grouped = SetOf({group});
        AIRealRect own{};
        ASSERT_EQ(rasterize->ComputeArtBounds(alone, &own, false), 0);
        // One point more on each side adds one pixel each way at 72 ppi, so a 3 x 2 picture
        // becomes 5 x 4 with a transparent border.
        const AIRealRect larger{own.left - 1, own.top + 1, own.right + 1, own.bottom - 1};
        for (const AIRealRect& bounds : {own, larger}) {
            std::vector<uint8_t> results[2];
            int k = 0;
            for (AIArtSet set : {alone, grouped}) {
                AIArtHandle made = nullptr;
                // The new raster goes above work in every case; only its pixels matter here.
                ASSERT_EQ(rasterize->Rasterize(set, &settings, &bounds, kPlaceAbove, H(work), &made,
                                               nullptr),
                          0);
                // The pixels are copied before DisposeArt removes the art they belong to.
                results[k++] = *GetArt(Doc(), R(made))->pixels;
                DisposeArt(Doc(), R(made));
            }
            EXPECT_EQ(results[0], results[1]) << "picture " << picture.index << ", "
                                              << bounds.right - bounds.left << " wide";
        }
        sets->DisposeArtSet(&alone);
        sets->DisposeArtSet(&grouped);
    }
}

// ---- Draw Art -------------------------------------------------------------------------------

struct DrawArt : GeometrySuites {
    AIImagePortRef port = nullptr;
    void SetUp() override {
        GeometrySuites::SetUp();
        // A 20 x 10 port has 4 bytes per pixel, so 80 bytes per row, as Pixel checks.
        ASSERT_EQ(draw->CreateImagePort(20, 10, &port), 0);
    }
    void TearDown() override {
        if (port) {
            // The port is destroyed only if a test left it set; BadRecordsAndPortsAreRefused
            // destroys it itself and clears it.
            EXPECT_EQ(draw->DestroyImagePort(port), 0);
        }
        GeometrySuites::TearDown();
    }
    // The trace preview's record: origin at the page point (100, 200), scaled by 2.
    AIDrawArtData Record(ArtRef art) {
        // A page point maps to art space as (x - 100, 200 - y), and the matrix doubles that into
        // port pixels. destClipRect stays empty here, so nothing is erased unless a test sets it.
        AIDrawArtData data{};
        data.version = kAIDrawArtVersion;
        data.flags = kAIDrawArtPreviewMask;
        data.type = kAIDrawArtImagePortOutput;
        data.origin = {100, 200};
        data.matrix = {2, 0, 0, 2, 0, 0};
        data.art = H(art);
        data.eraseDestClipRect = true;
        data.greekThreshold = 10;
        data.selectionColor = {0, 20224, 32768, 65280};
        data.output.imagePort.port = port;
        data.output.imagePort.rect = {0, 0, 20, 10};
        return data;
    }
    // Alpha, red, green, blue of port pixel (x, y).
    std::vector<int> Pixel(int x, int y) {
        unsigned char* bytes = nullptr;
        ASInt32 row = 0, pixel = 0;
        EXPECT_EQ(draw->GetImagePixelData(port, &bytes, &row, &pixel), 0);
        EXPECT_EQ(row, 80);
        EXPECT_EQ(pixel, 4);
        // Channels are read at byte offset y * 80 + x * 4, alpha first.
        const unsigned char* p = bytes + y * row + x * pixel;
        return {p[0], p[1], p[2], p[3]};
    }
};

TEST_F(DrawArt, ArtLandsWhereOriginAndMatrixPutItAndEachDrawingAddsToThePort) {
    // Page (101, 199) to (103, 197): art space (1, 1) to (3, 3), port pixels (2, 2) to (6, 6).
    ArtRef red = Box(Doc(), 101, 197, 103, 199, Filled(Rgb(1, 0, 0)));
    // The blue box is art space x 5 to 6, so port x 10 to 12; the gap at x 8 stays transparent.
    ArtRef blue = Box(Doc(), 105, 197, 106, 199, Filled(Rgb(0, 0, 1)));
    for (ArtRef art : {red, blue}) {
        AIDrawArtData data = Record(art);
        // Each drawing sits between its own Begin and End with the same flags, and since nothing
        // is erased the red drawn first stays when the blue is drawn.
        ASSERT_EQ(draw->BeginDrawArt(&data, kAIDrawArtPreviewMask), 0);
        ASSERT_EQ(draw->DrawArt(&data), 0);
        ASSERT_EQ(draw->EndDrawArt(&data, kAIDrawArtPreviewMask), 0);
    }
    EXPECT_EQ(Pixel(4, 4), (std::vector<int>{255, 255, 0, 0}));
    EXPECT_EQ(Pixel(11, 4), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(Pixel(1, 1), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(Pixel(8, 4), (std::vector<int>{0, 0, 0, 0}));
}

TEST_F(DrawArt, APictureDrawnSmallerOrLargerShowsThePixelUnderEachPixelsCentre) {
    // An 8 x 4 picture whose pixel (c, r) is red 30 c, green 60 r, lying from the origin's page
    // point right and down; a pixel centre on a picture pixel's edge takes the pixel before it.
    std::vector<uint8_t> rgb;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 8; ++c) rgb.insert(rgb.end(), {uint8_t(30 * c), uint8_t(60 * r), 0});
    const ArtRef picture = Picture(8, 4, kRGBColorSpace, {1, 0, 0, 1, 100, 200}, rgb);
    struct Case {
        double scale;
        int across, down;                    // port pixels covered
        std::function<int(int)> column, row; // the picture's pixel shown at port pixel x, y
    };
    // Port pixel x has its centre at picture x (x + 0.5) / scale. At 0.25 that is 4x + 2, an edge,
    // so it shows pixel 4x + 1. At 0.5 it is 2x + 1, showing 2x. At 2 it is x / 2 + 0.25, showing
    // x / 2.
    const Case cases[] = {
        {0.5, 4, 2, [](int x) { return 2 * x; }, [](int y) { return 2 * y; }},
        {0.25, 2, 1, [](int x) { return 4 * x + 1; }, [](int y) { return 4 * y + 1; }},
        {2, 16, 8, [](int x) { return x / 2; }, [](int y) { return y / 2; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        AIDrawArtData data = Record(picture);
        data.matrix = {c.scale, 0, 0, c.scale, 0, 0};
        data.destClipRect = {0, 0, 20, 10}; // erased first
        ASSERT_EQ(draw->DrawArt(&data), 0);
        for (int y = 0; y < c.down; ++y)
            for (int x = 0; x < c.across; ++x)
                EXPECT_EQ(Pixel(x, y), (std::vector<int>{255, 30 * c.column(x), 60 * c.row(y), 0}))
                    << x << "," << y;
        // Alpha 0 one column past the covered span shows the erase cleared what the earlier scale
        // drew.
        EXPECT_EQ(Pixel(c.across, 0)[0], 0); // nothing right of the picture
    }
}

TEST_F(DrawArt, AClipRectangleIsErasedAndDrawnInsideOnly) {
    // Page 100 to 110 and 190 to 200 becomes art 0 to 10 and, doubled, fills the whole port.
    ArtRef red = Box(Doc(), 100, 190, 110, 200, Filled(Rgb(1, 0, 0)));
    AIDrawArtData data = Record(red);
    ASSERT_EQ(draw->DrawArt(&data), 0);
    ArtRef blue = Box(Doc(), 100, 190, 110, 200, Filled(Rgb(0, 0, 1)));
    data = Record(blue);
    // Only port columns 0 to 4 are erased and redrawn blue; column 15 keeps the red.
    data.destClipRect = {0, 0, 5, 10};
    ASSERT_EQ(draw->DrawArt(&data), 0);
    EXPECT_EQ(Pixel(2, 2), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(Pixel(15, 2), (std::vector<int>{255, 255, 0, 0}));

    ArtRef hidden = Box(Doc(), 100, 190, 110, 200, Filled(Rgb(0, 1, 0)));
    EditArt(Doc(), hidden)->attributes |= kHidden;
    data = Record(hidden);
    // The clip covers columns 10 to 19, which are erased, while the hidden art draws nothing
    // there.
    data.destClipRect = {10, 0, 20, 10};
    ASSERT_EQ(draw->DrawArt(&data), 0); // erased, and nothing drawn
    EXPECT_EQ(Pixel(15, 2), (std::vector<int>{0, 0, 0, 0}));
}

TEST_F(DrawArt, BadRecordsAndPortsAreRefused) {
    ArtRef box = Box(Doc(), 0, 0, 1, 1, {});
    AIDrawArtData data = Record(box);
    // Any version other than kAIDrawArtVersion is refused.
    data.version = 10;
    EXPECT_EQ(draw->DrawArt(&data), kSPBadParameterError);
    data = Record(box);
    data.type = 1;
    EXPECT_EQ(draw->BeginDrawArt(&data, 1), kSPBadParameterError);
    EXPECT_EQ(draw->DrawArt(nullptr), kSPBadParameterError);
    data = Record(box);
    data.art = nullptr;
    EXPECT_EQ(draw->DrawArt(&data), kAIBadHandleErr);
    data = Record(box);
    // A pointer that is not a port the suite made is a bad handle.
    data.output.imagePort.port = reinterpret_cast<AIImagePortRef>(&data);
    EXPECT_EQ(draw->EndDrawArt(&data, 1), kAIBadHandleErr);

    AIImagePortRef made = port;
    // made starts as the live port, so the check below proves a refusal resets it.
    EXPECT_EQ(draw->CreateImagePort(0, 10, &made), kSPBadParameterError);
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(draw->CreateImagePort(40000, 10, &made), kSPBadParameterError);
    // Each side alone is accepted, but 30000 x 30000 at 4 bytes per pixel is 3.6 billion bytes and
    // is refused as out of memory.
    EXPECT_EQ(draw->CreateImagePort(30000, 30000, &made), kSPOutOfMemoryError);
    unsigned char* bytes = nullptr;
    // Only the bytes pointer is required; the row and pixel outputs may be null.
    EXPECT_EQ(draw->GetImagePixelData(port, nullptr, nullptr, nullptr), kSPBadParameterError);
    EXPECT_EQ(draw->GetImagePixelData(port, &bytes, nullptr, nullptr), 0);
    EXPECT_EQ(draw->DestroyImagePort(port), 0);
    // A second destroy and any use after the first are bad handles.
    EXPECT_EQ(draw->DestroyImagePort(port), kAIBadHandleErr);
    EXPECT_EQ(draw->GetImagePixelData(port, &bytes, nullptr, nullptr), kAIBadHandleErr);
    // Cleared so TearDown does not destroy the port again.
    port = nullptr;
}

// ---- Progress and cancel --------------------------------------------------------------------

// The User suite in version 14 (host 21) and in the later layout, where SetProgressText and
// CloseProgress stand one place later.
struct UserSuites : HostFixture, ::testing::WithParamInterface<int> {};

// Both suite layouts name these members the same, so one template drives either version.
template <class Suite> void ShowSomeProgress(const Suite* user, AIUnicodeStringRef text) {
    user->SetProgressText(text);
    user->UpdateProgress(3, 6);
}

TEST_P(UserSuites, ProgressAndTheCancelKeyReachTheHostInBothLayouts) {
    HostConfig config;
    config.host_version = GetParam();
    Create(config);
    std::vector<HostProgress> shown;
    host_set_progress_display(host, Record, &shown);
    // Only the third poll reports cancel, so the four polls read false, false, true, false.
    host_set_cancel_at(host, 3);
    const auto* strings = Get<AIUnicodeStringSuite>(kAIUnicodeStringSuite, 8);
    AIUnicodeStringRef text = nullptr;
    ASSERT_EQ(strings->NewFromPlatform("Shori (3 / 6) ", &text), 0);
    std::vector<bool> polls;
    // Host 21 serves version 14 with the older layout; host 23 serves 16.
    if (GetParam() == 21) {
        const auto* user = Get<AIUserSuite14>(kAIUserSuite, 14);
        ShowSomeProgress(user, text);
        for (int i = 0; i < 4; ++i)
            polls.push_back(user->Cancel());
        EXPECT_EQ(host_progress(host).text, "Shori (3 / 6) ");
        user->CloseProgress();
    } else {
        const auto* user = Get<AIUserSuite>(kAIUserSuite, 16);
        ShowSomeProgress(user, text);
        for (int i = 0; i < 4; ++i)
            polls.push_back(user->Cancel());
        EXPECT_EQ(host_progress(host).text, "Shori (3 / 6) ");
        // The slot the later layout inserts answers unimplemented.
        EXPECT_EQ(user->Reserved15(), kSPUnimplementedError);
        user->CloseProgress();
    }
    strings->Dispose(text);
    EXPECT_EQ(polls, (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(host_cancel_polls(host), 4);
    // There are three reports: one after the text is set, one for the update carrying 3 of 6, and
    // one after closing.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[1].text, "Shori (3 / 6) ");
    EXPECT_EQ(shown[1].current, 3);
    EXPECT_EQ(shown[1].max, 6);
    EXPECT_TRUE(shown[1].open);
    EXPECT_FALSE(shown[2].open);
    EXPECT_FALSE(host_progress(host).open);
}

// 21 and 23 cover one host of each layout.
INSTANTIATE_TEST_SUITE_P(Hosts, UserSuites, ::testing::Values(21, 23));

} // namespace
