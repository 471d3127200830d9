// A small stand-in for the plug-in and host around the dialog layer in tests: a GTK window as
// the host's main window, fake AI User, Document, Context and Unicode String suites, the plug-in
// context functions and a resource table of generated pictures. The toolkit starts once per
// test program, the way the shell starts it.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/image.h>
#include <wx/window.h>

#include "AdmPluginContext.h"
#include "AdmSuites.h"

struct FakeHost {
    std::vector<std::string> errorAlerts;
    std::vector<std::string> messageAlerts;
    // Answer of the next file or folder dialog; empty = cancelled.
    std::string dialogAnswer;
    std::string lastDialogTitle;
    std::string lastFilterDescription;
    std::string lastStartPath;
    std::string localeCode = "en_US";
    bool haveDocument = true;
    int16_t rulerUnits = 3;
    bool giveWindow = true;
    GtkWidget* mainWindow = nullptr;
    std::string savedLocale;        // what AdmGetSavedLocale reports
    bool withoutRadioIcons = false; // hide the text radio buttons' state icons (9996-9999)
};

FakeHost& TestHost();

// Starts the toolkit and the host window once; later calls do nothing. Fails the test on error.
void StartTestToolkit();

// Lets the toolkit and GTK handle pending events (paints, deferred deletions).
void PumpEvents(int rounds = 5);

// Sends a key press and release to a top-level window at GTK level, as the host's dialog script
// does.
void SendGtkKey(wxWindow* topLevel, unsigned keyval);

// Lets test failures show colours as numbers.
inline void PrintTo(const wxColour& colour, std::ostream* out) {
    *out << "rgb(" << int(colour.Red()) << ", " << int(colour.Green()) << ", " << int(colour.Blue())
         << ")";
}

// Ids of the generated pictures in the test resource table.
enum : int32_t {
    kTestIcon16Red = 501,     // 16 x 16 icon, red
    kTestBitmap20Blue = 502,  // 20 x 10 bitmap, blue
    kTestBitmapAndIcon = 503, // both an icon (green 16 x 16) and a bitmap (black 16 x 16)
    kTestCursor = 504,
};

// The colour of a pixel of a window as painted into a memory bitmap (wxWindow::Print is not
// available on GTK, so the window's own paint handler is run on a memory DC).
wxColour PixelAt(const wxBitmap& bitmap, int x, int y);

// What the display shows of a window's client area once pending paints are done, native
// controls included, read back from the screen. The window must be shown and uncovered.
wxImage ScreenImage(wxWindow* window);

// Indexes of the non-null slots of a suite table seen as an array of pointers.
template <class Suite> std::vector<int> ServedSlots(const Suite& suite) {
    std::vector<int> served;
    const auto* slots = reinterpret_cast<void* const*>(&suite);
    for (size_t i = 0; i < sizeof(Suite) / sizeof(void*); ++i)
        if (slots[i]) served.push_back(static_cast<int>(i));
    return served;
}

// Fills every suite table as the plug-in's provider does.
void InitAllSuites();

// Runs `action` once from the toolkit's loop after `milliseconds`, e.g. inside a modal dialog.
void After(int milliseconds, std::function<void()> action);

// A locale name with a decimal comma made for the tests ("" when none could be made).
const char* DecimalCommaLocale();

// A shown 400 x 300 dialog with the given id for the item tests, destroyed after each test.
class ShownDialogTest : public ::testing::Test {
  protected:
    explicit ShownDialogTest(int32_t dialogId) : dialogId_(dialogId) {}
    void SetUp() override;
    void TearDown() override;
    AdmDialogHandle dialog = nullptr;

  private:
    int32_t dialogId_;
};
