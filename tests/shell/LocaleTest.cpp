#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "AdmPluginContext.h"
#include "ErrorTrap.h"
#include "ShellFakes.h"
#include "Startup.h"

// A user locale whose categories differ has a long composite name: it is kept whole.
TEST(UserLocale, SavedWholeAndRuntimeSwitchedToC) {
    FakeHost& fake = InstallFakeHost();
    unsetenv("LC_ALL");
    setenv("LANG", "C.UTF-8", 1);
    setenv("LC_NUMERIC", "POSIX", 1);
    setenv("LC_TIME", "C", 1);
    ASSERT_NE(std::setlocale(LC_ALL, ""), nullptr);
    std::string expected = std::setlocale(LC_ALL, nullptr);
    ASSERT_GT(expected.size(), 200u);
    std::setlocale(LC_ALL, "C");

    EXPECT_EQ(RunGuarded([]() -> int32_t {
                  SaveUserLocale();
                  return 0;
              }),
              0);
    EXPECT_EQ(AdmGetSavedLocale(), expected);
    EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), "C");
    // The dialog layer switches to it and back.
    EXPECT_NE(std::setlocale(LC_ALL, AdmGetSavedLocale()), nullptr);
    EXPECT_EQ(std::string(std::setlocale(LC_ALL, nullptr)), expected);
    std::setlocale(LC_ALL, "C");

    void* saved = gPluginGlobals->savedLocale;
    EXPECT_EQ(fake.blocks.count(saved), 1u); // host memory, freed at shutdown
    UninstallFakeHost();
}

TEST(UserLocale, NoBlocksNoName) {
    InstallFakeHost();
    EXPECT_STREQ(AdmGetSavedLocale(), "");
    UninstallFakeHost();
    EXPECT_STREQ(AdmGetSavedLocale(), "");
}
