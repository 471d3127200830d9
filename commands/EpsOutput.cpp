/*
 * Writes the document as EPS, either as one file of all its art or as one file per ink found by
 * the ink scan, chosen by the print-layer setting. Both ways take the document's bounds, refuse
 * bounds that truncate to zero, ask for a file name in a save dialog, add a layer holding an
 * unpainted rectangle of those bounds, and select the host's EPS format before writing. An undo at
 * the end takes back the changes made for writing. The layered way also outlines text first and
 * saves every layer's five states; for each ink it prepares the layers, writes, undoes, restores
 * the states and outlines text again. Raises become codes, and the cancel and silent codes are
 * never reported.
 */
#include "EpsOutput.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "ArtPreparation.h"
#include "ArtQueries.h"
#include "ArtSets.h"
#include "Commands.h"
#include "ErrorCodes.h"
#include "ErrorReport.h"
#include "ErrorTrap.h"
#include "InkClassification.h"
#include "InkLayerPreparation.h"
#include "PluginGlobals.h"
#include "Preferences.h"
#include "SpotColours.h"
#include "SuiteLayouts.h"
#include "SuitePointers.h"
#include "code_page.h"
#include "local_time.h"
#include "path_parts.h"
#include "save_file_dialog.h"

#include "AIFileFormat.h"
#include "AIFilePath.h"
#include "AIGroup.h"
#include "AILayer.h"
#include "AIPath.h"
#include "AIPathStyle.h"
#include "AIRealMath.h"

namespace {

// Compared with each host format's name to find the format, and passed again to every write.
constexpr const char* kEpsFormat = "Adobe Illustrator EPSF";
// A host condition that ends an export without a message.
constexpr int32_t kSilentError = 129;

// The five states of one layer, put back after every file of a layered export.
struct LayerState {
    // Each field is copied from the host's boolean when saved and handed back to it by Restore.
    int32_t visible, preview, editable, printed, isTemplate;
};

void ReportUnlessSilent(int32_t error) {
    if (error != 0 && error != kUserCanceledError && error != kSilentError) ReportError(error);
}

// The undo that ends an export takes back what was changed for writing (outlined text, the
// bounds layer); when it fails the document stays changed, which the user must hear of.
void UndoExportChanges() {
    if (AIErr error = sAIUndo->UndoChanges()) ReportError(error);
}

void RaiseUnlessFits(size_t length, size_t capacity) {
    // A length equal to the capacity fails as well, since the terminator needs one more byte:
    // capacity 4 holds at most 3 characters.
    if (length >= capacity) RaiseError(kFileNameTooLongError);
}

// Appends text to buffer (capacity bytes), or refuses the whole.
void Append(char* buffer, size_t capacity, const char* text) {
    // The buffer must already be terminated; on refusal it is left unchanged, and on success the
    // text's terminator is copied with it.
    size_t used = std::strlen(buffer);
    RaiseUnlessFits(used + std::strlen(text), capacity);
    std::memcpy(buffer + used, text, std::strlen(text) + 1);
}

// A host file path, disposed of with its holder.
struct HostFilePath {
    AIFilePathRef ref = nullptr;
    HostFilePath() { RaiseError(sAIFilePath->NewFilePath(&ref)); }
    HostFilePath(const HostFilePath&) = delete;
    HostFilePath& operator=(const HostFilePath&) = delete;
    ~HostFilePath() {
        if (ref != nullptr) sAIFilePath->DisposeFilePath(ref);
    }
};

// The document's file name without its extension, then ".eps".
void DefaultEpsName(char* name) {
    HostFilePath path;
    RaiseError(sAIDocument->GetDocumentFileSpecification(path.ref));
    RaiseError(sAIFilePath->RemoveExtension(path.ref));
    AIUnicodeStringRef display = nullptr;
    RaiseError(sAIFilePath->GetFileNameForDisplay(path.ref, &display));
    // name must hold kEpsNameSize bytes. The display string is disposed of before any raise, and
    // the host's buffer-too-small error becomes the file-name error.
    AIErr error = sAIUnicodeString->GetPlatformString(display, name, kEpsNameSize);
    sAIUnicodeString->Dispose(display);
    if (error == kSPBufferTooSmallError) error = kFileNameTooLongError;
    RaiseError(error);
    // The four added characters are checked against the same capacity.
    Append(name, kEpsNameSize, ".eps");
}

// The host's EPS format for the writes that follow; nothing when the host has none.
void SelectEpsFormat() {
    ASInt32 count = 0;
    RaiseError(sAIFileFormat->CountFileFormats(&count));
    for (ASInt32 i = 0; i < count; ++i) {
        AIFileFormatHandle format = nullptr;
        const char* name = nullptr;
        RaiseError(sAIFileFormat->GetNthFileFormat(i, &format));
        RaiseError(sAIFileFormat->GetFileFormatName(format, &name));
        // The first format with a matching name is taken, and its parameters are reset to null.
        if (name != nullptr && std::strcmp(name, kEpsFormat) == 0) {
            RaiseError(DocumentSetFileFormat(format));
            RaiseError(DocumentSetFileFormatParameters(nullptr));
            return;
        }
    }
}

void WriteEps(const char* fileName) {
    HostFilePath path;
    HostString text(fileName);
    RaiseError(sAIFilePath->SetFromUnicodeString(path.ref, text.ref, true));
    RaiseError(DocumentWrite(path.ref, kEpsFormat, false));
}

// Bounds that truncate to zero on all four sides hold nothing to print.
void RaiseWhenEmpty(const AIRealRect& bounds) {
    // Truncation is toward zero, so bounds of left 0.4, top 0.9, right -0.7 and bottom 0 all give
    // 0 and count as empty, even though they span an area.
    if (std::trunc(bounds.left) == 0 && std::trunc(bounds.top) == 0 &&
        std::trunc(bounds.right) == 0 && std::trunc(bounds.bottom) == 0) {
        RaiseError(kNoDataError);
    }
}

void AddBoundsLayer(const AIRealRect& bounds) {
    AILayerHandle layer = nullptr;
    // The new layer goes above all others, and the rectangle is placed inside it.
    RaiseError(sAILayer->InsertLayer(nullptr, kPlaceAboveAll, &layer));
    RaiseError(AddBoundsRectangle(layer, bounds));
}

// Joins next into bounds; the first rectangle is taken as it is.
void Join(AIRealRect* bounds, bool* any, const AIRealRect& next) {
    if (*any) {
        // The union is written back into bounds.
        sAIRealMath->AIRealRectUnion(bounds, &next, bounds);
    } else {
        *bounds = next;
        *any = true;
    }
}

// The object after art's subtree inside root, or null.
AIArtHandle NextAfterSubtree(AIArtHandle root, AIArtHandle art) {
    // Climbs from art until some level has a sibling, stopping at root, so siblings of root are
    // never returned.
    for (AIArtHandle at = art; at != nullptr && at != root;) {
        AIArtHandle sibling = nullptr;
        RaiseError(sAIArt->GetArtSibling(at, &sibling));
        if (sibling != nullptr) return sibling;
        RaiseError(sAIArt->GetArtParent(at, &at));
    }
    return nullptr;
}

// The layered file name: base, the count, the time stamp, the 1-based index, the ink code and
// the tail (the relief file's settings; else empty).
void LayerFileName(char* name, const char* base, int32_t count, const char* stamp, int32_t index,
                   const char* code, const char* tail) {
    // Example: base "card", count 3, stamp "142530", index 2, code "X" and no tail give
    // "card_QM_LAYER_03_142530_02_X.eps".
    int length = std::snprintf(name, kEpsNameSize, "%s_QM_LAYER_%02d_%s_%02d_%s%s.eps", base, count,
                               stamp, index, code, tail);
    // snprintf answers the length it would have written, so a length at or above the capacity
    // means the name was cut short; the name is cleared so that no partial name is used.
    if (length < 0 || static_cast<size_t>(length) >= kEpsNameSize) {
        name[0] = '\0';
        RaiseError(kFileNameTooLongError);
    }
}

// A host block of one state record per layer, released with its holder.
struct LayerStates {
    LayerState* states = nullptr;
    ASInt32 count = 0;
    LayerStates() {
        RaiseError(sAILayer->CountLayers(&count));
        void* block = nullptr;
        RaiseError(
            sAIBlock->AllocateBlock(sizeof(LayerState) * static_cast<size_t>(count), &block));
        states = static_cast<LayerState*>(block);
        // Record i belongs to layer index i, which Restore relies on; it uses the saved count, so
        // a layer index the host no longer has is skipped there.
        for (ASInt32 i = count - 1; i >= 0; --i) {
            AILayerHandle layer = nullptr;
            RaiseError(sAILayer->GetNthLayer(i, &layer));
            LayerState& s = states[i];
            AIBoolean value = false;
            RaiseError(sAILayer->GetLayerVisible(layer, &value));
            s.visible = value;
            RaiseError(sAILayer->GetLayerPreview(layer, &value));
            s.preview = value;
            RaiseError(sAILayer->GetLayerEditable(layer, &value));
            s.editable = value;
            RaiseError(sAILayer->GetLayerPrinted(layer, &value));
            s.printed = value;
            RaiseError(sAILayer->GetLayerIsTemplate(layer, &value));
            s.isTemplate = value;
        }
    }
    LayerStates(const LayerStates&) = delete;
    LayerStates& operator=(const LayerStates&) = delete;
    ~LayerStates() {
        if (states != nullptr) sAIBlock->DisposeBlock(states);
    }
    // Results not examined: a layer that cannot take a state keeps the one it has.
    void Restore() const {
        for (ASInt32 i = 0; i < count; ++i) {
            AILayerHandle layer = nullptr;
            // A layer index the host cannot return is skipped.
            if (sAILayer->GetNthLayer(i, &layer) != 0) continue;
            sAILayer->SetLayerVisible(layer, states[i].visible);
            sAILayer->SetLayerPreview(layer, states[i].preview);
            sAILayer->SetLayerEditable(layer, states[i].editable);
            sAILayer->SetLayerPrinted(layer, states[i].printed);
            sAILayer->SetLayerIsTemplate(layer, states[i].isTemplate);
        }
    }
};

void WriteInkFiles(InkTable* table, const AIRealRect& bounds, const char* base, const char* stamp,
                   const LayerStates& layers, const ReliefFile* relief) {
    // j is 1-based for the file name, and the entries are read at j - 1.
    for (int32_t j = 1; j <= table->count; ++j) {
        const InkLayerEntry& entry = table->entries[static_cast<size_t>(j - 1)];
        const bool isRelief = relief != nullptr && entry.kind == kReliefInk;
        char name[kEpsNameSize], tail[kEpsNameSize] = "";
        // The relief file's name tail and preparation are used only for relief-ink entries, and
        // only when a relief file is given.
        if (isRelief) RaiseError(relief->nameTail(tail, sizeof tail));
        LayerFileName(name, base, table->count, stamp, j, entry.code, tail);
        // Each file gets its own bounds layer, which the undo below takes back together with that
        // ink's preparation.
        AddBoundsLayer(bounds);
        RaiseError(isRelief ? relief->prepare() : PrepareInkLayer(entry.kind, table));
        WriteEps(name);
        // A failed undo would leave this ink's picture in the next file.
        RaiseError(sAIUndo->UndoChanges());
        // The states go back after the undo, and text is outlined again because the undo may also
        // have taken back the earlier outlining.
        layers.Restore();
        RaiseError(OutlineTextFrames(0));
    }
}

} // namespace

void GetTimeOfDay(int16_t* hour, int16_t* minute, int16_t* second) {
    // Only the hour, minute and second of the local time are kept, each narrowed to 16 bits.
    LocalTime now = ReadLocalTime();
    *hour = static_cast<int16_t>(now.hour);
    *minute = static_cast<int16_t>(now.minute);
    *second = static_cast<int16_t>(now.second);
}

void CutEpsExtension(char* name) {
    size_t length = std::strlen(name);
    // At most the last five characters are searched, and index 0 never is. Example: "a/b.eps"
    // (length 7) finds the dot at index 3 and becomes "a/b". A '/' met first means there is no
    // extension, and a dot six or more characters from the end is not reached.
    for (size_t i = length; i > 1 && length - i < 5;) {
        --i;
        if (name[i] == '/') return;
        if (name[i] == '.') {
            name[i] = '\0';
            return;
        }
    }
}

bool ChooseEpsFile(const char* defaultName, char* chosen) {
    AIPanelPlatformWindow owner = nullptr;
    // The result of GetPlatformWindow is not checked, so the dialog may have no owner.
    if (gPluginGlobals->launcherPanel != nullptr) {
        sAIPanel->GetPlatformWindow(gPluginGlobals->launcherPanel, &owner);
    }
    char initial[kEpsNameSize] = "";
    // The initial file is the stored folder followed by the default name; if the whole does not
    // fit, it is refused.
    Append(initial, sizeof initial, gPluginGlobals->qmEpsFilePath);
    Append(initial, sizeof initial, defaultName);
    wchar_t file[kEpsNameSize];
    // A conversion that answers 0 is treated as a name too long.
    if (NarrowToWide(initial, -1, file, static_cast<int>(kEpsNameSize)) == 0) {
        RaiseError(kFileNameTooLongError);
    }

    SaveFileDialog dialog;
    dialog.owner = owner;
    dialog.file = file;
    dialog.fileCapacity = kEpsNameSize;
    dialog.filterName = L"eps";
    dialog.defaultExtension = L"eps";
    int dialogError = 0;
    bool ok = ShowSaveFileDialog(dialog, &dialogError);
    // A chosen name the buffer cannot hold is the user's choice refused, not a cancel.
    if (dialogError == ENOBUFS) RaiseError(kFileNameTooLongError);

    // A failed conversion back clears chosen before raising.
    if (WideToNarrow(file, -1, chosen, static_cast<int>(kEpsNameSize)) == 0) {
        chosen[0] = '\0';
        RaiseError(kFileNameTooLongError);
    }
    char drive[kMaxDrive], dir[kMaxDir], folder[kMaxPath];
    // The folder is the drive and directory of chosen, joined again without the file name.
    if (SplitPath(chosen, drive, dir, nullptr, nullptr) != 0 ||
        MakePath(folder, drive, dir, nullptr, nullptr) != 0) {
        RaiseError(kFileNameTooLongError);
    }
    // The folder is copied into the global only when it fits there.
    RaiseUnlessFits(std::strlen(folder), sizeof gPluginGlobals->qmEpsFilePath);
    std::strcpy(gPluginGlobals->qmEpsFilePath, folder);
    // The folder only saves the user a step next time: a store that cannot keep it must not
    // lose the file just chosen.
    PutStringPref("QMEpsFilePath", folder);
    // The folder is stored even when the dialog was cancelled. A cancel or an empty name answers
    // false, and callers then return 0 without writing.
    return ok && chosen[0] != '\0';
}

int32_t GetClipPathBounds(AIArtHandle group, bool* found, AIRealRect* bounds) {
    *found = false;
    *bounds = AIRealRect{};
    return RunGuarded([&]() -> int32_t {
        AIArtHandle child = nullptr;
        RaiseError(sAIArt->GetArtFirstChild(group, &child));
        // Only the group's direct children are looked at; clip paths inside nested groups are not.
        for (; child != nullptr; RaiseError(sAIArt->GetArtSibling(child, &child))) {
            ASInt16 type = TypeOf(child);
            if (type != kPathArt && type != kCompoundPathArt) continue;
            AIBoolean isClip = false;
            RaiseError(sAIPath->GetPathIsClip(child, &isClip));
            if (!isClip) continue;
            AIRealRect childBounds;
            RaiseError(sAIArt->GetArtBounds(child, &childBounds));
            Join(bounds, found, childBounds);
        }
        return 0;
    });
}

int32_t GetLayerArtBounds(AILayerHandle layer, AIRealRect* bounds) {
    bool found = false;
    // Whether anything was found is dropped, so a layer without art gives the zero rectangle.
    return FindLayerArtBounds(layer, &found, bounds);
}

int32_t FindLayerArtBounds(AILayerHandle layer, bool* found, AIRealRect* bounds) {
    *bounds = AIRealRect{};
    *found = false;
    return RunGuarded([&]() -> int32_t {
        AIArtHandle root = nullptr, art = nullptr;
        RaiseError(sAIArt->GetFirstArtOfLayer(layer, &root));
        // The walk starts at root's first child, so the layer's group never adds its own bounds.
        RaiseError(NextArtInSubtree(root, root, &art));
        bool& any = *found;
        while (art != nullptr) {
            AIRealRect part;
            // A clipped group that has a clip path counts as the bounds of its clip paths, and its
            // contents are skipped; any other group is entered and adds nothing itself.
            if (TypeOf(art) == kGroupArt) {
                AIBoolean clipped = false;
                bool found = false;
                RaiseError(sAIGroup->GetGroupClipped(art, &clipped));
                if (clipped) RaiseError(GetClipPathBounds(art, &found, &part));
                if (found) {
                    Join(bounds, &any, part);
                    art = NextAfterSubtree(root, art);
                    continue;
                }
            } else {
                RaiseError(sAIArt->GetArtBounds(art, &part));
                Join(bounds, &any, part);
            }
            RaiseError(NextArtInSubtree(root, art, &art));
        }
        return 0;
    });
}

int32_t GetDocumentArtBounds(AIRealRect* bounds) {
    *bounds = AIRealRect{};
    return RunGuarded([&]() -> int32_t {
        ASInt32 count = 0;
        RaiseError(sAILayer->CountLayers(&count));
        for (ASInt32 i = 0; i < count; ++i) {
            AILayerHandle layer = nullptr;
            AIRealRect part;
            RaiseError(sAILayer->GetNthLayer(i, &layer));
            RaiseError(GetLayerArtBounds(layer, &part));
            // The first layer's rectangle is taken as it is; later layers only widen it.
            if (i == 0) {
                *bounds = part;
                continue;
            }
            bounds->left = std::min(bounds->left, part.left);
            // Top takes the larger value and bottom the smaller, since top lies above bottom: tops
            // of 500 and 700 give 700.
            bounds->top = std::max(bounds->top, part.top);
            bounds->right = std::max(bounds->right, part.right);
            bounds->bottom = std::min(bounds->bottom, part.bottom);
        }
        return 0;
    });
}

int32_t AddBoundsRectangle(AILayerHandle layer, const AIRealRect& bounds) {
    return RunGuarded([&]() -> int32_t {
        AIArtHandle group = nullptr, path = nullptr;
        RaiseError(sAIArt->GetFirstArtOfLayer(layer, &group));
        RaiseError(sAIArt->NewArt(kPathArt, kPlaceInsideOnTop, group, &path));
        // Each segment's in and out handles equal its point and each is a corner, so the sides are
        // straight; closing the path below gives the fourth side.
        const AIRealPoint corners[4] = {{bounds.left, bounds.bottom},
                                        {bounds.left, bounds.top},
                                        {bounds.right, bounds.top},
                                        {bounds.right, bounds.bottom}};
        AIPathSegment segments[4];
        for (int i = 0; i < 4; ++i)
            segments[i] = AIPathSegment{corners[i], corners[i], corners[i], true};
        RaiseError(sAIPath->SetPathSegments(path, 0, 4, segments));
        RaiseError(sAIPath->SetPathClosed(path, true));
        AIPathStyle style = StyleOf(path);
        // With neither fill nor stroke, the rectangle paints nothing.
        style.fillPaint = false;
        style.strokePaint = false;
        RaiseError(sAIPathStyle->SetPathStyle(path, &style));
        return 0;
    });
}

int32_t ExportWholeDocument() {
    int32_t result = RunGuarded([]() -> int32_t {
        AIRealRect bounds;
        RaiseError(GetDocumentArtBounds(&bounds));
        RaiseWhenEmpty(bounds);
        char defaultName[kEpsNameSize] = "";
        DefaultEpsName(defaultName);
        char chosen[kEpsNameSize] = "";
        // A cancelled dialog returns before anything is added; the undo below still runs.
        if (!ChooseEpsFile(defaultName, chosen)) return 0;
        AddBoundsLayer(bounds);
        SelectEpsFormat();
        WriteEps(chosen);
        return 0;
    });
    ReportUnlessSilent(result);
    // The undo runs after success, cancel and failure alike, taking back the bounds layer.
    UndoExportChanges();
    // Always 0, because errors are reported here rather than passed on to OutputCommand.
    return 0;
}

int32_t ExportInkLayers() {
    InkTable table;
    return ExportLayeredFiles(&table, nullptr);
}

int32_t ExportLayeredFiles(InkTable* tableIn, const ReliefFile* relief) {
    InkTable& table = *tableIn;
    // The table is emptied both before the export and after it, whatever the result.
    ResetInkTable(&table);
    int32_t result = RunGuarded([&]() -> int32_t {
        // The layer states are read before text is outlined or any ink is prepared.
        LayerStates layers;
        AIRealRect bounds;
        RaiseError(GetDocumentArtBounds(&bounds));
        RaiseWhenEmpty(bounds);
        RaiseError(OutlineTextFrames(0));
        char base[kEpsNameSize] = "";
        DefaultEpsName(base);
        int16_t hour = 0, minute = 0, second = 0;
        GetTimeOfDay(&hour, &minute, &second);
        // Six digits and a terminator fit in 8 bytes: 9:05:03 gives "090503".
        char stamp[8];
        // Unsigned, so a negative reading cannot widen a field past its two digits.
        std::snprintf(stamp, sizeof stamp, "%02u%02u%02u", unsigned(hour) % 100u,
                      unsigned(minute) % 100u, unsigned(second) % 100u);
        // The relief's path count is passed only when a relief file is given; otherwise 0.
        RaiseError(ScanDocumentInks(&table, relief != nullptr ? relief->pathCount : 0));
        char chosen[kEpsNameSize] = "";
        if (!ChooseEpsFile(base, chosen)) return 0;
        // The chosen name loses its extension because it serves as the base of every ink file.
        CutEpsExtension(chosen);
        SelectEpsFormat();
        WriteInkFiles(&table, bounds, chosen, stamp, layers, relief);
        return 0;
    });
    ReportUnlessSilent(result);
    ResetInkTable(&table);
    UndoExportChanges();
    return 0;
}

void OutputCommand() {
    int32_t result = RunGuarded([]() -> int32_t {
        RaiseError(gPluginGlobals->printLayerCheck ? ExportInkLayers() : ExportWholeDocument());
        return 0;
    });
    // A failure other than the cancel is reported, and both the cancel and a failure end with an
    // undo of the document's changes.
    if (result == 0) return;
    if (result != kUserCanceledError) ReportError(result);
    sAIUndo->UndoChanges();
}
