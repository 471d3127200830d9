// Custom colours, gradients, patterns, swatches and tags, and their undo.
#include "DocumentFixture.h"

namespace qmdoc {
namespace {

using PaintTest = DocumentTest;

// Only cyan varies, so two Spots with one name differ in definition but collide on name.
CustomColor Spot(const std::string& name, double cyan) {
    CustomColor color{name, "", {}, true};
    color.definition.kind = ColorKind::Four;
    color.definition.cyan = cyan;
    return color;
}

Color Gray(double gray) {
    Color color;
    color.kind = ColorKind::Gray;
    color.gray = gray;
    return color;
}

// Puts a custom colour in use by referring to it through its handle.
Color Uses(CustomColorRef ref) {
    Color color;
    color.kind = ColorKind::Custom;
    color.custom = ref;
    return color;
}

// A second colour of a name would paint one plate two ways.
TEST_F(PaintTest, ACustomColorNameNamesOneColor) {
    CustomColorRef first, second, silver;
    ASSERT_EQ(NewCustomColor(*doc, Spot("Gold", 0.1), &first), Status::Ok);
    // Refused because the name is taken, even though the definition differs; the out-handle is
    // left null.
    EXPECT_EQ(NewCustomColor(*doc, Spot("Gold", 0.2), &second), Status::BadParameter);
    EXPECT_FALSE(second);
    EXPECT_EQ(CustomColorByName(*doc, "Gold"), first);
    EXPECT_FALSE(CustomColorByName(*doc, "Silver"));
    ASSERT_EQ(NewCustomColor(*doc, Spot("Silver", 0.2), &silver), Status::Ok);
    // Renaming to a name another colour holds is refused as well.
    EXPECT_EQ(SetCustomColor(*doc, silver, Spot("Gold", 0.2)), Status::BadParameter);
    EXPECT_EQ(SetCustomColor(*doc, first, Spot("Gold", 0.3)), Status::Ok); // its own name
    ASSERT_EQ(DeleteCustomColor(*doc, first), Status::Ok);
    // Deleting the colour frees its name for reuse.
    ASSERT_EQ(NewCustomColor(*doc, Spot("Gold", 0.2), &second), Status::Ok);
    EXPECT_EQ(CustomColorByName(*doc, "Gold"), second);
    // Creation order is kept, minus deleted colours: silver first, then the second Gold.
    EXPECT_EQ(doc->state.custom_color_order, (std::vector<CustomColorRef>{silver, second}));
}

TEST_F(PaintTest, BadCustomColorsAreRefused) {
    CustomColor unnamed = Spot("", 0);
    CustomColor grey = Spot("Grey", 0);
    // A Gray-kind definition is refused, while the Four kind that Spot uses is accepted.
    grey.definition.kind = ColorKind::Gray;
    // Cyan 1.01 is just past the 0 to 1 range.
    CustomColor too_much = Spot("Cyan", 1.01);
    // Names a saved file would hold changed: a control character, a byte that is no UTF-8.
    CustomColor control = Spot("Ink\x01", 0), not_utf8 = Spot("Ink\xff", 0);
    for (const CustomColor& bad : {unnamed, grey, too_much, control, not_utf8}) {
        CustomColorRef ref;
        EXPECT_EQ(NewCustomColor(*doc, bad, &ref), Status::BadParameter);
        // Each refusal leaves the out-handle null.
        EXPECT_FALSE(ref);
    }
    EXPECT_TRUE(doc->state.custom_color_order.empty());

    CustomColorRef kept;
    ASSERT_EQ(NewCustomColor(*doc, Spot("Kept", 0.5), &kept), Status::Ok);
    // A refused update keeps the old definition, with cyan still 0.5.
    EXPECT_EQ(SetCustomColor(*doc, kept, too_much), Status::BadParameter);
    EXPECT_EQ(GetCustomColor(*doc, kept)->definition.cyan, 0.5);
    EXPECT_EQ(SetCustomColor(*doc, {}, Spot("X", 0)), Status::BadHandle);
}

// Each way a colour can be in use keeps it from being deleted.
TEST_F(PaintTest, ColorInUseCannotBeDeleted) {
    using Use = void (*)(PaintTest&, CustomColorRef);
    // Each entry puts the colour to one use. The lambdas capture nothing, so they convert to the
    // function pointer Use.
    const std::pair<const char*, Use> uses[] = {
        {"path fill",
         [](PaintTest& t, CustomColorRef c) {
             PathStyle style;
             style.fill.color = Uses(c);
             ASSERT_EQ(SetStyle(*t.doc, t.Add(ArtType::Path), style), Status::Ok);
         }},
        {"current stroke",
         [](PaintTest& t, CustomColorRef c) { t.doc->state.current_style.stroke.color = Uses(c); }},
        {"swatch",
         [](PaintTest& t, CustomColorRef c) {
             ASSERT_EQ(InsertSwatch(*t.doc, -1, {"S", Uses(c)}), Status::Ok);
         }},
        {"gradient stop",
         [](PaintTest& t, CustomColorRef c) {
             Gradient gradient{"G", GradientType::Linear, {{50, 0, Uses(c), 1}}};
             ASSERT_EQ(NewGradient(*t.doc, gradient, nullptr), Status::Ok);
         }},
        {"pattern",
         [](PaintTest& t, CustomColorRef c) {
             ASSERT_EQ(NewPattern(*t.doc, {"P", Uses(c)}, nullptr), Status::Ok);
         }},
    };
    for (const auto& [name, use] : uses) {
        SCOPED_TRACE(name);
        // Each use runs between a snapshot and a restore. Otherwise the next round's "Used" colour
        // would be refused as a duplicate name, and earlier uses would keep it in use.
        Snapshot before = TakeSnapshot(*doc);
        CustomColorRef color;
        ASSERT_EQ(NewCustomColor(*doc, Spot("Used", 1), &color), Status::Ok);
        use(*this, color);
        // Any single one of these uses is enough to block deletion, and the colour stays readable.
        EXPECT_EQ(DeleteCustomColor(*doc, color), Status::CantDispose);
        EXPECT_TRUE(GetCustomColor(*doc, color));
        Restore(*doc, before);
    }
}

TEST_F(PaintTest, UndoBringsColorsBackUnderTheirHandles) {
    CustomColorRef kept, added;
    ASSERT_EQ(NewCustomColor(*doc, Spot("Kept", 0.5), &kept), Status::Ok);
    Snapshot before = TakeSnapshot(*doc);
    ASSERT_EQ(SetCustomColor(*doc, kept, Spot("Renamed", 0.7)), Status::Ok);
    ASSERT_EQ(NewCustomColor(*doc, Spot("Added", 0), &added), Status::Ok);
    // One restore undoes both the rename and the addition.
    Restore(*doc, before);
    EXPECT_FALSE(GetCustomColor(*doc, added));
    EXPECT_EQ(GetCustomColor(*doc, kept)->name, "Kept");

    ASSERT_EQ(DeleteCustomColor(*doc, kept), Status::Ok);
    Restore(*doc, before);
    // A deleted colour returns under the same handle after the restore.
    EXPECT_EQ(CustomColorByName(*doc, "Kept"), kept);
}

TEST_F(PaintTest, GradientsAndPatternsCheckTheirColors) {
    // Gray 2 is outside 0 to 1, so it spoils stops, patterns and swatches alike.
    Color spoiled = Gray(2);
    Color pattern_color;
    pattern_color.kind = ColorKind::Pattern;
    // One field is spoiled per stop: the colour's range, a pattern kind used inside a gradient, a
    // ramp over 100, or an opacity over 1.
    const std::pair<const char*, GradientStop> bad_stops[] = {
        {"grey past one", {50, 0, spoiled, 1}},
        {"pattern colour", {50, 0, pattern_color, 1}},
        {"ramp past 100", {50, 101, {}, 1}},
        {"opacity past one", {50, 0, Gray(0), 1.5}},
    };
    for (const auto& [name, stop] : bad_stops) {
        SCOPED_TRACE(name);
        EXPECT_EQ(NewGradient(*doc, {"G", GradientType::Linear, {stop}}, nullptr),
                  Status::BadParameter);
    }
    // The stop list is empty, so the refusal comes from the type value cast from 2 alone.
    EXPECT_EQ(NewGradient(*doc, {"G", GradientType(2), {}}, nullptr), Status::BadParameter);
    EXPECT_TRUE(doc->state.gradient_order.empty());
    EXPECT_EQ(NewPattern(*doc, {"P", spoiled}, nullptr), Status::BadParameter);
    // None of the refused gradients or patterns left an entry in the order lists.
    EXPECT_TRUE(doc->state.pattern_order.empty());

    GradientRef gradient;
    Gradient good{"G", GradientType::Radial, {{50, 0, Gray(0), 1}}};
    ASSERT_EQ(NewGradient(*doc, good, &gradient), Status::Ok);
    EXPECT_EQ(GetGradient(*doc, gradient)->type, GradientType::Radial);
    // EditGradient writes in place, and the change is seen through GetGradient.
    EditGradient(*doc, gradient)->name = "Renamed";
    EXPECT_EQ(GetGradient(*doc, gradient)->name, "Renamed");
}

TEST_F(PaintTest, SwatchesInsertAndRemoveByIndex) {
    // Joins the one-letter names in list order, so order and duplicates show in a single string.
    auto names = [&] {
        std::string s;
        for (const Swatch& swatch : doc->state.swatches)
            s += swatch.name;
        return s;
    };
    // -1 appends. The next insert at index 1 equals the size, which also appends. Trace: A, AC,
    // ABC, then an insert at 0 gives BABC; swatch names may repeat.
    ASSERT_EQ(InsertSwatch(*doc, -1, {"A", {}}), Status::Ok);
    ASSERT_EQ(InsertSwatch(*doc, 1, {"C", {}}), Status::Ok);
    ASSERT_EQ(InsertSwatch(*doc, 1, {"B", {}}), Status::Ok);
    ASSERT_EQ(InsertSwatch(*doc, 0, {"B", {}}), Status::Ok);
    EXPECT_EQ(names(), "BABC");
    // The first match wins: "B" is at indexes 0 and 2.
    EXPECT_EQ(SwatchByName(*doc, "B"), 0);
    EXPECT_EQ(SwatchByName(*doc, "C"), 3);
    EXPECT_EQ(SwatchByName(*doc, "Z"), -1);

    Snapshot before = TakeSnapshot(*doc);
    // With four swatches, insert indexes 0 to 4 and -1 are valid, so 5 and -2 are refused.
    EXPECT_EQ(InsertSwatch(*doc, 5, {"X", {}}), Status::OutOfRange);
    EXPECT_EQ(InsertSwatch(*doc, -2, {"X", {}}), Status::OutOfRange);
    // A spoiled colour is refused even at a valid index.
    EXPECT_EQ(InsertSwatch(*doc, 0, {"X", Gray(3)}), Status::BadParameter);
    // Removal takes 0 to 3 only; -1 does not mean the last one here.
    EXPECT_EQ(RemoveSwatch(*doc, 4), Status::OutOfRange);
    EXPECT_EQ(RemoveSwatch(*doc, -1), Status::OutOfRange);
    EXPECT_EQ(names(), "BABC");

    ASSERT_EQ(RemoveSwatch(*doc, 0), Status::Ok);
    // Trace: BABC minus index 0 gives ABC, minus index 2 gives AB.
    ASSERT_EQ(RemoveSwatch(*doc, 2), Status::Ok);
    EXPECT_EQ(names(), "AB");
    EXPECT_EQ(CountSwatches(*doc), 2);
    Restore(*doc, before);
    EXPECT_EQ(names(), "BABC");
}

TEST_F(PaintTest, SymbolsHoldAnEmptyGroupOutsideTheLayers) {
    SymbolRef symbol;
    ASSERT_EQ(NewSymbol(*doc, "Star", &symbol), Status::Ok);
    const Symbol* s = GetSymbol(*doc, symbol);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->name, "Star");
    EXPECT_EQ(GetArt(*doc, s->art)->type, ArtType::Group);
    EXPECT_FALSE(FirstChild(*doc, s->art));
    // The symbol's group belongs to no layer.
    EXPECT_FALSE(LayerOf(*doc, s->art));
    Snapshot before = TakeSnapshot(*doc);
    SymbolRef later;
    ASSERT_EQ(NewSymbol(*doc, "Later", &later), Status::Ok);
    Restore(*doc, before);
    // A symbol made after the snapshot is gone after the restore, while the earlier one stays.
    EXPECT_FALSE(GetSymbol(*doc, later));
    EXPECT_TRUE(GetSymbol(*doc, symbol));
}

TEST_F(PaintTest, TagsAreReplacedByName) {
    ArtRef art = Add(ArtType::Path);
    ASSERT_EQ(SetTag(*doc, art, {"count", "integer", "1"}), Status::Ok);
    ASSERT_EQ(SetTag(*doc, art, {"name", "string", "x"}), Status::Ok);
    // Setting a tag whose name already exists replaces it, so two tags remain, not three.
    ASSERT_EQ(SetTag(*doc, art, {"count", "integer", "2"}), Status::Ok);
    EXPECT_EQ(GetArt(*doc, art)->tags.size(), 2u);
    EXPECT_EQ(GetTag(*doc, art, "count")->value, "2");
    EXPECT_FALSE(GetTag(*doc, art, "other"));
    // Refused, and afterwards the stored "count" tag still has type "integer".
    EXPECT_EQ(SetTag(*doc, art, {"count", "float", "2.5"}), Status::BadParameter);
    // An empty tag name is refused.
    EXPECT_EQ(SetTag(*doc, art, {"", "string", "x"}), Status::BadParameter);
    EXPECT_EQ(GetTag(*doc, art, "count")->type, "integer");
}

} // namespace
} // namespace qmdoc
