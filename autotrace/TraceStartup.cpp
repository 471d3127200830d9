// Start-up and shutdown: the globals block, the toolkit, the saved locale, the language, the
// menus, the tool and the notifiers.
#include <clocale>
#include <cstring>

#include "ErrorTrap.h"
#include "MemoryBlocks.h"
#include "TraceErrors.h"
#include "TraceFrame.h"
#include "TraceGlobals.h"
#include "TraceLanguage.h"
#include "TraceSuites.h"
#include "WxWidgetsApp.h"

TraceGlobals* gTraceGlobals = nullptr;

namespace {

constexpr float kOldestHostVersion = 16.0f;

// Starts the toolkit, or adopts the one the main plug-in started; only the plug-in that started
// it ends it. Without a display nothing of the plug-in can be shown: start-up stops with the
// host's generic failure, which has no text here.
void StartToolkit() {
    bool started = false;
    if (!AdmStartToolkit("LinnavoAI", &started)) {
        RaiseError(kCantHappenErr);
    }
    gTraceGlobals->startedToolkit = started ? 1 : 0;
}

// The user's locale, which modal dialogs run under; the runtime then keeps "C" rules. A name
// too long for its field is not kept (cut, it would name no locale): dialogs then run under the
// environment's default, which is that locale too.
void SaveUserLocale() {
    std::setlocale(LC_ALL, "");
    const char* current = std::setlocale(LC_ALL, nullptr);
    char* saved = gTraceGlobals->savedLocale;
    if (current != nullptr && std::strlen(current) < kTraceLocaleSize) {
        std::strcpy(saved, current);
    } else {
        saved[0] = '\0';
    }
    std::setlocale(LC_ALL, "C");
}

} // namespace

int32_t StartupPlugin(SPInterfaceMessage* message) {
    void* block = nullptr;
    SPErr error = sSPBlocks->AllocateBlock(sizeof(TraceGlobals), "globals", &block);
    if (error != 0) {
        return error;
    }
    std::memset(block, 0, sizeof(TraceGlobals));
    gTraceGlobals = static_cast<TraceGlobals*>(block);
    gTraceGlobals->basic = message->d.basic;
    SPPluginRef current = nullptr;
    sSPAccess->GetCurrentPlugin(&current);
    char name[256] = "LinnavoAI";
    sSPPlugins->SetPluginName(message->d.self, name);
    return InitializePlugin(message);
}

int32_t InitializePlugin(SPInterfaceMessage* message) {
    const int32_t result = RunGuarded([&]() -> int32_t {
        TraceGlobals* g = gTraceGlobals;
        g->basic = message->d.basic;
        g->pluginRef = message->d.self;
        ASInt32 major = 0;
        sAIRuntime->GetAppMajorVersion(&major);
        if (static_cast<float>(major) < kOldestHostVersion) {
            RaiseError(kTraceCanceledError);
        }
        StartToolkit();
        SaveUserLocale();
        RaiseError(LoadLanguage());
        RaiseError(AddTraceMenus(message));
        RaiseError(AddLineEditTool(message));
        AddTraceNotifiers(message);
        return 0;
    });
    if (result != 0 && result != kTraceCanceledError) {
        ReportError(result);
    }
    // A plug-in whose start-up failed is sent no shutdown: end what it started now.
    if (result != 0 && gTraceGlobals->startedToolkit) {
        AdmEndToolkit();
        gTraceGlobals->startedToolkit = 0;
    }
    return result;
}

int32_t ShutdownPlugin(SPInterfaceMessage* message) {
    TraceGlobals* g = gTraceGlobals;
    if (g != nullptr && g->lineEditDialog != nullptr && sADMDialog != nullptr) {
        sADMDialog->Destroy(g->lineEditDialog);
        g->lineEditDialog = nullptr;
    }
    SPBlocksSuite* blocks = nullptr;
    SPErr error = message->d.basic->AcquireSuite(
        kSPBlocksSuite, 2, static_cast<const void**>(static_cast<void*>(&blocks)));
    if (error != 0 || blocks == nullptr) {
        message->d.globals = nullptr;
        return error != 0 ? error : kSPSuiteNotFoundError;
    }
    const bool endToolkit = g != nullptr && g->startedToolkit != 0;
    if (g != nullptr) {
        FreeBlockMemory(g->languageTable);
        blocks->FreeBlock(g);
        gTraceGlobals = nullptr;
    }
    message->d.basic->ReleaseSuite(kSPBlocksSuite, 2);
    if (endToolkit) {
        AdmEndToolkit();
    }
    message->d.globals = nullptr;
    return 0;
}
