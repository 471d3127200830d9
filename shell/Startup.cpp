#include "Startup.h"

#include <clocale>
#include <cstring>
#include <initializer_list>

#include "ErrorCodes.h"
#include "ErrorReport.h"
#include "ErrorTrap.h"
#include "HostBuild.h"
#include "Language.h"
#include "Launcher.h"
#include "MemoryBlocks.h"
#include "Menus.h"
#include "PluginGlobals.h"
#include "Preferences.h"
#include "SPMessages.h"
#include "SuitePointers.h"
#include "WxWidgetsApp.h"

PluginGlobals* gPluginGlobals = nullptr;

namespace {

constexpr float kOldestHostVersion = 14.0f;

// A host that serves a suite this plug-in calls neither at the version asked for nor at the one
// below cannot run it: start-up stops with kSPSuiteNotFoundError instead of calling through a
// null table later. The first group is what start-up calls before it knows the host's version
// and while it reads the language file; the second is checked once the texts are there.
bool HasSuites(std::initializer_list<const void*> suites) {
    for (const void* suite : suites) {
        if (suite == nullptr) {
            return false;
        }
    }
    return true;
}

bool HasStartupSuites() {
    return HasSuites(
        {sSPBlocks, sSPAccess, sAIPlugin, sSPPlugins, sAIRuntime, sAIUnicodeString, sAIBlock});
}

// The menus and notifiers, the preferences and the alerts every error is shown with.
bool HasShellSuites() {
    return HasSuites({sAIMenu, sAINotifier, sAIPreference, sAIUser});
}

// Starts the toolkit, or adopts the one another plug-in of this process started; only the
// plug-in that started it ends it.
void StartToolkit() {
    bool started = false;
    if (!AdmStartToolkit("QuillmarchAI", &started)) {
        RaiseError(kToolkitStartError);
    }
    gPluginGlobals->startedToolkit = started ? 1 : 0;
}

} // namespace

void SaveUserLocale() {
    std::setlocale(LC_ALL, "");
    const char* current = std::setlocale(LC_ALL, nullptr);
    if (current == nullptr) {
        current = "";
    }
    size_t size = std::strlen(current) + 1;
    void* block = nullptr;
    RaiseError(sAIBlock->AllocateBlock(size, &block));
    std::memcpy(block, current, size);
    FreeBlockMemory(gPluginGlobals->savedLocale);
    gPluginGlobals->savedLocale = static_cast<char*>(block);
    std::setlocale(LC_ALL, "C");
}

int32_t StartupPlugin(SPInterfaceMessage* message) {
    if (!HasStartupSuites()) {
        return kSPSuiteNotFoundError;
    }
    void* block = nullptr;
    SPErr error = sSPBlocks->AllocateBlock(sizeof(PluginGlobals), "globals1", &block);
    if (error != 0) {
        return error;
    }
    std::memset(block, 0, sizeof(PluginGlobals));
    gPluginGlobals = static_cast<PluginGlobals*>(block);
    gPluginGlobals->basic = message->d.basic;

    SPPluginRef current = nullptr;
    sSPAccess->GetCurrentPlugin(&current);
    sAIPlugin->SetPluginOptions(current, 2);

    if (BuildSetsPluginName()) {
        char name[256] = "QuillmarchAI";
        sSPPlugins->SetPluginName(message->d.self, name);
    }
    return InitializePlugin(message);
}

int32_t InitializePlugin(SPInterfaceMessage* message) {
    int32_t result = RunGuarded([&]() -> int32_t {
        PluginGlobals* g = gPluginGlobals;
        g->pluginRef = message->d.self;
        ASInt32 major = 0;
        sAIRuntime->GetAppMajorVersion(&major);
        g->hostVersion = static_cast<float>(major);
        if (g->hostVersion < kOldestHostVersion) {
            RaiseError(kUserCanceledError);
        }
        RaiseError(LoadLanguage());
        // A suite found only one version lower may have its slots elsewhere: calling them
        // would reach the wrong function, so such a host is refused like one without the suite.
        if (!HasShellSuites() || SuiteAtOtherLayout() != nullptr) {
            RaiseError(kSPSuiteNotFoundError);
        }
        StartToolkit();
        SaveUserLocale();
        RaiseError(AddPluginMenus(message));
        SetDefaultPreferences();
        LoadPreferences();
        PutStringPref("Language", g->languageName);
        RaiseError(sAINotifier->AddNotifier(g->pluginRef, "Quillmarch Open Document",
                                            kAIDocumentOpenedNotifier, &g->documentOpenedNotifier));
        return 0;
    });
    if (result != 0 && result != kUserCanceledError) {
        ReportError(result);
    }
    // A plug-in whose start-up failed is sent no shutdown: end what it started now.
    if (result != 0 && gPluginGlobals->startedToolkit) {
        AdmEndToolkit();
        gPluginGlobals->startedToolkit = 0;
    }
    return result;
}

void FinalizePlugin(SPInterfaceMessage*) {
    PluginGlobals* g = gPluginGlobals;
    if (g == nullptr) {
        return;
    }
    DestroyLauncherPanel();
    if (g->startedToolkit) {
        AdmEndToolkit();
        g->startedToolkit = 0;
    }
}

int32_t ShutdownPlugin(SPInterfaceMessage* message) {
    FinalizePlugin(message);
    SPBlocksSuite* blocks = nullptr;
    SPErr error = message->d.basic->AcquireSuite(
        kSPBlocksSuite, 2, static_cast<const void**>(static_cast<void*>(&blocks)));
    if (error == 0 && blocks != nullptr) {
        if (gPluginGlobals != nullptr) {
            FreeBlockMemory(gPluginGlobals->languageTable);
            gPluginGlobals->languageTable = nullptr;
            gPluginGlobals->languageCount = 0;
            FreeBlockMemory(gPluginGlobals->savedLocale);
            gPluginGlobals->savedLocale = nullptr;
            blocks->FreeBlock(gPluginGlobals);
            gPluginGlobals = nullptr;
        }
        message->d.basic->ReleaseSuite(kSPBlocksSuite, 2);
    }
    message->d.globals = nullptr;
    return error;
}
