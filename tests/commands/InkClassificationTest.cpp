// Ink classification against the host's document: spot names, gradients standing for a spot
// colour, the "RVW-MT-" library colours, the scan of a document and the order of its files.
#include "CommandsFixture.h"

#include <cstdio>
#include <fstream>
#include <functional>
#include <set>

#include "ErrorCodes.h"
#include "ErrorTrap.h"
#include "InkClassification.h"
#include "Png.h"
#include "Preferences.h"
#include "SpotColours.h"
#include "SuitePointers.h"

#include "AIPathStyle.h"

namespace {

// The strict classifier returns this code for a gradient that stands for no single spot colour,
// and a scan that meets such a gradient returns it too, as the gradient and scan tests below
// expect.
constexpr int32_t kStrictError = kNotGradientSpecialLayerError;

// Custom colours, gradients and layers as a page; every colour is a spot colour.
struct InkPage {
    // Markup fragments built up by the chained calls; Svg() joins them only when the page is
    // opened, so calls may come in any order before that.
    std::string colours, gradients, layers;

    // Every colour gets the same CMYK definition, so only its name, or its display name when one
    // is given, can set it apart. An empty display adds no display-name attribute, and the colour
    // then shows under its own name.
    InkPage& Colour(const std::string& name, const std::string& display = "") {
        colours += "<qm:custom-color name='" + name + "'" +
                   (display.empty() ? "" : " display-name='" + display + "'") + " cmyk='0 0 0 1'/>";
        return *this;
    }
    // stops: qm colour attributes of each stop, such as "custom='RawWhite'" or "gray='0'".
    InkPage& Gradient(const std::vector<std::string>& stops) {
        // Every gradient is named 'g', so GradientFilled picks one by its position among the
        // Gradient calls. A ramp is i * 100 / (n - 1): two stops give 0 and 100, three give 0, 50
        // and 100. At least two stops are needed, because the ramp divides by stops.size() - 1.
        gradients += "<qm:gradient name='g' type='linear'>";
        for (size_t i = 0; i < stops.size(); ++i)
            gradients += "<qm:stop ramp='" + std::to_string(i * 100 / (stops.size() - 1)) + "' " +
                         stops[i] + "/>";
        gradients += "</qm:gradient>";
        return *this;
    }
    // Each new layer is put before the layers added earlier, so in the markup the last layer added
    // comes first. Every layer is labelled 'L', and extra carries attributes such as
    // style='display:none' for the layer's group.
    InkPage& Layer(const std::string& body, const std::string& extra = "") {
        layers = "<g inkscape:groupmode='layer' inkscape:label='L' " + extra + ">" + body + "</g>" +
                 layers;
        return *this;
    }
    // The colours and gradients go inside one qm:document element with a fixed artboard, and the
    // layers follow it. CommandsFixture::Page makes the complete page.
    std::string Svg() const {
        return CommandsFixture::Page("<qm:document artboard='0 200 200 0'>" + colours + gradients +
                                     "</qm:document>" + layers);
    }
};

// The same small triangle is used by Filled, GradientFilled and the process path, so the tests
// tell paths apart only by their paint.
const char kSquare[] = "d='M0 0 L10 0 L10 -10 Z'";

// A black fill that names a custom colour by its name. extra adds attributes such as a custom
// stroke or a hidden style.
std::string Filled(const std::string& name, const std::string& extra = "") {
    return std::string("<path ") + kSquare + " fill='#000' qm:fill-custom='" + name + "' " + extra +
           "/>";
}

// index is the gradient's position among the page's Gradient calls. The gradient paint attribute
// is the same for every gradient fill.
std::string GradientFilled(int index, const std::string& extra = "") {
    return std::string("<path ") + kSquare + " fill='#000' qm:fill-gradient='" +
           std::to_string(index) + "' qm:fill-gradient-paint='0 0 0 10 0 0 1 0 0 1 0 0' " + extra +
           "/>";
}

// A path with a CMYK fill and no custom colour, which the tests expect to be classified as process
// ink.
const char kProcessPath[] = "<path d='M0 0 L10 0 L10 -10 Z' fill='#000' qm:fill-cmyk='0 1 0 0'/>";

// One path of each colour kind, in the reverse of the output order.
InkPage EveryInk() {
    // The seven spot colours are declared and each paints one path, and the process path is
    // appended last. Scanned, this page yields all eight kinds, 1 to 8.
    InkPage page;
    std::string body;
    for (const char* name : {"CutContour", "RawClear", "RawWhite_TOP", "L-01B", "RawSilver",
                             "RawWhite", "RawPrimer"}) {
        page.Colour(name);
        body += Filled(name);
    }
    return page.Layer(body + kProcessPath);
}

// The fixture keeps one InkTable for the whole test. Each check resets it first, so flags from a
// previous check cannot leak into the next.
struct InkClassificationTest : CommandsFixture {
    InkTable table;

    // Reads the path's style through the host suite, expects the call to succeed and returns only
    // the fill colour.
    AIColor FillOf(AIArtHandle art) {
        AIPathStyle style{};
        EXPECT_EQ(sAIPathStyle->GetPathStyle(art, &style, nullptr), 0);
        return style.fill.color;
    }
    // The kinds whose present flag is set.
    std::set<int32_t> Present() const {
        // Checks only kinds 1 to 8. Slot 0 and the relief kind are never reported here, so the
        // relief test reads the table's entries instead.
        std::set<int32_t> kinds;
        for (int32_t kind = 1; kind <= 8; ++kind)
            if (table.present[size_t(kind)]) kinds.insert(kind);
        return kinds;
    }
    // The kinds of the listed entries in table order, up to count. Entries past count are ignored.
    std::vector<int32_t> Kinds() const {
        std::vector<int32_t> kinds;
        for (int32_t i = 0; i < table.count; ++i)
            kinds.push_back(table.entries[size_t(i)].kind);
        return kinds;
    }
    // The code string of each listed entry, in the same order as Kinds().
    std::vector<std::string> Codes() const {
        std::vector<std::string> codes;
        for (int32_t i = 0; i < table.count; ++i)
            codes.push_back(table.entries[size_t(i)].code);
        return codes;
    }
    // Opens the page, clears the whole table, runs the scan, expects it to succeed and returns the
    // listed kinds. reliefPaths is passed through; only the relief test uses a non-zero value.
    std::vector<int32_t> Scan(const InkPage& page, size_t reliefPaths = 0) {
        Open(page.Svg());
        ResetInkTable(&table);
        EXPECT_EQ(ScanDocumentInks(&table, reliefPaths), 0);
        return Kinds();
    }
};

// ---- Library names --------------------------------------------------------------------------

// The library's names, written out here from the colour library rather than read back from the
// code: 14 families of five, "Silver_01", and the "L-" and "S-" series.
std::set<std::string> LibraryNamesByTable() {
    // 14 families times 5 numbers gives 70 names; with "Silver_01" that makes 71. The two series
    // give 2 times 49 times 7 suffixes, which is 686, so 757 names in all.
    const char* const families[] = {"Black",  "Blue",   "Bronze", "Charcoal",  "Gold",
                                    "Green",  "Olive",  "Orange", "Purple",    "Red",
                                    "Rose",   "Turquoise", "Vermillion", "Violet"};
    const char* const suffixes[] = {"B", "C", "G", "M", "R", "Y", "Or"};
    std::set<std::string> names = {"Silver_01"};
    // The longest name built, such as "Vermillion_05", is 13 characters, well within the 32-byte
    // buffer.
    char name[32];
    for (const char* family : families)
        for (int n = 1; n <= 5; ++n) {
            // %02d pads the number to two digits, so family "Gold" with n = 1 gives "Gold_01".
            // This is why "Gold_1" is rejected below.
            std::snprintf(name, sizeof name, "%s_%02d", family, n);
            names.insert(name);
        }
    for (const char* series : {"L-", "S-"})
        for (int n = 1; n <= 49; ++n)
            for (const char* suffix : suffixes) {
                std::snprintf(name, sizeof name, "%s%02d%s", series, n, suffix);
                names.insert(name);
            }
    return names;
}

// 757 names in the set means none is built twice. Appending "x" to each name must make it unknown,
// so a match has to cover the whole name.
TEST(LibraryColorNames, TwoDisjointListsOf649And108HoldThe757Names) {
    const std::set<std::string> table = LibraryNamesByTable();
    ASSERT_EQ(table.size(), 757u);
    for (const auto& name : table) {
        EXPECT_TRUE(IsLibraryColorName(name.c_str())) << name;
        EXPECT_FALSE(IsLibraryColorName((name + "x").c_str())) << name << "x";
    }
    // The two lists hold 649 + 108 = 757 names, and their union equals the 757-name set, so they
    // share no name and neither has a duplicate.
    const auto& lists = LibraryColorNameLists();
    EXPECT_EQ(lists[0].size(), 649u);
    EXPECT_EQ(lists[1].size(), 108u);
    std::set<std::string> all(lists[0].begin(), lists[0].end());
    all.insert(lists[1].begin(), lists[1].end());
    EXPECT_EQ(all, table);
    // The names ending in "Or" number 2 times 49, which is 98, and the Orange and Red families add
    // 10, making 108. Since every entry of the second list is one of these and the list holds 108
    // distinct names, it holds exactly them.
    for (const auto& name : lists[1])
        EXPECT_TRUE(name.ends_with("Or") || name.starts_with("Orange_") || name.starts_with("Red_"))
            << name;
}

// The cases show an exact, case-sensitive match. Numbers must be two digits within 01 to 49, or 01
// to 05 for families, and only "Silver_01" is accepted. Spaces around a name are not trimmed, "O"
// alone is not a suffix, and any text after "RVW-MT-", even none, is accepted.
TEST(LibraryColorNames, NamesAreComparedExactly) {
    const struct {
        const char* name;
        bool library;
    } cases[] = {
        {"Black_01", true},  {"Violet_05", true},       {"Orange_03", true},
        {"Red_05", true},    {"Silver_01", true},       {"L-01B", true},
        {"L-49Y", true},     {"S-12Or", true},          {"S-01C", true},
        {"S-01G", true},     {"L-33M", true},           {"S-40R", true},
        {"RVW-MT-", true},   {"RVW-MT-anything", true}, {"Black_06", false},
        {"Black_00", false}, {"Silver_02", false},      {"Silver_05", false},
        {"L-50B", false},    {"L-00B", false},          {"L-1B", false},
        {"l-01B", false},    {"L-01b", false},          {"L-01O", false},
        {"L-01Or ", false},  {" L-01B", false},         {"black_01", false},
        {"RVW-MT", false},   {"rvw-mt-12A", false},     {"", false},
        {"Gold_1", false},   {"X-01B", false},
    };
    // The name is printed in quotes so that leading or trailing spaces show in a failure message.
    for (const auto& c : cases)
        EXPECT_EQ(IsLibraryColorName(c.name), c.library) << '"' << c.name << '"';
    // A null name is answered false rather than being read.
    EXPECT_FALSE(IsLibraryColorName(nullptr));
}

// ---- One colour -----------------------------------------------------------------------------

TEST_F(InkClassificationTest, SpotColoursAreClassifiedByTheirDisplayName) {
    // The kind comes from the name the colour shows. Matching is exact, so "rawwhite" and
    // "RawWhite_top" fall to process ink. Library names give library ink, and every "RVW-MT-" name
    // also sets the silver flag. "Spot 1" shown as "RawWhite" is white ink.
    const struct {
        const char* name;
        const char* display;
        int32_t kind;
        bool silver; // the silver flag set as well
    } cases[] = {
        {"CutContour", "", kCutContourInk, false},
        {"RawWhite", "", kWhiteInk, false},
        {"RDG_WHITE", "", kWhiteInk, false},
        {"RawWhite_TOP", "", kTopWhiteInk, false},
        {"RawSilver", "", kSilverInk, true},
        {"RDG_MetallicSilver", "", kSilverInk, true},
        {"RawClear", "", kClearInk, false},
        {"RDG_GLOSS", "", kClearInk, false},
        {"RawPrimer", "", kPrimerInk, false},
        {"rawwhite", "", kProcessInk, false},
        {"RawWhite_top", "", kProcessInk, false},
        {"L-01B", "", kLibraryInk, false},
        {"S-12Or", "", kLibraryInk, false},
        {"Silver_01", "", kLibraryInk, false},
        {"Silver_02", "", kProcessInk, false},
        {"Gold_06", "", kProcessInk, false},
        {"RVW-MT-12A", "", kLibraryInk, true},
        {"RVW-MT-12K", "", kLibraryInk, true}, // every "RVW-MT-" name marks silver
        {"Spot 1", "RawWhite", kWhiteInk, false},
    };
    InkPage page;
    std::string body;
    for (const auto& c : cases) {
        page.Colour(c.name, c.display);
        // Because each path is put before the earlier ones, Art(), which lists front first,
        // returns the paths in case order, so art[i] belongs to cases[i].
        body = Filled(c.name) + body; // SVG paints later elements in front
    }
    Open(page.Layer(body).Svg());
    std::vector<AIArtHandle> art = Art();
    ASSERT_EQ(art.size(), std::size(cases));
    for (size_t i = 0; i < art.size(); ++i) {
        const auto& c = cases[i];
        // Cleared for each colour, so Present() shows only the flags this one classification set.
        ResetInkTable(&table);
        EXPECT_EQ(ClassifyInkColor(FillOf(art[i]), &table), c.kind) << c.name;
        std::set<int32_t> expected{c.kind};
        if (c.silver) expected.insert(kSilverInk);
        EXPECT_EQ(Present(), expected) << c.name;
    }
    // A fixed name shown as another is not that ink.
    Open(InkPage().Colour("CutContour", "Cut line").Layer(Filled("CutContour")).Svg());
    EXPECT_EQ(ClassifyInkColor(FillOf(Art()[0]), &table), kProcessInk);
}

// An RGB fill, a gray fill and a CMYK fill of zero are all process ink even in strict mode, and
// only the process flag is set.
TEST_F(InkClassificationTest, ProcessColoursAndPatternsArePrinted4) {
    Open(InkPage()
             .Layer("<path d='M0 0 L1 1' fill='#f00'/><path d='M0 0 L1 1' fill='#000' "
                    "qm:fill-gray='0'/><path d='M0 0 L1 1' fill='#000' qm:fill-cmyk='0 0 0 0'/>")
             .Svg());
    for (AIArtHandle art : Art()) {
        ResetInkTable(&table);
        EXPECT_EQ(ClassifyInkColorStrict(FillOf(art), &table), kProcessInk);
        EXPECT_EQ(Present(), std::set<int32_t>{kProcessInk});
    }
}

// The cases show that a gradient stands for a spot when its only other colour is a zero gray or a
// zero CMYK, or when it runs between two tints of the same spot. For example, "RawWhite" to gray
// 0.1 is process ink when lenient and an error when strict. Two different spots, RGB white, or a
// spot between two process stops fail the same way, while gradients of process colours only stay
// process ink in both modes.
TEST_F(InkClassificationTest, TwoStopGradientsStandForOneSpotColour) {
    const struct {
        std::vector<std::string> stops;
        int32_t lenient, strict;
    } cases[] = {
        {{"custom='RawWhite'", "gray='0'"}, kWhiteInk, kWhiteInk},
        {{"custom='RawWhite'", "gray='0.1'"}, kProcessInk, kStrictError},
        {{"gray='0'", "custom='RawClear'"}, kClearInk, kClearInk},
        {{"cmyk='0 0 0 0'", "custom='RawClear'"}, kClearInk, kClearInk},
        {{"cmyk='0 0 0.01 0'", "custom='RawClear'"}, kProcessInk, kStrictError},
        {{"custom='RawWhite' tint='0.5'", "custom='RawWhite' tint='1'"}, kWhiteInk, kWhiteInk},
        {{"custom='RawWhite'", "custom='RDG_WHITE'"}, kProcessInk, kStrictError},
        {{"rgb='1 1 1'", "custom='RawWhite'"}, kProcessInk, kStrictError},
        {{"gray='0'", "gray='1'"}, kProcessInk, kProcessInk},
        {{"gray='0'", "cmyk='0 1 0 0'", "gray='1'"}, kProcessInk, kProcessInk},
        {{"gray='0'", "custom='RawWhite'", "gray='0'"}, kProcessInk, kStrictError},
        {{"custom='RVW-MT-12A'", "gray='0'"}, kLibraryInk, kLibraryInk},
    };
    InkPage page;
    // Each colour is declared once and shared by all the gradients that name it.
    page.Colour("RawWhite").Colour("RDG_WHITE").Colour("RawClear").Colour("RVW-MT-12A");
    std::string body;
    for (size_t i = 0; i < std::size(cases); ++i) {
        page.Gradient(cases[i].stops);
        // Gradient i is defined by the i-th Gradient call, and prepending keeps art[i] matched to
        // cases[i].
        body = GradientFilled(int(i)) + body;
    }
    Open(page.Layer(body).Svg());
    std::vector<AIArtHandle> art = Art();
    ASSERT_EQ(art.size(), std::size(cases));
    for (size_t i = 0; i < art.size(); ++i) {
        ResetInkTable(&table);
        EXPECT_EQ(ClassifyInkColor(FillOf(art[i]), &table), cases[i].lenient) << "case " << i;
        // The strict call follows the lenient one on the same table without a reset; only its
        // return value is checked here.
        EXPECT_EQ(ClassifyInkColorStrict(FillOf(art[i]), &table), cases[i].strict) << "case " << i;
    }
}

// The cases show that "A" and "J" are silver, while "K", lowercase "a" and a digit are plain. A
// name that ends after nine characters counts as silver, shorter names as plain, and names without
// the "RVW-MT-" prefix are neither.
TEST_F(InkClassificationTest, MetallicLibraryColoursAreSilverOrPlainByTheirTenthCharacter) {
    const struct {
        const char* name;
        bool silver, plain;
    } cases[] = {
        {"RVW-MT-12A", true, false}, {"RVW-MT-12J", true, false}, {"RVW-MT-12K", false, true},
        {"RVW-MT-12a", false, true}, {"RVW-MT-123", false, true}, {"RVW-MT-12", true, false},
        {"RVW-MT-1", false, true},   {"RVW-MT-", false, true},    {"L-01B", false, false},
        {"RawSilver", false, false},
    };
    InkPage page;
    std::string body;
    for (const auto& c : cases) {
        page.Colour(c.name);
        body = Filled(c.name) + body;
    }
    // A gradient takes the first custom colour of its stops 0 and 1.
    page.Gradient({"gray='0'", "custom='RVW-MT-12A'"});
    // Gradient 0 runs from gray to RVW-MT-12A, so its first custom colour is 12A and it is silver.
    // Gradient 1 starts with 12K, so it is plain even though 12A follows.
    page.Gradient({"custom='RVW-MT-12K'", "custom='RVW-MT-12A'"});
    // In the markup the process path comes first and the cases last, so front first the order is
    // the cases, then gradient 0, then gradient 1, then the process path.
    body = kProcessPath + GradientFilled(1) + GradientFilled(0) + body;
    Open(page.Layer(body).Svg());
    std::vector<AIArtHandle> art = Art();
    // The three extra objects are the two gradient paths and the process path.
    ASSERT_EQ(art.size(), std::size(cases) + 3);
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(IsSilverLibraryColor(FillOf(art[i])), cases[i].silver) << cases[i].name;
        EXPECT_EQ(IsPlainLibraryColor(FillOf(art[i])), cases[i].plain) << cases[i].name;
    }
    size_t last = std::size(cases) + 2; // back to front: process, gradient 1, gradient 0
    EXPECT_FALSE(IsSilverLibraryColor(FillOf(art[last])));
    EXPECT_FALSE(IsPlainLibraryColor(FillOf(art[last])));
    EXPECT_TRUE(IsPlainLibraryColor(FillOf(art[last - 1])));
    EXPECT_TRUE(IsSilverLibraryColor(FillOf(art[last - 2])));
}

// A colour the host cannot name gets no kind, and the failure reaches the caller's frame: an
// object left without its kind would silently be left out of its file.
TEST_F(InkClassificationTest, AHostFailureGivesTheColourNoKindAndIsRaised) {
    // The colour is read once before any failure is armed, so only the classification calls meet
    // the failing host calls.
    Open(InkPage().Colour("RVW-MT-12A").Layer(Filled("RVW-MT-12A")).Svg());
    AIColor fill = FillOf(Art()[0]);
    host_start_counting(host);
    host_fail_call(host, 1, 'FAIL', "GetCustomColorDisplayName");
    // Lenient classification turns the failed look-up into no kind and sets no flag, while strict
    // classification returns the host's own code.
    EXPECT_EQ(ClassifyInkColor(fill, &table), kNoInk);
    EXPECT_TRUE(Present().empty());
    host_fail_call(host, 1, 'FAIL', "GetCustomColorDisplayName");
    EXPECT_EQ(ClassifyInkColorStrict(fill, &table), int32_t('FAIL'));
    EXPECT_TRUE(Present().empty());
    const std::function<void()> asks[] = {
        [&] { ClassifyInkColor(fill, &table); },
        [&] { IsSilverLibraryColor(fill); },
        [&] { IsPlainLibraryColor(fill); },
    };
    for (const auto& ask : asks) {
        host_fail_call(host, 1, 'FAIL', "GetCustomColorName");
        // The lambda itself returns 0, so a 'FAIL' result means the failure left the call through
        // the guard. This holds for the classifier and for both library tests.
        EXPECT_EQ(RunGuarded([&]() -> int32_t {
                      ask();
                      return 0;
                  }),
                  int32_t('FAIL'));
    }
    EXPECT_TRUE(Present().empty());
    // With nothing failing any more, the same fill is silver again, so the failures left no
    // lasting state behind.
    EXPECT_TRUE(IsSilverLibraryColor(fill));
}

// ---- The document ---------------------------------------------------------------------------

TEST_F(InkClassificationTest, ScanListsTheInksInUseInOutputOrder) {
    // Entries come in kind order, 1 to 8, however the paths were stacked. Two different kinds
    // share the code "01".
    EXPECT_EQ(Scan(EveryInk()), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(Codes(), (std::vector<std::string>{"06", "01", "03", "05", "04", "01", "02", "99"}));

    EXPECT_EQ(Scan(InkPage().Layer(kProcessPath)), std::vector<int32_t>{kProcessInk});
    EXPECT_EQ(Codes(), std::vector<std::string>{"05"});
    // Filled white, stroked with the cut contour.
    EXPECT_EQ(Scan(InkPage()
                       .Colour("RawWhite")
                       .Colour("CutContour")
                       .Layer(Filled("RawWhite", "stroke='#000' qm:stroke-custom='CutContour'"))),
              (std::vector<int32_t>{kWhiteInk, kCutContourInk}));
    // A metallic library colour adds the silver kind before its own library kind.
    EXPECT_EQ(Scan(InkPage().Colour("RVW-MT-12A").Layer(Filled("RVW-MT-12A"))),
              (std::vector<int32_t>{kSilverInk, kLibraryInk}));
    // A compound path with a hole is counted once, as clear ink.
    EXPECT_EQ(Scan(InkPage()
                       .Colour("RawClear")
                       .Layer("<path fill-rule='evenodd' "
                              "fill='#000' "
                              "qm:fill-custom='RawClear' "
                              "d='M0 0 L9 0 L9 -9 Z M2 -2 L4 -2 L4 -4 Z'/>")),
              std::vector<int32_t>{kClearInk});
}

// A scan asks for each colour's name once, but not past a failed look-up nor past its own end.
TEST_F(InkClassificationTest, NamesAreAskedAgainAfterAFailureAndInEachScan) {
    // Both paths use the same colour, so a successful scan lists it only once.
    Open(InkPage().Colour("RawWhite").Layer(Filled("RawWhite") + Filled("RawWhite")).Svg());
    host_fail_call(host, 1, 'FAIL', "GetCustomColorDisplayName");
    host_start_counting(host);
    ResetInkTable(&table);
    EXPECT_EQ(ScanDocumentInks(&table, 0), int32_t('FAIL'));
    // The scan after the failed one succeeds, so a failed look-up is not remembered.
    ResetInkTable(&table);
    EXPECT_EQ(ScanDocumentInks(&table, 0), 0);
    EXPECT_EQ(Kinds(), std::vector<int32_t>{kWhiteInk});

    {
        // Renames the colour both paths share. The HostString is scoped to this block, so it ends
        // before the next scan.
        HostString clear("RawClear");
        ASSERT_EQ(sAICustomColor->SetCustomColorName(FillOf(Art()[0]).c.c.color, clear.ref), 0);
    }
    ResetInkTable(&table);
    EXPECT_EQ(ScanDocumentInks(&table, 0), 0);
    EXPECT_EQ(Kinds(), std::vector<int32_t>{kClearInk});
}

// Each hidden case sits on a layer beside a visible process path, so the scan is expected to list
// exactly the process kind. The white path adds nothing whether it is hidden, locked, in a hidden
// group or on a hidden layer.
TEST_F(InkClassificationTest, HiddenAndLockedArtAndHiddenLayersAddNothing) {
    const char* hidden[] = {
        "<path d='M0 0 L1 1' fill='#000' qm:fill-custom='RawWhite' style='display:none'/>",
        "<path d='M0 0 L1 1' fill='#000' qm:fill-custom='RawWhite' sodipodi:insensitive='true'/>",
        "<g style='display:none'><path d='M0 0 L1 1' fill='#000' qm:fill-custom='RawWhite'/></g>",
    };
    for (const char* body : hidden)
        EXPECT_EQ(Scan(InkPage().Colour("RawWhite").Layer(kProcessPath).Layer(body)),
                  std::vector<int32_t>{kProcessInk})
            << body;
    EXPECT_EQ(Scan(InkPage()
                       .Colour("RawWhite")
                       .Layer(kProcessPath)
                       .Layer(Filled("RawWhite"), "style='display:none'")),
              std::vector<int32_t>{kProcessInk});
    // Only the path's own lock counts: in a locked group it is printed all the same.
    EXPECT_EQ(Scan(InkPage()
                       .Colour("RawWhite")
                       .Layer("<g sodipodi:insensitive='true'>" + Filled("RawWhite") + "</g>")),
              std::vector<int32_t>{kWhiteInk});
}

TEST_F(InkClassificationTest, EmbeddedRastersArePrintedAsProcessLinkedPicturesAreNot) {
    // An embedded raster counts as process ink.
    EXPECT_EQ(Scan(InkPage().Layer("<image width='10' height='10' qm:raster='1 1 0 8 1' "
                                   "qm:pixels='AA=='/>")),
              std::vector<int32_t>{kProcessInk});
    // The same 1-by-1 raster is written as a PNG in the fixture's folder, so the linked image's
    // href resolves. A linked picture still adds no ink.
    qmdoc::RasterInfo info{1, 1, 0, 8, 1};
    uint8_t pixel = 0;
    std::ofstream(folder / "pic.png", std::ios::binary) << qmio::EncodePng(info, &pixel);
    EXPECT_EQ(Scan(InkPage().Layer("<image width='10' height='10' href='pic.png'/>")),
              std::vector<int32_t>{});
    // A hidden embedded raster adds no ink either.
    EXPECT_EQ(Scan(InkPage().Layer("<image width='10' height='10' qm:raster='1 1 0 8 1' "
                                   "qm:pixels='AA==' style='display:none'/>")),
              std::vector<int32_t>{});
}

TEST_F(InkClassificationTest, AGradientThatStandsForNoSpotColourStopsTheScan) {
    for (const char* paint :
         {"fill='#000' qm:fill-gradient='0' qm:fill-gradient-paint='0 0 0 10 0 0 1 0 0 1 0 0'",
          "fill='none' stroke='#000' qm:stroke-gradient='0' "
          "qm:stroke-gradient-paint='0 0 0 10 0 0 1 0 0 1 0 0'"}) {
        // The gradient runs from "RawWhite" to gray 0.1, which stands for no spot colour. Whether
        // it fills or strokes the path, the scan fails with the strict error.
        InkPage page;
        page.Colour("RawWhite").Gradient({"custom='RawWhite'", "gray='0.1'"});
        Open(page.Layer(std::string(kProcessPath) + "<path d='M0 0 L1 1' " + paint + "/>").Svg());
        ResetInkTable(&table);
        EXPECT_EQ(ScanDocumentInks(&table, 0), kStrictError) << paint;
        // A failed scan lists nothing, not even the process path that was seen before it.
        EXPECT_EQ(table.count, 0);
    }
    // Hidden, it is not looked at.
    InkPage page;
    page.Colour("RawWhite").Gradient({"custom='RawWhite'", "gray='0.1'"});
    // Once hidden, the same gradient is not classified, so the scan succeeds with the process path
    // alone.
    EXPECT_EQ(Scan(page.Layer(kProcessPath + GradientFilled(0, "style='display:none'"))),
              std::vector<int32_t>{kProcessInk});
}

// A colour the host cannot name ends the scan with the host's error, rather than leave its
// ink's file out of the export.
TEST_F(InkClassificationTest, AColourTheHostCannotNameEndsTheScan) {
    // A process path comes before the white one, and the failed scan lists neither.
    Open(InkPage().Colour("RawWhite").Layer(std::string(kProcessPath) + Filled("RawWhite")).Svg());
    host_fail_call(host, 1, 'FAIL', "GetCustomColorDisplayName");
    host_start_counting(host);
    EXPECT_EQ(ScanDocumentInks(&table, 0), int32_t('FAIL'));
    EXPECT_EQ(table.count, 0);
}

// All cases use the same EveryInk page with two relief paths and the Relief form. Only the place
// of kind 9 changes: after entry 6 for every mode except 2, which puts it after entry 3.
TEST_F(InkClassificationTest, ReliefFileFollowsTopWhiteOrSilverByTheMode) {
    InkPage all = EveryInk();
    table.form = InkTableForm::Relief;
    const struct {
        int32_t mode; // 0: not set
        std::vector<int32_t> kinds;
    } cases[] = {
        {0, {1, 2, 3, 4, 5, 6, 9, 7, 8}},
        {1, {1, 2, 3, 4, 5, 6, 9, 7, 8}},
        {2, {1, 2, 3, 9, 4, 5, 6, 7, 8}},
        {3, {1, 2, 3, 4, 5, 6, 9, 7, 8}},
    };
    for (const auto& c : cases) {
        // Mode 0 writes no preference and comes first, before any other case has stored one. The
        // value stored by each case stays for the cases after it.
        if (c.mode != 0) {
            ASSERT_EQ(PutIntegerPref("25DQMOutputMode", c.mode), 0);
        }
        EXPECT_EQ(Scan(all, 2), c.kinds) << "mode " << c.mode;
        // Entry 3 in mode 2, and entry 6 otherwise, is where kind 9 stands, and its code is "30".
        EXPECT_STREQ(table.entries[c.mode == 2 ? 3 : 6].code, "30");
    }
    // Without relief paths, and in the Output table, there is no relief file.
    EXPECT_EQ(Scan(InkPage().Layer(kProcessPath), 0), std::vector<int32_t>{kProcessInk});
    table.form = InkTableForm::Output;
    EXPECT_EQ(Scan(InkPage().Layer(kProcessPath), 2), std::vector<int32_t>{kProcessInk});
}

TEST_F(InkClassificationTest, ResetsClearFlagsOrTheWholeTable) {
    EXPECT_EQ(Scan(InkPage().Colour("RawWhite").Layer(Filled("RawWhite") + kProcessPath)),
              (std::vector<int32_t>{kWhiteInk, kProcessInk}));
    // ResetInkFlags clears only the present flags; the two listed entries stay.
    ResetInkFlags(&table);
    EXPECT_TRUE(Present().empty());
    EXPECT_EQ(table.count, 2);
    table.present[kWhiteInk] = true;
    table.reliefAfterSilver = true;
    // ResetInkTable clears the flags, the relief placement and the count, and blanks the first
    // entry's kind and code.
    ResetInkTable(&table);
    EXPECT_TRUE(Present().empty());
    EXPECT_FALSE(table.reliefAfterSilver);
    EXPECT_EQ(table.count, 0);
    EXPECT_EQ(table.entries[0].kind, kNoInk);
    EXPECT_STREQ(table.entries[0].code, "");
}

TEST_F(InkClassificationTest, TheListNeverGrowsPastTheTable) {
    // Building the list twice from the same eight flags still gives eight entries, so a build
    // replaces the list instead of adding to it.
    for (int32_t kind = 1; kind <= 8; ++kind)
        table.present[size_t(kind)] = true;
    BuildInkLayerList(&table);
    BuildInkLayerList(&table);
    EXPECT_EQ(table.count, 8);
    // A fresh Relief table is built with both relief placements set. It still gets exactly one
    // relief entry, 8 + 1 = 9 entries, even when built twice.
    table = InkTable{InkTableForm::Relief};
    table.present = {false, true, true, true, true, true, true, true, true};
    table.reliefAfterSilver = table.reliefAfterTopWhite = true;
    BuildInkLayerList(&table);
    BuildInkLayerList(&table);
    EXPECT_EQ(table.count, 9);
    EXPECT_EQ(std::count_if(table.entries.begin(), table.entries.end(),
                            [](const InkLayerEntry& e) { return e.kind == kReliefInk; }),
              1);
}

} // namespace
