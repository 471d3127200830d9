// The suites that serve the document to plug-ins: art, art sets, layers, groups, tags, blend
// and art styles, the document and its file formats, file paths and undo, called as a plug-in
// calls them, through the tables the host hands out.
#include "TestHost.h"

#include "ServedCall.h"
#include "suites/FileFormats.h"

#include <cmath>
#include <functional>
#include <map>

namespace {

// Fixture for every test in this file: SetUp acquires each suite table at a fixed version, as a
// plug-in would, and then opens a document; the helpers below wrap single suite calls in EXPECT so
// that one failed call does not end a test.
struct DocumentSuites : HostFixture {
    const AIArtSuite* art = nullptr;
    const AIArtSetSuite* sets = nullptr;
    const AILayerSuite* layers = nullptr;
    const AIGroupSuite* groups = nullptr;
    const AITagSuite* tags = nullptr;
    const AIBlendStyleSuite* blend = nullptr;
    const AIArtStyleSuite* styles = nullptr;
    const AIFileFormatSuite* formats = nullptr;
    const AIFilePathSuite* paths = nullptr;
    const AIUndoSuite* undo = nullptr;
    const AIUnicodeStringSuite* strings = nullptr;
    // Every string made through Str or recorded by a test, disposed in TearDown so the host holds
    // no live strings when it goes.
    std::vector<AIUnicodeStringRef> made_strings;

    // A host standing in for host version 23, with an empty document open.
    void SetUp() override {
        Create();
        art = Get<AIArtSuite>(kAIArtSuite, 20);
        sets = Get<AIArtSetSuite>(kAIArtSetSuite, 9);
        layers = Get<AILayerSuite>(kAILayerSuite, 13);
        groups = Get<AIGroupSuite>(kAIGroupSuite, 5);
        tags = Get<AITagSuite>(kAITagSuite, 4);
        blend = Get<AIBlendStyleSuite>(kAIBlendStyleSuite, 5);
        styles = Get<AIArtStyleSuite>(kAIArtStyleSuite, 8);
        formats = Get<AIFileFormatSuite>(kAIFileFormatSuite, 14);
        paths = Get<AIFilePathSuite>(kAIFilePathSuite, 6);
        undo = Get<AIUndoSuite>(kAIUndoSuite, 9);
        strings = Get<AIUnicodeStringSuite>(kAIUnicodeStringSuite, 8);
        // The document is opened only after the suites are acquired; without one the document
        // suites answer kNoDocumentErr, as the last tests show.
        ASSERT_EQ(host_open_document(host, "poster.svg"), kSPNoError);
    }
    void TearDown() override {
        // Strings are disposed while the host still exists, before the base TearDown runs.
        for (AIUnicodeStringRef s : made_strings)
            strings->Dispose(s);
        HostFixture::TearDown();
    }

    // The string is recorded for disposal at TearDown, so callers may pass it to a suite and
    // forget it.
    AIUnicodeStringRef Str(const std::string& text) {
        AIUnicodeStringRef s = nullptr;
        EXPECT_EQ(strings->NewFromPlatform(text.c_str(), &s), 0);
        made_strings.push_back(s);
        return s;
    }
    // The text of a string the host handed out, which is then disposed of.
    std::string Take(AIUnicodeStringRef s) {
        // The text is copied out before the string is disposed, so the handle must not be used
        // again after Take.
        char buffer[1024] = "";
        EXPECT_EQ(strings->GetPlatformString(s, buffer, sizeof buffer), 0);
        strings->Dispose(s);
        return buffer;
    }

    // order and prep follow the suite's placement rules: prep is the object the new one goes
    // above, below or inside of.
    AIArtHandle New(ASInt16 type, ASInt16 order, AIArtHandle prep) {
        AIArtHandle made = nullptr;
        EXPECT_EQ(art->NewArt(type, order, prep, &made), 0);
        return made;
    }
    AILayerHandle Layer(int n) {
        AILayerHandle layer = nullptr;
        EXPECT_EQ(layers->GetNthLayer(n, &layer), 0);
        return layer;
    }
    AIArtHandle Root(AILayerHandle layer) {
        AIArtHandle root = nullptr;
        EXPECT_EQ(art->GetFirstArtOfLayer(layer, &root), 0);
        return root;
    }
    // Mask and value are both which, so only that one attribute bit is switched on and every other
    // bit is kept, as the mask rule checked in TreeWalksAndAttributes shows.
    void Select(AIArtHandle a, ASInt32 which = kArtSelected) {
        EXPECT_EQ(art->SetArtUserAttr(a, which, which), 0);
    }
    AIArtSet NewSet() {
        AIArtSet set = nullptr;
        EXPECT_EQ(sets->NewArtSet(&set), 0);
        return set;
    }
    std::vector<AIArtHandle> Entries(AIArtSet set) {
        // The count is read first and each entry is then read by index, so Entries gives the set's
        // order front to back.
        size_t count = 0;
        EXPECT_EQ(sets->CountArtSet(set, &count), 0);
        std::vector<AIArtHandle> entries(count);
        for (size_t i = 0; i < count; ++i)
            EXPECT_EQ(sets->IndexArtSet(set, i, &entries[i]), 0);
        return entries;
    }
    ASInt16 TypeOf(AIArtHandle a) {
        // -2 is not an art type, so a call that writes nothing shows up in the comparison.
        ASInt16 type = -2;
        EXPECT_EQ(art->GetArtType(a, &type), 0);
        return type;
    }
};

// ---- Art sets -------------------------------------------------------------------------------

// Two layers:  top: group G {P1 (selected), P2}, P3 (selected, hidden), compound C {P4}
//              bottom: Q (selected, locked)
struct ArtSets : DocumentSuites {
    AILayerHandle top, bottom;
    AIArtHandle G, P1, P2, P3, C, P4, Q;
    void SetUp() override {
        DocumentSuites::SetUp();
        // The document opens with one layer, so Layer(0) is it; InsertLayer puts the second one
        // below it.
        top = Layer(0);
        ASSERT_EQ(layers->InsertLayer(top, kPlaceBelow, &bottom), 0);
        // Built out of order, so that tree order is not creation order.
        C = New(kCompoundPathArt, kPlaceInsideOnTop, Root(top));
        // P4 is the only path of C.
        P4 = New(kPathArt, kPlaceInsideOnTop, C);
        G = New(kGroupArt, kPlaceInsideOnTop, Root(top));
        P2 = New(kPathArt, kPlaceInsideOnTop, G);
        // P1 goes above P2 inside G, so G lists P1 first.
        P1 = New(kPathArt, kPlaceAbove, P2);
        // P3 sits in the layer's root below G, so the root's children, front to back, are G, P3
        // and C.
        P3 = New(kPathArt, kPlaceBelow, G);
        Q = New(kPathArt, kPlaceInsideOnBottom, Root(bottom));
        Select(P1);
        Select(P3);
        // Select with a second argument turns on that attribute instead of the selection: P3 is
        // both selected and hidden.
        Select(P3, kArtHidden);
        Select(Q);
        Select(Q, kArtLocked);
    }
};

TEST_F(ArtSets, ListInTreeOrderFrontToBackParentsFirstLayerByLayer) {
    using Fill = std::function<AIErr(AIArtSet)>;
    // Each spec vector is copied into the lambda, so specs.data() stays valid when the Fill runs
    // later.
    auto matching = [&](std::vector<AIArtSpec> specs) {
        return Fill([this, specs](AIArtSet set) {
            return sets->MatchingArtSet(specs.data(), ASInt16(specs.size()), set);
        });
    };
    struct Case {
        const char* name;
        Fill fill;
        std::vector<AIArtHandle> expected;
    } cases[] = {
        {"top layer",
         [&](AIArtSet s) { return sets->LayerArtSet(top, s); },
         {G, P1, P2, P3, C, P4}},
        {"bottom layer", [&](AIArtSet s) { return sets->LayerArtSet(bottom, s); }, {Q}},
        {"selected", [&](AIArtSet s) { return sets->SelectedArtSet(s); }, {P1, P3, Q}},
        {"selected paths", matching({{kPathArt, kArtSelected, kArtSelected}}), {P1, P3, Q}},
        {"every object", matching({{kAnyArt, 0, 0}}), {G, P1, P2, P3, C, P4, Q}},
        {"neither hidden nor locked",
         matching({{kAnyArt, kArtHidden | kArtLocked, 0}}),
         {G, P1, P2, C, P4}},
        {"groups or hidden paths: any spec, in tree order",
         matching({{kPathArt, kArtHidden, kArtHidden}, {kGroupArt, 0, 0}}),
         {G, P3}},
        {"compound paths, no attribute test", matching({{kCompoundPathArt, 0, 0}}), {C}},
        {"no specification", matching({}), {}},
    };
    // One set serves every case, because each fill replaces what the set held before.
    AIArtSet set = NewSet();
    for (const Case& c : cases) {
        ASSERT_EQ(c.fill(set), 0) << c.name;
        EXPECT_EQ(Entries(set), c.expected) << c.name;
    }
    EXPECT_EQ(sets->DisposeArtSet(&set), 0);
}

TEST_F(ArtSets, IndexPastTheCountFailsAndSetsKeepGoneObjects) {
    AIArtSet set = NewSet();
    ASSERT_EQ(sets->LayerArtSet(top, set), 0);
    AIArtHandle entry = P1;
    // The set holds 6 objects, so index 6 is the first one past the end, and the failed call still
    // writes null to entry.
    EXPECT_EQ(sets->IndexArtSet(set, 6, &entry), kAIIndexOutOfRangeErr);
    EXPECT_EQ(entry, nullptr);
    // size_t(-1) is the largest index there is.
    EXPECT_EQ(sets->IndexArtSet(set, size_t(-1), &entry), kAIIndexOutOfRangeErr);

    // A set is a snapshot: disposed objects stay in it, ValidArt tells them apart, and they
    // can still be removed.
    ASSERT_EQ(art->DisposeArt(G), 0);
    EXPECT_EQ(Entries(set), (std::vector<AIArtHandle>{G, P1, P2, P3, C, P4}));
    EXPECT_FALSE(art->ValidArt(P1, true));
    EXPECT_TRUE(art->ValidArt(P3, true));
    EXPECT_EQ(sets->RemoveArtFromArtSet(set, P1), 0);
    EXPECT_EQ(sets->RemoveArtFromArtSet(set, P1), 0); // no longer there: nothing changes
    EXPECT_EQ(sets->AddArtToArtSet(set, P3), 0);      // already there: stays where it is
    EXPECT_EQ(sets->AddArtToArtSet(set, Q), 0);
    EXPECT_EQ(sets->AddArtToArtSet(set, P2), kAIBadHandleErr); // gone objects are not added
    // Removing P1 kept the others in place, and Q went to the end; G and P2 are still listed
    // though gone.
    EXPECT_EQ(Entries(set), (std::vector<AIArtHandle>{G, P2, P3, C, P4, Q}));

    // Filling again replaces what the set held.
    ASSERT_EQ(sets->SelectedArtSet(set), 0);
    EXPECT_EQ(Entries(set), (std::vector<AIArtHandle>{P3, Q}));
    EXPECT_EQ(sets->DisposeArtSet(&set), 0);
}

// A disposed set, a pointer to something that was never a set and null are each refused with
// kAIBadHandleErr by every slot, DisposeArtSet included.
TEST_F(ArtSets, BadSetsAndSpecificationsAreRefused) {
    AIArtSet set = NewSet();
    AIArtSet kept = set;
    ASSERT_EQ(sets->DisposeArtSet(&set), 0);
    // DisposeArtSet clears the caller's handle, so kept holds the only copy of the dead value.
    EXPECT_EQ(set, nullptr);
    size_t count = 0;
    AIArtHandle entry = nullptr;
    AIArtSpec spec{kPathArt, 0, 0};
    int local = 0;
    AIArtSet foreign = reinterpret_cast<AIArtSet>(&local);
    for (AIArtSet bad : {kept, foreign, AIArtSet(nullptr)}) {
        EXPECT_EQ(sets->CountArtSet(bad, &count), kAIBadHandleErr);
        EXPECT_EQ(sets->IndexArtSet(bad, 0, &entry), kAIBadHandleErr);
        EXPECT_EQ(sets->SelectedArtSet(bad), kAIBadHandleErr);
        EXPECT_EQ(sets->MatchingArtSet(&spec, 1, bad), kAIBadHandleErr);
        EXPECT_EQ(sets->LayerArtSet(top, bad), kAIBadHandleErr);
        EXPECT_EQ(sets->AddArtToArtSet(bad, P1), kAIBadHandleErr);
        EXPECT_EQ(sets->RemoveArtFromArtSet(bad, P1), kAIBadHandleErr);
        EXPECT_EQ(sets->DisposeArtSet(&bad), kAIBadHandleErr);
    }
    set = NewSet();
    AIArtSpec unknown_type{12, 0, 0};
    // A type number the host does not know is a bad parameter, not a bad handle.
    EXPECT_EQ(sets->MatchingArtSet(&unknown_type, 1, set), kSPBadParameterError);
    EXPECT_EQ(sets->MatchingArtSet(nullptr, 1, set), kSPBadParameterError);
    // A null spec array with a nonzero count, or a negative count, is refused before the set is
    // looked at.
    EXPECT_EQ(sets->MatchingArtSet(&spec, -1, set), kSPBadParameterError);
    // A null layer is refused as a bad handle even though the set is valid.
    EXPECT_EQ(sets->LayerArtSet(nullptr, set), kAIBadHandleErr);
    EXPECT_EQ(sets->DisposeArtSet(&set), 0);
}

// ---- Art ------------------------------------------------------------------------------------

TEST_F(ArtSets, TreeWalksAndAttributes) {
    AIArtHandle found = nullptr;
    AILayerHandle layer = nullptr;
    // step holds a slot taken from the art suite's table, so every walk below is a real plug-in
    // call.
    struct Walk {
        const char* name;
        AIErr (*step)(AIArtHandle, AIArtHandle*);
        AIArtHandle from, expected;
    } walks[] = {
        {"parent", art->GetArtParent, P1, G},
        {"parent of a layer group", art->GetArtParent, Root(top), nullptr},
        {"first child", art->GetArtFirstChild, G, P1},
        {"first child of a path", art->GetArtFirstChild, P1, nullptr},
        {"sibling", art->GetArtSibling, G, P3},
        {"sibling of the last", art->GetArtSibling, C, nullptr},
        {"prior sibling", art->GetArtPriorSibling, C, P3},
        {"prior sibling of the first", art->GetArtPriorSibling, G, nullptr},
    };
    // Each walk starts found from the last walk's result, so an expected null also proves the slot
    // wrote null over it.
    for (const Walk& w : walks) {
        EXPECT_EQ(w.step(w.from, &found), 0) << w.name;
        EXPECT_EQ(found, w.expected) << w.name;
    }
    EXPECT_EQ(art->GetLayerOfArt(Q, &layer), 0);
    EXPECT_EQ(layer, bottom);
    EXPECT_EQ(TypeOf(C), kCompoundPathArt);
    // A layer's root object reports itself as a group.
    EXPECT_EQ(TypeOf(Root(top)), kGroupArt);

    ASInt32 attr = -1;
    EXPECT_EQ(art->GetArtUserAttr(Q, kArtSelected | kArtLocked | kArtHidden, &attr), 0);
    // Only bits inside the mask are reported: Q is selected and locked but not hidden.
    EXPECT_EQ(attr, kArtSelected | kArtLocked);
    // Bits in the mask take their value from the value argument and bits outside it are kept:
    // selected goes off, hidden comes on, and the locked bit in the value is ignored because it
    // lies outside the mask.
    EXPECT_EQ(art->SetArtUserAttr(Q, kArtSelected | kArtHidden, kArtHidden | kArtLocked), 0);
    EXPECT_EQ(art->GetArtUserAttr(Q, -1, &attr), 0);
    EXPECT_EQ(attr, kArtLocked | kArtHidden); // locked kept: outside the mask
    // A mask bit the host does not accept is refused as a bad parameter.
    EXPECT_EQ(art->SetArtUserAttr(Q, 8, 8), kSPBadParameterError);

    // Places that cannot take the object.
    AIArtHandle none = P1;
    // A path cannot hold children, and the failed call still writes null to none.
    EXPECT_EQ(art->NewArt(kPathArt, kPlaceInsideOnTop, P1, &none), kSPBadParameterError);
    EXPECT_EQ(none, nullptr);
    // A compound path takes no group inside it.
    EXPECT_EQ(art->NewArt(kGroupArt, kPlaceInsideOnTop, C, &none), kSPBadParameterError);
    // kAnyArt is only a filter and cannot be made.
    EXPECT_EQ(art->NewArt(kAnyArt, kPlaceAboveAll, nullptr, &none), kSPBadParameterError);
    // An order the host does not know is refused.
    EXPECT_EQ(art->NewArt(kPathArt, 7, P1, &none), kSPBadParameterError);
    // An object cannot be moved inside itself.
    EXPECT_EQ(art->ReorderArt(G, kPlaceInsideOnTop, G), kSPBadParameterError);
    // A layer's root group cannot be disposed while its layer exists.
    EXPECT_EQ(art->DisposeArt(Root(top)), kAICantDisposeErr);
}

TEST_F(ArtSets, DuplicateAndReorderPlaceByPaintOrder) {
    AIArtHandle copy = nullptr;
    // The copy takes G's whole subtree into the bottom layer, behind everything there.
    ASSERT_EQ(art->DuplicateArt(G, kPlaceInsideOnBottom, Root(bottom), &copy), 0);
    ASInt32 attr = 0;
    EXPECT_EQ(art->GetArtUserAttr(copy, kArtSelected, &attr), 0);
    // The copy of the group comes out unselected.
    EXPECT_EQ(attr, 0);
    AIArtSet set = NewSet();
    ASSERT_EQ(sets->LayerArtSet(bottom, set), 0);
    std::vector<AIArtHandle> entries = Entries(set);
    // Q stays in front because the copy went inside on the bottom; the copy's two paths follow it,
    // P1's copy first.
    ASSERT_EQ(entries.size(), 4u); // Q, then the copy of G with its two paths
    EXPECT_EQ(entries[0], Q);
    EXPECT_EQ(entries[1], copy);
    ASSERT_EQ(sets->SelectedArtSet(set), 0); // the copy of P1 keeps its selection
    // Selected objects are listed layer by layer and front to back, so the copy of P1 comes last,
    // after Q.
    EXPECT_EQ(Entries(set), (std::vector<AIArtHandle>{P1, P3, Q, entries[2]}));

    ASSERT_EQ(art->ReorderArt(P4, kPlaceAbove, G), 0);
    ASSERT_EQ(sets->LayerArtSet(top, set), 0);
    // P4 is moved out of C to in front of G, leaving C empty.
    EXPECT_EQ(Entries(set), (std::vector<AIArtHandle>{P4, G, P1, P2, P3, C}));
    EXPECT_EQ(sets->DisposeArtSet(&set), 0);
}

TEST_F(DocumentSuites, BoundsAreGeometricAndEmptyArtHasTheZeroRectangle) {
    AIArtHandle group = New(kGroupArt, kPlaceAboveAll, nullptr);
    AIArtHandle path = New(kPathArt, kPlaceInsideOnTop, group);
    AIRealRect bounds{1, 1, 1, 1};
    // An empty group writes all zeros over the {1,1,1,1} put there before.
    EXPECT_EQ(art->GetArtBounds(group, &bounds), 0);
    EXPECT_EQ(bounds.left + bounds.top + bounds.right + bounds.bottom, 0);
    std::vector<qmdoc::Segment> square(4);
    const double corners[4][2] = {{10, 20}, {10, 60}, {40, 60}, {40, 20}};
    for (int i = 0; i < 4; ++i)
        square[i].p = square[i].in = square[i].out = {corners[i][0], corners[i][1]};
    // The points are set through the document model directly; FromPointer turns the suite handle
    // into the model's reference.
    ASSERT_EQ(qmdoc::SetSegments(*host_document(host), qmdoc::FromPointer<qmdoc::ArtTag>(path), 0,
                                 4, square.data()),
              qmdoc::Status::Ok);
    EXPECT_EQ(art->GetArtBounds(group, &bounds), 0);
    // The bounds come from the anchors of the path inside the group; top is the larger vertical
    // value, since vertical grows upwards.
    EXPECT_EQ(bounds.left, 10);
    EXPECT_EQ(bounds.top, 60);
    EXPECT_EQ(bounds.right, 40);
    EXPECT_EQ(bounds.bottom, 20);
}

// Every slot that takes an object refuses one that is gone, and never looks at it.
TEST_F(ArtSets, GoneObjectsAreRefusedBySlotsOfEverySuite) {
    AIArtHandle kept_child = P1;
    ASSERT_EQ(art->DisposeArt(G), 0);
    AIArtHandle out = nullptr;
    AILayerHandle layer = nullptr;
    ASInt16 type = 0;
    ASInt32 attr = 0;
    AIRealRect bounds;
    AIBoolean flag = 0;
    AIReal real = 0;
    AIBlendingMode mode = 0;
    AIArtStyleHandle style = nullptr;
    const char* text = nullptr;
    AIArtSet set = NewSet();
    // Three kinds of gone object: G itself, P1 which went with its parent, and null.
    for (AIArtHandle gone : {G, kept_child, AIArtHandle(nullptr)}) {
        SCOPED_TRACE(gone == G ? "disposed" : gone ? "below the disposed" : "null");
        // The map evaluates every call before any check, and reports a failure by slot name.
        std::map<std::string, AIErr> results = {
            {"DisposeArt", art->DisposeArt(gone)},
            {"ReorderArt", art->ReorderArt(gone, kPlaceAbove, P3)},
            {"ReorderArt prep", art->ReorderArt(P3, kPlaceAbove, gone)},
            {"DuplicateArt", art->DuplicateArt(gone, kPlaceAbove, P3, &out)},
            {"NewArt prep", art->NewArt(kPathArt, kPlaceAbove, gone, &out)},
            {"GetLayerOfArt", art->GetLayerOfArt(gone, &layer)},
            {"GetArtType", art->GetArtType(gone, &type)},
            {"GetArtUserAttr", art->GetArtUserAttr(gone, kArtSelected, &attr)},
            {"SetArtUserAttr", art->SetArtUserAttr(gone, kArtSelected, 0)},
            {"GetArtParent", art->GetArtParent(gone, &out)},
            {"GetArtFirstChild", art->GetArtFirstChild(gone, &out)},
            {"GetArtSibling", art->GetArtSibling(gone, &out)},
            {"GetArtPriorSibling", art->GetArtPriorSibling(gone, &out)},
            {"GetArtBounds", art->GetArtBounds(gone, &bounds)},
            {"AddArtToArtSet", sets->AddArtToArtSet(set, gone)},
            {"GetGroupClipped", groups->GetGroupClipped(gone, &flag)},
            {"SetGroupClipped", groups->SetGroupClipped(gone, true)},
            {"SetTag", tags->SetTag(gone, "name", "string", "")},
            {"GetTag", tags->GetTag(gone, "name", nullptr, &text)},
            {"CountTags", tags->CountTags(gone, &attr)},
            {"GetBlendingMode", blend->GetBlendingMode(gone, &mode)},
            {"SetOpacity", blend->SetOpacity(gone, 0.5)},
            {"GetOpacity", blend->GetOpacity(gone, &real)},
            {"SetIsolated", blend->SetIsolated(gone, true)},
            {"GetArtStyle", styles->GetArtStyle(gone, &style)},
            {"ReduceToPlainPaint", styles->ReduceToPlainPaint(gone)},
        };
        for (const auto& [slot, result] : results)
            EXPECT_EQ(result, kAIBadHandleErr) << slot;
        // ValidArt agrees with the slots for each of the three.
        EXPECT_FALSE(art->ValidArt(gone, true));
    }
    // Nothing else changed.
    ASSERT_EQ(sets->LayerArtSet(top, set), 0);
    // None of the refused calls moved or added anything: P3, C and P4 are all that remain in the
    // top layer, in their old order.
    EXPECT_EQ(Entries(set), (std::vector<AIArtHandle>{P3, C, P4}));
    EXPECT_EQ(sets->DisposeArtSet(&set), 0);
}

// ---- Undo -----------------------------------------------------------------------------------

std::function<void()> command_body;

// A host menu handler receives only the host, so the body it runs is passed through the global
// command_body.
SPErr RunCommandBody(Host&) {
    command_body();
    return kSPNoError;
}

// A command the host starts, as the user would from its menu: it takes the snapshot.
struct Undo : ArtSets {
    // The body runs inside a host menu command, so the host takes its snapshot before the body and
    // drops it after; an ASSERT failing in the body only leaves the lambda.
    void Run(std::function<void()> body) {
        command_body = std::move(body);
        ASSERT_TRUE(
            AddHostMenuItem(*host, "Export Document", "Undo Test", "Undo Test", RunCommandBody));
        std::string error;
        ASSERT_EQ(host_menu_command(host, "Undo Test", &error), kSPNoError) << error;
    }
    std::string Title(AILayerHandle layer) {
        // The host hands out a new string, which Take disposes.
        AIUnicodeStringRef title = nullptr;
        EXPECT_EQ(layers->GetLayerTitle(layer, &title), 0);
        return Take(title);
    }
};

TEST_F(Undo, TakesBackChangesMadeThroughTheSuitesAndLeavesNewHandlesStale) {
    AIArtHandle made = nullptr, copy = nullptr;
    AILayerHandle new_layer = nullptr;
    std::vector<AIArtHandle> before;
    // Every change below is made through the suites inside one command: new, duplicated, disposed
    // and reordered art, a selection, a tag, a layer title, visibility, a new layer and a blending
    // mode.
    Run([&] {
        AIArtSet set = NewSet();
        ASSERT_EQ(sets->LayerArtSet(top, set), 0);
        before = Entries(set);
        made = New(kPathArt, kPlaceAbove, P3);
        ASSERT_EQ(art->DuplicateArt(G, kPlaceInsideOnTop, Root(bottom), &copy), 0);
        ASSERT_EQ(art->DisposeArt(C), 0);
        ASSERT_EQ(art->ReorderArt(P2, kPlaceAbove, G), 0);
        Select(P2);
        ASSERT_EQ(tags->SetTag(P1, "QuillmarchExtractFrameTag", "string", ""), 0);
        ASSERT_EQ(layers->SetLayerTitle(top, Str("Renamed")), 0);
        ASSERT_EQ(layers->SetLayerVisible(bottom, false), 0);
        ASSERT_EQ(layers->InsertLayer(nullptr, kPlaceAboveAll, &new_layer), 0);
        ASSERT_EQ(blend->SetBlendingMode(G, 3), 0);

        // A second UndoChanges returns to the same snapshot, and the path made in the first round
        // is taken back too.
        for (int round = 0; round < 2; ++round) { // UndoChanges may be called again
            SCOPED_TRACE(round);
            ASSERT_EQ(undo->UndoChanges(), 0);
            ASSERT_EQ(sets->LayerArtSet(top, set), 0);
            EXPECT_EQ(Entries(set), before); // the old handles are good again
            for (AIArtHandle a : {made, copy})
                EXPECT_FALSE(art->ValidArt(a, true));
            // A stale handle is refused before the null out pointer is looked at.
            EXPECT_EQ(art->GetArtType(made, nullptr), kAIBadHandleErr);
            // The layer made inside the command is stale too.
            EXPECT_EQ(layers->GetLayerTitle(new_layer, nullptr), kAIBadHandleErr);
            // C, disposed inside the command, is valid again.
            EXPECT_TRUE(art->ValidArt(C, true));
            ASInt32 attr = -1;
            EXPECT_EQ(art->GetArtUserAttr(P2, kArtSelected, &attr), 0);
            EXPECT_EQ(attr, 0);
            const char* value = nullptr;
            EXPECT_EQ(tags->GetTag(P1, "QuillmarchExtractFrameTag", nullptr, &value),
                      kAINotFoundErr);
            ASInt32 count = 0;
            EXPECT_EQ(layers->CountLayers(&count), 0);
            EXPECT_EQ(count, 2);
            EXPECT_EQ(Title(top), "Layer 1");
            AIBoolean visible = 0;
            EXPECT_EQ(layers->GetLayerVisible(bottom, &visible), 0);
            EXPECT_TRUE(visible);
            AIBlendingMode mode = -1;
            EXPECT_EQ(blend->GetBlendingMode(G, &mode), 0);
            EXPECT_EQ(mode, kAINormalBlendingMode);
            // Objects made after an undo never take over a handle the undo made stale.
            AIArtHandle again = New(kPathArt, kPlaceAbove, P3);
            EXPECT_NE(again, made);
            EXPECT_NE(again, copy);
        }
        EXPECT_EQ(sets->DisposeArtSet(&set), 0);
    });
    // The command is over: its snapshot is gone and an undo now changes nothing.
    AIArtHandle after = New(kPathArt, kPlaceAbove, P3);
    // With no command running there is no snapshot, so UndoChanges succeeds and takes nothing
    // back.
    EXPECT_EQ(undo->UndoChanges(), 0);
    EXPECT_TRUE(art->ValidArt(after, true));
}

// ---- Layers ---------------------------------------------------------------------------------

TEST_F(DocumentSuites, LayersInsertFindTitleAndDelete) {
    AILayerHandle first = Layer(0), above = nullptr, below = nullptr, bottom = nullptr;
    // A layer inserted above or below another sits next to it; with kPlaceBelowAll and null, it
    // goes to the bottom of the stack.
    ASSERT_EQ(layers->InsertLayer(first, kPlaceAbove, &above), 0);
    ASSERT_EQ(layers->InsertLayer(first, kPlaceBelow, &below), 0);
    ASSERT_EQ(layers->InsertLayer(nullptr, kPlaceBelowAll, &bottom), 0);
    const std::vector<AILayerHandle> order{above, first, below, bottom};
    ASInt32 count = 0;
    EXPECT_EQ(layers->CountLayers(&count), 0);
    ASSERT_EQ(count, 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Layer(i), order[i]) << i;
    AILayerHandle none = first;
    EXPECT_EQ(layers->GetNthLayer(4, &none), kAIIndexOutOfRangeErr);
    // The failed call writes null over none.
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(layers->GetNthLayer(-1, &none), kAIIndexOutOfRangeErr);
    // Layers cannot be placed inside layers.
    EXPECT_EQ(layers->InsertLayer(first, kPlaceInsideOnTop, &none), kSPBadParameterError);

    // The title round-trips through the host's strings, characters outside ASCII included.
    ASSERT_EQ(layers->SetLayerTitle(below, Str("Größe 点")), 0);
    AIUnicodeStringRef title = nullptr;
    ASSERT_EQ(layers->GetLayerTitle(below, &title), 0);
    EXPECT_EQ(Take(title), "Größe 点");
    AILayerHandle found = nullptr;
    EXPECT_EQ(layers->GetLayerByTitle(&found, Str("Größe 点")), 0);
    EXPECT_EQ(found, below);
    EXPECT_EQ(layers->GetLayerByTitle(&found, Str("Größe")), 0); // not found is no error
    EXPECT_EQ(found, nullptr);
    // A null title is a bad parameter.
    EXPECT_EQ(layers->GetLayerByTitle(&found, nullptr), kSPBadParameterError);

    // New art in the layer-wide places goes into the current layer.
    ASSERT_EQ(layers->SetCurrentLayer(bottom), 0);
    AILayerHandle current = nullptr;
    EXPECT_EQ(layers->GetCurrentLayer(&current), 0);
    EXPECT_EQ(current, bottom);
    // With no object to place against, the new path goes into the current layer.
    AIArtHandle path = New(kPathArt, kPlaceAboveAll, nullptr);
    AILayerHandle of = nullptr;
    EXPECT_EQ(art->GetLayerOfArt(path, &of), 0);
    EXPECT_EQ(of, bottom);

    ASSERT_EQ(layers->DeleteLayer(bottom), 0);
    // Deleting a layer disposes its art.
    EXPECT_FALSE(art->ValidArt(path, true));
    // A deleted layer's handle is refused by every slot that takes one.
    EXPECT_EQ(layers->DeleteLayer(bottom), kAIBadHandleErr);
    EXPECT_EQ(layers->SetCurrentLayer(bottom), kAIBadHandleErr);
    for (AILayerHandle layer : {above, first})
        EXPECT_EQ(layers->DeleteLayer(layer), 0);
    EXPECT_EQ(layers->DeleteLayer(below), kAICantDisposeErr); // the last layer stays
}

TEST_F(DocumentSuites, LayerFlagsStartAsANewLayersAndChangeOneByOne) {
    // Each flag pairs a getter with its setter and the value a new layer starts with.
    struct Flag {
        const char* name;
        AIErr (*get)(AILayerHandle, AIBoolean*);
        AIErr (*set)(AILayerHandle, AIBoolean);
        bool initial;
    } flags[] = {
        {"visible", layers->GetLayerVisible, layers->SetLayerVisible, true},
        {"preview", layers->GetLayerPreview, layers->SetLayerPreview, true},
        {"editable", layers->GetLayerEditable, layers->SetLayerEditable, true},
        {"printed", layers->GetLayerPrinted, layers->SetLayerPrinted, true},
        {"template", layers->GetLayerIsTemplate, layers->SetLayerIsTemplate, false},
    };
    AILayerHandle layer = nullptr;
    ASSERT_EQ(layers->InsertLayer(nullptr, kPlaceAboveAll, &layer), 0);
    auto states = [&] {
        std::vector<bool> values;
        for (const Flag& f : flags) {
            // 2 is neither true nor false, so a getter that writes nothing shows up.
            AIBoolean value = 2;
            EXPECT_EQ(f.get(layer, &value), 0) << f.name;
            values.push_back(value);
        }
        return values;
    };
    std::vector<bool> expected;
    for (const Flag& f : flags)
        expected.push_back(f.initial);
    EXPECT_EQ(states(), expected);
    // Flags are flipped one at a time and every flag is read after each flip, so a setter that
    // changes another flag is caught.
    for (size_t i = 0; i < std::size(flags); ++i) {
        ASSERT_EQ(flags[i].set(layer, !flags[i].initial), 0) << flags[i].name;
        expected[i] = !expected[i];
        EXPECT_EQ(states(), expected) << flags[i].name;
        // A null out pointer is a bad parameter, and a null layer a bad handle.
        EXPECT_EQ(flags[i].get(layer, nullptr), kSPBadParameterError);
        EXPECT_EQ(flags[i].set(nullptr, true), kAIBadHandleErr);
    }
}

// ---- Groups, tags, blend and art styles -----------------------------------------------------

TEST_F(DocumentSuites, GroupClippingBelongsToGroupsOnly) {
    AIArtHandle group = New(kGroupArt, kPlaceAboveAll, nullptr);
    AIArtHandle path = New(kPathArt, kPlaceAboveAll, nullptr);
    AIBoolean clipped = 2;
    EXPECT_EQ(groups->GetGroupClipped(group, &clipped), 0);
    EXPECT_FALSE(clipped);
    EXPECT_EQ(groups->SetGroupClipped(group, true), 0);
    EXPECT_EQ(groups->GetGroupClipped(group, &clipped), 0);
    EXPECT_TRUE(clipped);
    // A path answers a bad parameter, not a bad handle, because the handle is good but has no
    // clipping.
    EXPECT_EQ(groups->GetGroupClipped(path, &clipped), kSPBadParameterError);
    EXPECT_EQ(groups->SetGroupClipped(path, true), kSPBadParameterError);
}

TEST_F(DocumentSuites, TagsAreSetReplacedAndListedByName) {
    AIArtHandle path = New(kPathArt, kPlaceAboveAll, nullptr);
    ASSERT_EQ(tags->SetTag(path, "QuillmarchExtractFrameTag", "string", ""), 0);
    ASSERT_EQ(tags->SetTag(path, "Count", "integer", "3"), 0);
    // Setting an existing name replaces its type and value and keeps its place: the count stays 2
    // and the frame tag is still tag 0.
    ASSERT_EQ(tags->SetTag(path, "QuillmarchExtractFrameTag", "string", "again"), 0);
    ASInt32 count = 0;
    EXPECT_EQ(tags->CountTags(path, &count), 0);
    EXPECT_EQ(count, 2);
    const char *name = nullptr, *type = nullptr, *value = nullptr;
    EXPECT_EQ(tags->GetNthTagName(path, 0, &name), 0);
    EXPECT_STREQ(name, "QuillmarchExtractFrameTag");
    // With two tags, 2 is the first index past the end.
    EXPECT_EQ(tags->GetNthTagName(path, 2, &name), kAIIndexOutOfRangeErr);
    EXPECT_EQ(tags->GetTag(path, "QuillmarchExtractFrameTag", &type, &value), 0);
    EXPECT_STREQ(type, "string");
    EXPECT_STREQ(value, "again");
    // A missing tag is kAINotFoundErr, not an empty value.
    EXPECT_EQ(tags->GetTag(path, "Missing", &type, &value), kAINotFoundErr);

    struct Bad {
        const char *name, *type, *value;
        AIErr expected;
    } bad[] = {
        {"", "string", "", kSPBadParameterError},
        {"T", "text", "", kSPBadParameterError},
        {nullptr, "string", "", kSPBadParameterError},
        {"T", "string", nullptr, kSPBadParameterError},
        {"T", "string", "\xff", kAIConversionErr},
        {"\xc3", "string", "", kAIConversionErr},
    };
    for (const Bad& b : bad)
        EXPECT_EQ(tags->SetTag(path, b.name, b.type, b.value), b.expected)
            << (b.name ? b.name : "null") << " " << b.type;
    // No refused call added a tag or changed the count.
    EXPECT_EQ(tags->CountTags(path, &count), 0);
    EXPECT_EQ(count, 2);
}

TEST_F(DocumentSuites, BlendStylesStartNormalAndRefuseValuesOutOfRange) {
    AIArtHandle path = New(kPathArt, kPlaceAboveAll, nullptr);
    AIBlendingMode mode = -1;
    AIReal opacity = -1;
    AIBoolean isolated = 2, knockout = 2;
    EXPECT_EQ(blend->GetBlendingMode(path, &mode), 0);
    EXPECT_EQ(blend->GetOpacity(path, &opacity), 0);
    EXPECT_EQ(blend->GetIsolated(path, &isolated), 0);
    EXPECT_EQ(blend->GetKnockout(path, &knockout), 0);
    EXPECT_EQ(mode, kAINormalBlendingMode);
    // A new object has normal blending, full opacity, and is neither isolated nor knocked out.
    EXPECT_EQ(opacity, 1.0);
    EXPECT_FALSE(isolated);
    EXPECT_FALSE(knockout);

    EXPECT_EQ(blend->SetBlendingMode(path, 2), 0);
    EXPECT_EQ(blend->SetOpacity(path, 0.25), 0);
    EXPECT_EQ(blend->SetIsolated(path, true), 0);
    EXPECT_EQ(blend->SetKnockout(path, true), 0);
    // Modes below 0 or past kAILastBlendingMode are refused.
    for (AIBlendingMode bad : {-1, kAILastBlendingMode + 1})
        EXPECT_EQ(blend->SetBlendingMode(path, bad), kSPBadParameterError) << bad;
    // Opacity must lie within 0 to 1, and NaN fails that test too.
    for (AIReal bad : {-0.1, 1.5, std::nan("")})
        EXPECT_EQ(blend->SetOpacity(path, bad), kSPBadParameterError) << bad;
    // The refused calls left the values set above unchanged.
    EXPECT_EQ(blend->GetBlendingMode(path, &mode), 0);
    EXPECT_EQ(blend->GetOpacity(path, &opacity), 0);
    EXPECT_EQ(blend->GetIsolated(path, &isolated), 0);
    EXPECT_EQ(blend->GetKnockout(path, &knockout), 0);
    EXPECT_EQ(mode, 2);
    EXPECT_EQ(opacity, 0.25);
    EXPECT_TRUE(isolated);
    EXPECT_TRUE(knockout);
}

TEST_F(DocumentSuites, ArtStylesAreOneHandleANameAndReduceToPlainPaint) {
    AIArtHandle a = New(kPathArt, kPlaceAboveAll, nullptr);
    AIArtHandle b = New(kGroupArt, kPlaceAboveAll, nullptr);
    AIArtHandle plain = New(kPathArt, kPlaceAboveAll, nullptr);
    qmdoc::Document& doc = *host_document(host);
    for (AIArtHandle styled : {a, b})
        qmdoc::EditArt(doc, qmdoc::FromPointer<qmdoc::ArtTag>(styled))->art_style = "Shadow";
    AIArtStyleHandle style_a = nullptr, style_b = nullptr, none = nullptr;
    EXPECT_EQ(styles->GetArtStyle(a, &style_a), 0);
    EXPECT_EQ(styles->GetArtStyle(b, &style_b), 0);
    EXPECT_EQ(styles->GetArtStyle(plain, &none), 0);
    EXPECT_NE(style_a, nullptr);
    // Two objects with the same style name share one handle, and an object without a style gets
    // null.
    EXPECT_EQ(style_a, style_b);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(styles->ReduceToPlainPaint(a), 0);
    // Reducing an object that has no style still succeeds.
    EXPECT_EQ(styles->ReduceToPlainPaint(plain), 0);
    EXPECT_EQ(styles->GetArtStyle(a, &style_a), 0);
    EXPECT_EQ(style_a, nullptr);
    EXPECT_EQ(styles->GetArtStyle(b, &style_b), 0);
    // Reducing a clears only its own style; b keeps the shared one.
    EXPECT_NE(style_b, nullptr);
}

// ---- The document, its formats and file paths -----------------------------------------------

TEST_F(DocumentSuites, TheHostListsItsEpsAndItsOwnFormat) {
    ASInt32 count = 0;
    ASSERT_EQ(formats->CountFileFormats(&count), 0);
    std::vector<std::string> names;
    for (ASInt32 i = 0; i < count; ++i) {
        AIFileFormatHandle format = nullptr;
        const char* name = nullptr;
        ASSERT_EQ(formats->GetNthFileFormat(i, &format), 0);
        ASSERT_EQ(formats->GetFileFormatName(format, &name), 0);
        names.push_back(name);
    }
    // Two formats in a fixed order: the EPS format at index 0 and the host's own SVG at 1, the
    // indices CheckDocumentSuite relies on.
    EXPECT_EQ(names, (std::vector<std::string>{"Adobe Illustrator EPSF", "SVG"}));
    AIFileFormatHandle none = nullptr;
    // count is the first index past the end.
    EXPECT_EQ(formats->GetNthFileFormat(count, &none), kAIIndexOutOfRangeErr);
    EXPECT_EQ(formats->GetNthFileFormat(-1, &none), kAIIndexOutOfRangeErr);
    const char* name = nullptr;
    int local = 0;
    // A pointer that is no format handle is a bad parameter here, not a bad handle.
    EXPECT_EQ(formats->GetFileFormatName(reinterpret_cast<AIFileFormatHandle>(&local), &name),
              kSPBadParameterError);
}

TEST_F(DocumentSuites, FilePathsExpandCutExtensionsAndNameTheirFile) {
    const std::string cwd = std::filesystem::current_path().string();
    // Expanding makes a relative path absolute against the working directory and resolves "." and
    // ".."; RemoveExtension cuts only the last extension of the file name, leaves a name that
    // starts with a dot and a dot in a directory name alone, and a path ending in a slash names no
    // file.
    struct Case {
        const char* text;
        bool expand;
        std::string path, name, without_extension;
    } cases[] = {
        {"/tmp/out/poster.eps", false, "/tmp/out/poster.eps", "poster.eps", "/tmp/out/poster"},
        {"/tmp/out/poster.eps", true, "/tmp/out/poster.eps", "poster.eps", "/tmp/out/poster"},
        {"poster.jpeg", true, cwd + "/poster.jpeg", "poster.jpeg", cwd + "/poster"},
        {"poster.jpeg", false, "poster.jpeg", "poster.jpeg", "poster"},
        {"a/../b/./c.tar.gz", true, cwd + "/b/c.tar.gz", "c.tar.gz", cwd + "/b/c.tar"},
        {"/x/.profile", false, "/x/.profile", ".profile", "/x/.profile"},
        {"/x.y/z", false, "/x.y/z", "z", "/x.y/z"},
        {"/x/", false, "/x/", "", "/x/"},
        {"", true, "", "", ""},
        {"/Größe/点.eps", false, "/Größe/点.eps", "点.eps", "/Größe/点"},
    };
    AIFilePathRef path = nullptr;
    ASSERT_EQ(paths->NewFilePath(&path), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.expand ? " expanded" : ""));
        // Each case sets the path anew on the same object, so nothing carries over from the case
        // before.
        ASSERT_EQ(paths->SetFromUnicodeString(path, Str(c.text), c.expand), 0);
        AIUnicodeStringRef text = nullptr;
        ASSERT_EQ(paths->GetAsUnicodeString(path, &text), 0);
        EXPECT_EQ(Take(text), c.path);
        ASSERT_EQ(paths->GetFileNameForDisplay(path, &text), 0);
        EXPECT_EQ(Take(text), c.name);
        ASSERT_EQ(paths->RemoveExtension(path), 0);
        ASSERT_EQ(paths->GetAsUnicodeString(path, &text), 0);
        EXPECT_EQ(Take(text), c.without_extension);
    }
    // A text holding U+0000 changes nothing.
    AIUnicodeStringRef with_nul = nullptr;
    ASSERT_EQ(strings->NewFromWide(L"a", &with_nul), 0);
    made_strings.push_back(with_nul);
    // The NUL is pushed into the string's text directly, as no C string can pass it to
    // NewFromWide.
    with_nul->text.push_back(U'\0'); // no C string can carry it
    ASSERT_EQ(paths->SetFromUnicodeString(path, Str("/kept"), false), 0);
    // The refused text leaves the path as it was.
    EXPECT_EQ(paths->SetFromUnicodeString(path, with_nul, false), kSPBadParameterError);
    AIUnicodeStringRef text = nullptr;
    ASSERT_EQ(paths->GetAsUnicodeString(path, &text), 0);
    EXPECT_EQ(Take(text), "/kept");

    EXPECT_EQ(paths->DisposeFilePath(path), 0);
    // Each of these calls on the disposed path, even a second dispose, is a bad parameter.
    for (AIErr result : {paths->DisposeFilePath(path), paths->RemoveExtension(path),
                         paths->GetAsUnicodeString(path, &text),
                         paths->SetFromUnicodeString(path, Str("x"), false)})
        EXPECT_EQ(result, kSPBadParameterError);
    // Only the strings the test recorded are still alive, so every string the host handed out was
    // disposed by Take.
    EXPECT_EQ(host_live_strings(host), made_strings.size());
}

// A writer standing in for the EPS writer: what it was asked to write.
std::string written_to;
// Records the path in written_to and succeeds, so the test can see where the host asked it to
// write.
AIErr RecordingWriter(const qmdoc::Document&, const std::string& path, std::string*) {
    written_to = path;
    return kSPNoError;
}

// A writer that finds the disk full, and one that fails without knowing why.
AIErr FullDiskWriter(const qmdoc::Document&, const std::string& path, std::string* reason) {
    *reason = path + ": No space left on device";
    // Fills in the reason, which the host puts into its alert.
    return kCantHappenErr;
}
// Leaves the reason empty, so the host has nothing to tell.
AIErr SilentWriter(const qmdoc::Document&, const std::string&, std::string*) {
    return kCantHappenErr;
}

// Version 16 on hosts up to 23, version 17 on host 24: the same operations, one slot apart.
template <class Suite> void CheckDocumentSuite(DocumentSuites& t, int version) {
    // Both suite layouts are driven through the same calls; only the table type and version
    // differ.
    const Suite* document = t.Get<Suite>(kAIDocumentSuite, version);
    ASSERT_NE(document, nullptr);
    qmdoc::Document& doc = *host_document(t.host);
    // Recording is on from here, so the first logged call is the RedrawDocument below.
    host_record_calls(t.host, true);
    EXPECT_EQ(document->RedrawDocument(), 0);

    AIFilePathRef file = nullptr;
    ASSERT_EQ(t.paths->NewFilePath(&file), 0);
    EXPECT_EQ(document->GetDocumentFileSpecification(file), 0); // never saved: its name
    AIUnicodeStringRef text = nullptr;
    ASSERT_EQ(t.paths->GetAsUnicodeString(file, &text), 0);
    EXPECT_EQ(t.Take(text), "poster.svg");
    // The path is set in the document's state directly, as a saved document would have it.
    doc.state.file_path = "/work/poster.svg";
    EXPECT_EQ(document->GetDocumentFileSpecification(file), 0);
    ASSERT_EQ(t.paths->GetAsUnicodeString(file, &text), 0);
    EXPECT_EQ(t.Take(text), "/work/poster.svg");

    AIFileFormatHandle eps = nullptr, svg = nullptr;
    ASSERT_EQ(t.formats->GetNthFileFormat(0, &eps), 0);
    ASSERT_EQ(t.formats->GetNthFileFormat(1, &svg), 0);
    EXPECT_EQ(document->SetDocumentFileFormat(eps), 0);
    // Choosing the EPS format stores its name; choosing SVG stores an empty name.
    EXPECT_EQ(doc.state.file_format, "Adobe Illustrator EPSF");
    EXPECT_EQ(document->SetDocumentFileFormat(svg), 0);
    EXPECT_EQ(doc.state.file_format, "");
    EXPECT_EQ(document->SetDocumentFileFormat(nullptr), kSPBadParameterError);
    doc.state.file_format_parameters = "old";
    // Any non-null parameters are refused and leave the old ones; null clears them.
    EXPECT_EQ(document->SetDocumentFileFormatParameters(&doc), kSPBadParameterError);
    EXPECT_EQ(document->SetDocumentFileFormatParameters(nullptr), 0);
    EXPECT_EQ(doc.state.file_format_parameters, "");

    ASSERT_EQ(t.paths->SetFromUnicodeString(file, t.Str("/tmp/out.eps"), false), 0);
    EXPECT_EQ(document->WriteDocument(file, "Adobe Illustrator EPSF", false),
              kSPUnimplementedError); // until the EPS writer is installed
    // A format name the host does not list is not found, and a null name is a bad parameter.
    EXPECT_EQ(document->WriteDocument(file, "Photoshop", false), kAINotFoundErr);
    EXPECT_EQ(document->WriteDocument(file, nullptr, false), kSPBadParameterError);
    // With a writer installed, the same call reaches it with the path as text.
    ASSERT_TRUE(SetFileFormatWriter("Adobe Illustrator EPSF", RecordingWriter));
    written_to.clear();
    EXPECT_EQ(document->WriteDocument(file, "Adobe Illustrator EPSF", true), 0);
    EXPECT_EQ(written_to, "/tmp/out.eps");
    // A failure the writer knows the reason of is told in the host's alert, which the caller
    // hears of; one it does not is answered as it came.
    host_clear_alerts(t.host);
    ASSERT_TRUE(SetFileFormatWriter("Adobe Illustrator EPSF", FullDiskWriter));
    EXPECT_EQ(document->WriteDocument(file, "Adobe Illustrator EPSF", false),
              kAIAlreadyReportedErr);
    // Exactly one alert, marked as an error, naming the path and the writer's reason.
    ASSERT_EQ(host_alerts(t.host).size(), 1u);
    EXPECT_TRUE(host_alerts(t.host)[0].error);
    EXPECT_EQ(host_alerts(t.host)[0].text,
              "The document could not be written to /tmp/out.eps: No space left on device");
    ASSERT_TRUE(SetFileFormatWriter("Adobe Illustrator EPSF", SilentWriter));
    // The code comes back as the writer gave it, and no alert is added.
    EXPECT_EQ(document->WriteDocument(file, "Adobe Illustrator EPSF", false), kCantHappenErr);
    EXPECT_EQ(host_alerts(t.host).size(), 1u);
    // The writer is removed so WriteDocument answers unimplemented again.
    SetFileFormatWriter("Adobe Illustrator EPSF", nullptr);
    EXPECT_EQ(doc.state.file_path, "/work/poster.svg"); // writing a copy renames nothing
    // An empty path and a disposed path are both bad parameters.
    ASSERT_EQ(t.paths->SetFromUnicodeString(file, t.Str(""), false), 0);
    EXPECT_EQ(document->WriteDocument(file, "Adobe Illustrator EPSF", false), kSPBadParameterError);
    EXPECT_EQ(t.paths->DisposeFilePath(file), 0);
    EXPECT_EQ(document->WriteDocument(file, "Adobe Illustrator EPSF", false), kSPBadParameterError);

    ASInt16 units = 0;
    // The ruler units read back as set.
    EXPECT_EQ(document->SetDocumentRulerUnits(kMillimetersUnits), 0);
    EXPECT_EQ(document->GetDocumentRulerUnits(&units), 0);
    EXPECT_EQ(units, kMillimetersUnits);

    // Both layouts log their slots under the same names.
    auto calls = host_calls(t.host);
    ASSERT_FALSE(calls.empty());
    // The first logged call carries the suite's name and the slot's name.
    EXPECT_EQ(calls.front().suite + "." + calls.front().function,
              "AI Document Suite.RedrawDocument");
}

TEST_F(DocumentSuites, DocumentSuiteVersion16) {
    const void* other = nullptr;
    // A version 23 host serves only version 16 of the document suite.
    EXPECT_EQ(host_basic_suite(host)->AcquireSuite(kAIDocumentSuite, 17, &other),
              kSPSuiteNotFoundError);
    CheckDocumentSuite<AIDocumentSuite>(*this, 16);
}

struct Host24 : DocumentSuites {
    // The host answers version 24 and acquires only the suites CheckDocumentSuite uses; file
    // formats are taken at version 15 here.
    void SetUp() override {
        HostConfig config;
        config.host_version = 24;
        Create(config);
        paths = Get<AIFilePathSuite>(kAIFilePathSuite, 6);
        formats = Get<AIFileFormatSuite>(kAIFileFormatSuite, 15);
        strings = Get<AIUnicodeStringSuite>(kAIUnicodeStringSuite, 8);
        ASSERT_EQ(host_open_document(host, "poster.svg"), kSPNoError);
    }
};

TEST_F(Host24, DocumentSuiteVersion17) {
    const void* other = nullptr;
    // A version 24 host serves only version 17 of the document suite.
    EXPECT_EQ(host_basic_suite(host)->AcquireSuite(kAIDocumentSuite, 16, &other),
              kSPSuiteNotFoundError);
    CheckDocumentSuite<AIDocumentSuite17>(*this, 17);
    auto* document = Get<AIDocumentSuite17>(kAIDocumentSuite, 17);
    // The slot added in version 17 answers unimplemented.
    EXPECT_EQ(document->Reserved17(), kSPUnimplementedError);
}

TEST_F(HostFixture, WithoutADocumentTheDocumentSuitesAnswerNoDocument) {
    Create();
    // Every suite can still be acquired with no document open; only its calls fail.
    auto get = [&](const char* name, int version) {
        const void* suite = nullptr;
        EXPECT_EQ(host_basic_suite(host)->AcquireSuite(name, version, &suite), 0) << name;
        return suite;
    };
    auto* art = static_cast<const AIArtSuite*>(get(kAIArtSuite, 20));
    auto* sets = static_cast<const AIArtSetSuite*>(get(kAIArtSetSuite, 9));
    auto* layers = static_cast<const AILayerSuite*>(get(kAILayerSuite, 13));
    auto* document = static_cast<const AIDocumentSuite*>(get(kAIDocumentSuite, 16));
    auto* undo = static_cast<const AIUndoSuite*>(get(kAIUndoSuite, 9));
    auto* tags = static_cast<const AITagSuite*>(get(kAITagSuite, 4));
    AIArtHandle out = nullptr;
    AIArtSet set = nullptr;
    ASInt32 count = 0;
    ASInt16 units = 0;
    AILayerHandle layer = nullptr;
    ASSERT_EQ(sets->NewArtSet(&set), 0); // sets are the host's, not the document's
    // NewArt fails, so out stays null, and the calls that take it answer kNoDocumentErr, not
    // kAIBadHandleErr.
    for (AIErr result :
         {art->NewArt(kPathArt, kPlaceAboveAll, nullptr, &out), art->GetArtType(out, &units),
          sets->SelectedArtSet(set), layers->CountLayers(&count), layers->GetCurrentLayer(&layer),
          layers->InsertLayer(nullptr, kPlaceAboveAll, &layer),
          document->GetDocumentRulerUnits(&units), document->RedrawDocument(), undo->UndoChanges(),
          tags->CountTags(out, &count)})
        EXPECT_EQ(result, kNoDocumentErr);
    // The null handle the failed NewArt left is not valid art.
    EXPECT_FALSE(art->ValidArt(out, true));
    EXPECT_EQ(sets->DisposeArtSet(&set), 0);
}

// ---- Every served table ---------------------------------------------------------------------

TEST_F(HostFixture, NoServedSlotIsNullAtAnyHostVersion) {
    // Each host version serves its own tables, so every one is checked.
    for (int version : {21, 22, 23, 24}) {
        HostConfig config;
        config.host_version = version;
        ASSERT_TRUE(Create(config));
        size_t checked = 0;
        for (const HostSuiteTable& table : host_suite_tables(host)) {
            if (table.size == 0) continue; // a test's own table
            // A table is read as an array of slot pointers, so its size must be a whole number of
            // them.
            ASSERT_EQ(table.size % sizeof(void*), 0u) << table.name;
            auto slots = static_cast<const void* const*>(table.table);
            for (size_t i = 0; i < table.size / sizeof(void*); ++i)
                EXPECT_NE(slots[i], nullptr) << table.name << " " << table.version << " slot " << i
                                             << " at host " << version;
            ++checked;
        }
        // More than 20 tables are checked at every version.
        EXPECT_GT(checked, 20u);
        // Each round destroys its host so Create builds one for the next version.
        host_destroy(host);
        host = nullptr;
    }
}

} // namespace
