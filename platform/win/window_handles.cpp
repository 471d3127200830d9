#include "window_handles.h"

#include <algorithm>
#include <cwctype>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "code_page.h"
#include "window_widgets.h"

namespace {

enum class WindowClass { Plain, Button, ToolTip };

struct Window {
    WindowClass kind = WindowClass::Plain;
    HWND parent = nullptr; // the parent of a child, the owner of any other window
    int id = 0;
    WNDPROC procedure = nullptr;
    HINSTANCE instance = nullptr;
    int width = 0, height = 0;
    void* native = nullptr; // an adopted native window
    void* widget = nullptr; // a child's widget on a native window
    HICON image = nullptr;
};

DWORD gLastError = 0;
// Keyed by handle: a handle is never dereferenced before it is found here.
std::map<HWND, std::unique_ptr<Window>> gWindows;
// An adopted native window's handle is the native window itself.
std::map<void*, HWND> gAdopted;

HWND Fail(DWORD error) {
    gLastError = error;
    return nullptr;
}

Window* Find(HWND handle) {
    auto it = gWindows.find(handle);
    return it == gWindows.end() ? nullptr : it->second.get();
}

void ForgetNative(void* native);

// A window of this layer, or a native top-level window of the host seen for the first time.
Window* Lookup(HWND handle) {
    if (Window* window = Find(handle)) return window;
    if (handle == nullptr || !IsNativeTopLevel(handle)) {
        gLastError = ERROR_INVALID_WINDOW_HANDLE;
        return nullptr;
    }
    auto window = std::make_unique<Window>();
    window->procedure = DefWindowProcW;
    window->instance = GetModuleHandleW(nullptr);
    window->native = handle;
    gAdopted[handle] = handle;
    WatchNativeWindow(handle, ForgetNative);
    return gWindows.emplace(handle, std::move(window)).first->second.get();
}

// The native window of an adopted window, which its children's widgets go on.
void* NativeOf(const Window* window) {
    return window == nullptr ? nullptr : window->native;
}

bool IsClass(const wchar_t* name, const wchar_t* wanted) {
    if (name == nullptr) return false;
    for (; *name != L'\0' && *wanted != L'\0'; ++name, ++wanted)
        if (std::towlower(wint_t(*name)) != std::towlower(wint_t(*wanted))) return false;
    return *name == L'\0' && *wanted == L'\0';
}

std::vector<HWND> Dependants(HWND handle) {
    std::vector<HWND> found;
    for (const auto& [key, window] : gWindows)
        if (window->parent == handle) found.push_back(key);
    return found;
}

// Drops the window and its dependants; their widgets are destroyed unless GTK is already
// destroying them with the native window.
void Drop(HWND handle, bool destroyWidgets) {
    for (HWND dependant : Dependants(handle))
        Drop(dependant, destroyWidgets);
    auto it = gWindows.find(handle);
    if (it == gWindows.end()) return;
    if (destroyWidgets && it->second->widget != nullptr) DestroyWidget(it->second->widget);
    if (it->second->native != nullptr) gAdopted.erase(it->second->native);
    gWindows.erase(it);
}

void ForgetNative(void* native) {
    auto it = gAdopted.find(native);
    if (it != gAdopted.end()) Drop(it->second, false);
}

void NotifyParentOfClick(HWND button) {
    Window* window = Find(button);
    if (window == nullptr || window->parent == nullptr) return;
    WPARAM wParam = WPARAM(uint16_t(window->id)) | WPARAM(BN_CLICKED) << 16;
    SendMessageW(window->parent, WM_COMMAND, wParam, reinterpret_cast<LPARAM>(button));
}

LRESULT ButtonProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = Find(handle);
    if (window == nullptr) return 0;
    switch (message) {
    case BM_SETIMAGE: {
        if (wParam != IMAGE_ICON) return 0;
        HICON previous = window->image;
        window->image = reinterpret_cast<HICON>(lParam);
        if (window->widget != nullptr) {
            size_t size = 0;
            const unsigned char* png = IconPng(window->image, &size);
            SetButtonWidgetImage(window->widget, png, size);
        }
        return reinterpret_cast<LRESULT>(previous);
    }
    case BM_GETIMAGE:
        return wParam == IMAGE_ICON ? reinterpret_cast<LRESULT>(window->image) : 0;
    case BM_CLICK:
        NotifyParentOfClick(handle);
        return 0;
    default:
        return DefWindowProcW(handle, message, wParam, lParam);
    }
}

std::string Narrow(const wchar_t* text) {
    if (text == nullptr) return {};
    std::string narrow(std::wcslen(text) * 4 + 1, '\0');
    int count = WideToNarrow(text, -1, narrow.data(), int(narrow.size()));
    narrow.resize(count > 0 ? size_t(count - 1) : 0);
    return narrow;
}

// One tool a tool tip shows its text for. Only tools that let the tip follow the mouse over
// their window (TTF_SUBCLASS) show anywhere: over the window's inside, not over its children.
LRESULT ToolTipProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != TTM_ADDTOOLW) return DefWindowProcW(handle, message, wParam, lParam);
    const auto* tool = reinterpret_cast<const TOOLINFOW*>(lParam);
    if (tool == nullptr || tool->cbSize < sizeof(TOOLINFOW)) return 0;
    Window* window = Lookup(tool->hwnd);
    if (window == nullptr) return 0;
    if ((tool->uFlags & TTF_SUBCLASS) != 0 && NativeOf(window) != nullptr)
        SetNativeWindowTip(NativeOf(window), Narrow(tool->lpszText).c_str());
    return 1;
}

} // namespace

DWORD GetLastError() {
    return gLastError;
}

void SetLastError(DWORD error) {
    gLastError = error;
}

HWND CreateWindowExW(DWORD, const wchar_t* className, const wchar_t*, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance, void*) {
    auto window = std::make_unique<Window>();
    if (IsClass(className, L"BUTTON")) {
        window->kind = WindowClass::Button;
        window->procedure = ButtonProc;
    } else if (IsClass(className, L"tooltips_class32")) {
        window->kind = WindowClass::ToolTip;
        window->procedure = ToolTipProc;
    } else if (IsClass(className, L"STATIC")) {
        window->procedure = DefWindowProcW;
    } else {
        return Fail(ERROR_CANNOT_FIND_WND_CLASS);
    }
    const bool child = (style & WS_CHILD) != 0;
    if (child && parent == nullptr) return Fail(ERROR_TLW_WITH_WSCHILD);
    Window* above = parent == nullptr ? nullptr : Lookup(parent);
    if (parent != nullptr && above == nullptr) return nullptr;
    window->parent = parent;
    window->id = child ? int(reinterpret_cast<intptr_t>(menu)) : 0;
    window->instance = instance;
    window->width = std::max(0, width == CW_USEDEFAULT ? 0 : width);
    window->height = std::max(0, height == CW_USEDEFAULT ? 0 : height);
    auto handle = reinterpret_cast<HWND>(window.get());
    if (child && window->kind == WindowClass::Button && NativeOf(above) != nullptr) {
        window->widget = MakeButtonWidget(NativeOf(above), handle, window->id, x, y, window->width,
                                          window->height, (style & WS_VISIBLE) != 0);
        if (window->widget == nullptr) return Fail(ERROR_INVALID_PARAMETER);
    }
    gWindows.emplace(handle, std::move(window));
    return handle;
}

BOOL DestroyWindow(HWND handle) {
    if (Find(handle) == nullptr) {
        gLastError = ERROR_INVALID_WINDOW_HANDLE;
        return 0;
    }
    Drop(handle, true);
    return 1;
}

LONG_PTR GetWindowLongPtrW(HWND handle, int index) {
    Window* window = Lookup(handle);
    if (window == nullptr) return 0;
    switch (index) {
    case GWLP_WNDPROC:
        return reinterpret_cast<LONG_PTR>(window->procedure);
    case GWLP_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(window->instance);
    case GWLP_ID:
        return window->id;
    default:
        gLastError = ERROR_INVALID_PARAMETER;
        return 0;
    }
}

LONG_PTR SetWindowLongPtrW(HWND handle, int index, LONG_PTR value) {
    Window* window = Lookup(handle);
    if (window == nullptr) return 0;
    LONG_PTR previous = GetWindowLongPtrW(handle, index);
    switch (index) {
    case GWLP_WNDPROC:
        if (value == 0) {
            gLastError = ERROR_INVALID_PARAMETER;
            return 0;
        }
        window->procedure = reinterpret_cast<WNDPROC>(value);
        break;
    case GWLP_HINSTANCE:
        window->instance = reinterpret_cast<HINSTANCE>(value);
        break;
    case GWLP_ID:
        window->id = int(value);
        break;
    default:
        gLastError = ERROR_INVALID_PARAMETER;
        return 0;
    }
    return previous;
}

LRESULT SendMessageW(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = Lookup(handle);
    if (window == nullptr) return 0;
    return window->procedure(handle, message, wParam, lParam);
}

LRESULT CallWindowProcW(WNDPROC procedure, HWND handle, UINT message, WPARAM wParam,
                        LPARAM lParam) {
    return procedure == nullptr ? 0 : procedure(handle, message, wParam, lParam);
}

LRESULT DefWindowProcW(HWND, UINT, WPARAM, LPARAM) {
    return 0;
}

BOOL GetClientRect(HWND handle, RECT* rect) {
    Window* window = Lookup(handle);
    if (window == nullptr) return 0;
    if (rect == nullptr) {
        gLastError = ERROR_INVALID_PARAMETER;
        return 0;
    }
    int width = window->width, height = window->height;
    if (window->native != nullptr && !NativeClientSize(window->native, &width, &height))
        width = height = 0;
    *rect = {0, 0, width, height};
    return 1;
}

void InitCommonControls() {}

void DeliverButtonClick(HWND button) {
    Window* window = Find(button);
    if (window != nullptr && window->kind == WindowClass::Button) NotifyParentOfClick(button);
}
