// Finding a widget in a GTK tree: the host's dialog script and window clicks find the widgets the
// window and dialog layers named, tests and benchmarks find the ones they act on. Header-only,
// so programs that link no library of this folder can use it too.
#pragma once

#include <gtk/gtk.h>

#include <string>

// The first widget, depth first from widget itself, for which match(widget) holds; null when
// none does.
template <class Match> GtkWidget* FindWidget(GtkWidget* widget, const Match& match) {
    if (match(widget)) return widget;
    if (!GTK_IS_CONTAINER(widget)) return nullptr;
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    GtkWidget* found = nullptr;
    for (GList* it = children; it != nullptr && found == nullptr; it = it->next)
        found = FindWidget(GTK_WIDGET(it->data), match);
    g_list_free(children);
    return found;
}

// The first widget named name (gtk_widget_set_name) in widget's tree.
inline GtkWidget* FindNamedWidget(GtkWidget* widget, const std::string& name) {
    return FindWidget(widget, [&](GtkWidget* w) { return name == gtk_widget_get_name(w); });
}

// The first modal top-level window that is shown, or null: the dialog a user would be facing.
inline GtkWidget* ShownModalWindow() {
    GList* windows = gtk_window_list_toplevels();
    GtkWidget* found = nullptr;
    for (GList* it = windows; it != nullptr && found == nullptr; it = it->next)
        if (gtk_window_get_modal(GTK_WINDOW(it->data)) &&
            gtk_widget_get_mapped(GTK_WIDGET(it->data)))
            found = GTK_WIDGET(it->data);
    g_list_free(windows);
    return found;
}
