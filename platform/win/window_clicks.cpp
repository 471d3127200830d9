// A click on a button of the window layer, for the host: it goes through GTK alone, so it
// reaches the buttons that a plug-in's own copy of the layer made.
#include "window_widgets.h"

#include <gtk/gtk.h>

namespace {

GtkWidget* FindNamed(GtkWidget* widget, const std::string& name) {
    if (GTK_IS_BUTTON(widget) && name == gtk_widget_get_name(widget)) return widget;
    if (!GTK_IS_CONTAINER(widget)) return nullptr;
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    GtkWidget* found = nullptr;
    for (GList* it = children; it != nullptr && found == nullptr; it = it->next)
        found = FindNamed(GTK_WIDGET(it->data), name);
    g_list_free(children);
    return found;
}

} // namespace

std::string ButtonWidgetName(int id) {
    return "qm-window-" + std::to_string(id);
}

bool ClickWindowButton(void* topLevel, int id) {
    if (topLevel == nullptr || !GTK_IS_WIDGET(topLevel)) return false;
    GtkWidget* button = FindNamed(GTK_WIDGET(topLevel), ButtonWidgetName(id));
    if (button == nullptr) return false;
    gtk_button_clicked(GTK_BUTTON(button));
    return true;
}
