// Which inks a document prints with, and in which order the layered exports write their files.
//
// Every painted fill and stroke is classified by the display name of the spot colour that
// paints it (or that a two-stop gradient stands for); everything else is process. The scan of
// a document sets a table's present flags and turns them into the ordered list of files.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "AIColor.h"

enum InkKind : int32_t {
    kNoInk = 0,
    kPrimerInk = 1,
    kWhiteInk = 2,
    kSilverInk = 3,
    kProcessInk = 4,
    kLibraryInk = 5,
    kTopWhiteInk = 6,
    kClearInk = 7,
    kCutContourInk = 8,
    kReliefInk = 9, // never a colour's kind: added by the 2.5D export for its relief paths
};

// The two digits an ink's files carry in their names ("" for kNoInk). White and top white
// share "01"; their files differ by index.
const char* InkFileCode(int32_t kind);

struct InkLayerEntry {
    int32_t kind;
    char code[4];
};

// The Output command's table lists at most the eight colour kinds; the 2.5D export's one more,
// its relief file, placed after silver or after top white.
enum class InkTableForm { Output, Relief };

struct InkTable {
    InkTableForm form = InkTableForm::Output;
    std::array<bool, 9> present{}; // by kind, 1 to 8
    bool reliefAfterSilver = false;
    bool reliefAfterTopWhite = false;
    int32_t count = 0;
    std::array<InkLayerEntry, 9> entries{};
};

size_t InkTableCapacity(const InkTable& table);

// Classifies one fill or stroke colour and sets its kind's present flag (a library colour
// named "RVW-MT-..." sets silver as well). A host error gives kNoInk, sets nothing and is
// raised into the caller's frame: an object left without its kind would be left out of its
// file with no word.
int32_t ClassifyInkColor(const AIColor& color, InkTable* table);
// The same, but a gradient that holds a custom colour without standing for one spot colour
// gives 0x700B. Returns the kind, or the error code (0x700B or the host's) instead.
int32_t ClassifyInkColorStrict(const AIColor& color, InkTable* table);

// The built-in library colours, compared exactly; any name beginning "RVW-MT-" as well.
bool IsLibraryColorName(const char* name);
// The library names as held: every name but the "Or" series and the Orange and Red families,
// then those (649 and 108 names, sorted).
const std::array<std::vector<std::string>, 2>& LibraryColorNameLists();

// "RVW-MT-" colours (a custom colour, or the first custom colour among a gradient's stops 0
// and 1): silver when the tenth character is A to J or the name is exactly nine characters
// long, plain otherwise. False for every other colour; a host error is raised into the
// caller's frame (false without one).
bool IsSilverLibraryColor(const AIColor& color);
bool IsPlainLibraryColor(const AIColor& color);

// Classifies every visible, unlocked path and marks embedded rasters as process, then builds
// the list. reliefPathCount > 0 with the relief table places the relief file by the preference
// "25DQMOutputMode" (2: after silver; else after top white). Returns 0, 0x700B, or the host's
// error; the list is built only on success.
int32_t ScanDocumentInks(InkTable* table, size_t reliefPathCount);
// Appends one entry per present kind in output order, never past the table's capacity.
void BuildInkLayerList(InkTable* table);

// While one lives, the display name of each custom colour is asked of the host once rather than
// at every classification: for one scan, or one file's preparation, in which no colour is
// renamed. A failed look-up is not kept, so it is asked (and raises) again.
class SpotNameMemo {
  public:
    SpotNameMemo();
    ~SpotNameMemo();
    SpotNameMemo(const SpotNameMemo&) = delete;
    SpotNameMemo& operator=(const SpotNameMemo&) = delete;
    // The held name of colour, or null.
    const std::string* Find(AICustomColorHandle colour) const;
    void Keep(AICustomColorHandle colour, const std::string& name);

  private:
    SpotNameMemo* outer_;
    std::vector<std::pair<AICustomColorHandle, std::string>> names_;
};

// Clears the flags, the count and every entry.
void ResetInkTable(InkTable* table);
// Clears the present and relief flags only.
void ResetInkFlags(InkTable* table);
