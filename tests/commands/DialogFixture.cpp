/*
 * Starts one GUI host and one toolkit for the whole test program, with a static globals block
 * standing in for the plug-in's globals, and loads English as the language table. The plug-in's
 * language table can then be swapped, either from a file in the language folder or from text
 * written to a temporary file. Each load frees the previous table before reading the next one.
 */
#include "DialogFixture.h"

#include <unistd.h>

#include "LanguageFile.h"
#include "MemoryBlocks.h"
#include "PluginGlobals.h"
#include "SPBasic.h"
#include "SuiteImport.h"
#include "WxADMDialog.h"
#include "WxADMItem.h"

namespace {
// gPluginGlobals points here, so ReadLanguage needs this block before it can store any table.
PluginGlobals gTestGlobals{};
}

void DialogFixture::SetUpTestSuite() {
    // The host is static, so later test suites in the same program reuse the host started by the
    // first.
    if (host != nullptr) return;
    StartPlugin(wxT("QuillmarchAI"), [](SPBasicSuite* basic) {
        AcquireSuites(basic);
        gPluginGlobals = &gTestGlobals;
    });
    // An ASSERT that fails inside StartPlugin returns only from that function, so this check keeps
    // a half-started plug-in from loading a language.
    if (HasFatalFailure()) return;
    UseLanguage("English.tfd");
}

namespace {

void ReadLanguage(const std::string& path) {
    PluginGlobals& g = *gPluginGlobals;
    // The old table is freed and the fields cleared before the read, so a failed read leaves no
    // pointer to freed memory.
    if (g.languageTable != nullptr) FreeBlockMemory(g.languageTable);
    g.languageTable = nullptr;
    g.languageCount = 0;
    ASSERT_EQ(ReadLanguageFileAt(path.c_str(), &g.languageTable, &g.languageCount), 0) << path;
}

} // namespace

void DialogFixture::UseLanguage(const std::string& file) {
    ReadLanguage(std::string(QM_LANGUAGE_DIR) + "/" + file);
}

void DialogFixture::UseLanguageText(const std::string& text) {
    char path[] = "/tmp/qm-language-XXXXXX";
    // mkstemp creates a unique file; it is read as a language file and then unlinked.
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, text.data(), text.size()), ssize_t(text.size()));
    close(fd);
    ReadLanguage(path);
    unlink(path);
}
