// Windows with replaceable window procedures, as the launcher palette uses them: icon buttons
// and a tool tip placed on a native window the host hands out (CreateWindowExW,
// Get/SetWindowLongPtrW, CallWindowProcW, SendMessageW, GetClientRect, LoadImageW).
//
// A handle is either a window this layer made or a native window of the host (a GdkWindow*
// of a realized GTK top-level window), which is adopted the first time it is used. Children of
// a native window are GTK widgets: a click on a button sends WM_COMMAND to its parent's window
// procedure. Windows made without a native window above them are plain records without a
// widget, so everything but the widgets works without a display.
//
// Errors are as Windows reports them: a null or 0 result, and GetLastError.
#pragma once

#include <cstddef>
#include <cstdint>

struct HWND__;
using HWND = HWND__*;
struct HINSTANCE__;
using HINSTANCE = HINSTANCE__*;
using HMODULE = HINSTANCE;
struct HICON__;
using HICON = HICON__*;
using HANDLE = void*;
using HMENU = void*;
using UINT = unsigned int;
using DWORD = uint32_t;
using BOOL = int;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using LONG_PTR = intptr_t;
using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

struct RECT {
    int32_t left, top, right, bottom;
};

// Messages and notifications.
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr UINT WM_USER = 0x0400;
inline constexpr UINT BM_GETIMAGE = 0x00F6;
inline constexpr UINT BM_SETIMAGE = 0x00F7;
inline constexpr UINT BM_CLICK = 0x00F5;
inline constexpr UINT BN_CLICKED = 0;
inline constexpr UINT TTM_ADDTOOLW = WM_USER + 50;

// Styles.
inline constexpr DWORD WS_CHILD = 0x40000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD BS_ICON = 0x00000040;
inline constexpr DWORD TTS_ALWAYSTIP = 0x01;
inline constexpr int CW_USEDEFAULT = int(0x80000000);

// Tool-tip tools.
inline constexpr UINT TTF_CENTERTIP = 0x0002;
inline constexpr UINT TTF_SUBCLASS = 0x0010;
struct TOOLINFOW {
    UINT cbSize;
    UINT uFlags;
    HWND hwnd;
    uintptr_t uId;
    RECT rect;
    HINSTANCE hinst;
    const wchar_t* lpszText;
    LPARAM lParam;
    void* lpReserved;
};

// Window values.
inline constexpr int GWLP_WNDPROC = -4;
inline constexpr int GWLP_HINSTANCE = -6;
inline constexpr int GWLP_ID = -12;

// Images.
inline constexpr UINT IMAGE_ICON = 1;
inline const wchar_t* MAKEINTRESOURCEW(int id) {
    return reinterpret_cast<const wchar_t*>(static_cast<uintptr_t>(static_cast<uint16_t>(id)));
}

// GetLastError codes.
inline constexpr DWORD ERROR_INVALID_PARAMETER = 87;
inline constexpr DWORD ERROR_MOD_NOT_FOUND = 126;
inline constexpr DWORD ERROR_INVALID_WINDOW_HANDLE = 1400;
inline constexpr DWORD ERROR_TLW_WITH_WSCHILD = 1406;
inline constexpr DWORD ERROR_CANNOT_FIND_WND_CLASS = 1407;
inline constexpr DWORD ERROR_RESOURCE_TYPE_NOT_FOUND = 1813;
inline constexpr DWORD ERROR_RESOURCE_NAME_NOT_FOUND = 1814;

DWORD GetLastError();
void SetLastError(DWORD error);

// Classes: L"BUTTON" (BS_ICON buttons), L"tooltips_class32" and L"STATIC" (a plain window).
// A WS_CHILD window needs a parent and takes menu as its id; other windows take parent as
// their owner. A button on a native window fails when its widget cannot be made.
HWND CreateWindowExW(DWORD exStyle, const wchar_t* className, const wchar_t* windowName,
                     DWORD style, int x, int y, int width, int height, HWND parent, HMENU menu,
                     HINSTANCE instance, void* param);
// Destroys the window and every window it parents or owns.
BOOL DestroyWindow(HWND window);

// GWLP_WNDPROC, GWLP_HINSTANCE (an adopted native window: the main program's) and GWLP_ID.
LONG_PTR GetWindowLongPtrW(HWND window, int index);
// Returns the previous value. A null window procedure is refused (0, ERROR_INVALID_PARAMETER):
// every window keeps one to call.
LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value);

// The window's procedure with the message; 0 for an unknown window.
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProcW(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// What a window does with a message it leaves alone: nothing, 0.
LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// {0, 0, width, height} of the window's inside.
BOOL GetClientRect(HWND window, RECT* rect);

// Nothing to prepare here; kept so callers make the call Windows wants.
void InitCommonControls();

// The module loaded from path (a null path: the main program), found among the loaded ones;
// null with ERROR_MOD_NOT_FOUND otherwise. The handle is the module's base address.
HMODULE GetModuleHandleW(const wchar_t* path);
// An icon of the module this code is linked into, at the image's own size (width and height
// must be 0; flags are not used). Loading the same icon again gives the same handle; icons
// live as long as the process.
HANDLE LoadImageW(HINSTANCE instance, const wchar_t* name, UINT type, int width, int height,
                  UINT flags);

// Each module that loads icons defines this over its own resources: the PNG data of its icon
// `id` and its size in bytes, or null when it has no such icon.
const unsigned char* ModuleIconPng(int id, size_t* size);
