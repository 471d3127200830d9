// The suite registry answers by name and exact version, at the versions of the host version it
// stands in for, and can withhold a suite or offer it only one version lower.
#include "TestHost.h"

#include "HostAPI.h"

namespace {

struct Registry : HostFixture {
    const SPBasicSuite* basic = nullptr;
    void SetUp() override {
        Create();
        basic = host_basic_suite(host);
    }
    SPErr Acquire(const char* name, int version, const void** suite) {
        *suite = reinterpret_cast<const void*>(1); // must be overwritten either way
        return basic->AcquireSuite(name, version, suite);
    }
};

TEST_F(Registry, ServesEachSuiteAtTheVersionOfHost23) {
    const struct {
        const char* name;
        int version;
    } cases[] = {
        {kSPBasicSuite, 4},         {kSPBlocksSuite, 2},     {kSPAccessSuite, 3},
        {kSPPluginsSuite, 6},       {kSPInterfaceSuite, 2},  {kAIRuntimeSuite, 12},
        {kAINotifierSuite, 4},      {kAIMenuSuite, 11},      {kAIPanelSuite, 4},
        {kAIContextSuite, 9},       {kAIPreferenceSuite, 7}, {kAIUserSuite, 16},
        {kAIUnicodeStringSuite, 8}, {kAIBlockSuite, 4},      {kAIUndoSuite, 9},
        {kAIDocumentSuite, 16},     {kAIPluginSuite, 5},     {kAIToolSuite, 18},
        {kAIColorConversionSuite, 10}, {kAIMdMemorySuite, 3}, {kAIHitTestSuite, 7},
        {kAIURLSuite, 3},           {kAIStringFormatUtilsSuite, 3},
    };
    for (const auto& c : cases) {
        const void* suite;
        EXPECT_EQ(Acquire(c.name, c.version, &suite), kSPNoError) << c.name;
        EXPECT_NE(suite, nullptr) << c.name;
        EXPECT_EQ(Acquire(c.name, c.version + 1, &suite), kSPSuiteNotFoundError) << c.name;
        EXPECT_EQ(suite, nullptr) << c.name;
        EXPECT_EQ(Acquire(c.name, c.version - 1, &suite), kSPSuiteNotFoundError) << c.name;
    }
}

TEST_F(Registry, UnknownSuitesAndDialogManagerSuitesAreNotServed) {
    const void* suite;
    EXPECT_EQ(Acquire("ADM Basic Suite", 5, &suite), kSPSuiteNotFoundError);
    EXPECT_EQ(suite, nullptr);
    EXPECT_EQ(Acquire("AI User suite", 16, &suite), kSPSuiteNotFoundError); // exact names only
}

TEST_F(Registry, ReleaseNeedsAnOutstandingAcquisition) {
    const void* suite;
    ASSERT_EQ(Acquire(kAIUserSuite, 16, &suite), kSPNoError);
    ASSERT_EQ(Acquire(kAIUserSuite, 16, &suite), kSPNoError);
    EXPECT_EQ(host_suite_acquisitions(host, kAIUserSuite), 2);
    EXPECT_EQ(basic->ReleaseSuite(kAIUserSuite, 16), kSPNoError);
    EXPECT_EQ(basic->ReleaseSuite(kAIUserSuite, 16), kSPNoError);
    EXPECT_EQ(basic->ReleaseSuite(kAIUserSuite, 16), kSPSuiteNotAcquiredError);
    EXPECT_EQ(basic->ReleaseSuite("ADM Basic Suite", 5), kSPSuiteNotFoundError);
    EXPECT_EQ(host_suite_acquisitions(host, kAIUserSuite), 0);
}

TEST_F(Registry, WithheldSuiteIsRefusedAtEveryVersion) {
    host_withhold_suite(host, kAIUserSuite);
    const void* suite;
    for (int version = 14; version <= 17; ++version)
        EXPECT_EQ(Acquire(kAIUserSuite, version, &suite), kSPSuiteNotFoundError);
    EXPECT_EQ(host_suite_version(host, kAIUserSuite), 0);
}

TEST_F(Registry, SuiteOfferedOneVersionLowerAnswersOnlyThere) {
    host_offer_suite_version(host, kAIContextSuite, 8);
    const void* suite;
    EXPECT_EQ(Acquire(kAIContextSuite, 9, &suite), kSPSuiteNotFoundError);
    EXPECT_EQ(suite, nullptr);
    EXPECT_EQ(Acquire(kAIContextSuite, 8, &suite), kSPNoError);
    EXPECT_NE(suite, nullptr);
}

TEST_F(Registry, TestsCanAddSuitesOfTheirOwn) {
    static const int table[3] = {1, 2, 3};
    host_add_suite(host, "ADM Basic Suite", 5, table);
    const void* suite;
    EXPECT_EQ(Acquire("ADM Basic Suite", 5, &suite), kSPNoError);
    EXPECT_EQ(suite, table);
}

TEST(RegistryVersions, FollowTheHostVersion) {
    const struct {
        int host_version, user, context, runtime, tool;
    } cases[] = {{13, 14, 8, 12, 16}, {21, 14, 8, 12, 16},  {22, 15, 9, 12, 17},
                 {23, 16, 9, 12, 18}, {24, 17, 10, 13, 19}, {30, 17, 10, 13, 19}};
    for (const auto& c : cases) {
        HostConfig config;
        config.gui = false;
        std::string error;
        config.host_version = c.host_version;
        Host* host = host_create(config, &error);
        ASSERT_NE(host, nullptr) << error;
        EXPECT_EQ(host_suite_version(host, kAIUserSuite), c.user) << c.host_version;
        EXPECT_EQ(host_suite_version(host, kAIContextSuite), c.context) << c.host_version;
        EXPECT_EQ(host_suite_version(host, kAIRuntimeSuite), c.runtime) << c.host_version;
        EXPECT_EQ(host_suite_version(host, kAIToolSuite), c.tool) << c.host_version;
        const void* runtime = nullptr;
        ASSERT_EQ(host_basic_suite(host)->AcquireSuite(kAIRuntimeSuite, c.runtime, &runtime), 0);
        ASInt32 major = 0;
        static_cast<const AIRuntimeSuite*>(runtime)->GetAppMajorVersion(&major);
        EXPECT_EQ(major, c.host_version);
        host_destroy(host);
    }
}

TEST(RegistryVersions, OnlyOneHostAtATime) {
    HostConfig config;
    config.gui = false;
    std::string error;
    Host* first = host_create(config, &error);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(host_create(config, &error), nullptr);
    EXPECT_NE(error.find("already"), std::string::npos);
    host_destroy(first);
}

} // namespace
