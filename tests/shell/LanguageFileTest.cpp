#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

#include "ErrorCodes.h"
#include "Language.h"
#include "LanguageFile.h"
#include "ShellFakes.h"

namespace {

class LanguageFileTest : public ::testing::Test {
  protected:
    void SetUp() override { fake = &InstallFakeHost(); }
    void TearDown() override { UninstallFakeHost(); }
    FakeHost* fake = nullptr;
};

std::string Repeat(char c, size_t n) {
    return std::string(n, c);
}

} // namespace

// Each case is a whole file; the key is looked up after reading it.
TEST_F(LanguageFileTest, ReadsTheFormat) {
    struct Case {
        const char* name;
        std::string file;
        const char* key;
        std::string expected; // the translation, or the key itself when nothing is stored
        int32_t entries;
    } cases[] = {
        {"plain", "<kA>=Alpha\n", "<kA>", "Alpha", 1},
        {"escapes", "<kA>=a\\nb\\tc\n", "<kA>", "a\r\nb\tc", 1},
        {"empty value stores nothing", "<kA>=\n", "<kA>", "<kA>", 0},
        {"second equals sign stays", "<kA>=x=y\n", "<kA>", "x=y", 1},
        {"comment holding an entry", "<!--<kA>=x\n", "<kA>", "<kA>", 0},
        {"line not starting with < or [", " <kA>=x\nkB=y\n", "<kA>", "<kA>", 0},
        {"CR LF line ends", "<kA>=v\r\n<kB>=w\r\n", "<kB>", "w", 2},
        {"no line end at the end", "<kA>=v", "<kA>", "v", 1},
        {"first of two equal keys", "[S1]\n<kA>=one\n[S2]\n<kA>=two\n", "<kA>", "one", 2},
        {"long line: value cut to 511, rest ignored", "<kA>=" + Repeat('x', 600) + "\n", "<kA>",
         Repeat('x', 511), 1},
        {"long line: second piece read as an entry", "<kA>=" + Repeat('x', 570) + "<kB>=second\n",
         "<kB>", "second", 2},
        {"value cut before a split character", "<kA>=" + Repeat('x', 510) + "\xC3\xA9\n", "<kA>",
         Repeat('x', 510), 1},
        {"missing key is itself", "<kA>=v\n", "<kZ>", "<kZ>", 1},
    };
    for (const Case& c : cases) {
        LoadLanguageText(c.file);
        EXPECT_EQ(Translate(c.key), c.expected) << c.name;
        EXPECT_EQ(gPluginGlobals->languageCount, c.entries) << c.name;
    }
}

TEST_F(LanguageFileTest, EntryWithoutEqualsMakesTheWholeFileInvalid) {
    char path[] = "/tmp/qmshell-invalid-XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    const char text[] = "<kA>=fine\n<kB>=fine\n<kC>=fine\n<kD>=fine\n<kE>=fine\n<kF>=x\n<kBroken\n";
    ASSERT_EQ(write(fd, text, sizeof text - 1), static_cast<ssize_t>(sizeof text - 1));
    close(fd);
    void* block = nullptr;
    int32_t count = 9;
    EXPECT_EQ(ReadLanguageFileAt(path, &block, &count), kLanguageFileError);
    EXPECT_EQ(block, nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(fake->blocks.empty()); // the half-built table was freed
    unlink(path);
    EXPECT_EQ(ReadLanguageFileAt(path, &block, &count), kLanguageFileError); // now missing
}

TEST_F(LanguageFileTest, SectionsTellEqualKeysApart) {
    LoadLanguageText("<kTop>=Same\n[SHADOW_DIALOG]\n<kRoundJoinType>=Round\n"
                     "[OTHER] trailing text\n<kRound2>=Round\n");
    EXPECT_STREQ(FindKeyForText("[SHADOW_DIALOG]", "Round"), "<kRoundJoinType>");
    EXPECT_STREQ(FindKeyForText("[OTHER]", "Round"), "<kRound2>");
    EXPECT_STREQ(FindKeyForText("", "Same"), "<kTop>");
    EXPECT_STREQ(FindKeyForText("[SHADOW_DIALOG]", "Square"), "Square");
    EXPECT_GT(CompareTranslations("<kTop>", "<kRound2>"), 0); // "Same" after "Round"
    EXPECT_EQ(CompareTranslations("<kRoundJoinType>", "<kRound2>"), 0);
}

TEST_F(LanguageFileTest, CopyTranslationStaysInItsBuffer) {
    LoadLanguageText("<kA>=" + Repeat('m', 126) + "\xE3\x81\x82" + "\n");
    char text[128];
    CopyTranslation(text, sizeof text, "<kA>");
    EXPECT_EQ(std::string(text), Repeat('m', 126));
    CopyTranslation(text, sizeof text, "<kMissing>");
    EXPECT_STREQ(text, "<kMissing>");
}

TEST(LanguageNames, LocaleChoosesLanguageAndFile) {
    struct Case {
        const char* locale;
        const char* name;
        const char* file;
    } cases[] = {
        {"en_US", "ENGLISH", "English.tfd"},
        {"ja_JP", "JAPANESE", "Japanese.tfd"},
        {"zh_TW", "TRADITIONALCHINESE", "TraditionalChinese.tfd"},
        {"pt_PT", "PORTUGUESE", "Portuguese.tfd"},
        {"pt_BR", "ENGLISH", "English.tfd"},
        {"en_GB", "ENGLISH", "English.tfd"},
        {"", "ENGLISH", "English.tfd"},
        {"ja_JP.UTF-8", "ENGLISH", "English.tfd"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(LanguageNameForLocale(c.locale), c.name) << c.locale;
        EXPECT_STREQ(GetLanguageFileName(LanguageNameForLocale(c.locale)), c.file) << c.locale;
    }
    EXPECT_EQ(GetLanguageFileName("KLINGON"), nullptr);
}
