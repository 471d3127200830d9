/* Every header of the host interface at once. */
#ifndef QM_HOSTAPI_H
#define QM_HOSTAPI_H

#include "AIBlock.h"
#include "AIContext.h"
#include "AIDocument.h"
#include "AIMenu.h"
#include "AIMessages.h"
#include "AINotifier.h"
#include "AIPanel.h"
#include "AIPlugin.h"
#include "AIPreference.h"
#include "AIRuntime.h"
#include "AITypes.h"
#include "AIUndo.h"
#include "AIUnicodeString.h"
#include "AIUser.h"
#include "PIPL.h"
#include "SPAccess.h"
#include "SPBasic.h"
#include "SPBlocks.h"
#include "SPInterface.h"
#include "SPMessages.h"
#include "SPPlugins.h"
#include "SPTypes.h"

#endif
