// Dialogs built from item tables: caption, client size, centring on the screen and every item
// with its translated text, each text item fitted to its translation; and popup lists filled
// from tables of text keys.
#pragma once

#include <cstdint>

#include "AdmSuites.h"

// Table ids of the main plug-in's dialogs.
constexpr int32_t kAboutDialogTable = 16;
constexpr int32_t kExtractFrameDialogTable = 31;
constexpr int32_t kSettingDialogTable = 34;
constexpr int32_t kWhiteBlackDialogTable = 36;
constexpr int32_t k25DOutputDialogTable = 37;

// Key table of the join types: entry ids 1 (miter), 2 (round), 3 (bevel).
constexpr int16_t kJoinTypeKeyTable = 172;

// Bit 0 of an item row's flags: the item keeps the width of its row.
constexpr uint32_t kKeepItemWidth = 1;

// Builds the dialog from its table. Raises 0x7002 for a table id it does not know; call it
// inside an error frame (init procedures open their own).
void BuildDialogFromTable(AdmDialogHandle dialog, int32_t tableId);

// Switches an item whose translated text does not fit its bounds to the small font; narrows
// static texts, check boxes and radio buttons that are wider than their text (unless flags
// keep the width); gives list boxes whole rows.
void FitItemToText(AdmItemHandle item, const char* type, uint32_t flags, int32_t itemId);

// Refills the popup (when fill is non-zero) with the translations of the key table and selects
// the entry whose text is the translation of selectedKey. Raises 0x7002 for an unknown key
// table; returns 0.
int32_t FillPopupFromKeys(AdmDialogHandle dialog, int16_t itemId, const char* selectedKey,
                          int16_t keyTableId, int32_t fill);
