// Turns the document into the picture of one ink before a file of a layered export is written:
// a bottom layer "Temp" with copies of what prints in that ink, and every other layer but the
// bounds layer on top hidden. The caller undoes it all after writing.
#pragma once

#include <cstdint>

#include "AIPathStyle.h"
#include "InkClassification.h"

// type: an InkKind from kPrimerInk to kCutContourInk. table: the export's ink table, whose flags
// the classification uses. Runs in its own error frame; 0 or the code that ended it.
int32_t PrepareInkLayer(int32_t type, InkTable* table);
// What to copy for object: itself, or the groups around it when a clipping group holds it.
int32_t FindOutputArt(AIArtHandle object, AIArtHandle* output);
// Makes sure the emboss spot colour and swatch exist with their fixed definitions, then paints
// the chosen parts of newStyle with it ("ORV_EM_01" or "ORV_EM_02"), taking the clip, lock-clip,
// even-odd and resolution fields and the colours to convert from source.
int32_t ConvertStyleToEmbossSwatch(AIPathStyle* newStyle, const AIPathStyle& source, bool fillOn,
                                   bool strokeOn, const char* swatch);
