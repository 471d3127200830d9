/*
 * Moves the X pointer to a point of a widget and presses or releases button 1 through XTest.
 */
#include "RealPointer.h"

#include <X11/extensions/XTest.h>
#include <gdk/gdkx.h>

void PointerAt(GtkWidget* widget, int x, int y, Button button) {
    GtkAllocation at;
    gtk_widget_get_allocation(widget, &at);
    int left = 0, top = 0;
    gdk_window_get_origin(gtk_widget_get_window(widget), &left, &top);
    Display* display = gdk_x11_display_get_xdisplay(gtk_widget_get_display(widget));
    // Screen position is the window's origin plus the widget's allocation plus the offset.
    XTestFakeMotionEvent(display, -1, left + at.x + x, top + at.y + y, CurrentTime);
    if (button != Button::Keep)
        XTestFakeButtonEvent(display, 1, button == Button::Press, CurrentTime);
    // Sends the queued fake events now.
    XFlush(display);
}
