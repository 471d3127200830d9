// A click on a button of the window layer, for the host: it goes through GTK alone, so it
// reaches the buttons that a plug-in's own copy of the layer made.
#include "widget_search.h"
#include "window_widgets.h"

#include <gtk/gtk.h>

std::string ButtonWidgetName(int id) {
    return "qm-window-" + std::to_string(id);
}

bool ClickWindowButton(void* topLevel, int id) {
    if (topLevel == nullptr || !GTK_IS_WIDGET(topLevel)) return false;
    const std::string name = ButtonWidgetName(id);
    GtkWidget* button = FindWidget(GTK_WIDGET(topLevel), [&](GtkWidget* w) {
        return GTK_IS_BUTTON(w) && name == gtk_widget_get_name(w);
    });
    if (button == nullptr) return false;
    gtk_button_clicked(GTK_BUTTON(button));
    return true;
}
