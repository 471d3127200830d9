#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

#include "ErrorCodes.h"
#include "Language.h"
#include "LanguageFile.h"
#include "MemoryBlocks.h"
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

std::string Repeat2(const std::string& text, size_t n) {
    std::string out;
    for (size_t i = 0; i < n; ++i)
        out += text;
    return out;
}

// Writes text to a temporary file and reads it as a language file; 0 or the error code.
int32_t ReadText(const std::string& text, int32_t* count) {
    char path[] = "/tmp/qmshell-bytes-XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0 || write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        return -1;
    }
    close(fd);
    void* block = nullptr;
    int32_t result = ReadLanguageFileAt(path, &block, count);
    FreeBlockMemory(block);
    unlink(path);
    return result;
}

} // namespace

// Each case is a whole file; the key is looked up after reading it.
TEST_F(LanguageFileTest, ReadsTheFormat) {
    struct Case {
        const char* name;
        std::string file;
        std::string key;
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
        // A long key leaves room for part of a character at the end of the line's first piece:
        // the value ends at the last whole character.
        {"piece cut inside a character",
         "<k" + Repeat('K', 198) + ">=" + Repeat2("\xC3\xA9", 200) + "\n", "<k" + Repeat('K', 61),
         Repeat2("\xC3\xA9", 186), 1},
    };
    for (const Case& c : cases) {
        LoadLanguageText(c.file);
        EXPECT_EQ(Translate(c.key.c_str()), c.expected) << c.name;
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

// Texts reach the controls and the host converted from UTF-8: a file whose bytes are not UTF-8
// is invalid as a whole, wherever the fault is, so that the English file is used instead.
TEST_F(LanguageFileTest, BytesThatAreNotUtf8MakeTheFileInvalid) {
    const std::string ok = "<kA>=fine\n";
    const std::pair<const char*, std::string> bad[] = {
        {"Latin-1 byte in a value", "<kB>=Caf\xE9\n"},
        {"stray continuation byte", "<kB>=a\x80\n"},
        {"overlong encoding", "<kB>=\xC0\xAF\n"},
        {"surrogate half", "<kB>=\xED\xA0\x80\n"},
        {"beyond U+10FFFF", "<kB>=\xF4\x90\x80\x80\n"},
        {"character cut by the line end", "<kB>=\xE3\x81\n<kC>=x\n"},
        {"character cut by the file end", "<kB>=\xE3\x81"},
        {"in a comment", "<!-- \xFF -->\n"},
        {"in an ignored line", " \xFE\n"},
        {"in a section line", "[S\xFF]\n"},
        {"after a zero byte", std::string("<kB>=a\0\xFF\n", 9)},
    };
    for (const auto& [name, text] : bad) {
        int32_t count = 7;
        EXPECT_EQ(ReadText(ok + text, &count), kLanguageFileError) << name;
        EXPECT_EQ(count, 0) << name;
    }
    EXPECT_TRUE(fake->blocks.empty());
    const std::pair<const char*, std::string> good[] = {
        {"Japanese", "<kB>=\xE3\x82\xAB\xE3\x83\x83\xE3\x83\x88\n"},
        {"four-byte character", "<kB>=\xF0\x9F\x8E\x89\n"},
        {"character across two pieces of a long line",
         "<kB>=" + Repeat('x', 569) + "\xE3\x81\x82\n"},
    };
    for (const auto& [name, text] : good) {
        int32_t count = 0;
        EXPECT_EQ(ReadText(ok + text, &count), 0) << name;
        EXPECT_EQ(count, 2) << name;
    }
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
