#include "window_widgets.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <string>

namespace {

constexpr const char* kChildrenKey = "qm-window-children";
constexpr const char* kTipKey = "qm-window-tip";

// A button of exactly the size asked for: the theme's padding would make it larger than the
// place the caller gave it.
constexpr const char* kButtonStyle =
    "button { padding: 0; min-width: 0; min-height: 0; border-width: 0; border-radius: 2px;"
    " box-shadow: inset 0 0 0 1px alpha(black, 0.25); }";

GtkWidget* TopLevelOf(void* native) {
    gpointer owner = nullptr;
    gdk_window_get_user_data(static_cast<GdkWindow*>(native), &owner);
    return owner != nullptr && GTK_IS_WINDOW(owner) ? GTK_WIDGET(owner) : nullptr;
}

// The fixed container the children are placed on, made the first time; null when the window
// already holds something else.
GtkWidget* ChildrenOf(void* native) {
    GtkWidget* top = TopLevelOf(native);
    if (top == nullptr) return nullptr;
    GtkWidget* child = gtk_bin_get_child(GTK_BIN(top));
    if (child != nullptr)
        return g_object_get_data(G_OBJECT(child), kChildrenKey) != nullptr ? child : nullptr;
    GtkWidget* fixed = gtk_fixed_new();
    g_object_set_data(G_OBJECT(fixed), kChildrenKey, GINT_TO_POINTER(1));
    gtk_container_add(GTK_CONTAINER(top), fixed);
    gtk_widget_show(fixed);
    return fixed;
}

void Clicked(GtkButton*, gpointer button) {
    DeliverButtonClick(static_cast<HWND>(button));
}

void StyleButton(GtkWidget* button) {
    static GtkCssProvider* style = nullptr;
    if (style == nullptr) {
        style = gtk_css_provider_new();
        gtk_css_provider_load_from_data(style, kButtonStyle, -1, nullptr);
    }
    gtk_style_context_add_provider(gtk_widget_get_style_context(button), GTK_STYLE_PROVIDER(style),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

struct ChildSearch {
    int x, y; // in the container's allocation, as its children's are
    bool hit = false;
};

void HitChild(GtkWidget* child, gpointer data) {
    auto* search = static_cast<ChildSearch*>(data);
    GtkAllocation area;
    gtk_widget_get_allocation(child, &area);
    if (gtk_widget_get_visible(child) && search->x >= area.x && search->x < area.x + area.width &&
        search->y >= area.y && search->y < area.y + area.height)
        search->hit = true;
}

// The tip is the window's own: over a child the child would have the mouse, so none shows.
gboolean QueryTip(GtkWidget* fixed, gint x, gint y, gboolean keyboard, GtkTooltip* tooltip,
                  gpointer) {
    const auto* text = static_cast<const char*>(g_object_get_data(G_OBJECT(fixed), kTipKey));
    if (keyboard || text == nullptr) return FALSE;
    GtkAllocation origin;
    gtk_widget_get_allocation(fixed, &origin);
    ChildSearch search{origin.x + x, origin.y + y};
    gtk_container_foreach(GTK_CONTAINER(fixed), HitChild, &search);
    if (search.hit) return FALSE;
    gtk_tooltip_set_text(tooltip, text);
    return TRUE;
}

struct Watch {
    void* native;
    void (*gone)(void*);
};

void TopLevelDestroyed(GtkWidget*, gpointer data) {
    auto* watch = static_cast<Watch*>(data);
    watch->gone(watch->native);
}

} // namespace

bool IsNativeTopLevel(void* native) {
    if (native == nullptr) return false;
    GList* windows = gtk_window_list_toplevels();
    bool found = false;
    for (GList* it = windows; it != nullptr && !found; it = it->next)
        found = gtk_widget_get_window(GTK_WIDGET(it->data)) == native;
    g_list_free(windows);
    return found;
}

bool NativeClientSize(void* native, int* width, int* height) {
    if (!IsNativeTopLevel(native)) return false;
    GtkWidget* top = TopLevelOf(native);
    if (top == nullptr) return false;
    // A window not shown yet has no allocation: its size is the one it asks for.
    GtkRequisition wanted;
    gtk_widget_get_preferred_size(top, &wanted, nullptr);
    *width = std::max(wanted.width, gtk_widget_get_allocated_width(top));
    *height = std::max(wanted.height, gtk_widget_get_allocated_height(top));
    return true;
}

void WatchNativeWindow(void* native, void (*gone)(void* native)) {
    GtkWidget* top = TopLevelOf(native);
    if (top == nullptr) return;
    g_signal_connect_data(
        top, "destroy", G_CALLBACK(TopLevelDestroyed), new Watch{native, gone},
        [](gpointer data, GClosure*) { delete static_cast<Watch*>(data); }, GConnectFlags(0));
}

void* MakeButtonWidget(void* native, HWND handle, int id, int x, int y, int width, int height,
                       bool visible) {
    GtkWidget* fixed = ChildrenOf(native);
    if (fixed == nullptr) return nullptr;
    GtkWidget* button = gtk_button_new();
    StyleButton(button);
    gtk_widget_set_size_request(button, width, height);
    gtk_button_set_always_show_image(GTK_BUTTON(button), TRUE);
    gtk_widget_set_name(button, ButtonWidgetName(id).c_str());
    g_signal_connect(button, "clicked", G_CALLBACK(Clicked), handle);
    gtk_fixed_put(GTK_FIXED(fixed), button, x, y);
    gtk_widget_set_visible(button, visible);
    return button;
}

void SetButtonWidgetImage(void* widget, const unsigned char* png, size_t size) {
    GtkButton* button = GTK_BUTTON(widget);
    if (png == nullptr) {
        gtk_button_set_image(button, nullptr);
        return;
    }
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("png", nullptr);
    if (loader == nullptr) return;
    GdkPixbuf* picture = nullptr;
    if (gdk_pixbuf_loader_write(loader, png, size, nullptr) &&
        gdk_pixbuf_loader_close(loader, nullptr))
        picture = gdk_pixbuf_loader_get_pixbuf(loader);
    else
        gdk_pixbuf_loader_close(loader, nullptr);
    if (picture != nullptr) gtk_button_set_image(button, gtk_image_new_from_pixbuf(picture));
    g_object_unref(loader);
}

void SetNativeWindowTip(void* native, const char* text) {
    GtkWidget* fixed = ChildrenOf(native);
    if (fixed == nullptr) return;
    const bool first = g_object_get_data(G_OBJECT(fixed), kTipKey) == nullptr;
    g_object_set_data_full(G_OBJECT(fixed), kTipKey, g_strdup(text), g_free);
    if (!first) return;
    gtk_widget_set_has_tooltip(fixed, TRUE);
    g_signal_connect(fixed, "query-tooltip", G_CALLBACK(QueryTip), nullptr);
}

void DestroyWidget(void* widget) {
    gtk_widget_destroy(GTK_WIDGET(widget));
}
