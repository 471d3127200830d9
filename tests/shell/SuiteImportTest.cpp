#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "SPBasic.h"
#include "SuiteImport.h"
#include "SuitePointers.h"

namespace {

// A host that serves the suites of a list, each at one version, and records every call.
struct FakeBasic {
    std::map<std::string, int32_t> served; // name -> the one version served
    std::vector<std::pair<std::string, int32_t>> acquired, released;
    std::string refuseRelease; // this name's release fails
    char tables[80][8];        // a distinct table address per name
} * gBasic;

const void* TableFor(const std::string& name) {
    int i = 0;
    for (auto& [n, v] : gBasic->served) {
        if (n == name) return gBasic->tables[i];
        ++i;
    }
    return nullptr;
}

SPErr Acquire(const char* name, ASInt32 version, const void** suite) {
    gBasic->acquired.emplace_back(name, version);
    auto it = gBasic->served.find(name);
    if (it == gBasic->served.end() || it->second != version) {
        *suite = nullptr;
        return kSPSuiteNotFoundError;
    }
    *suite = TableFor(name);
    return 0;
}

SPErr Release(const char* name, ASInt32 version) {
    gBasic->released.emplace_back(name, version);
    if (name == gBasic->refuseRelease) return kSPSuiteNotFoundError;
    return 0;
}

SPBoolean IsEqual(const char* a, const char* b) {
    return std::string(a) == b;
}

class SuiteImportTest : public ::testing::Test {
  protected:
    void SetUp() override {
        gBasic = &fake;
        basic.AcquireSuite = Acquire;
        basic.ReleaseSuite = Release;
        basic.IsEqual = IsEqual;
        ResetSuiteNesting();
        for (SuiteImportEntry& row : gSuiteImportTable) {
            *row.suite = nullptr;
            original.push_back(row.version);
        }
    }
    void TearDown() override {
        for (size_t i = 0; i < original.size(); ++i)
            gSuiteImportTable[i].version = original[i];
        for (SuiteImportEntry& row : gSuiteImportTable)
            *row.suite = nullptr;
        ResetSuiteNesting();
    }
    int32_t RowVersion(const char* name) {
        for (SuiteImportEntry& row : gSuiteImportTable)
            if (std::string(row.name) == name) return row.version;
        return -1;
    }
    FakeBasic fake;
    SPBasicSuite basic{};
    std::vector<int32_t> original;
};

} // namespace

TEST_F(SuiteImportTest, TableHasTheRowsInOrder) {
    ASSERT_EQ(kSuiteImportCount, 68);
    EXPECT_STREQ(gSuiteImportTable[0].name, "ADM Basic Suite");
    EXPECT_STREQ(gSuiteImportTable[11].name, "ADM Tracker Suite");
    EXPECT_STREQ(gSuiteImportTable[19].name, "AI User Suite");
    EXPECT_EQ(gSuiteImportTable[19].version, 16);
    EXPECT_STREQ(gSuiteImportTable[67].name, "AI Folders Suite");
    for (const SuiteImportEntry& row : gSuiteImportTable)
        EXPECT_NE(row.suite, nullptr);
}

TEST_F(SuiteImportTest, DialogManagerPointersAlwaysHoldThePluginsOwnTables) {
    fake.served = {{"ADM Basic Suite", 5}, {"AI User Suite", 16}};
    AcquireSuites(&basic);
    EXPECT_EQ(sADMBasic, &AdmBasicSuite); // the host's table was replaced
    EXPECT_EQ(sADMHost, &AdmHostSuite);   // the host serves none of the others
    EXPECT_EQ(sADMDialogGroup, &AdmDialogGroupSuite);
    EXPECT_EQ(static_cast<const void*>(sAIUser), TableFor("AI User Suite"));
    EXPECT_EQ(sAIMenu, nullptr);
    ReleaseSuites(&basic);
}

TEST_F(SuiteImportTest, NestedCallsAcquireAndReleaseNothing) {
    fake.served = {{"AI User Suite", 16}};
    AcquireSuites(&basic);
    size_t acquiredOnce = fake.acquired.size();
    AcquireSuites(&basic);
    EXPECT_EQ(fake.acquired.size(), acquiredOnce);
    EXPECT_EQ(SuiteNestingCount(), 2);
    ReleaseSuites(&basic);
    EXPECT_TRUE(fake.released.empty());
    ReleaseSuites(&basic);
    EXPECT_EQ(fake.released.size(), 68u); // every row, served or not, in table order
    EXPECT_EQ(fake.released.front().first, "ADM Basic Suite");
    EXPECT_EQ(fake.released.back().first, "AI Folders Suite");
    EXPECT_EQ(sAIUser, nullptr);
    EXPECT_EQ(sADMBasic, nullptr);
    EXPECT_EQ(SuiteNestingCount(), 0);
}

TEST_F(SuiteImportTest, RefusedReleaseStopsTheLoopThere) {
    fake.served = {{"AI User Suite", 16}, {"AI Menu Suite", 11}};
    fake.refuseRelease = "ADM Basic Suite";
    AcquireSuites(&basic);
    ReleaseSuites(&basic);
    ASSERT_EQ(fake.released.size(), 1u);
    EXPECT_NE(sAIUser, nullptr);
    EXPECT_EQ(sADMBasic, &AdmBasicSuite);

    fake.released.clear();
    fake.refuseRelease = "AI Menu Suite";
    AcquireSuites(&basic);
    ReleaseSuites(&basic);
    EXPECT_EQ(fake.released.back().first, "AI Menu Suite");
    EXPECT_EQ(sAIUser, nullptr); // before the refusal: released
    EXPECT_NE(sAIMenu, nullptr); // the refused row and those after it stay
}

TEST_F(SuiteImportTest, VersionMinusOneIsTriedAndKept) {
    fake.served = {{"AI User Suite", 15}};
    AcquireSuites(&basic);
    EXPECT_NE(sAIUser, nullptr);
    EXPECT_EQ(RowVersion("AI User Suite"), 15);
    ReleaseSuites(&basic);
    EXPECT_EQ(fake.released[19], std::make_pair(std::string("AI User Suite"), 15));

    // Only the next lower version again: lowered once more.
    fake.served = {{"AI User Suite", 14}};
    fake.acquired.clear();
    AcquireSuites(&basic);
    EXPECT_EQ(RowVersion("AI User Suite"), 14);
    EXPECT_NE(sAIUser, nullptr);
    ReleaseSuites(&basic);

    // Two lower: not found, the pointer stays null and the version as it was.
    fake.served = {{"AI User Suite", 12}};
    AcquireSuites(&basic);
    EXPECT_EQ(sAIUser, nullptr);
    EXPECT_EQ(RowVersion("AI User Suite"), 14);
    ReleaseSuites(&basic);
}

TEST_F(SuiteImportTest, ProviderAnswersOnlyExactNameAndVersion) {
    const void* suite = &fake;
    EXPECT_EQ(ProvideAdmSuite("ADM Dialog Suite", 2, &suite), 0);
    EXPECT_EQ(suite, &fake);
    EXPECT_EQ(ProvideAdmSuite("ADM dialog suite", 3, &suite), 0);
    EXPECT_EQ(suite, &fake);
    EXPECT_EQ(ProvideAdmSuite("ADM Dialog Suite", 3, &suite), 0);
    EXPECT_EQ(suite, &AdmDialogSuite);
    EXPECT_EQ(ProvideAdmSuite("ADM Host Suite", 6, &suite), 0);
    EXPECT_EQ(suite, &AdmHostSuite);
    EXPECT_NE(AdmHostSuite.GetLocale, nullptr); // the init filled the table
}
