// The dialog fixture for the auto-trace plug-in's dialogs: its objects linked in, the host's
// suites acquired into its pointers, its globals and its language files, and the toolkit started
// as the plug-in starts it.
#include "DialogFixture.h"

#include <cstdio>

#include "LanguageFile.h"
#include "MemoryBlocks.h"
#include "SPBasic.h"
#include "TraceGlobals.h"
#include "TraceLanguage.h"
#include "TraceSuites.h"

namespace {
TraceGlobals gTestGlobals{};
}

void DialogFixture::SetUpTestSuite() {
    if (host != nullptr) return;
    StartPlugin(wxT("LinnavoAI"), [](SPBasicSuite* basic) {
        gTraceGlobals = &gTestGlobals;
        ASSERT_EQ(AcquireSuites(basic), 0);
    });
    if (HasFatalFailure()) return;
    UseLanguage("QMTrace-English.tfd");
}

// The shared dialog driver goes back to English by the main plug-in's file name.
void DialogFixture::UseLanguage(const std::string& name) {
    const std::string file = name.rfind("QMTrace-", 0) == 0 ? name : "QMTrace-" + name;
    TraceGlobals& g = *gTraceGlobals;
    if (g.languageTable != nullptr) FreeBlockMemory(g.languageTable);
    g.languageTable = nullptr;
    g.languageCount = 0;
    // The language's name too, as start-up stores it: the dialogs fit some items by it.
    g.languageName[0] = '\0';
    const PluginLanguageRules& rules = PluginLanguage();
    for (size_t i = 0; i < rules.rowCount; ++i)
        if (file == rules.rows[i].file)
            std::snprintf(g.languageName, sizeof g.languageName, "%s", rules.rows[i].name);
    ASSERT_NE(g.languageName[0], '\0') << file;
    const std::string path = std::string(QM_TRACE_LANGUAGE_DIR) + "/" + file;
    ASSERT_EQ(
        ReadLanguageFileAt(path.c_str(), &g.languageTable, &g.languageCount, kTraceValueLimit), 0)
        << path;
}
