#include "AdmTestHost.h"

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <map>
#include <memory>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/rawbmp.h>

#include "AdmHostSuites.h"
#include "ScreenRead.h"
#include "SyntheticInput.h"
#include "WxWidgetsApp.h"

// ---- Fake host suites ----

struct _AIUnicodeString {
    std::string text;
};

namespace {

FakeHost gHost;
wxWindow* gHostWindow = nullptr;

AIErr NewFromPlatform(const char* text, AIUnicodeStringRef* out) {
    *out = new _AIUnicodeString{text ? text : ""};
    return kSPNoError;
}
AIErr Dispose(AIUnicodeStringRef s) {
    delete s;
    return kSPNoError;
}
AIErr GetLength(AIUnicodeStringRef s, size_t* length) {
    *length = wxString::FromUTF8(s->text.c_str()).length();
    return kSPNoError;
}
AIErr GetPlatformString(AIUnicodeStringRef s, char* buffer, size_t capacity) {
    if (s->text.size() + 1 > capacity) return kSPBufferTooSmallError;
    std::copy(s->text.c_str(), s->text.c_str() + s->text.size() + 1, buffer);
    return kSPNoError;
}

std::string Text(AIUnicodeStringRef s) {
    return s ? s->text : std::string();
}

AIErr ErrorAlert(AIUnicodeStringRef text) {
    gHost.errorAlerts.push_back(Text(text));
    return kSPNoError;
}
AIErr MessageAlert(AIUnicodeStringRef text) {
    gHost.messageAlerts.push_back(Text(text));
    return kSPNoError;
}
AIErr Answer(AIUnicodeStringRef* path) {
    if (gHost.dialogAnswer.empty()) return kCanceledErr;
    *path = new _AIUnicodeString{gHost.dialogAnswer};
    return kSPNoError;
}
AIErr GetFileDialog(AIUnicodeStringRef title, const AIFileDialogFilter* filters, ASInt32 count,
                    AIUnicodeStringRef start, AIUnicodeStringRef* path) {
    gHost.lastDialogTitle = Text(title);
    gHost.lastFilterDescription =
        count > 0 ? Text(filters[0].description) + "|" + Text(filters[0].pattern) : "";
    gHost.lastStartPath = Text(start);
    return Answer(path);
}
AIErr GetDirectoryDialog(AIUnicodeStringRef title, AIUnicodeStringRef start,
                         AIUnicodeStringRef* path) {
    gHost.lastDialogTitle = Text(title);
    gHost.lastStartPath = Text(start);
    return Answer(path);
}
AIErr PutFileDialog(AIUnicodeStringRef title, const AIFileDialogFilter* filters, ASInt32 count,
                    AIUnicodeStringRef name, AIUnicodeStringRef start, AIUnicodeStringRef* path) {
    gHost.lastDialogTitle = Text(title) + "|" + Text(name);
    gHost.lastFilterDescription =
        count > 0 ? Text(filters[0].description) + "|" + Text(filters[0].pattern) : "";
    gHost.lastStartPath = Text(start);
    return Answer(path);
}
AIErr GetLocaleCode(AIUnicodeStringRef* code) {
    *code = new _AIUnicodeString{gHost.localeCode};
    return kSPNoError;
}
AIErr GetRulerUnits(ASInt16* units) {
    if (!gHost.haveDocument) return kNoDocumentErr;
    *units = gHost.rulerUnits;
    return kSPNoError;
}
AIErr SetRulerUnits(ASInt16 units) {
    if (!gHost.haveDocument) return kNoDocumentErr;
    gHost.rulerUnits = (units >= 0 && units <= 7) ? units : 0;
    return kSPNoError;
}
AIErr GetPlatformAppWindow(AIWindowRef* window) {
    if (!gHost.giveWindow || !gHost.mainWindow) {
        *window = nullptr;
        return kCantHappenErr;
    }
    *window = gtk_widget_get_window(gHost.mainWindow);
    return kSPNoError;
}

AIUnicodeStringSuite gStrings = {NewFromPlatform, nullptr,           Dispose, nullptr,
                                 GetLength,       GetPlatformString, nullptr};
// The dialog layer calls only these slots; the others stay empty.
AIUserSuite UserSuite() {
    AIUserSuite suite{};
    suite.ErrorAlert = ErrorAlert;
    suite.MessageAlert = MessageAlert;
    suite.GetFileDialog = GetFileDialog;
    suite.GetDirectoryDialog = GetDirectoryDialog;
    suite.PutFileDialog = PutFileDialog;
    suite.GetLocaleCode = GetLocaleCode;
    return suite;
}
AIDocumentSuite DocumentSuite() {
    AIDocumentSuite suite{};
    suite.GetDocumentRulerUnits = GetRulerUnits;
    suite.SetDocumentRulerUnits = SetRulerUnits;
    return suite;
}
AIUserSuite gUser = UserSuite();
AIDocumentSuite gDocument = DocumentSuite();
AIContextSuite gContext = {GetPlatformAppWindow, nullptr, nullptr};

// ---- Resources ----

std::vector<unsigned char> Png(int width, int height, const wxColour& colour) {
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), colour.Red(), colour.Green(), colour.Blue());
    wxMemoryOutputStream out;
    image.SaveFile(out, wxBITMAP_TYPE_PNG);
    std::vector<unsigned char> data(out.GetSize());
    out.CopyTo(data.data(), data.size());
    return data;
}

std::vector<std::vector<unsigned char>> gPngs;
std::vector<AdmResource> gResources;

void AddResource(int32_t id, AdmResourceKind kind, int w, int h, const wxColour& colour) {
    gPngs.push_back(Png(w, h, colour));
    gResources.push_back({id, kind, nullptr, 0, 0, 0});
}

void MakeResources() {
    // The four check states of text radio buttons, then the test pictures.
    AddResource(9998, kAdmIconResource, 13, 13, wxColour(0, 0, 200));   // enabled, checked
    AddResource(9999, kAdmIconResource, 13, 13, wxColour(0, 200, 0));   // enabled, unchecked
    AddResource(9996, kAdmIconResource, 13, 13, wxColour(100, 0, 0));   // disabled, checked
    AddResource(9997, kAdmIconResource, 13, 13, wxColour(0, 100, 100)); // disabled, unchecked
    AddResource(kTestIcon16Red, kAdmIconResource, 16, 16, *wxRED);
    AddResource(kTestBitmap20Blue, kAdmBitmapResource, 20, 10, *wxBLUE);
    AddResource(kTestBitmapAndIcon, kAdmIconResource, 16, 16, *wxGREEN);
    AddResource(kTestBitmapAndIcon, kAdmBitmapResource, 16, 16, *wxBLACK);
    AddResource(kTestCursor, kAdmCursorResource, 16, 16, *wxBLACK);
    for (size_t i = 0; i < gResources.size(); ++i) {
        gResources[i].png = gPngs[i].data();
        gResources[i].size = gPngs[i].size();
    }
}

} // namespace

// ---- What the plug-in defines ----

AIUserSuite* sAIUser = &gUser;
AIDocumentSuite* sAIDocument = &gDocument;
AIContextSuite* sAIContext = &gContext;
AIUnicodeStringSuite* sAIUnicodeString = &gStrings;

wxWindow* AdmGetHostWindow() {
    return gHostWindow;
}
void AdmSetHostWindow(wxWindow* window) {
    gHostWindow = window;
}
const char* AdmGetSavedLocale() {
    return gHost.savedLocale.c_str();
}
const AdmResource* AdmFindResource(int32_t id, AdmResourceKind kind) {
    if (gHost.withoutRadioIcons && id >= 9996 && id <= 9999) return nullptr;
    return AdmLookupResource(gResources.data(), gResources.size(), id, kind);
}

// ---- Toolkit ----

FakeHost& TestHost() {
    return gHost;
}

namespace {

void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                  const wxString& msg) {
    ADD_FAILURE() << "wx assert " << file.utf8_str() << ":" << line << " " << func.utf8_str()
                  << ": " << cond.utf8_str() << " " << msg.utf8_str();
}

} // namespace

void StartTestToolkit() {
    static bool started = false;
    if (started) return;
    started = true;
    static int argc = 1;
    static char arg0[] = "wxadm-test";
    static char* argv[] = {arg0, nullptr};
    wxSetAssertHandler(FailOnAssert);
    wxApp::SetInstance(new WxWidgetsApp);
    ASSERT_TRUE(wxEntryStart(argc, argv)) << "no display";
    gHost.mainWindow = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(gHost.mainWindow), 640, 480);
    gtk_widget_show(gHost.mainWindow);
    gtk_widget_realize(gHost.mainWindow);
    wxTheApp->CallOnInit();
    wxSetAssertHandler(FailOnAssert);
    MakeResources();
    // The shell keeps the user's locale for dialogs and runs everything else under "C".
    const char* user = std::setlocale(LC_ALL, nullptr);
    gHost.savedLocale = user ? user : "C";
    std::setlocale(LC_ALL, "C");
    PumpEvents();
}

void PumpEvents(int rounds) {
    for (int i = 0; i < rounds; ++i) {
        while (gtk_events_pending())
            gtk_main_iteration_do(FALSE);
        if (wxTheApp) {
            wxTheApp->ProcessPendingEvents();
            wxTheApp->ProcessIdle();
        }
    }
}

void SendGtkKey(wxWindow* topLevel, unsigned keyval) {
    SendSyntheticKey(gtk_widget_get_window(topLevel->GetHandle()), keyval);
}

wxColour PixelAt(const wxBitmap& bitmap, int x, int y) {
    wxImage image = bitmap.ConvertToImage();
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

wxImage ScreenImage(wxWindow* window) {
    // GTK paints on its frame clock: give it a few frames.
    for (int i = 0; i < 10; ++i) {
        PumpEvents();
        wxMilliSleep(10);
    }
    return ReadScreen(window);
}

const char* DecimalCommaLocale() {
    static std::string name;
    static bool looked = false;
    if (!looked) {
        looked = true;
        for (const char* candidate : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"}) {
            const char* before = std::setlocale(LC_ALL, nullptr);
            std::string saved = before ? before : "C";
            if (std::setlocale(LC_NUMERIC, candidate)) {
                const bool comma = std::localeconv()->decimal_point[0] == ',';
                std::setlocale(LC_ALL, saved.c_str());
                if (comma) {
                    name = candidate;
                    break;
                }
            }
            std::setlocale(LC_ALL, saved.c_str());
        }
    }
    return name.c_str();
}

void InitAllSuites() {
    for (const AdmSuiteEntry& row : AdmSuiteTable)
        row.init();
}

namespace {
gboolean RunAction(gpointer data) {
    auto* action = static_cast<std::function<void()>*>(data);
    (*action)();
    delete action;
    return G_SOURCE_REMOVE;
}
} // namespace

void After(int milliseconds, std::function<void()> action) {
    g_timeout_add(milliseconds, RunAction, new std::function<void()>(std::move(action)));
}

void ShownDialogTest::SetUp() {
    StartTestToolkit();
    InitAllSuites();
    dialog = AdmDialogSuite.Create(nullptr, "", dialogId_, 0, nullptr, nullptr);
    const AdmRect size{0, 0, 400, 300};
    AdmDialogSuite.SetLocalRect(dialog, &size);
    AdmDialogSuite.Show(dialog, 1);
}

void ShownDialogTest::TearDown() {
    AdmDialogSuite.Destroy(dialog);
    PumpEvents();
}
