// The host calls whose form differs between the suite versions the auto-trace plug-in's builds
// ask for. Each build's copy of TraceSuiteLayouts.cpp calls its own version's form.
#pragma once

#include "AITool.h"

// AI Tool Suite AddTool: version 18 (host 23) takes the record with the icon type; version 17
// (host 22) the record without it, so the icon type is dropped there.
AIErr AddToolOfBuild(SPPluginRef self, const char* name, const AIAddToolData& data, ASInt32 options,
                     AIToolHandle* tool);
