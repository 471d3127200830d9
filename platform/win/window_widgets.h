// The GTK side of the windows of window_handles.h: what the handles do to widgets, and a click
// on a button as the user makes it. The handles stay in window_handles.cpp; nothing here keeps
// a window's state.
#pragma once

#include <cstddef>
#include <string>

#include "window_handles.h"

// True when native is the GdkWindow of a realized GTK top-level window. Only the list of
// top-level windows is searched, so any pointer can be asked about.
bool IsNativeTopLevel(void* native);
// The inside size of a native window.
bool NativeClientSize(void* native, int* width, int* height);
// Calls gone(native) once when the native window is destroyed.
void WatchNativeWindow(void* native, void (*gone)(void* native));

// A button widget at (x, y) on the native window, sized width x height; a click on it calls
// DeliverButtonClick(button). Null when the native window cannot hold children.
void* MakeButtonWidget(void* native, HWND button, int id, int x, int y, int width, int height,
                       bool visible);
// Shows the PNG image on the button; null png: no image.
void SetButtonWidgetImage(void* widget, const unsigned char* png, size_t size);
// The tip shows over the native window's inside where no child widget is.
void SetNativeWindowTip(void* native, const char* text);
void DestroyWidget(void* widget);

// Defined with the handles: a click on the button's widget.
void DeliverButtonClick(HWND button);
// Defined with the icons: the PNG data of an icon LoadImageW gave; null for any other handle.
const unsigned char* IconPng(HICON icon, size_t* size);

// The widget name of a button, which tells other copies of this code (the host's) its id.
std::string ButtonWidgetName(int id);
// The button whose window id is id on the GTK top-level window (a GtkWidget*), clicked as the
// user would, shown or not. False when it has no such button.
bool ClickWindowButton(void* topLevel, int id);
