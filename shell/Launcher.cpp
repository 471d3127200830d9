#include "Launcher.h"

#include <wx/window.h>

#include "Commands.h"
#include "Dispatch.h"
#include "ErrorTrap.h"
#include "HostOperations.h"
#include "Language.h"
#include "MemoryBlocks.h"
#include "PluginGlobals.h"
#include "SuiteImport.h"
#include "SuitePointers.h"
#include "code_page.h"

namespace {

// A button runs its menu slot's command, or else the named menu item of another plug-in.
struct LauncherButton {
    int id;
    int left, top;
    int icon;
    int slot; // -1: by item name
    const char* itemName;
};

constexpr LauncherButton kLauncherButtons[] = {
    {1, 2, 3, 131, kMenuSlotCutline, nullptr},      {2, 28, 3, 129, kMenuSlotOutline, nullptr},
    {5, 54, 3, 133, -1, "Quillmarch Trace"},        {7, 80, 3, 135, kMenuSlotSubtract, nullptr},
    {3, 106, 3, 130, kMenuSlotOutput, nullptr},     {6, 132, 3, 134, kMenuSlotSetting, nullptr},
    {4, 158, 3, 132, kMenuSlotAbout, nullptr},      {8, 2, 28, 137, kMenuSlotMultiLayer, nullptr},
    {9, 28, 28, 138, -1, "Quillmarch Multi"},       {10, 54, 28, 136, kMenuSlotBraille, nullptr},
    {11, 80, 28, 139, kMenuSlotOutput25D, nullptr},
};
constexpr int kButtonCount = sizeof kLauncherButtons / sizeof kLauncherButtons[0];
constexpr int kButtonSize = 24;
constexpr DWORD kButtonStyle = WS_CHILD | WS_VISIBLE | BS_ICON;
constexpr UINT kToolFlags = TTF_SUBCLASS | TTF_CENTERTIP;

constexpr const char* kPanelId = "QuillmarchTools Launcher Dialog";
constexpr AISize kPanelMinimumSize = {205, 60};
// One text serves the whole palette, as the tool covers all of it.
constexpr const wchar_t* kToolTipText = L"AAAAAA";

SPBasicSuite* Basic() {
    return const_cast<SPBasicSuite*>(gPluginGlobals->basic);
}

// A host string that is disposed of when it goes.
struct HostString {
    AIUnicodeStringRef ref = nullptr;
    explicit HostString(const char* text) {
        RaiseError(sAIUnicodeString->NewFromPlatform(text, &ref));
    }
    ~HostString() {
        if (ref != nullptr) sAIUnicodeString->Dispose(ref);
    }
    HostString(const HostString&) = delete;
    HostString& operator=(const HostString&) = delete;
};

// An application context for the plug-in while it lives, when the host gave one.
struct AppContext {
    AIAppContextHandle handle = nullptr;
    bool open = false;
    AppContext() { open = sAIContext->PushAppContext(gPluginGlobals->pluginRef, &handle) == 0; }
    ~AppContext() {
        if (open) sAIContext->PopAppContext(handle);
    }
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;
};

// The suites for the length of one window message: held between host messages they are only
// counted, and after a Reload, when they are not, they are acquired for the message.
struct HeldSuites {
    HeldSuites() { AcquireSuites(Basic()); }
    ~HeldSuites() { ReleaseSuites(Basic()); }
    HeldSuites(const HeldSuites&) = delete;
    HeldSuites& operator=(const HeldSuites&) = delete;
};

HMODULE PluginModule() {
    SPPlatformFileSpecification file{};
    RaiseError(sSPPlugins->GetPluginFileSpecification(gPluginGlobals->pluginRef, &file));
    file.path[kSPMaxPathLength - 1] = L'\0';
    char narrow[kSPMaxPathLength * 4] = "";
    WideToMultiByte(file.path, narrow, sizeof narrow);
    wchar_t wide[kSPMaxPathLength] = L"";
    NarrowToWide(narrow, -1, wide, kSPMaxPathLength);
    return GetModuleHandleW(wide);
}

void AddToolTip(HWND panelWindow, HINSTANCE instance) {
    InitCommonControls();
    HWND tip = CreateWindowExW(0, L"tooltips_class32", nullptr, TTS_ALWAYSTIP, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, panelWindow, nullptr,
                               instance, nullptr);
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = kToolFlags;
    tool.hwnd = panelWindow;
    tool.hinst = instance;
    tool.lpszText = kToolTipText;
    GetClientRect(panelWindow, &tool.rect);
    SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

// Everything of the panel that can fail; a raise leaves what was made for the caller to undo.
int32_t BuildLauncherPanel() {
    PluginGlobals* g = gPluginGlobals;
    sSPAccess->AcquirePlugin(g->pluginRef, &g->pluginAccess);
    {
        HostString id(kPanelId);
        HostString title(Translate("<kLauncherDlgCaption>"));
        RaiseError(sAIPanel->Create(g->pluginRef, id.ref, title.ref, 1, &kPanelMinimumSize, false,
                                    nullptr, nullptr, &g->launcherPanel));
    }
    AIPanelPlatformWindow native = nullptr;
    RaiseError(sAIPanel->GetPlatformWindow(g->launcherPanel, &native));
    auto panelWindow = static_cast<HWND>(native);

    auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(panelWindow, GWLP_HINSTANCE));
    HWND buttons[kButtonCount] = {};
    for (int i = 0; i < kButtonCount; ++i) {
        const LauncherButton& button = kLauncherButtons[i];
        buttons[i] = CreateWindowExW(
            0, L"BUTTON", L"", kButtonStyle, button.left, button.top, kButtonSize, kButtonSize,
            panelWindow, reinterpret_cast<HMENU>(intptr_t(button.id)), instance, nullptr);
    }
    HMODULE module = PluginModule();
    for (int i = 0; i < kButtonCount; ++i) {
        HANDLE icon =
            LoadImageW(module, MAKEINTRESOURCEW(kLauncherButtons[i].icon), IMAGE_ICON, 0, 0, 0);
        SendMessageW(buttons[i], BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon));
    }
    AddToolTip(panelWindow, instance);

    LONG_PTR previous = SetWindowLongPtrW(panelWindow, GWLP_WNDPROC,
                                          reinterpret_cast<LONG_PTR>(LauncherPanelWndProc));
    g->previousPanelProc = reinterpret_cast<void*>(previous);
    return 0;
}

// A host that serves none of these has no palette to give, rather than a call through null.
bool HasLauncherSuites() {
    return sAIContext != nullptr && sAIPanel != nullptr && sSPAccess != nullptr &&
           sSPPlugins != nullptr && sAIUnicodeString != nullptr;
}

void RunLauncherButton(const LauncherButton& button) {
    PluginGlobals* g = gPluginGlobals;
    if (button.slot < 0) {
        // Not there without the plug-in that owns the item: nothing to show.
        InvokeMenuItemByName(button.itemName, kCallerAIMenu, kSelectorAIGoMenuItem);
        return;
    }
    AIMenuMessage message{};
    message.d.SPCheck = kSPValidSPMessageData;
    message.d.self = g->pluginRef;
    message.d.basic = Basic();
    message.menuItem = g->menuItems[button.slot];
    GoMenuItem(&message);
}

const LauncherButton* FindButton(WPARAM id) {
    for (const LauncherButton& button : kLauncherButtons)
        if (WPARAM(button.id) == id) return &button;
    return nullptr;
}

} // namespace

int32_t CreateLauncher(AINotifierMessage*) {
    return CreateLauncherPanel();
}

int32_t CreateLauncherPanel() {
    PluginGlobals* g = gPluginGlobals;
    if (!HasLauncherSuites()) {
        return kSPSuiteNotFoundError;
    }
    // Never released: the window procedure runs between host messages.
    AcquireSuites(Basic());
    AppContext context;
    int32_t result = RunGuarded(BuildLauncherPanel);
    if (result != 0 && g->launcherPanel != nullptr) {
        // The buttons go with the panel's window.
        sAIPanel->Destroy(g->launcherPanel);
        g->launcherPanel = nullptr;
        g->previousPanelProc = nullptr;
    }
    return result;
}

LRESULT LauncherPanelWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Called by the toolkit: nothing may leave by exception.
    try {
        if (HandleLauncherCommand(window, message, wParam, lParam)) return 0;
        return CallPreviousPanelProc(window, message, wParam, lParam);
    } catch (...) {
        return 0;
    }
}

bool HandleLauncherCommand(HWND, UINT message, WPARAM wParam, LPARAM) {
    PluginGlobals* g = gPluginGlobals;
    // While a modal dialog of the plug-in runs, its host window is disabled.
    if (g == nullptr || (g->hostWindow != nullptr && !g->hostWindow->IsEnabled())) return false;
    HeldSuites suites;
    if (!HasLauncherSuites()) return false;
    AppContext context;
    if (!context.open || message != WM_COMMAND) return false;
    const LauncherButton* button = FindButton(wParam);
    if (button == nullptr) return false;
    RunLauncherButton(*button);
    return true;
}

LRESULT CallPreviousPanelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    PluginGlobals* g = gPluginGlobals;
    if (g == nullptr || g->previousPanelProc == nullptr) return 0;
    return CallWindowProcW(reinterpret_cast<WNDPROC>(g->previousPanelProc), window, message, wParam,
                           lParam);
}

void DestroyLauncherPanel() {
    PluginGlobals* g = gPluginGlobals;
    if (g == nullptr || g->launcherPanel == nullptr) return;
    AIPanelPlatformWindow native = nullptr;
    // With no procedure saved the window keeps the one it has: a null one could not be called.
    if (sAIPanel->GetPlatformWindow(g->launcherPanel, &native) == 0 &&
        g->previousPanelProc != nullptr)
        SetWindowLongPtrW(static_cast<HWND>(native), GWLP_WNDPROC,
                          reinterpret_cast<LONG_PTR>(g->previousPanelProc));
    g->previousPanelProc = nullptr;
    sAIPanel->Destroy(g->launcherPanel);
    g->launcherPanel = nullptr;
}
