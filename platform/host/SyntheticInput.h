// A key press or a click sent at GTK level, as a user's would arrive: the host's dialog script
// answers and presses items with them, and toolkit tests press keys and click with them.
// Header-only, so tests that run without the host can use them too.
#pragma once

#include <gtk/gtk.h>

// One key press and release sent to a window.
inline void SendSyntheticKey(GdkWindow* target, guint keyval) {
    GdkDisplay* display = gdk_window_get_display(target);
    for (GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
        GdkEvent* event = gdk_event_new(type);
        event->key.window = GDK_WINDOW(g_object_ref(target));
        event->key.send_event = TRUE;
        event->key.time = GDK_CURRENT_TIME;
        event->key.keyval = keyval;
        GdkKeymapKey* keys = nullptr;
        gint count = 0;
        if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), keyval, &keys,
                                              &count) &&
            count > 0) {
            event->key.hardware_keycode = guint16(keys[0].keycode);
            event->key.group = guint8(keys[0].group);
        }
        g_free(keys);
        gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(display)));
        gtk_main_do_event(event);
        gdk_event_free(event);
    }
}

// A left-button press and release at (x, y) of the widget, counted from its top-left corner.
inline void SendSyntheticClick(GtkWidget* widget, double x, double y) {
    GdkWindow* target = gtk_widget_get_window(widget);
    if (!gtk_widget_get_has_window(widget)) { // then it draws on its parent's window
        GtkAllocation area;
        gtk_widget_get_allocation(widget, &area);
        x += area.x;
        y += area.y;
    }
    gint origin_x = 0, origin_y = 0;
    gdk_window_get_origin(target, &origin_x, &origin_y);
    GdkDisplay* display = gdk_window_get_display(target);
    for (GdkEventType type : {GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE}) {
        GdkEvent* event = gdk_event_new(type);
        event->button.window = GDK_WINDOW(g_object_ref(target));
        event->button.send_event = TRUE;
        event->button.time = GDK_CURRENT_TIME;
        event->button.x = x;
        event->button.y = y;
        event->button.x_root = origin_x + x;
        event->button.y_root = origin_y + y;
        event->button.button = 1;
        event->button.state = type == GDK_BUTTON_RELEASE ? GDK_BUTTON1_MASK : 0;
        gdk_event_set_device(event, gdk_seat_get_pointer(gdk_display_get_default_seat(display)));
        gtk_main_do_event(event);
        gdk_event_free(event);
    }
}
