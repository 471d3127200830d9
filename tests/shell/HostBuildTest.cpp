// What one build of the main plug-in fixes at build time, checked in each build's own objects
// (this file is compiled once per build with QM_TEST_HOST_VERSION).
#include <gtest/gtest.h>

#include "AdmLayerOptions.h"
#include "AdmSuites.h"
#include "HostBuild.h"
#include "WxADMItem.h"

TEST(HostBuild, FixesItsHostVersionNameAndItemTypes) {
    constexpr int32_t version = QM_TEST_HOST_VERSION;
    EXPECT_EQ(BuildHostVersion(), version);
    // The host-21 build leaves its name to the host, which knows it by its file.
    EXPECT_EQ(BuildSetsPluginName(), version >= 22);
    // The host-21 build's dialog layer knows seventeen item types, without the multi-line static.
    AdmSetLayerOptions(AdmLayerOptions{});
    ApplyBuildLayerOptions();
    AdmItemKind kind{};
    EXPECT_EQ(AdmItemKindOf(kADMTextStaticMultiLineType, &kind), version >= 22);
    EXPECT_TRUE(AdmItemKindOf(kADMTextStaticType, &kind));
}
