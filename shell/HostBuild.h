// What differs between the builds of the main plug-in for host versions 21 to 24. The files that
// know it (the import table, SuiteLayouts.cpp) are compiled once per build with QM_HOST_VERSION;
// everything else is shared by the builds and asks through the functions below.
#pragma once

#include <cstdint>

#ifdef QM_HOST_VERSION
constexpr int32_t kBuildHostVersion = QM_HOST_VERSION;
#endif

// The host version this build is made for.
int32_t BuildHostVersion();
// Whether start-up names the plug-in to the host (the host-21 build does not).
bool BuildSetsPluginName();
// Gives the dialog layer this build's options (the host-21 build's knows seventeen item types).
void ApplyBuildLayerOptions();
// The first suite of the import table whose slots this build would call at a layout the version
// acquired does not have (a version one lower found by the retry), or null when there is none.
const char* SuiteAtOtherLayout();
