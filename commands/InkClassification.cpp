/*
 * Sorts the paint of printing art into ink kinds and turns the kinds found into an ordered list of
 * ink layers with their file codes. A colour is classified by the display name of its custom
 * colour, or of the spot colour a two-stop gradient stands for. Fixed names map to special inks,
 * names in the library lists or with the metallic prefix map to the library ink, and everything
 * else is process ink. ScanDocumentInks walks the path and raster art that is neither hidden nor
 * locked and that prints, sets the table's present flags, and then BuildInkLayerList appends the
 * entries in their fixed order. Display names are cached by SpotNameMemo objects, which stack
 * through a global pointer: the innermost one is used, and the outer one comes back when it ends.
 */
#include "InkClassification.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "ArtQueries.h"
#include "ArtSets.h"
#include "ErrorCodes.h"
#include "ErrorTrap.h"
#include "Preferences.h"
#include "SuitePointers.h"

#include "AIArt.h"
#include "AICustomColor.h"
#include "AIGradient.h"
#include "AILayer.h"
#include "AIPathStyle.h"

namespace {

constexpr std::string_view kMetallicPrefix = "RVW-MT-";

// ---- Library names --------------------------------------------------------------------------

std::array<std::vector<std::string>, 2> MakeLibraryColorNameLists() {
    // Index 1 holds the Orange and Red family names and every series name ending in "Or"; index 0
    // holds the rest. That gives 649 names in list 0 and 108 in list 1.
    std::array<std::vector<std::string>, 2> lists;
    auto add = [&](bool orangeRed, std::string name) {
        lists[orangeRed ? 1 : 0].push_back(std::move(name));
    };
    for (const char* family :
         {"Black", "Blue", "Bronze", "Charcoal", "Gold", "Green", "Olive", "Orange", "Purple",
          "Red", "Rose", "Turquoise", "Vermillion", "Violet"}) {
        bool orangeRed = std::strcmp(family, "Orange") == 0 || std::strcmp(family, "Red") == 0;
        for (int number = 1; number <= 5; ++number) {
            char name[16];
            // For example, family "Red" with number 3 gives "Red_03", which goes to list 1.
            std::snprintf(name, sizeof name, "%s_%02d", family, number);
            add(orangeRed, name);
        }
    }
    add(false, "Silver_01");
    for (const char* series : {"L-", "S-"}) {
        for (int number = 1; number <= 49; ++number) {
            for (const char* suffix : {"B", "C", "G", "M", "R", "Y", "Or"}) {
                char name[16];
                // For example, series "L-" with number 7 gives "L-07B" in list 0 and "L-07Or" in
                // list 1.
                std::snprintf(name, sizeof name, "%s%02d%s", series, number, suffix);
                add(std::strcmp(suffix, "Or") == 0, name);
            }
        }
    }
    // Sorted so that IsLibraryColorName can use binary_search.
    for (auto& list : lists)
        std::sort(list.begin(), list.end());
    return lists;
}

// ---- Host strings ---------------------------------------------------------------------------

// A string the host hands out, disposed of with its holder.
struct HeldHostString {
    AIUnicodeStringRef ref = nullptr;
    HeldHostString() = default;
    HeldHostString(const HeldHostString&) = delete;
    HeldHostString& operator=(const HeldHostString&) = delete;
    ~HeldHostString() {
        if (ref != nullptr) sAIUnicodeString->Dispose(ref);
    }
};

// The memo that lives innermost, or null.
SpotNameMemo* gSpotNames = nullptr;

// The name the user sees for a custom colour, in the narrow (UTF-8) encoding.
std::string AskDisplayName(AICustomColorHandle color) {
    // Both host strings are disposed of by their holders even when a later call raises.
    HeldHostString name, display;
    RaiseError(sAICustomColor->GetCustomColorName(color, &name.ref));
    RaiseError(sAICustomColor->GetCustomColorDisplayName(name.ref, &display.ref));
    size_t length = 0;
    RaiseError(sAIUnicodeString->GetLength(display.ref, &length));
    std::string text(length * 4 + 1, '\0'); // at most four bytes a character
    RaiseError(sAIUnicodeString->GetPlatformString(display.ref, text.data(), text.size()));
    // The buffer is larger than the text, so the resize cuts it at the terminator. Five one-byte
    // characters leave a 5-byte string out of a 21-byte buffer.
    text.resize(std::strlen(text.c_str()));
    return text;
}

std::string DisplayNameOf(AICustomColorHandle color) {
    // Without a memo the host is asked on every call. With one, the first call for a colour asks
    // the host and keeps the answer, and later calls return the kept copy.
    if (gSpotNames == nullptr) return AskDisplayName(color);
    if (const std::string* held = gSpotNames->Find(color)) return *held;
    std::string name = AskDisplayName(color);
    gSpotNames->Keep(color, name);
    return name;
}

// ---- Colours --------------------------------------------------------------------------------

AIGradientStop NthStop(AIGradientHandle gradient, int16_t n) {
    AIGradientStop stop{};
    RaiseError(sAIGradient->GetNthGradientStop(gradient, n, &stop));
    return stop;
}

bool IsWhiteProcess(const AIColor& color) {
    // A gray colour of 0 and a four-colour value with all four components 0 count as white; every
    // other colour kind counts as not white.
    if (color.kind == kGrayColor) return color.c.g.gray == 0;
    const AIFourColorStyle& f = color.c.f;
    return color.kind == kFourColor && f.cyan == 0 && f.magenta == 0 && f.yellow == 0 &&
           f.black == 0;
}

bool IsGrayOrFour(const AIColor& color) {
    return color.kind == kGrayColor || color.kind == kFourColor;
}

// The spot colour a two-stop gradient stands for: one spot colour, two of the same name, or a
// spot colour and white. Null when it stands for none.
AICustomColorHandle GradientSpot(AIGradientHandle gradient, std::string* name) {
    // For example, a custom "CutContour" stop and a four-colour stop of all zeros give that custom
    // colour and the name "CutContour". Two custom stops with different names give null, but *name
    // has already been set to the first name, so it means nothing when null is returned.
    int16_t count = 0;
    RaiseError(sAIGradient->GetGradientStopCount(gradient, &count));
    if (count != 2) return nullptr;
    AIColor a = NthStop(gradient, 0).color, b = NthStop(gradient, 1).color;
    if (a.kind == kCustomColor && b.kind == kCustomColor) {
        *name = DisplayNameOf(a.c.c.color);
        return DisplayNameOf(b.c.c.color) == *name ? a.c.c.color : nullptr;
    }
    if (a.kind == kCustomColor && IsGrayOrFour(b) && IsWhiteProcess(b)) {
        *name = DisplayNameOf(a.c.c.color);
        return a.c.c.color;
    }
    if (b.kind == kCustomColor && IsGrayOrFour(a) && IsWhiteProcess(a)) {
        *name = DisplayNameOf(b.c.c.color);
        return b.c.c.color;
    }
    return nullptr;
}

void RaiseIfAnyStopIsCustom(AIGradientHandle gradient) {
    // Used only in strict mode: a gradient with any custom stop that is not a recognised spot
    // gradient raises kNotGradientSpecialLayerError.
    int16_t count = 0;
    RaiseError(sAIGradient->GetGradientStopCount(gradient, &count));
    for (int16_t n = 0; n < count; ++n)
        if (NthStop(gradient, n).color.kind == kCustomColor)
            RaiseError(kNotGradientSpecialLayerError);
}

struct SpotName {
    const char* name;
    InkKind kind;
};

// In the order they are compared.
constexpr SpotName kSpotNames[] = {
    {"CutContour", kCutContourInk}, {"RawWhite", kWhiteInk},   {"RDG_WHITE", kWhiteInk},
    {"RawWhite_TOP", kTopWhiteInk}, {"RawSilver", kSilverInk}, {"RDG_MetallicSilver", kSilverInk},
    {"RawClear", kClearInk},        {"RDG_GLOSS", kClearInk},  {"RawPrimer", kPrimerInk},
};

int32_t KindOfSpotName(const std::string& name, InkTable* table) {
    // Whole, case-sensitive strings are compared, so "RawWhite_TOP" does not match "RawWhite" and
    // gets the top white kind.
    for (const SpotName& spot : kSpotNames) {
        if (name == spot.name) {
            table->present[spot.kind] = true;
            return spot.kind;
        }
    }
    // For example, "RVW-MT-X" is a library name by its prefix alone, so it marks both the library
    // and silver inks present and returns the library kind.
    if (IsLibraryColorName(name.c_str())) {
        table->present[kLibraryInk] = true;
        if (name.starts_with(kMetallicPrefix)) table->present[kSilverInk] = true;
        return kLibraryInk;
    }
    table->present[kProcessInk] = true;
    return kProcessInk;
}

int32_t Classify(const AIColor& color, bool strict, InkTable* table) {
    std::string name;
    // Each path marks the kind it returns as present, so a scan only sets flags and never clears
    // them.
    if (color.kind == kCustomColor) return KindOfSpotName(DisplayNameOf(color.c.c.color), table);
    if (color.kind == kGradient) {
        if (GradientSpot(color.c.b.gradient, &name) != nullptr) return KindOfSpotName(name, table);
        // Outside strict mode, a gradient that stands for no spot colour falls through to process
        // ink even when its stops are custom.
        if (strict) RaiseIfAnyStopIsCustom(color.c.b.gradient);
    }
    table->present[kProcessInk] = true;
    return kProcessInk;
}

int32_t GuardedClassify(const AIColor& color, bool strict, InkTable* table, int32_t* kind) {
    // An error raised while classifying becomes the return code, and *kind keeps the caller's
    // value.
    return RunGuarded([&]() -> int32_t {
        *kind = Classify(color, strict, table);
        return 0;
    });
}

// The display name of the custom colour that paints: the colour itself, or the first custom
// colour of a gradient's stops 0 and 1. False when there is none; a host failure is raised.
bool PaintingSpotName(const AIColor& color, std::string* name) {
    AIColor spot = color;
    if (color.kind == kGradient) {
        // Only stops 0 and 1 are looked at, with stop 0 taking precedence when both are custom.
        spot = NthStop(color.c.b.gradient, 0).color;
        if (spot.kind != kCustomColor) spot = NthStop(color.c.b.gradient, 1).color;
    }
    if (spot.kind != kCustomColor) return false;
    *name = DisplayNameOf(spot.c.c.color);
    return true;
}

bool IsSilverMetallicName(const std::string& name) {
    if (!name.starts_with(kMetallicPrefix)) return false;
    // The prefix has 7 characters, so a 9-character name such as "RVW-MT-01" counts as silver.
    // "RVW-MT-01C" also counts, because its character at index 9 lies from 'A' to 'J', while
    // "RVW-MT-01K" does not.
    return name.size() == 9 || (name.size() > 9 && name[9] >= 'A' && name[9] <= 'J');
}

// ---- The scan -------------------------------------------------------------------------------

bool Attribute(AIArtHandle art, int32_t which) {
    ASInt32 value = 0;
    // True when the host reports a nonzero value for the asked attribute bits.
    RaiseError(sAIArt->GetArtUserAttr(art, which, &value));
    return value != 0;
}

// What was found out about the last layer and parent asked about, which the objects that follow
// in tree order mostly share.
struct PrintMemo {
    AILayerHandle layer = nullptr;
    bool layerPrints = false;
    AIArtHandle parent = nullptr;
    bool parentHidden = false;
};

// Whether the object reaches the RIP: its layer visible and printed, and neither it nor any
// group above it hidden, as the whole-document file has it.
bool Prints(AIArtHandle art, PrintMemo& memo) {
    AILayerHandle layer = nullptr;
    RaiseError(sAIArt->GetLayerOfArt(art, &layer));
    // A run of objects on one layer asks the host about that layer once; a new layer replaces the
    // kept answer.
    if (layer != memo.layer) {
        memo.layerPrints = LayerPrints(layer);
        memo.layer = layer;
    }
    // The object's own hidden bit is checked every time and is never memoised.
    if (!memo.layerPrints || Attribute(art, kArtHidden)) return false;
    AIArtHandle parent = ParentOf(art);
    if (parent == nullptr) return true;
    // Only the direct parent is memoised, and HiddenAlongParents covers the groups above it, so
    // siblings that follow each other cost one query.
    if (parent != memo.parent) {
        memo.parent = parent;
        memo.parentHidden = HiddenAlongParents(parent);
    }
    return !memo.parentHidden;
}

// Any failure ends the scan: a colour left without its kind would leave its ink's whole file
// out of the export.
void ClassifyPaint(AIArtHandle path, InkTable* table) {
    AIPathStyle style = StyleOf(path);
    // Fill comes first, then stroke, and an unpainted side is skipped. The returned kind is not
    // needed, because Classify has already set the present flag.
    for (bool fill : {true, false}) {
        if (!(fill ? style.fillPaint : style.strokePaint)) continue;
        int32_t kind = kNoInk;
        RaiseError(GuardedClassify(fill ? style.fill.color : style.stroke.color, true, table, &kind));
    }
}

void ScanArt(ASInt16 type, InkTable* table) {
    // Matches art of the given type whose hidden and locked bits are both clear.
    const AIArtSpec spec{type, kArtHidden | kArtLocked, 0};
    HeldArtSet art;
    RaiseError(GetMatchingArtSet(&spec, 1, &art.set, &art.count));
    PrintMemo memo;
    for (size_t i = 0; i < art.count; ++i) {
        AIArtHandle object = art[i];
        if (!Prints(object, memo)) continue;
        // Raster art always counts as process ink, without looking at its colours.
        if (type == kRasterArt) {
            table->present[kProcessInk] = true;
        } else {
            ClassifyPaint(object, table);
        }
    }
}

void Append(InkTable* table, int32_t kind) {
    // Once the table holds 9 entries in the relief form, or 8 otherwise, further kinds are dropped
    // without an error.
    if (size_t(table->count) >= InkTableCapacity(*table)) return;
    InkLayerEntry& entry = table->entries[size_t(table->count++)];
    entry.kind = kind;
    // The code is copied with snprintf, so it is cut to the size of entry.code and always
    // terminated.
    std::snprintf(entry.code, sizeof entry.code, "%s", InkFileCode(kind));
}

} // namespace

// The constructor pushes this memo and the destructor restores the outer one. Memos must therefore
// end in the reverse order of their creation, as stack objects do.
SpotNameMemo::SpotNameMemo() : outer_(gSpotNames) {
    gSpotNames = this;
}

SpotNameMemo::~SpotNameMemo() {
    gSpotNames = outer_;
}

const std::string* SpotNameMemo::Find(AICustomColorHandle colour) const {
    // A linear search where the first kept entry wins; Keep does not check for duplicates.
    for (const auto& [held, name] : names_)
        if (held == colour) return &name;
    return nullptr;
}

void SpotNameMemo::Keep(AICustomColorHandle colour, const std::string& name) {
    names_.emplace_back(colour, name);
}

const char* InkFileCode(int32_t kind) {
    // Indexed by kind from 0 up to kReliefInk; any kind outside that range gets an empty string.
    static const char* const kCodes[] = {"", "06", "01", "03", "05", "04", "01", "02", "99", "30"};
    return kind >= 0 && kind <= kReliefInk ? kCodes[kind] : "";
}

size_t InkTableCapacity(const InkTable& table) {
    return table.form == InkTableForm::Relief ? 9 : 8;
}

int32_t ClassifyInkColor(const AIColor& color, InkTable* table) {
    int32_t kind = kNoInk;
    // Classified outside strict mode; an error is raised again into the caller's frame instead of
    // being returned.
    int32_t error = GuardedClassify(color, false, table, &kind);
    RaiseError(error);
    return error == 0 ? kind : kNoInk;
}

int32_t ClassifyInkColorStrict(const AIColor& color, InkTable* table) {
    int32_t kind = kNoInk;
    // An error is returned in place of the kind, so the single result is either a kind or an error
    // code.
    int32_t error = GuardedClassify(color, true, table, &kind);
    return error == 0 ? kind : error;
}

const std::array<std::vector<std::string>, 2>& LibraryColorNameLists() {
    static const std::array<std::vector<std::string>, 2> lists = MakeLibraryColorNameLists();
    return lists;
}

bool IsLibraryColorName(const char* name) {
    // Null or empty names are never library names. Any name with the metallic prefix is one,
    // whatever follows; other names must appear in either list.
    if (name == nullptr || *name == '\0') return false;
    std::string_view text(name);
    if (text.starts_with(kMetallicPrefix)) return true;
    for (const auto& list : LibraryColorNameLists())
        if (std::binary_search(list.begin(), list.end(), text)) return true;
    return false;
}

bool IsSilverLibraryColor(const AIColor& color) {
    std::string name;
    return PaintingSpotName(color, &name) && IsSilverMetallicName(name);
}

bool IsPlainLibraryColor(const AIColor& color) {
    std::string name;
    return PaintingSpotName(color, &name) && name.starts_with(kMetallicPrefix) &&
           !IsSilverMetallicName(name);
}

int32_t ScanDocumentInks(InkTable* table, size_t reliefPathCount) {
    return RunGuarded([&]() -> int32_t {
        // The memo lives for the whole scan, so each custom colour's display name is asked of the
        // host once per scan.
        SpotNameMemo names;
        ScanArt(kPathArt, table);
        ScanArt(kRasterArt, table);
        if (table->form == InkTableForm::Relief && reliefPathCount > 0) {
            // Only a preference value of 2 places relief after silver; any other value, including
            // the starting 1, places it after top white. Relief is placed only in the relief form
            // and only with relief paths.
            int32_t mode = 1;
            GetIntegerPref("25DQMOutputMode", &mode);
            if (mode == 2)
                table->reliefAfterSilver = true;
            else
                table->reliefAfterTopWhite = true;
        }
        BuildInkLayerList(table);
        return 0;
    });
}

void BuildInkLayerList(InkTable* table) {
    // For example, with primer, process and cut contour present, in the relief form with
    // reliefAfterSilver set, the entries are primer, relief, process and cut contour. Appending
    // continues from table->count, so the table should be reset before building a second time.
    const bool relief = table->form == InkTableForm::Relief;
    auto appendPresent = [&](int32_t kind) {
        if (table->present[size_t(kind)]) Append(table, kind);
    };
    appendPresent(kPrimerInk);
    appendPresent(kWhiteInk);
    appendPresent(kSilverInk);
    if (relief && table->reliefAfterSilver) Append(table, kReliefInk);
    appendPresent(kProcessInk);
    appendPresent(kLibraryInk);
    appendPresent(kTopWhiteInk);
    // The check on reliefAfterSilver keeps relief from being appended twice when both flags are
    // set.
    if (relief && table->reliefAfterTopWhite && !table->reliefAfterSilver)
        Append(table, kReliefInk);
    appendPresent(kClearInk);
    appendPresent(kCutContourInk);
}

void ResetInkFlags(InkTable* table) {
    // Clears only the flags; entries and count stay as they are.
    table->present = {};
    table->reliefAfterSilver = false;
    table->reliefAfterTopWhite = false;
}

void ResetInkTable(InkTable* table) {
    ResetInkFlags(table);
    // Clears the flags, the count and every entry.
    table->count = 0;
    table->entries = {};
}
