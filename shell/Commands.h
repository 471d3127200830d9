// The commands the menu dispatcher and the launcher run. Each reports its own errors.
#pragma once

#include <cstdint>

#include "AIMessages.h"

void CutlineCommand();
void ExtractFrameCommand();
void SubtractCommand();
void OutputCommand();
void BrailleCommand();
void MultiLayerCommand();
void Output25DCommand();
void SettingCommand();
// message: the menu, "About" or launcher message that asked for the box (its self is used).
int32_t ShowAboutDialog(SPMessageData* message);

// The launcher palette, made on the application-started notification; the result is dropped.
int32_t CreateLauncher(AINotifierMessage* message);
