/*
 * Copies what the screen shows of a window's client area, from the root window, into a wxImage
 * pixel by pixel.
 */
#include "ScreenRead.h"

#include <algorithm>

#include <gtest/gtest.h>
#include <gtk/gtk.h>

wxImage ReadScreen(const wxWindow* window) {
    // Waits until the display server has handled the requests sent so far, so the capture reflects
    // them.
    gdk_display_sync(gdk_display_get_default());
    const wxPoint at = window->ClientToScreen(wxPoint(0, 0));
    const wxSize size = window->GetClientSize();
    // At least one pixel each way, so an empty client area still gives a valid image and capture
    // size.
    wxImage image(std::max(size.x, 1), std::max(size.y, 1));
    GdkPixbuf* shot = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), at.x, at.y,
                                                 image.GetWidth(), image.GetHeight());
    // The test is marked failed, but the caller still gets a blank image of the window's size.
    if (shot == nullptr) {
        ADD_FAILURE() << "the screen could not be read";
        return image;
    }
    const int channels = gdk_pixbuf_get_n_channels(shot);
    const int stride = gdk_pixbuf_get_rowstride(shot);
    const guchar* pixels = gdk_pixbuf_get_pixels(shot);
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x) {
            // Rows lie stride bytes apart; only the first three channels are read, so any alpha is
            // dropped.
            const guchar* p = pixels + y * stride + x * channels;
            image.SetRGB(x, y, p[0], p[1], p[2]);
        }
    g_object_unref(shot);
    return image;
}
