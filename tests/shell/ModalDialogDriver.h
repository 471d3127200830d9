// Drives the plug-in's modal dialogs as a user does, from inside their modal run: the dialog
// is found once it runs, then the test clicks its items.
#pragma once

#include <functional>
#include <string>

#include "AdmSuites.h"

// Runs start (which opens a modal dialog and returns when it ends) and, once the dialog runs,
// act with it. act must end the dialog.
void RunModal(const std::function<void()>& start, const std::function<void(AdmDialogHandle)>& act);

// A push button or check box clicked as GTK delivers a click; a radio button as the mouse
// presses it.
void ClickButton(AdmItemHandle item);
void ClickRadio(AdmItemHandle item);
// A left click at (x, y) of an item that draws itself, with Shift or Alt held if asked; and a
// press at one point dragged to another and released there.
void ClickAt(AdmItemHandle item, int x, int y, bool shift = false, bool alt = false);
void DragAcross(AdmItemHandle item, int fromX, int fromY, int toX, int toY);

// Checks that every text item's text fits its item in the font it was given, and that every
// item lies inside the dialog; saves the dialog's picture as name.png in the working folder.
void ExpectItemsFit(AdmDialogHandle dialog, const std::string& name);

// The plug-in's language files.
extern const char* const kLanguageFiles[11];

// Builds the dialog (modeless) in the language file's texts and checks it as ExpectItemsFit
// does; its picture is saved as <picture>-<language>.png.
void ExpectDialogFits(const char* dialogName, int32_t dialogId, AdmDialogInitProc init,
                      const std::string& languageFile, const std::string& picture);
