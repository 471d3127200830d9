#include "TraceDialogBuilder.h"

#include <cstring>
#include <initializer_list>
#include <iterator>

#include "ErrorTrap.h"
#include "TraceErrors.h"
#include "TraceGlobals.h"
#include "TraceLanguage.h"
#include "TraceSuites.h"

namespace {

constexpr DialogItemTemplate kEnd = kDialogItemTableEnd;

// The About box.
const DialogItemTemplate kAboutItems[] = {
    {1, 340, 130, 86, 20, kADMTextPushButtonType, "OK", 0, 0},
    {2, 223, 25, 128, 25, kADMPictureStaticType, "", 16064, 0},
    {5, 100, 30, 109, 20, kADMPictureStaticType, "", 16063, 0},
    {6, 24, 102, 318, 16, kADMTextStaticType, "<kAboutOrvaneURL>", 0, 0},
    {4, 24, 70, 413, 32, kADMTextStaticType, "Copyright (C) Orvane. All rights reserved.", 0, 0},
    kEnd,
};

// The trace dialog: preview, overview and their frames, the tools and zoom, the progress bar,
// the details tab's and the easy tab's items, the mode tab strip, OK and Cancel.
const DialogItemTemplate kTraceItems[] = {
    {1, 0, 0, 0, 0, kADMTextPushButtonType, "", 0, 0},
    {2, 10, 30, 420, 500, kADMUserType, "", 0, 0},
    {3, 442, 30, 342, 150, kADMUserType, "", 0, 0},
    {28, 6, 10, 428, 15, kADMUserType, "", 0, 0},
    {76, 6, 25, 0, 509, kADMFrameType, "", 0, 0},
    {77, 434, 25, 0, 509, kADMFrameType, "", 0, 0},
    {78, 6, 534, 428, 0, kADMFrameType, "", 0, 0},
    {29, 438, 10, 350, 15, kADMUserType, "", 0, 0},
    {79, 438, 25, 0, 159, kADMFrameType, "", 0, 0},
    {80, 788, 25, 0, 159, kADMFrameType, "", 0, 0},
    {81, 438, 184, 350, 0, kADMFrameType, "", 0, 0},
    {5, 8, 542, 32, 32, kADMPictureRadioButtonType, "<kOutlineArrowToolTip>", 0, 0},
    {6, 46, 542, 32, 32, kADMPictureRadioButtonType, "<kOutlineZoomToolTip>", 0, 0},
    {7, 84, 542, 32, 32, kADMPictureRadioButtonType, "<kOutlineHandToolTip>", 0, 0},
    {40, 130, 550, 300, 16, kADMUserType, "", 0, 0},
    {8, 485, 187, 20, 20, kADMPicturePushButtonType, "", 16062, 0},
    {10, 715, 187, 20, 20, kADMPicturePushButtonType, "", 16061, 0},
    {9, 520, 192, 180, 17, kADMSliderType, "", 0, 0},
    {41, 442, 240, 342, 110, kADMFrameType, "<kOutlineSelectAreaFrameText>", 4, 0},
    {42, 442, 355, 342, 135, kADMFrameType, "<kOutlineParaFrameText>", 4, 0},
    {12, 450, 255, 110, 16, kADMTextRadioButtonType, "<kOutlineSelectAllRButtonText>", 0, 0},
    {13, 560, 255, 110, 16, kADMTextRadioButtonType, "<kOutlineSelectSCRButtonText>", 0, 0},
    {14, 676, 255, 106, 16, kADMTextRadioButtonType, "<kOutlineSelectPCRButtonText>", 0, 0},
    {15, 454, 290, 60, 20, kADMSpinEditType, "", 0, 0},
    {16, 524, 285, 240, 17, kADMSliderType, "", 0, 0},
    {49, 529, 300, 115, 18, kADMTextStaticType, "<kOutlineThresholdSmallText>", 0, 0},
    {50, 644, 300, 115, 18, kADMTextStaticType, "<kOutlineThresholdLargeText>", 2, 0},
    {51, 454, 320, 100, 20, kADMTextPushButtonType, "<kOutlineTureSelectAreaText>", 0, 0},
    {17, 564, 322, 130, 16, kADMTextCheckBoxType, "<kOutlineUnevennessCheckText>", 0, 0},
    {20, 450, 375, 110, 16, kADMTextRadioButtonType, "<kOutlineRecomendRButtonText>", 0, 0},
    {21, 560, 375, 85, 16, kADMTextRadioButtonType, "<kOutlineParticularsRButtonText>", 0, 0},
    {54, 730, 371, 32, 32, kADMPictureCheckBoxButtonType, "<kOutlineOutlineModeText>", 0, 0},
    {45, 444, 407, 124, 18, kADMTextStaticType, "<kOutlineTracePtLengthText>", 2, 0},
    {24, 570, 405, 60, 20, kADMSpinEditType, "", 0, 0},
    {53, 630, 404, 150, 15, kADMSliderType, "", 0, 0},
    {55, 635, 418, 80, 17, kADMTextStaticType, "<kOutlineTracePtLengthShotText>", 0, 0},
    {56, 695, 418, 80, 17, kADMTextStaticType, "<kOutlineTracePtLengthLongText>", 2, 0},
    {46, 444, 435, 124, 18, kADMTextStaticType, "<kOutlineConerRadiusText>", 2, 0},
    {25, 570, 435, 60, 20, kADMSpinEditType, "", 0, 0},
    {52, 630, 437, 150, 15, kADMSliderType, "", 0, 0},
    {57, 635, 451, 80, 17, kADMTextStaticType, "<kOutlineConerRadiusConerText>", 0, 0},
    {58, 697, 451, 80, 17, kADMTextStaticType, "<kOutlineConerRadiusCurveText>", 2, 0},
    {22, 454, 425, 120, 22, kADMPopupListType, "", 0, 0},
    {44, 444, 465, 124, 18, kADMTextStaticType, "<kOutlineTrashRemovalText>", 2, 0},
    {26, 570, 465, 60, 20, kADMSpinEditType, "", 0, 0},
    {27, 630, 472, 150, 15, kADMSliderType, "", 0, 0},
    {30, 444, 493, 150, 16, kADMTextCheckBoxType, "<KOutlineVirewPictureCheckText>", 0, 0},
    {31, 594, 495, 169, 14, kADMTextCheckBoxType, "<KOutlineVirewSelectlineCheckText>", 0, 0},
    {32, 594, 514, 169, 14, kADMTextCheckBoxType, "<KOutlineVirewTracelineCheckText>", 0, 0},
    {37, 765, 495, 16, 16, kADMUserType, "", 0, 0},
    {39, 765, 514, 16, 16, kADMUserType, "", 0, 0},
    {64, 446, 250, 334, 85, kADMFrameType, "<kOutlineSelectAreaFrameText>", 4, 0},
    {61, 483, 285, 260, 19, kADMSliderType, "", 0, 0},
    {62, 488, 303, 115, 20, kADMTextStaticType, "<kOutlineThresholdSmallText>", 0, 0},
    {63, 623, 303, 115, 20, kADMTextStaticType, "<kOutlineThresholdLargeText>", 2, 0},
    {65, 450, 400, 180, 20, kADMTextCheckBoxType, "<KOutlineVirewPictureCheckText>", 0, 0},
    {66, 450, 430, 180, 20, kADMTextCheckBoxType, "<KOutlineVirewTracelineCheckText>", 0, 0},
    {60, 438, 217, 350, 15, kADMUserType, "", 0, 0},
    {82, 438, 232, 0, 302, kADMFrameType, "", 0, 0},
    {83, 788, 232, 0, 302, kADMFrameType, "", 0, 0},
    {84, 438, 534, 350, 0, kADMFrameType, "", 0, 0},
    {18, 638, 545, 130, 20, kADMTextPushButtonType, "<kOutlineActionButtonText>", 0, 0},
    {19, 468, 545, 130, 20, kADMTextPushButtonType, "<kOutlineCancelButtonText>", 0, 0},
    kEnd,
};

// The line-edit palette: the marker boxes, the mode radios with the mouse action of each below
// it, and the frame around them.
const DialogItemTemplate kLineEditItems[] = {
    {2, 10, 27, 115, 16, kADMTextCheckBoxType, "<kLineEditStartPointStaticText>", 0, 0},
    {1, 130, 27, 115, 16, kADMTextCheckBoxType, "<kLineEditEndPointStaticText>", 0, 0},
    {3, 10, 5, 245, 16, kADMTextStaticType, "<kLineEditSEInfo>", 4, 0},
    {4, 10, 68, 230, 16, kADMTextRadioButtonType, "<kLineEditCurveMsg>", 0, 0},
    {5, 10, 103, 230, 16, kADMTextRadioButtonType, "<kLineEditStrightMsg>", 0, 0},
    {6, 10, 138, 238, 16, kADMTextRadioButtonType, "<kLineEditHoriVertiMsg>", 0, 0},
    {7, 10, 173, 230, 16, kADMTextRadioButtonType, "<kLineEditDellAddAncourMsg>", 0, 0},
    {8, 10, 208, 230, 16, kADMTextRadioButtonType, "<kLineEditMoveMsg>", 0, 0},
    {9, 10, 243, 230, 16, kADMTextRadioButtonType, "<kLineEditSmoothLineMsg>", 0, 0},
    {10, 10, 278, 230, 16, kADMTextRadioButtonType, "<kLineEditBothHandleMsg>", 0, 0},
    {11, 10, 313, 230, 16, kADMTextRadioButtonType, "<kLineEditOneSideHandleMsg>", 0, 0},
    {12, 10, 352, 230, 16, kADMTextRadioButtonType, "<kLineEditShortCutKeyMsg>", 0, 0},
    {14, 40, 82, 200, 16, kADMTextStaticType, "<kLineEditAltDragText>", 2, 0},
    {15, 6, 98, 242, 1, kADMFrameType, "", 4, 0},
    {17, 40, 117, 200, 16, kADMTextStaticType, "<kLineEditShiftClickText>", 2, 0},
    {18, 6, 133, 242, 1, kADMFrameType, "", 4, 0},
    {20, 40, 152, 200, 16, kADMTextStaticType, "<kLineEditAltShiftClickText>", 2, 0},
    {21, 6, 168, 242, 1, kADMFrameType, "", 4, 0},
    {23, 40, 187, 200, 16, kADMTextStaticType, "<kLineEditAltClickText>", 2, 0},
    {24, 6, 203, 242, 1, kADMFrameType, "", 4, 0},
    {26, 40, 222, 200, 16, kADMTextStaticType, "<kLineEditDragText>", 2, 0},
    {27, 6, 238, 242, 1, kADMFrameType, "", 4, 0},
    {29, 40, 257, 200, 16, kADMTextStaticType, "<kLineEditAPClickText>", 2, 0},
    {30, 6, 273, 242, 1, kADMFrameType, "", 4, 0},
    {32, 40, 292, 200, 16, kADMTextStaticType, "<kLineEditDragText>", 2, 0},
    {33, 6, 308, 242, 1, kADMFrameType, "", 4, 0},
    {35, 40, 327, 200, 16, kADMTextStaticType, "<kLineEditAltDragText>", 2, 0},
    {36, 5, 46, 245, 299, kADMFrameType, "<kLineEditExplainFramText>", 4, 0},
    {38, 10, 375, 240, 48, kADMTextStaticType, "<kLineEditShiftMsg>", 0, 0},
    {40, 150, 421, 100, 22, kADMPictureStaticType, "", 16060, 0},
    kEnd,
};

struct DialogTable {
    int32_t kind;
    const char* captionKey;
    const DialogItemTemplate* items;
};

const DialogTable kDialogTables[] = {
    {kTraceDialogKind, "<kOutlineDlgCaption>", kTraceItems},
    {kLineEditDialogKind, "<kLineEditDlgCaption>", kLineEditItems},
    {kAboutDialogKind, "<kOutlineDlgCaption>", kAboutItems},
};

const char* const kLineModeKeys[] = {"<kFineLineMode>", "<kFastLineMode>"};

constexpr int32_t kTextBufferSize = 256;
constexpr int32_t kProbeItemId = 0x7FFFFFFF;

void MakeItem(AdmDialogHandle dialog, const DialogItemTemplate& row) {
    // Only the normal picture: the dialogs' init procedures set the selected and disabled ones.
    AdmItemHandle item = MakeItemFromRow(dialog, row, RowPictures::NormalOnly);
    FitItemToText(item, row.type, row.id);
}

bool LanguageIs(const char* name) {
    return std::strcmp(gTraceGlobals->languageName, name) == 0;
}

bool LanguageIsOneOf(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        if (LanguageIs(name)) return true;
    }
    return false;
}

// The line height a check box or radio button of this id is measured with in the current
// language: some translations wrap where the English does not.
int32_t BoxedLineHeight(int32_t itemId, int32_t measured) {
    if (itemId == 6 && LanguageIs("RUSSIAN")) return measured + 4;
    if (itemId == 6 && LanguageIs("FRENCH")) return measured + 6;
    if ((itemId == 10 || itemId == 11) && LanguageIs("RUSSIAN")) return measured + 5;
    if (itemId == 31 && LanguageIsOneOf({"RUSSIAN", "ITALIAN", "FRENCH", "SPANISH", "GERMAN"}))
        return measured + 4;
    if (itemId == 32 && LanguageIsOneOf({"ITALIAN", "SPANISH", "GERMAN"})) return measured + 4;
    return measured - 4;
}

} // namespace

void BuildDialogFromTable(AdmDialogHandle dialog, int32_t kind) {
    for (const DialogTable& table : kDialogTables) {
        if (table.kind != kind) continue;
        sADMDialog->SetText(dialog, Translate(table.captionKey));
        for (const DialogItemTemplate* row = table.items; row->id != -1; ++row)
            MakeItem(dialog, *row);
        return;
    }
    RaiseError(kTraceUnknownTableError);
}

void FitItemToText(AdmItemHandle item, AdmItemType type, int32_t itemId) {
    const bool isStatic = IsItemType(type, kADMTextStaticType);
    const bool boxed =
        IsItemType(type, kADMTextCheckBoxType) || IsItemType(type, kADMTextRadioButtonType);
    const bool button = IsItemType(type, kADMTextPushButtonType);
    if (!isStatic && !boxed && !button) return;
    char text[kTextBufferSize] = "";
    sADMItem->GetText(item, text, kTextBufferSize);
    if (text[0] == '\0') return;
    AdmRect r{};
    sADMItem->GetBoundsRect(item, &r);
    AdmPoint size{};
    if (isStatic) {
        sADMItem->GetBestSize(item, &size);
        if (itemId == 38) size.x -= 386;
    } else {
        size = MeasureTextAsStatic(item, text, r, kProbeItemId);
        if (boxed) {
            size.x -= 10;
            size.y = BoxedLineHeight(itemId, size.y);
        } else if (itemId == 18 && LanguageIs("RUSSIAN")) {
            size.y += 8;
        }
    }
    // The lines of height h the bounds hold, times their width, in single precision.
    if (size.y > 0 &&
        float(size.x) > (float(r.bottom - r.top) / float(size.y)) * float(r.right - r.left)) {
        sADMItem->SetFont(item, kADMSmallFont);
        if (isStatic) {
            r.top += 2;
            sADMItem->SetBoundsRect(item, &r);
        }
    }
}

int32_t FillPopupFromKeys(AdmDialogHandle dialog, int32_t itemId, const char* selectedKey,
                          int16_t kind, int32_t fill) {
    if (kind != kLineModePopupKind) {
        RaiseError(kTraceUnknownTableError);
        return 0;
    }
    AdmListHandle list = sADMItem->GetList(sADMDialog->GetItem(dialog, itemId));
    if (fill != 0) {
        AddEntriesFromKeys(list, kLineModeKeys, int32_t(std::size(kLineModeKeys)));
    }
    const int32_t count = sADMList->NumberOfEntries(list);
    for (int32_t id = 1; id <= count; ++id) {
        if (SelectEntryIfTranslationOf(sADMList->FindEntry(list, id), selectedKey)) break;
    }
    return 0;
}
