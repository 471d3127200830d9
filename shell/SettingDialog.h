// The setting dialog: one EPS file per ink layer or one for the document, and the Braille
// standard, stored when the user confirms.
#pragma once

#include <cstdint>

#include "AdmSuites.h"

int32_t InitSettingDialog(AdmDialogHandle dialog);
void OnSettingOk(AdmItemHandle item, AdmNotifierHandle notifier);
void OnBrailleTypeRadio(AdmItemHandle item, AdmNotifierHandle notifier);
