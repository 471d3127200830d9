// The entry point and the routing of host messages.
#include <exception>
#include <new>

#include <wx/window.h>

#include "AIMessages.h"
#include "ErrorTrap.h"
#include "TraceFrame.h"
#include "TraceGlobals.h"
#include "TraceSuites.h"

namespace {

int32_t RouteInterfaceMessage(SPBasicSuite* basic, const char* selector, void* message) {
    auto* interface = static_cast<SPInterfaceMessage*>(message);
    if (basic->IsEqual(selector, kSPInterfaceStartupSelector)) {
        return StartupPlugin(interface);
    }
    if (basic->IsEqual(selector, kSPInterfaceAboutSelector)) {
        return AboutPlugin(interface);
    }
    if (basic->IsEqual(selector, kSPInterfaceShutdownSelector)) {
        return ShutdownPlugin(interface);
    }
    return 0;
}

int32_t RouteMessage(const char* caller, const char* selector, void* message) {
    SPBasicSuite* basic = static_cast<SPMessageData*>(message)->basic;
    if (basic->IsEqual(caller, kSPAccessCaller)) {
        auto* access = static_cast<SPAccessMessage*>(message);
        if (basic->IsEqual(selector, kSPAccessUnloadSelector)) {
            return UnloadPlugin(access);
        }
        if (basic->IsEqual(selector, kSPAccessReloadSelector)) {
            return ReloadPlugin(access);
        }
        return 0;
    }
    int32_t result = AcquireSuites(basic);
    if (result == 0) {
        try {
            result = basic->IsEqual(caller, kSPInterfaceCaller)
                         ? RouteInterfaceMessage(basic, selector, message)
                         : DispatchHostMessage(caller, selector, message);
        } catch (...) {
            ReleaseSuites(basic);
            throw;
        }
    }
    // A failing result would be reported from the dialog manager's message list, which this
    // plug-in does not carry: nothing is shown here, start-up and commands show their own.
    ReleaseSuites(basic);
    return result;
}

bool HostWindowEnabled() {
    wxWindow* host = gTraceGlobals ? gTraceGlobals->hostWindow : nullptr;
    return host == nullptr || host->IsEnabled();
}

} // namespace

extern "C" __attribute__((visibility("default"))) SPErr PluginMain(const char* caller,
                                                                    const char* selector,
                                                                    void* message) {
    // Nothing may leave the plug-in by exception: the host is C.
    try {
        return RouteMessage(caller, selector, message);
    } catch (const std::bad_alloc&) {
        return kSPOutOfMemoryError;
    } catch (...) {
        return kCantHappenErr;
    }
}

int32_t DispatchHostMessage(const char* caller, const char* selector, void* message) {
    SPBasicSuite* basic = static_cast<SPMessageData*>(message)->basic;
    if (basic->IsEqual(caller, kCallerAIMenu)) {
        auto* menu = static_cast<AIMenuMessage*>(message);
        if (basic->IsEqual(selector, kSelectorAIGoMenuItem)) {
            // A modal dialog of the layer disables the host window: no second trace inside it.
            return HostWindowEnabled() ? GoMenuItem(menu) : 0;
        }
        if (basic->IsEqual(selector, kSelectorAIUpdateMenuItem)) {
            return UpdateMenuItem(menu);
        }
        return 0;
    }
    if (basic->IsEqual(caller, kCallerAINotify) && basic->IsEqual(selector, kSelectorAINotify)) {
        return HandleTraceNotify(static_cast<AINotifierMessage*>(message));
    }
    // "AI Tool" messages reach the line-edit tool once it handles them; until then every tool
    // event leaves the document as it is.
    return 0;
}

int32_t GoMenuItem(AIMenuMessage* message) {
    if (gTraceGlobals != nullptr && message->menuItem != nullptr &&
        message->menuItem == gTraceGlobals->traceMenuItem) {
        RunTraceDialog(message);
    }
    return 0;
}

int32_t UpdateMenuItem(AIMenuMessage*) {
    return 0;
}

int32_t HandleTraceNotify(AINotifierMessage*) {
    // The application-started notification makes the line-edit palette once the palette is
    // built; the selection-changed one is only listened to.
    return 0;
}

int32_t UnloadPlugin(SPAccessMessage* message) {
    message->d.globals = gTraceGlobals;
    return 0;
}

int32_t ReloadPlugin(SPAccessMessage* message) {
    gTraceGlobals = static_cast<TraceGlobals*>(message->d.globals);
    ResetSuiteNesting();
    return 0;
}

int32_t AboutPlugin(SPInterfaceMessage* message) {
    ShowAboutDialog(&message->d);
    return 0;
}
