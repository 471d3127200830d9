// The pointer moved over a widget, and its left button pressed or released there, as the display
// delivers a user's hand (through the X server's test extension), so the toolkit makes of it
// what it makes of a real drag. X11's names stay out of the tests that include this.
#pragma once

#include <gtk/gtk.h>

enum class Button { Keep, Press, Release };

// Moves the pointer to (x, y) of the widget's allocation, then presses or releases the left
// button when asked.
void PointerAt(GtkWidget* widget, int x, int y, Button button);
