// The window handles without a display: windows made with no native window above them are
// plain records, so procedures, messages and icons are checked here apart from GTK.
#include <gtest/gtest.h>

#include <vector>

#include "window_handles.h"
#include "window_widgets.h"

namespace {

// A 1 x 1 PNG: signature and header are all LoadImageW looks at.
const unsigned char kTinyPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48,
    0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
    0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00, 0x00, 0x00, 0x0a, 0x49, 0x44, 0x41, 0x54, 0x78,
    0x9c, 0x63, 0x00, 0x01, 0x00, 0x00, 0x05, 0x00, 0x01, 0x0d, 0x0a, 0x2d, 0xb4, 0x00,
    0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// One call to Recorder, kept so tests can check the window and parameters each message came with.
struct Message {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
// Cleared in SetUp so each test sees only its own messages.
std::vector<Message> gReceived;

// Returns 42 so a test can tell that Recorder answered and not the window's own procedure, which
// answers 0.
LRESULT Recorder(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    gReceived.push_back({window, message, wParam, lParam});
    return 42;
}

// An icon button of 24 x 24 at 2,3 in parent. Its id goes in through the HMENU argument, as Win32
// does for child windows.
HWND MakeButton(HWND parent, int id) {
    return CreateWindowExW(0, L"BUTTON", L"", WS_CHILD | WS_VISIBLE | BS_ICON, 2, 3, 24, 24, parent,
                           reinterpret_cast<HMENU>(intptr_t(id)), nullptr, nullptr);
}

struct WindowHandles : ::testing::Test {
    HWND panel = nullptr;
    void SetUp() override {
        gReceived.clear();
        // A top-level STATIC window of 205 x 60 with no native window, so these tests run apart
        // from GTK.
        panel = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 205, 60, nullptr, nullptr, nullptr,
                                nullptr);
        ASSERT_NE(panel, nullptr);
    }
    // Destroying the panel also removes any child windows a test made on it.
    void TearDown() override { DestroyWindow(panel); }
};

} // namespace

// Icon data by id. Only 131 has any, so loading 131 succeeds and loading 132 fails with
// ERROR_RESOURCE_NAME_NOT_FOUND.
const unsigned char* ModuleIconPng(int id, size_t* size) {
    *size = id == 131 ? sizeof kTinyPng : 0;
    return id == 131 ? kTinyPng : nullptr;
}

TEST_F(WindowHandles, ReplacedProcedureGetsTheMessagesAndCanPassThemOn) {
    // The panel already has a procedure of its own, which replacing it must hand back.
    auto own = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(panel, GWLP_WNDPROC));
    ASSERT_NE(own, nullptr);
    LONG_PTR previous =
        SetWindowLongPtrW(panel, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Recorder));
    EXPECT_EQ(reinterpret_cast<WNDPROC>(previous), own);
    EXPECT_EQ(SendMessageW(panel, WM_USER + 7, 1, 2), 42);
    ASSERT_EQ(gReceived.size(), 1u);
    EXPECT_EQ(gReceived[0].message, WM_USER + 7);
    // The old procedure still works when called directly and answers 0 to WM_USER. A null
    // procedure also gives 0.
    EXPECT_EQ(CallWindowProcW(own, panel, WM_USER, 0, 0), 0);
    EXPECT_EQ(CallWindowProcW(nullptr, panel, WM_USER, 0, 0), 0);
}

// Every window keeps a procedure to call: a null one is refused and the old one stays.
TEST_F(WindowHandles, NullProcedureIsRefused) {
    SetWindowLongPtrW(panel, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Recorder));
    SetLastError(0);
    // A return of 0 alone could be an earlier value of 0, so the last error is what marks the
    // refusal.
    EXPECT_EQ(SetWindowLongPtrW(panel, GWLP_WNDPROC, 0), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(GetWindowLongPtrW(panel, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(Recorder));
    SendMessageW(panel, WM_USER, 0, 0);
    // Only this one message was recorded, so Recorder is still installed.
    EXPECT_EQ(gReceived.size(), 1u);
}

TEST_F(WindowHandles, ClickSendsTheButtonIdToTheParent) {
    SetWindowLongPtrW(panel, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Recorder));
    HWND button = MakeButton(panel, 7);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(GetWindowLongPtrW(button, GWLP_ID), 7);
    // A BM_CLICK and a click delivered as the widget would deliver it each send the parent one
    // WM_COMMAND with the id in wParam and the button in lParam, two messages in all.
    SendMessageW(button, BM_CLICK, 0, 0);
    DeliverButtonClick(button); // as the button's widget does
    ASSERT_EQ(gReceived.size(), 2u);
    for (const Message& message : gReceived) {
        EXPECT_EQ(message.window, panel);
        EXPECT_EQ(message.message, WM_COMMAND);
        EXPECT_EQ(message.wParam, 7u);
        EXPECT_EQ(message.lParam, reinterpret_cast<LPARAM>(button));
    }
}

TEST_F(WindowHandles, WindowsThatCannotBeMadeSayWhy) {
    // A WS_CHILD window needs a parent, EDIT is not a class these handles know, and a null class
    // name counts as an unknown class.
    struct Case {
        const wchar_t* className;
        DWORD style;
        HWND parent;
        DWORD error;
    } cases[] = {
        {L"BUTTON", WS_CHILD, nullptr, ERROR_TLW_WITH_WSCHILD},
        {L"EDIT", WS_CHILD, panel, ERROR_CANNOT_FIND_WND_CLASS},
        {nullptr, 0, nullptr, ERROR_CANNOT_FIND_WND_CLASS},
    };
    for (const Case& c : cases) {
        SetLastError(0);
        EXPECT_EQ(CreateWindowExW(0, c.className, L"", c.style, 0, 0, 1, 1, c.parent, nullptr,
                                  nullptr, nullptr),
                  nullptr);
        EXPECT_EQ(GetLastError(), c.error);
    }
    // The lower-case "button" is accepted as "BUTTON".
    EXPECT_NE(
        CreateWindowExW(0, L"button", L"", WS_CHILD, 0, 0, 1, 1, panel, nullptr, nullptr, nullptr),
        nullptr)
        << "class names are not case-sensitive";
}

// The buttons and the tool tip go with the window they are on.
TEST_F(WindowHandles, DestroyedWindowsAreForgottenWithTheirChildren) {
    HWND button = MakeButton(panel, 1);
    HWND tip = CreateWindowExW(0, L"tooltips_class32", nullptr, TTS_ALWAYSTIP, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, panel, nullptr, nullptr,
                               nullptr);
    ASSERT_NE(tip, nullptr);
    // Destroying the panel also destroys the button and the tip made on it.
    ASSERT_TRUE(DestroyWindow(panel));
    for (HWND gone : {panel, button, tip}) {
        SetLastError(0);
        // Each destroyed handle reads 0 with ERROR_INVALID_WINDOW_HANDLE, and a message sent to it
        // answers 0.
        EXPECT_EQ(GetWindowLongPtrW(gone, GWLP_WNDPROC), 0);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
        EXPECT_EQ(SendMessageW(gone, BM_CLICK, 0, 0), 0);
    }
    // A second destroy of the same handle fails.
    EXPECT_FALSE(DestroyWindow(panel));
    // A new panel is made so that TearDown has a live window to destroy.
    panel = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
}

TEST_F(WindowHandles, ToolCoversTheClientArea) {
    RECT inside{};
    ASSERT_TRUE(GetClientRect(panel, &inside));
    // The client area starts at 0,0 and has the size given at creation, 205 x 60.
    EXPECT_EQ(inside.left, 0);
    EXPECT_EQ(inside.right, 205);
    EXPECT_EQ(inside.bottom, 60);
    HWND tip = CreateWindowExW(0, L"tooltips_class32", nullptr, TTS_ALWAYSTIP, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, panel, nullptr, nullptr,
                               nullptr);
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_SUBCLASS | TTF_CENTERTIP;
    tool.hwnd = panel;
    tool.rect = inside;
    tool.lpszText = L"AAAAAA";
    EXPECT_EQ(SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool)), 1);
    // A cbSize smaller than TOOLINFOW is refused, and so is a null TOOLINFOW.
    tool.cbSize = sizeof tool - 1;
    EXPECT_EQ(SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool)), 0);
    EXPECT_EQ(SendMessageW(tip, TTM_ADDTOOLW, 0, 0), 0);
}

TEST_F(WindowHandles, IconsComeFromTheModuleThisCodeIsIn) {
    // GetModuleHandleW(nullptr) gives the running program's module, and the program's path through
    // /proc/self/exe names the same module.
    HMODULE self = GetModuleHandleW(nullptr);
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(GetModuleHandleW(L"/proc/self/exe"), self);
    HANDLE icon = LoadImageW(self, MAKEINTRESOURCEW(131), IMAGE_ICON, 0, 0, 0);
    ASSERT_NE(icon, nullptr);
    // Loading the same id twice gives back the same handle.
    EXPECT_EQ(LoadImageW(self, MAKEINTRESOURCEW(131), IMAGE_ICON, 0, 0, 0), icon);

    HWND button = MakeButton(panel, 1);
    // BM_SETIMAGE answers with the image it replaces: none at first, then the icon when the image
    // is cleared with 0.
    EXPECT_EQ(SendMessageW(button, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon)), 0);
    EXPECT_EQ(SendMessageW(button, BM_GETIMAGE, IMAGE_ICON, 0), reinterpret_cast<LRESULT>(icon));
    EXPECT_EQ(SendMessageW(button, BM_SETIMAGE, IMAGE_ICON, 0), reinterpret_cast<LRESULT>(icon));
}

TEST_F(WindowHandles, IconsThatCannotBeLoadedSayWhy) {
    HMODULE self = GetModuleHandleW(nullptr);
    // A missing id 132, a type of 0, a size other than 0, a null module and a handle 4096 past the
    // module's each fail with their own error.
    struct Case {
        HMODULE module;
        int id;
        UINT type;
        int size;
        DWORD error;
    } cases[] = {
        {self, 132, IMAGE_ICON, 0, ERROR_RESOURCE_NAME_NOT_FOUND},
        {self, 131, 0, 0, ERROR_RESOURCE_TYPE_NOT_FOUND},
        {self, 131, IMAGE_ICON, 32, ERROR_INVALID_PARAMETER},
        {nullptr, 131, IMAGE_ICON, 0, ERROR_INVALID_PARAMETER},
        {reinterpret_cast<HMODULE>(uintptr_t(self) + 4096), 131, IMAGE_ICON, 0,
         ERROR_INVALID_PARAMETER},
    };
    for (const Case& c : cases) {
        SetLastError(0);
        EXPECT_EQ(LoadImageW(c.module, MAKEINTRESOURCEW(c.id), c.type, c.size, c.size, 0), nullptr)
            << c.id;
        EXPECT_EQ(GetLastError(), c.error) << c.id;
    }
    SetLastError(0);
    // A module path that does not exist gives null with ERROR_MOD_NOT_FOUND.
    EXPECT_EQ(GetModuleHandleW(L"/no/such/module.so"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
}
