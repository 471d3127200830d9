// The About box: the plug-in's version, the news program started at once, and the setting that
// starts it at the first document opening.
#pragma once

#include <cstdint>

#include "AdmSuites.h"

int32_t InitAboutBox(AdmDialogHandle dialog);
void OnAboutBoxItem(AdmItemHandle item, AdmNotifierHandle notifier);
