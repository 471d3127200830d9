// The host calls whose slot or form differs between the suite versions the builds ask for, one
// place per suite. Shared code calls these instead of the suite pointer; each build's copy of
// SuiteLayouts.cpp calls the layout of the version its import table asks for.
#pragma once

#include "AIDocument.h"
#include "AIPathStyle.h"
#include "AIUser.h"

// AI Document Suite: version 17 (host 24) has RedrawDocument and the three file operations one
// place later than version 16.
AIErr DocumentRedraw();
AIErr DocumentSetFileFormat(AIFileFormatHandle format);
AIErr DocumentSetFileFormatParameters(void* parameters);
AIErr DocumentWrite(AIFilePathRef file, const char* formatName, AIBoolean askForParms);

// AI User Suite: version 14 (host 21) has SetProgressText and CloseProgress one place earlier
// than versions 15 to 17.
void UserSetProgressText(AIUnicodeStringRef text);
void UserCloseProgress();

// AI Path Style Suite: version 13 (hosts 21 and 22) reads styles without the advanced-fill
// out-argument of version 14, which this build then passes and never looks at.
AIErr PathStyleGet(AIArtHandle art, AIPathStyle* style);
AIErr PathStyleGetCurrent(AIPathStyle* style, AIPathStyleMap* map,
                          AIAdvancedStrokeParamsRef advancedStroke);
