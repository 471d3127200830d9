// The path geometry the host serves, called as plug-ins call it: flattening into the caller's
// memory, the pathfinder on the selection, the Offset Path action through value blocks, and
// the host's own outline-stroke item run by name through the menu and interface suites.
#include "../geometry/GeometryFixture.h"
#include "HostInternal.h"
#include "TestHost.h"

#include <cstring>

namespace {

using geotest::Corner;
using geotest::Rectangle;
using qmdoc::ArtRef;

// Fixture that acquires each suite at the version the tests use, then opens a document named
// "doc". doc points at the host's document and is valid only while that document lives.
struct PathGeometrySuites : HostFixture {
    const AIPathConstructionSuite* construction = nullptr;
    const AIPathfinderSuite* pathfinder = nullptr;
    const AIActionManagerSuite* actions = nullptr;
    const AIMenuSuite* menu = nullptr;
    const SPInterfaceSuite* interface = nullptr;
    qmdoc::Document* doc = nullptr;

    // Acquires one suite through the basic suite. A failure is reported with the suite's name, and
    // the test goes on with a null pointer.
    template <typename Suite> const Suite* Get(const char* name, int version) {
        const void* suite = nullptr;
        EXPECT_EQ(host_basic_suite(host)->AcquireSuite(name, version, &suite), 0) << name;
        return static_cast<const Suite*>(suite);
    }
    void SetUp() override {
        Create();
        construction = Get<AIPathConstructionSuite>(kAIPathConstructionSuite, 5);
        pathfinder = Get<AIPathfinderSuite>(kAIPathfinderSuite, 6);
        actions = Get<AIActionManagerSuite>(kAIActionManagerSuite, 5);
        menu = Get<AIMenuSuite>(kAIMenuSuite, 11);
        interface = Get<SPInterfaceSuite>(kSPInterfaceSuite, 2);
        // Every test works on an open document. ASSERT stops SetUp here, so doc is never read
        // after a failed open.
        ASSERT_EQ(host_open_document(host, "doc"), kSPNoError);
        doc = host_document(host);
    }

    // A closed path at the back of the layer, filled grey, selected.
    ArtRef AddPath(const std::vector<qmdoc::Segment>& segments) {
        ArtRef path;
        // BelowAll puts each new path behind everything already there, so the first path added
        // ends up in front.
        EXPECT_EQ(qmdoc::NewArt(*doc, qmdoc::ArtType::Path, qmdoc::PaintOrder::BelowAll, {}, &path),
                  qmdoc::Status::Ok);
        qmdoc::SetSegments(*doc, path, 0, int(segments.size()), segments.data());
        qmdoc::SetClosed(*doc, path, true);
        qmdoc::PathStyle style;
        style.fill_paint = true;
        style.fill.color.kind = qmdoc::ColorKind::Gray;
        qmdoc::SetStyle(*doc, path, style);
        // Only the selected flag is added. Earlier paths stay selected too, so the operations see
        // every path added so far.
        qmdoc::EditArt(*doc, path)->attributes |= qmdoc::kSelected;
        return path;
    }
    // Collects the selected art that does not sit inside a compound path, so a compound path
    // counts once and its member paths not at all.
    std::vector<ArtRef> Selected() {
        std::vector<ArtRef> tops;
        for (ArtRef art : qmdoc::SelectedArt(*doc))
            if (qmdoc::GetArt(*doc, qmdoc::Parent(*doc, art))->type != qmdoc::ArtType::CompoundPath)
                tops.push_back(art);
        return tops;
    }
    // Signed area from the path's segments; a hole wound against its outer path comes out
    // negative.
    double Area(ArtRef path) { return qmgeo::PathArea(qmdoc::GetArt(*doc, path)->path->segments); }
    // The number of art objects directly in the first layer.
    std::size_t LayerCount() { return qmdoc::LayerArt(*doc, qmdoc::NthLayer(*doc, 0)).size(); }
};

// ---- Flattening into the caller's memory ----------------------------------------------------

// The caller's allocator, as a plug-in writes it over the AI Block Suite: the block, or the
// error code in its place.
const AIBlockSuite* g_blocks = nullptr;
AIErr g_refuse = 0; // the error the allocator answers with, or 0
// Counts every call to either allocator, so a refusal can be shown to allocate nothing.
int g_allocations = 0;

void* Allocate(size_t size) {
    ++g_allocations;
    // The error code is widened to the pointer's width and returned in place of a block. The host
    // must tell it apart from memory and answer it as its own result.
    if (g_refuse) return reinterpret_cast<void*>(uintptr_t(uint32_t(g_refuse)));
    void* block = nullptr;
    AIErr error = g_blocks->AllocateBlock(size, &block);
    // A failure from the block suite goes back the same way as a refusal.
    return error ? reinterpret_cast<void*>(uintptr_t(uint32_t(error))) : block;
}

// An allocator that gives nothing, not even an error code.
void* AllocateNothing(size_t) {
    ++g_allocations;
    return nullptr;
}

void Dispose(void* block) {
    // Blocks the host hands back are freed through the same block suite that made them; null is
    // ignored.
    if (block) g_blocks->DisposeBlock(block);
}

struct Flattening : PathGeometrySuites {
    void SetUp() override {
        PathGeometrySuites::SetUp();
        // The block suite is fetched before any test runs so the allocator works. The counters are
        // reset because they are globals that outlive each test.
        g_blocks = Get<AIBlockSuite>(kAIBlockSuite, 4);
        g_refuse = 0;
        g_allocations = 0;
    }
};

// The area the way the callers sum it: over the flattened points of each curve, closing curve
// included.
TEST_F(Flattening, PointsComeBackInTheCallersBlockAndGiveTheArea) {
    AIPathSegment square[5];
    // Corners of a 10 by 10 square, with the fifth point closing it back at the origin. All
    // handles sit on their anchors, so every segment is straight.
    const double corners[5][2] = {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}};
    // Every segment is a corner except the second, whose flag must come back as points[1].corner
    // false.
    for (int i = 0; i < 5; ++i)
        square[i] = {{corners[i][0], corners[i][1]},
                     {corners[i][0], corners[i][1]},
                     {corners[i][0], corners[i][1]},
                     i != 1};
    ASInt32 count = 0;
    AIPathConstructionPoint* points = nullptr;
    // A spacing of 10000 is longer than any side, so each side stays whole and the five segments
    // give five points.
    ASSERT_EQ(
        construction->CurvesToPoints(5, square, 10000.0, 1.0, &count, &points, Allocate, Dispose),
        kSPNoError);
    ASSERT_EQ(count, 5);
    size_t size = 0;
    // The points must sit in a block from the caller's allocator, big enough for all five.
    ASSERT_EQ(g_blocks->SizeOfMemoryBlock(points, &size), kSPNoError);
    EXPECT_GE(size, 5 * sizeof(AIPathConstructionPoint));
    double area = 0;
    // Trapezoid sums over consecutive points. Only the top edge, from (0,10) to (10,10), adds
    // anything: (10 - 0) * (10 + 10) / 2 = 100. The vertical sides add 0, and the bottom edge at v
    // = 0 adds 0.
    for (int i = 1; i < count; ++i)
        area += (points[i].point.h - points[i - 1].point.h) *
                (points[i - 1].point.v + points[i].point.v) / 2;
    EXPECT_DOUBLE_EQ(area, 100);
    EXPECT_TRUE(points[0].corner);
    EXPECT_FALSE(points[1].corner);
    Dispose(points);

    // With a spacing of 4, the first side of 10 comes in three pieces.
    ASSERT_EQ(construction->CurvesToPoints(2, square, 4, 1, &count, &points, Allocate, Dispose),
              kSPNoError);
    // Three pieces of 10 / 3 need four points, with the second one piece up the side.
    EXPECT_EQ(count, 4);
    EXPECT_DOUBLE_EQ(points[1].point.v, 10.0 / 3);
    Dispose(points);
}

TEST_F(Flattening, FailuresAllocateNothingAndAnswerTheAllocatorsCode) {
    // A straight line from (0,0) to (3,4), 5 long.
    AIPathSegment line[2] = {{{0, 0}, {0, 0}, {0, 0}, 1}, {{3, 4}, {3, 4}, {3, 4}, 1}};
    // Both outputs start non-empty so each refusal is seen to clear them.
    ASInt32 count = 7;
    AIPathConstructionPoint* points = reinterpret_cast<AIPathConstructionPoint*>(line);
    struct Case {
        ASInt32 curves;
        AIReal spacing, tolerance;
        AIErr error;
    } cases[] = {{-1, 1, 1, kSPBadParameterError},
                 {2, 0, 1, kSPBadParameterError},
                 {2, 1, 0, kSPBadParameterError},
                 {2, 1e-12, 1, kSPBadParameterError}};
    for (const Case& c : cases) {
        EXPECT_EQ(construction->CurvesToPoints(c.curves, line, c.spacing, c.tolerance, &count,
                                               &points, Allocate, Dispose),
                  c.error);
        EXPECT_EQ(count, 0);
        EXPECT_EQ(points, nullptr);
    }
    // Refused arguments are caught before the allocator is called even once.
    EXPECT_EQ(g_allocations, 0);
    g_refuse = kSPOutOfMemoryError;
    EXPECT_EQ(construction->CurvesToPoints(2, line, 1, 1, &count, &points, Allocate, Dispose),
              kSPOutOfMemoryError);
    // Any code the allocator gives back is returned as it stands, not only out-of-memory.
    g_refuse = 'ABCD';
    EXPECT_EQ(construction->CurvesToPoints(2, line, 1, 1, &count, &points, Allocate, Dispose),
              AIErr('ABCD'));
    // A null block with no code is answered as out of memory.
    EXPECT_EQ(
        construction->CurvesToPoints(2, line, 1, 1, &count, &points, AllocateNothing, Dispose),
        kSPOutOfMemoryError);
    EXPECT_EQ(points, nullptr);
    // Without an allocator the call is refused.
    EXPECT_EQ(construction->CurvesToPoints(2, line, 1, 1, &count, &points, nullptr, Dispose),
              kSPBadParameterError);
}

// ---- Pathfinder -----------------------------------------------------------------------------

// The record as the callers fill it: operate on the selection.
AIPathfinderData Record() {
    // Every byte starts as 0xFF, so any field the host should not read holds a nonzero pattern
    // rather than zero.
    AIPathfinderData data;
    std::memset(&data, 0xFF, sizeof data);
    data.precision = 10.0;
    data.removeRedundantPoints = 1;
    data.extractUnpaintedArtwork = 1;
    data.mixSoftRatio = 0.5;
    data.trapOn = 1;
    const double trap[5] = {0.0, 1.0, 0.4, 1.0, 0.05};
    std::memcpy(data.trapValues, trap, sizeof trap);
    data.trapFlags[0] = data.trapFlags[1] = 0;
    // A null list with a count of 0 asks for the selection.
    data.artList = nullptr;
    data.artCount = 0;
    data.reserved = 0;
    return data;
}

TEST_F(PathGeometrySuites, UniteWorksOnTheSelectionWithoutCallsOfItsOwn) {
    // Two 100 by 100 squares overlap in a 50 by 50 corner: 10000 + 10000 - 2500 = 17500.
    AddPath(Rectangle(0, 0, 100, 100));
    AddPath(Rectangle(50, 50, 150, 150));
    AIPathfinderData data = Record();
    AIFilterMessage message{};
    // From here on every suite call is recorded, and the operation itself is the only entry
    // expected.
    host_record_calls(host, true);
    ASSERT_EQ(pathfinder->DoUniteEffect(&data, &message), kSPNoError);
    std::vector<HostCall> calls = host_calls(host);
    ASSERT_EQ(calls.size(), 1u); // the operation's own geometry calls no suite
    EXPECT_EQ(calls[0].function, "DoUniteEffect");
    std::vector<ArtRef> made = Selected();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_DOUBLE_EQ(Area(made[0]), 17500);
    // The two sources are replaced by the one united shape.
    EXPECT_EQ(LayerCount(), 1u);
}

// Slot by slot, in the callers' numbering: 3 and 8 work, the others are not offered.
TEST_F(PathGeometrySuites, BackMinusFrontAndMergeWorkTheOtherSlotsAreNotOffered) {
    using Slot = AIErr (*)(AIPathfinderData*, AIFilterMessage*);
    // The suite is read as a table of function pointers in its declared order, to reach each slot
    // by number.
    const Slot* slots = reinterpret_cast<const Slot*>(pathfinder);
    AIPathfinderData data = Record();
    // Before any art exists, every slot except 0, 3 and 8 must refuse, even with a null message.
    for (int slot = 0; slot < 13; ++slot) {
        if (slot == 0 || slot == 3 || slot == 8) continue;
        EXPECT_EQ(slots[slot](&data, nullptr), kSPUnimplementedError) << slot;
    }
    // Added first, so it ends up in front of the larger square added after it.
    AddPath(Rectangle(40, 40, 60, 60));
    AddPath(Rectangle(0, 0, 100, 100));
    ASSERT_EQ(slots[3](&data, nullptr), kSPNoError);
    std::vector<ArtRef> made = Selected();
    ASSERT_EQ(made.size(), 1u);
    ASSERT_EQ(qmdoc::GetArt(*doc, made[0])->type, qmdoc::ArtType::CompoundPath);
    ArtRef outer = qmdoc::FirstChild(*doc, made[0]), hole = qmdoc::LastChild(*doc, made[0]);
    // The 100 by 100 back square minus the 20 by 20 front one: 10000 - 400 = 9600, with the hole
    // counted negative.
    EXPECT_DOUBLE_EQ(Area(outer) + Area(hole), 10000 - 400);
    EXPECT_LT(Area(hole), 0);

    // Merge: the grey ring in front, a lighter square behind it, showing through its hole.
    ArtRef lighter = AddPath(Rectangle(45, 45, 55, 55));
    // The lighter gray of 0.5 tells the piece that shows through apart from the ring.
    qmdoc::PathStyle light = qmdoc::GetStyle(*doc, lighter);
    light.fill.color.gray = 0.5;
    qmdoc::SetStyle(*doc, lighter, light);
    ASSERT_EQ(slots[8](&data, nullptr), kSPNoError);
    made = Selected();
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(qmdoc::GetStyle(*doc, made[1]).fill.color.gray, 0.5);
    // Only the lighter square, 10 by 10 and lying inside the 20 by 20 hole, stays with its own
    // fill: 10 * 10 = 100.
    EXPECT_DOUBLE_EQ(Area(made[1]), 100);
}

TEST_F(PathGeometrySuites, PathfinderRefusals) {
    ArtRef path = AddPath(Rectangle(0, 0, 10, 10));
    AIPathfinderData data = Record();
    // A list of art handles in place of the selection is not handled, and the layer is left
    // untouched.
    AIArtHandle list[1] = {static_cast<AIArtHandle>(qmdoc::ToPointer(path))};
    data.artList = list;
    data.artCount = 1;
    EXPECT_EQ(pathfinder->DoUniteEffect(&data, nullptr), kSPUnimplementedError);
    EXPECT_EQ(pathfinder->DoMergeEffect(nullptr, nullptr), kSPBadParameterError);
    EXPECT_EQ(qmdoc::LayerArt(*doc, qmdoc::NthLayer(*doc, 0)), std::vector<ArtRef>{path});
    // A fresh record, because the list set above would be refused before the document check.
    data = Record();
    // With the document dropped, the operation on the selection answers kNoDocumentErr.
    host->document.reset();
    EXPECT_EQ(pathfinder->DoUniteEffect(&data, nullptr), kNoDocumentErr);
}

// Progress callback that copies each display state into the vector passed as context.
void KeepShown(const HostProgress& progress, void* context) {
    static_cast<std::vector<HostProgress>*>(context)->push_back(progress);
}

// A long unite counts its shapes on the display, under the text a plug-in set (or its own name
// when none is open), and leaves the display as it found it; the cancel key stops it at any
// shape with nothing changed.
TEST_F(PathGeometrySuites, PathfinderCountsOnTheProgressDisplayAndStopsAtTheCancelKey) {
    // Three 60 by 10 strips, each overlapping the next by 10, give the unite three shapes to
    // count.
    for (int i = 0; i < 3; ++i)
        AddPath(Rectangle(i * 50, 0, i * 50 + 60, 10));
    const std::vector<ArtRef> before = qmdoc::LayerArt(*doc, qmdoc::NthLayer(*doc, 0));
    std::vector<HostProgress> shown;
    host_set_progress_display(host, KeepShown, &shown);
    AIPathfinderData data = Record();
    for (long stop = 1; stop <= 3; ++stop) {
        // Cancels at the stop-th poll from now, that is at the 1st, 2nd or 3rd shape.
        host_set_cancel_at(host, host_cancel_polls(host) + stop);
        EXPECT_EQ(pathfinder->DoUniteEffect(&data, nullptr), kCanceledErr) << stop;
        // The poll count stopping exactly at cancel_at shows the operation quit on the poll that
        // saw the cancel.
        EXPECT_EQ(host_cancel_polls(host), host->cancel_at) << stop;
        EXPECT_EQ(qmdoc::LayerArt(*doc, qmdoc::NthLayer(*doc, 0)), before) << stop;
    }
    ASSERT_FALSE(shown.empty());
    // No display was open, so the operation shows its own name, and it closes the display again at
    // the end.
    EXPECT_EQ(shown.front().text, "Unite");
    EXPECT_FALSE(shown.back().open);
    EXPECT_FALSE(host_progress(host).open);

    shown.clear();
    // Opens the display as a plug-in does: open, with its text and no count.
    ShowProgress(*host, {true, "Shori (2 / 6) ", 0, 0});
    // With 0 the run is not stopped, as the success below shows.
    host_set_cancel_at(host, 0);
    ASSERT_EQ(pathfinder->DoUniteEffect(&data, nullptr), kSPNoError);
    ASSERT_EQ(shown.size(), 5u); // opened, three shapes, put back
    // Entries 1 to 3 come one per shape, counting 1, 2 and 3 out of 3 under the plug-in's text.
    for (long done = 1; done <= 3; ++done) {
        EXPECT_EQ(shown[size_t(done)].text, "Shori (2 / 6) ");
        EXPECT_EQ(shown[size_t(done)].current, done);
        EXPECT_EQ(shown[size_t(done)].max, 3);
    }
    // The display is put back as the plug-in left it: same text, no maximum, still open.
    EXPECT_EQ(host_progress(host).text, "Shori (2 / 6) ");
    EXPECT_EQ(host_progress(host).max, 0);
    EXPECT_TRUE(host_progress(host).open);
    EXPECT_EQ(Selected().size(), 1u);
}

// ---- Offset Path through the Action Manager ---------------------------------------------------

TEST_F(PathGeometrySuites, ValueBlocksKeepRealsAndEnumerationsByKey) {
    // Each key holds one typed value. Reading it as another type is refused, an absent key is not
    // found, and setting a new type replaces the old value.
    AIActionValueBlock block = nullptr;
    ASSERT_EQ(actions->NewValueBlock(&block), kSPNoError);
    EXPECT_EQ(actions->SetRealValue(block, 'ofst', 2.5), kSPNoError);
    EXPECT_EQ(actions->SetEnumeratedValue(block, 'jntp', "", 2), kSPNoError);
    AIReal real = 0;
    const char* name = nullptr;
    ASInt32 value = 0;
    EXPECT_EQ(actions->GetRealValue(block, 'ofst', &real), kSPNoError);
    EXPECT_EQ(real, 2.5);
    EXPECT_EQ(actions->GetEnumeratedValue(block, 'jntp', &name, &value), kSPNoError);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(value, 2);
    EXPECT_EQ(actions->GetRealValue(block, 'jntp', &real), kSPBadParameterError);
    EXPECT_EQ(actions->GetRealValue(block, 'mitr', &real), kAINotFoundErr);
    EXPECT_EQ(actions->SetRealValue(block, 'jntp', 1), kSPNoError); // replaces the enumeration
    EXPECT_EQ(actions->GetRealValue(block, 'jntp', &real), kSPNoError);
    EXPECT_EQ(actions->DisposeValueBlock(block), kSPNoError);
    // After disposal the block is unknown, so a second dispose and any further set are refused.
    EXPECT_EQ(actions->DisposeValueBlock(block), kSPBadParameterError);
    EXPECT_EQ(actions->SetRealValue(block, 'ofst', 1), kSPBadParameterError);
}

// Gives each test a fresh value block, disposed before the base fixture's own teardown.
struct OffsetAction : PathGeometrySuites {
    AIActionValueBlock block = nullptr;
    void SetUp() override {
        PathGeometrySuites::SetUp();
        ASSERT_EQ(actions->NewValueBlock(&block), kSPNoError);
    }
    void TearDown() override {
        actions->DisposeValueBlock(block);
        PathGeometrySuites::TearDown();
    }
    // Sets the three values the offset event reads: the distance, the miter limit, and the join as
    // an enumeration with an empty name.
    void Fill(double offset, double miter_limit, ASInt32 join) {
        actions->SetRealValue(block, kOffsetKey, offset);
        actions->SetRealValue(block, kOffsetMiterLimitKey, miter_limit);
        actions->SetEnumeratedValue(block, kOffsetJoinKey, "", join);
    }
};

// A bevel offset of 10 around 100 x 50 adds the perimeter times 10 and four corners of 50.
TEST_F(OffsetAction, PlaysTheOffsetAboveEachSelectedPath) {
    ArtRef source = AddPath(Rectangle(0, 0, 100, 50));
    Fill(10, 4, kOffsetJoinBevel);
    ASSERT_EQ(actions->PlayActionEvent(kOffsetPathEvent, kDialogOff, block), kSPNoError);
    std::vector<ArtRef> made = Selected();
    ASSERT_EQ(made.size(), 1u);
    // The result sits directly before the source among its siblings, and the source itself is
    // kept.
    EXPECT_EQ(qmdoc::PriorSibling(*doc, source), made[0]);
    // 100 * 50 = 5000, plus the 300 perimeter times 10 = 3000, plus four bevel corners of 10 * 10
    // / 2 = 50 each = 200, for 8200.
    EXPECT_NEAR(Area(made[0]), 5000 + 3000 + 200, 1e-6);
    EXPECT_TRUE(qmdoc::ValidArt(*doc, source));
}

TEST_F(OffsetAction, RefusalsChangeNothing) {
    ArtRef source = AddPath(Rectangle(0, 0, 100, 50));
    Fill(10, 4, kOffsetJoinMiter);
    // No refusal below changes the document, as the checks at the end confirm.
    EXPECT_EQ(actions->PlayActionEvent("ai_plugin_unknown", kDialogOff, block), kAINotFoundErr);
    // Only kDialogOff is played; any other dialog mode is unimplemented.
    EXPECT_EQ(actions->PlayActionEvent(kOffsetPathEvent, 1, block), kSPUnimplementedError);
    EXPECT_EQ(actions->PlayActionEvent(nullptr, kDialogOff, block), kSPBadParameterError);
    EXPECT_EQ(actions->PlayActionEvent(kOffsetPathEvent, kDialogOff, nullptr),
              kSPBadParameterError);
    // Join 3 is out of range.
    Fill(10, 4, 3);
    EXPECT_EQ(actions->PlayActionEvent(kOffsetPathEvent, kDialogOff, block), kSPBadParameterError);
    // A NaN distance is refused.
    Fill(NAN, 4, kOffsetJoinMiter);
    EXPECT_EQ(actions->PlayActionEvent(kOffsetPathEvent, kDialogOff, block), kSPBadParameterError);
    actions->SetRealValue(block, kOffsetKey, 1);
    actions->SetRealValue(block, kOffsetJoinKey, 2); // a real where the join's enumeration goes
    EXPECT_EQ(actions->PlayActionEvent(kOffsetPathEvent, kDialogOff, block), kSPBadParameterError);
    // Still one path on the layer, and the selection is unchanged.
    EXPECT_EQ(LayerCount(), 1u);
    EXPECT_EQ(qmdoc::SelectedArt(*doc), std::vector<ArtRef>{source});
}

// ---- "OffsetPath v22" -----------------------------------------------------------------------

// As one plug-in runs another's item: by name through the menu suite, to the owner through
// the interface suite.
SPErr RunItem(const AIMenuSuite* menu, const SPInterfaceSuite* interface, const char* name) {
    // Walks the menu items until one's key name matches; the first match decides the result.
    ASInt32 count = 0;
    menu->CountMenuItems(&count);
    for (ASInt32 i = 0; i < count; ++i) {
        AIMenuItemHandle item = nullptr;
        const char* key = nullptr;
        menu->GetNthMenuItem(i, &item);
        menu->GetMenuItemKeyName(item, &key);
        if (std::strcmp(key, name) != 0) continue;
        SPPluginRef owner = nullptr;
        // An item whose owner cannot be found answers with that lookup's error.
        if (SPErr error = menu->GetMenuItemPlugin(item, &owner)) return error;
        AIMenuMessage message{};
        interface->SetupMessage(owner, &message);
        message.menuItem = item;
        SPErr result = 0;
        // The send's own error wins; otherwise the owner's answer in result is returned.
        SPErr sent =
            interface->SendMessage(owner, kCallerAIMenu, kSelectorAIGoMenuItem, &message, &result);
        // The message is emptied after sending, whether or not the send succeeded.
        interface->EmptyMessage(owner, &message);
        return sent ? sent : result;
    }
    // Returned when no item matches the name.
    return 0x7003;
}

TEST_F(PathGeometrySuites, OutlineStrokeItemRunsByNameAndKeepsTheFillBelow) {
    // A 100 by 100 square stroked 10 wide, next to a second path with no stroke.
    ArtRef source = AddPath(Rectangle(0, 0, 100, 100));
    qmdoc::PathStyle style = qmdoc::GetStyle(*doc, source);
    style.stroke_paint = true;
    style.stroke.width = 10;
    qmdoc::SetStyle(*doc, source, style);
    ArtRef unstroked = AddPath(Rectangle(200, 0, 210, 10));
    host_record_calls(host, true);
    ASSERT_EQ(RunItem(menu, interface, "OffsetPath v22"), kSPNoError);
    for (const HostCall& call : host_calls(host))
        EXPECT_NE(call.suite, kAIPathSuite) << call.function; // the host's geometry, not suites
    std::vector<ArtRef> made = Selected();
    // The outline group comes first, then the source kept below it with its fill but no stroke,
    // then the unstroked path as it was.
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(made[1], source);
    EXPECT_EQ(made[2], unstroked);
    EXPECT_FALSE(qmdoc::GetStyle(*doc, source).stroke_paint);
    // Sums over the outline's member paths, with holes counting negative.
    double outline = 0;
    for (ArtRef path = qmdoc::FirstChild(*doc, made[0]); path;
         path = qmdoc::NextSibling(*doc, path))
        outline += Area(path);
    // The stroke runs 5 on each side of the edge: 110 * 110 - 90 * 90 = 12100 - 8100 = 4000.
    EXPECT_NEAR(outline, 110 * 110 - 90 * 90, 1e-6);

    bool listed = false;
    // The item is the host's own, listed in the Path group with no owning plug-in.
    for (const HostMenuItem& item : host_menu_items(host))
        listed = listed ||
                 (item.name == "OffsetPath v22" && item.group == "Path" && item.plugin.empty());
    EXPECT_TRUE(listed);
}

TEST_F(PathGeometrySuites, OutlineStrokeItemAsAUserRunsIt) {
    ArtRef source = AddPath(Rectangle(0, 0, 100, 100));
    qmdoc::PathStyle style = qmdoc::GetStyle(*doc, source);
    style.stroke_paint = true;
    // With no fill there is nothing to keep below, so the source is removed.
    style.fill_paint = false;
    qmdoc::SetStyle(*doc, source, style);
    std::string error;
    // Runs the item as a user picks it from the menu, not through the suites.
    ASSERT_EQ(host_menu_command(host, "OffsetPath v22", &error), kSPNoError) << error;
    EXPECT_FALSE(qmdoc::ValidArt(*doc, source)); // a stroke only: the outline takes its place
    EXPECT_EQ(Selected().size(), 1u);
    host->document.reset();
    // Without a document the command answers kNoDocumentErr.
    EXPECT_EQ(host_menu_command(host, "OffsetPath v22", &error), kNoDocumentErr);
}

} // namespace
