// The plug-in's icons, pictures and cursors: a table generated at build time from the PNG files
// under resources/ (see ResourceTable.cmake for how they are named).
#pragma once

#include <cstddef>

#include "AdmPluginContext.h"

extern const AdmResource kPluginResources[];
extern const size_t kPluginResourceCount;
