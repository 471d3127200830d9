/*
 * Tests the suite import table, its dialog-manager subset, and AcquireSuites, ReleaseSuites and
 * ProvideAdmSuite against a fake SPBasicSuite. The fake serves each listed name at exactly one
 * version, records every acquire and release in call order, and can refuse one release by name.
 * The fixture nulls every row's pointer and saves each row's version in SetUp. TearDown restores
 * those versions, because acquiring can lower a row's version in the global table. The nesting
 * count is reset at both ends, so each test starts and ends unnested.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <set>
#include <string>
#include <tuple>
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
    // Eighty rows of eight bytes, each a distinct address handed out as a suite table; this covers
    // the 68 names a test can serve.
    char tables[80][8];        // a distinct table address per name
} * gBasic;

// The index is the name's position in the map's alphabetical order, not in the import table: with
// "A" and "B" served, "B" gets tables[1]. An unserved name gives nullptr.
const void* TableFor(const std::string& name) {
    int i = 0;
    for (auto& [n, v] : gBasic->served) {
        if (n == name) return gBasic->tables[i];
        ++i;
    }
    return nullptr;
}

// Every request is recorded, including failed ones. Only an exact version match succeeds; anything
// else nulls the suite and returns kSPSuiteNotFoundError, which the version-lowering test depends
// on.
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

// The release is recorded before the refusal check, so a refused release still appears in
// released.
SPErr Release(const char* name, ASInt32 version) {
    gBasic->released.emplace_back(name, version);
    if (name == gBasic->refuseRelease) return kSPSuiteNotFoundError;
    return 0;
}

// A case-sensitive exact comparison.
SPBoolean IsEqual(const char* a, const char* b) {
    return std::string(a) == b;
}

class SuiteImportTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The free functions above reach the fixture's fake only through gBasic, so it is set
        // before any call.
        gBasic = &fake;
        basic.AcquireSuite = Acquire;
        basic.ReleaseSuite = Release;
        basic.IsEqual = IsEqual;
        ResetSuiteNesting();
        for (SuiteImportEntry& row : gSuiteImportTable) {
            *row.suite = nullptr;
            // Each row's version is saved in table order, so TearDown can restore it by index.
            original.push_back(row.version);
        }
    }
    void TearDown() override {
        // Restores versions that a test lowered, because the table is global and would otherwise
        // carry them into later tests.
        for (size_t i = 0; i < original.size(); ++i)
            gSuiteImportTable[i].version = original[i];
        for (SuiteImportEntry& row : gSuiteImportTable)
            *row.suite = nullptr;
        ResetSuiteNesting();
    }
    // Returns -1 when no row has the name.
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

namespace {

// Every suite the plug-in imports, in its order, with the version the build for host 23 asks.
const std::pair<const char*, int32_t> kExpectedImports[] = {
    {"ADM Basic Suite", 5},
    {"ADM Dialog Group Suite", 1},
    {"ADM Dialog Suite", 3},
    {"ADM Drawer Suite", 7},
    {"ADM Entry Suite", 2},
    {"ADM Host Suite", 6},
    {"ADM Icon Suite", 1},
    {"ADM Image Suite", 1},
    {"ADM Item Suite", 4},
    {"ADM List Suite", 1},
    {"ADM Notifier Suite", 1},
    {"ADM Tracker Suite", 2},
    {"AI Art Style Suite", 8},
    {"AI Blend Style Suite", 5},
    {"AI Expand Suite", 4},
    {"AI Action Manager Suite", 5},
    {"AI Context Suite", 9},
    {"AI Art Set Suite", 9},
    {"AI Raster Suite", 10},
    {"AI User Suite", 16},
    {"AI Art Suite", 20},
    {"AI Color Conversion Suite", 10},
    {"AI Custom Color Suite", 8},
    {"AI Document Suite", 16},
    {"AI Draw Art Suite", 11},
    {"AI Gradient Suite", 9},
    {"AI Layer Suite", 13},
    {"AI Menu Suite", 11},
    {"AI Runtime Suite", 12},
    {"AI Swatch List Suite", 7},
    {"AI Block Suite", 4},
    {"AI Document View Suite", 14},
    {"AI File Format Suite", 14},
    {"AI Group Suite", 5},
    {"AI Hit Test Suite", 7},
    {"AI Matching Art Suite", 7},
    {"AI MdMemory Suite", 3},
    {"AI Notifier Suite", 4},
    {"AI PathConstruction Suite", 5},
    {"AI Pathfinder Suite", 6},
    {"AI Path Style Suite", 14},
    {"AI Path Suite", 12},
    {"AI Plugin Suite", 5},
    {"AI Plugin Group Suite", 6},
    {"AI Preference Suite", 7},
    {"AI Real Bezier Suite", 4},
    {"AI Real Math Suite", 4},
    {"AI Shape Construction Suite", 8},
    {"AI Symbol Suite", 8},
    {"AI Tag Suite", 4},
    {"AI Legacy Text Conversion Suite", 3},
    {"AI Text Frame Suite", 4},
    {"AI Transform Art Suite", 3},
    {"AI Undo Suite", 9},
    {"AI URL Suite", 3},
    {"AI Placed Suite", 9},
    {"AI Rasterize Suite", 11},
    {"AI Tool Suite", 18},
    {"AI Annotator Suite", 6},
    {"SP Access Suite", 3},
    {"SP Blocks Suite", 2},
    {"SP Interface Suite", 2},
    {"SP Plug-ins Suite", 6},
    {"AI Unicode String Suite", 8},
    {"AI File Path Suite", 6},
    {"AI Panel Suite", 4},
    {"AI Annotator Drawer Suite", 6},
    {"AI Folders Suite", 5},
};

// The dialog-manager rows in the provider's order, and the plug-in's own table of each.
const std::tuple<const char*, int32_t, const void*> kExpectedAdmRows[] = {
    {"ADM Basic Suite", 5, &AdmBasicSuite},
    {"ADM Dialog Suite", 3, &AdmDialogSuite},
    {"ADM Item Suite", 4, &AdmItemSuite},
    {"ADM Drawer Suite", 7, &AdmDrawerSuite},
    {"ADM Notifier Suite", 1, &AdmNotifierSuite},
    {"ADM Icon Suite", 1, &AdmIconSuite},
    {"ADM List Suite", 1, &AdmListSuite},
    {"ADM Entry Suite", 2, &AdmEntrySuite},
    {"ADM Tracker Suite", 2, &AdmTrackerSuite},
    {"ADM Image Suite", 1, &AdmImageSuite},
    {"ADM Dialog Group Suite", 1, &AdmDialogGroupSuite},
    {"ADM Host Suite", 6, &AdmHostSuite},
};

} // namespace

TEST_F(SuiteImportTest, TableHasEveryRowInOrder) {
    // Both the table and the expected list must hold 68 rows before they are compared row by row.
    ASSERT_EQ(kSuiteImportCount, 68);
    ASSERT_EQ(std::size(kExpectedImports), 68u);
    for (int i = 0; i < kSuiteImportCount; ++i) {
        EXPECT_STREQ(gSuiteImportTable[i].name, kExpectedImports[i].first) << "row " << i;
        EXPECT_EQ(gSuiteImportTable[i].version, kExpectedImports[i].second) << "row " << i;
    }
    // Each row fills a pointer of its own.
    std::set<const void**> pointers;
    for (const SuiteImportEntry& row : gSuiteImportTable) {
        EXPECT_NE(row.suite, nullptr) << row.name;
        // insert reports false when a pointer was already seen, which flags two rows sharing one
        // suite pointer.
        EXPECT_TRUE(pointers.insert(row.suite).second) << row.name;
    }
}

TEST_F(SuiteImportTest, DialogManagerRowsAreTheProvidersInItsOrder) {
    ASSERT_EQ(std::size(kExpectedAdmRows), static_cast<size_t>(kAdmSuiteTableCount));
    for (int i = 0; i < kAdmSuiteTableCount; ++i) {
        const auto& [name, version, table] = kExpectedAdmRows[i];
        // Dialog-manager row i is checked against expected entry i, so the provider's order is
        // checked, not just its contents.
        const SuiteImportEntry& row = gAdmImportTable[i];
        EXPECT_STREQ(row.name, name) << "row " << i;
        EXPECT_EQ(row.version, version) << "row " << i;
        // The same pointer as the import row of that name...
        const SuiteImportEntry* import = nullptr;
        for (const SuiteImportEntry& candidate : gSuiteImportTable)
            if (std::string(candidate.name) == name) import = &candidate;
        ASSERT_NE(import, nullptr) << name;
        // Sharing the pointer means that when the provider fills the dialog-manager row, the
        // import row of the same name holds the result too.
        EXPECT_EQ(row.suite, import->suite) << name;
        // ...which the provider fills with the plug-in's own table of that suite.
        const void* suite = nullptr;
        EXPECT_EQ(ProvideAdmSuite(row.name, row.version, &suite), 0) << name;
        EXPECT_EQ(suite, table) << name;
    }
}

// A host serving every suite at the version asked: each row's pointer receives its own suite.
TEST_F(SuiteImportTest, EachRowReceivesTheSuiteOfItsName) {
    // Every suite is served at exactly the version its row asks, so no version lowering happens
    // here.
    for (const auto& [name, version] : kExpectedImports)
        fake.served[name] = version;
    AcquireSuites(&basic);
    for (const SuiteImportEntry& row : gSuiteImportTable) {
        // Dialog-manager pointers end up holding the plug-in's own tables, as the next test shows,
        // so they are not compared with the fake's tables.
        if (std::string(row.name).starts_with("ADM ")) continue; // the plug-in's own tables
        EXPECT_EQ(*row.suite, TableFor(row.name)) << row.name;
    }
    std::vector<std::pair<std::string, int32_t>> asked(kExpectedImports,
                                                       kExpectedImports + kSuiteImportCount);
    // The acquire list includes the dialog-manager names, so all 68 rows are asked of the host
    // once, in table order.
    EXPECT_EQ(fake.acquired, asked) << "each suite asked once, in table order";
    ReleaseSuites(&basic);
}

TEST_F(SuiteImportTest, DialogManagerPointersAlwaysHoldThePluginsOwnTables) {
    // The host serves only one dialog-manager suite and one AI suite, so this separates the host's
    // tables from the plug-in's own.
    fake.served = {{"ADM Basic Suite", 5}, {"AI User Suite", 16}};
    AcquireSuites(&basic);
    EXPECT_EQ(sADMBasic, &AdmBasicSuite); // the host's table was replaced
    EXPECT_EQ(sADMHost, &AdmHostSuite);   // the host serves none of the others
    EXPECT_EQ(sADMDialogGroup, &AdmDialogGroupSuite);
    EXPECT_EQ(static_cast<const void*>(sAIUser), TableFor("AI User Suite"));
    // An unserved suite that is not a dialog-manager suite stays null.
    EXPECT_EQ(sAIMenu, nullptr);
    ReleaseSuites(&basic);
}

TEST_F(SuiteImportTest, NestedCallsAcquireAndReleaseNothing) {
    fake.served = {{"AI User Suite", 16}};
    // The second call only raises the nesting count to 2; the acquire record shows that no suite
    // is asked for again.
    AcquireSuites(&basic);
    size_t acquiredOnce = fake.acquired.size();
    AcquireSuites(&basic);
    EXPECT_EQ(fake.acquired.size(), acquiredOnce);
    EXPECT_EQ(SuiteNestingCount(), 2);
    ReleaseSuites(&basic);
    // The inner release only lowers the count, so nothing reaches the host.
    EXPECT_TRUE(fake.released.empty());
    ReleaseSuites(&basic);
    // The outer release returns all 68 rows, served or not, and nulls their pointers.
    EXPECT_EQ(fake.released.size(), 68u); // every row, served or not, in table order
    EXPECT_EQ(fake.released.front().first, "ADM Basic Suite");
    EXPECT_EQ(fake.released.back().first, "AI Folders Suite");
    EXPECT_EQ(sAIUser, nullptr);
    EXPECT_EQ(sADMBasic, nullptr);
    EXPECT_EQ(SuiteNestingCount(), 0);
}

TEST_F(SuiteImportTest, RefusedReleaseStopsTheLoopThere) {
    fake.served = {{"AI User Suite", 16}, {"AI Menu Suite", 11}};
    // The first row in table order is refused, so the loop stops after one release and every
    // pointer keeps its value.
    fake.refuseRelease = "ADM Basic Suite";
    AcquireSuites(&basic);
    ReleaseSuites(&basic);
    ASSERT_EQ(fake.released.size(), 1u);
    EXPECT_NE(sAIUser, nullptr);
    EXPECT_EQ(sADMBasic, &AdmBasicSuite);

    fake.released.clear();
    // Refusing a later row shows that the rows before it are released and nulled, while the
    // refused row and those after it keep their pointers.
    fake.refuseRelease = "AI Menu Suite";
    AcquireSuites(&basic);
    ReleaseSuites(&basic);
    EXPECT_EQ(fake.released.back().first, "AI Menu Suite");
    EXPECT_EQ(sAIUser, nullptr); // before the refusal: released
    EXPECT_NE(sAIMenu, nullptr); // the refused row and those after it stay
}

// The row asks for version 16 and the host serves only 15. The lower version is accepted and
// written back into the row, and release then uses 15. Index 19 is that row's place in the table.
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
    // The row now asks for 15 and falls back to 14, one version lower, which the host serves, so
    // the row is lowered to 14.
    AcquireSuites(&basic);
    EXPECT_EQ(RowVersion("AI User Suite"), 14);
    EXPECT_NE(sAIUser, nullptr);
    ReleaseSuites(&basic);

    // Two lower: not found, the pointer stays null and the version as it was.
    fake.served = {{"AI User Suite", 12}};
    // The row tries 14 and then 13; the host serves only 12, so the lookup fails and the row keeps
    // 14.
    AcquireSuites(&basic);
    EXPECT_EQ(sAIUser, nullptr);
    EXPECT_EQ(RowVersion("AI User Suite"), 14);
    ReleaseSuites(&basic);
}

TEST_F(SuiteImportTest, ProviderAnswersOnlyExactNameAndVersion) {
    // The out-pointer is preset to a known address, so a call that answers nothing can be seen
    // leaving it untouched.
    const void* suite = &fake;
    EXPECT_EQ(ProvideAdmSuite("ADM Dialog Suite", 2, &suite), 0);
    EXPECT_EQ(suite, &fake);
    // A name differing only in case is not matched; the call still returns 0 and leaves the
    // pointer as it was.
    EXPECT_EQ(ProvideAdmSuite("ADM dialog suite", 3, &suite), 0);
    EXPECT_EQ(suite, &fake);
    EXPECT_EQ(ProvideAdmSuite("ADM Dialog Suite", 3, &suite), 0);
    EXPECT_EQ(suite, &AdmDialogSuite);
    EXPECT_EQ(ProvideAdmSuite("ADM Host Suite", 6, &suite), 0);
    EXPECT_EQ(suite, &AdmHostSuite);
    // Filling the table also set its GetLocale entry.
    EXPECT_NE(AdmHostSuite.GetLocale, nullptr); // the init filled the table
}
