// What the display shows, read back from the screen for the tests that look at dialogs as a user
// sees them.
#pragma once

#include <wx/image.h>
#include <wx/window.h>

// What the display shows now of a window's client area, native controls included. The window
// must be shown and uncovered, and its pending paints done: each caller lets its toolkit run
// first, the way its own event loop runs.
wxImage ReadScreen(const wxWindow* window);
