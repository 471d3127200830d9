// The window handles on a native GTK window, under a display: buttons become widgets whose
// clicks reach the window procedure, the tool tip shows over the background only, and the
// handles go with the native window.
#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include <vector>

#include "window_handles.h"
#include "window_widgets.h"

namespace {

// The wParam of each WM_COMMAND, in the order received. Cleared in SetUp.
std::vector<WPARAM> gCommands;

// Records only WM_COMMAND messages and answers 0 to every message.
LRESULT Recorder(HWND, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_COMMAND) gCommands.push_back(wParam);
    return 0;
}

// A PNG of 24 x 24 pixels, made with the toolkit.
std::vector<unsigned char> gIcon;

struct WindowWidgets : ::testing::Test {
    GtkWidget* top = nullptr;
    HWND panel = nullptr;

    // Runs once before the suite and fails if GTK cannot start. It then encodes a 24 x 24 picture
    // filled with one RGBA value as PNG into gIcon.
    static void SetUpTestSuite() {
        ASSERT_TRUE(gtk_init_check(nullptr, nullptr));
        GdkPixbuf* picture = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, 24, 24);
        gdk_pixbuf_fill(picture, 0x2060c0ff);
        gchar* data = nullptr;
        gsize size = 0;
        ASSERT_TRUE(gdk_pixbuf_save_to_buffer(picture, &data, &size, "png", nullptr, nullptr));
        // Copied because the buffer belongs to GDK and is freed right after.
        gIcon.assign(data, data + size);
        g_free(data);
        g_object_unref(picture);
    }

    void SetUp() override {
        gCommands.clear();
        top = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_widget_set_size_request(top, 205, 60);
        // Realizing makes the GdkWindow exist. That window is then used directly as the HWND of
        // the panel.
        gtk_widget_realize(top);
        panel = reinterpret_cast<HWND>(gtk_widget_get_window(top));
    }
    void TearDown() override {
        // top is null when a test has already destroyed it.
        if (top != nullptr) gtk_widget_destroy(top);
    }

    // A 24 x 24 icon button at x,y on the panel, with its id passed as HMENU.
    HWND Button(int id, int x, int y) {
        return CreateWindowExW(0, L"BUTTON", L"", WS_CHILD | WS_VISIBLE | BS_ICON, x, y, 24, 24,
                               panel, reinterpret_cast<HMENU>(intptr_t(id)), nullptr, nullptr);
    }

    // The toplevel's only child, on which the tests find the button widgets and the tooltip
    // handler.
    GtkWidget* Children() { return gtk_bin_get_child(GTK_BIN(top)); }

    // Handles every pending GTK event without blocking, so showing and allocation are done before
    // sizes are read.
    static void Pump() {
        while (gtk_events_pending())
            gtk_main_iteration_do(FALSE);
    }
};

} // namespace

// Icon data by id. Only 133 has any: the PNG made in SetUpTestSuite.
const unsigned char* ModuleIconPng(int id, size_t* size) {
    *size = id == 133 ? gIcon.size() : 0;
    return id == 133 ? gIcon.data() : nullptr;
}

TEST_F(WindowWidgets, NativeWindowIsAdoptedWithAProcedureToReplace) {
    LONG_PTR own = GetWindowLongPtrW(panel, GWLP_WNDPROC);
    // An adopted window starts with DefWindowProcW as its procedure and the program's module as
    // its instance.
    EXPECT_EQ(reinterpret_cast<WNDPROC>(own), DefWindowProcW);
    EXPECT_EQ(reinterpret_cast<HMODULE>(GetWindowLongPtrW(panel, GWLP_HINSTANCE)),
              GetModuleHandleW(nullptr));
    RECT inside{};
    ASSERT_TRUE(GetClientRect(panel, &inside));
    // The client area has the size requested for the toplevel, 205 x 60.
    EXPECT_EQ(inside.right, 205);
    EXPECT_EQ(inside.bottom, 60);
}

TEST_F(WindowWidgets, ClickOnTheWidgetReachesTheWindowProcedure) {
    SetWindowLongPtrW(panel, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Recorder));
    ASSERT_NE(Button(1, 2, 3), nullptr);
    ASSERT_NE(Button(9, 28, 28), nullptr);
    // Clicks reach Recorder in the order they are made, 9 then 1. No button has id 2, so that
    // click fails and sends nothing.
    EXPECT_TRUE(ClickWindowButton(top, 9));
    EXPECT_TRUE(ClickWindowButton(top, 1));
    EXPECT_FALSE(ClickWindowButton(top, 2));
    EXPECT_EQ(gCommands, (std::vector<WPARAM>{9, 1}));
}

TEST_F(WindowWidgets, ButtonsAreTheSizeAndPlaceAskedForWithTheirIcon) {
    HWND button = Button(5, 54, 3);
    // 133 is the only id ModuleIconPng gives data for.
    HANDLE icon = LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(133), IMAGE_ICON, 0, 0, 0);
    ASSERT_NE(icon, nullptr);
    SendMessageW(button, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon));
    gtk_widget_show(top);
    // The widget gets its allocation only once the shown window's events have been handled.
    Pump();
    GList* children = gtk_container_get_children(GTK_CONTAINER(Children()));
    // Only one button was made, so the container holds one widget.
    ASSERT_EQ(g_list_length(children), 1u);
    GtkWidget* widget = GTK_WIDGET(children->data);
    g_list_free(children);
    GtkAllocation area;
    gtk_widget_get_allocation(widget, &area);
    EXPECT_EQ(area.x, 54);
    EXPECT_EQ(area.y, 3);
    EXPECT_EQ(area.width, 24);
    EXPECT_EQ(area.height, 24);
    GtkWidget* image = gtk_button_get_image(GTK_BUTTON(widget));
    ASSERT_NE(image, nullptr);
    GdkPixbuf* shown = gtk_image_get_pixbuf(GTK_IMAGE(image));
    ASSERT_NE(shown, nullptr);
    // The shown picture keeps the icon's width of 24 pixels.
    EXPECT_EQ(gdk_pixbuf_get_width(shown), 24);
}

// The tool covers the window, but over a button the button has the mouse.
TEST_F(WindowWidgets, TipShowsOverTheBackgroundOnly) {
    Button(1, 2, 3);
    HWND tip = CreateWindowExW(0, L"tooltips_class32", nullptr, TTS_ALWAYSTIP, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, panel, nullptr, nullptr,
                               nullptr);
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_SUBCLASS | TTF_CENTERTIP;
    tool.hwnd = panel;
    GetClientRect(panel, &tool.rect);
    tool.lpszText = L"AAAAAA";
    ASSERT_EQ(SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool)), 1);
    gtk_widget_show(top);
    Pump();
    GtkWidget* fixed = Children();
    EXPECT_TRUE(gtk_widget_get_has_tooltip(fixed));
    GtkTooltip* tooltip = nullptr; // the handler only sets its text when it answers true
    // The button covers 2 to 25 on each axis. Points inside it, such as 10,10 and 25,26, give no
    // tip, while 1,1 and 26,27, just outside its corners, do.
    struct Case {
        int x, y;
        gboolean shown;
    } cases[] = {{100, 40, TRUE}, {10, 10, FALSE}, {1, 1, TRUE}, {25, 26, FALSE}, {26, 27, TRUE}};
    for (const Case& c : cases) {
        gboolean shown = FALSE;
        if (c.shown) {
            // An answer of true sets the text on a real tip object.
            tooltip = GTK_TOOLTIP(g_object_new(GTK_TYPE_TOOLTIP, nullptr));
        }
        // Emits the query directly instead of moving the mouse. Keyboard mode is FALSE, and shown
        // receives the handler's answer.
        g_signal_emit_by_name(fixed, "query-tooltip", c.x, c.y, FALSE, tooltip, &shown);
        EXPECT_EQ(shown, c.shown) << c.x << "," << c.y;
        // Each tooltip made for a case is released after that case.
        if (tooltip != nullptr) g_object_unref(tooltip);
        tooltip = nullptr;
    }
}

TEST_F(WindowWidgets, HandlesGoWithTheNativeWindow) {
    SetWindowLongPtrW(panel, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Recorder));
    HWND button = Button(3, 106, 3);
    // Destroying the GTK window takes the handles of the panel and the button with it. top is set
    // to null so TearDown does not destroy it again.
    gtk_widget_destroy(top);
    top = nullptr;
    SetLastError(0);
    EXPECT_EQ(GetWindowLongPtrW(button, GWLP_ID), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    EXPECT_EQ(GetWindowLongPtrW(panel, GWLP_WNDPROC), 0);
    // A click on a destroyed button reaches no procedure.
    DeliverButtonClick(button);
    EXPECT_TRUE(gCommands.empty());
}

// A window that already holds widgets of its own has no place for buttons.
TEST_F(WindowWidgets, WindowWithOtherContentTakesNoButtons) {
    // A GtkWindow takes a single child and the label fills it, so the button fails with
    // ERROR_INVALID_PARAMETER.
    gtk_container_add(GTK_CONTAINER(top), gtk_label_new("busy"));
    SetLastError(0);
    EXPECT_EQ(Button(1, 2, 3), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}
