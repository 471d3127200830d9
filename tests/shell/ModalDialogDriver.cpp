/*
 * Drives dialogs built on wxWidgets under GTK from inside a test. RunModal queues a callback on
 * the application's event loop before start opens the modal dialog; the callback re-queues itself
 * until a modal WxADMDialog is among the top-level windows and then hands it to act. The click
 * helpers either emit a native GTK click or build wx mouse events and process them straight
 * through the item's own handler. ExpectItemsFit measures each item's text in its font against its
 * rectangle, and ExpectDialogFits runs that check for one language file.
 */
#include "ModalDialogDriver.h"

#include <gtest/gtest.h>

#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/toplevel.h>

#include "DialogFixture.h"
#include "SelfDrawnControls.h"
#include "SuitePointers.h"
#include "WxADMDialog.h"
#include "WxADMItem.h"

namespace {

// Returns the first top-level window that is a WxADMDialog in its modal run, or null when none is.
WxADMDialog* RunningModal() {
    for (wxWindow* window : wxTopLevelWindows) {
        auto* dialog = dynamic_cast<WxADMDialog*>(window);
        if (dialog != nullptr && dialog->IsModal()) return dialog;
    }
    return nullptr;
}

// tries bounds the re-queuing: RunModal passes 1000, so act waits at most 1001 passes of the event
// loop before the test records a failure and act never runs.
void ActWhenRunning(const std::function<void(AdmDialogHandle)>& act, int tries) {
    WxADMDialog* dialog = RunningModal();
    if (dialog == nullptr && tries > 0) {
        // CallAfter runs on a later pass of the loop, which lets the modal run started by start
        // show its dialog first.
        wxTheApp->CallAfter([act, tries] { ActWhenRunning(act, tries - 1); });
        return;
    }
    if (dialog == nullptr) {
        ADD_FAILURE() << "no modal dialog ran";
        return;
    }
    act(dialog);
}

struct MouseState {
    int x = 5, y = 5;
    bool shift = false, alt = false, leftHeld = false;
};

// The event carries the position and modifier flags given and is handled synchronously by the
// window's own handler, without going through GTK; by default it is a plain event at (5, 5).
void Mouse(wxWindow* target, wxEventType type, const MouseState& at = {}) {
    wxMouseEvent event(type);
    event.m_x = at.x;
    event.m_y = at.y;
    event.m_shiftDown = at.shift;
    event.m_altDown = at.alt;
    event.m_leftDown = at.leftHeld;
    event.SetEventObject(target);
    target->GetEventHandler()->ProcessEvent(event);
}

// Where a native check box's label starts, from the box's left edge.
int LabelOffset(wxWindow* box) {
    // The label is the check button's child widget; the difference of the two allocations' x gives
    // how far the label starts from the button's left edge.
    GtkWidget* button = GTK_WIDGET(box->GetHandle());
    GtkAllocation outer, label;
    gtk_widget_get_allocation(button, &outer);
    gtk_widget_get_allocation(gtk_bin_get_child(GTK_BIN(button)), &label);
    return label.x - outer.x;
}

} // namespace

void RunModal(const std::function<void()>& start, const std::function<void(AdmDialogHandle)>& act) {
    // Queued before start because start does not return until the dialog ends, and only act can
    // end it; Pump then handles the events left once the dialog has closed.
    wxTheApp->CallAfter([act] { ActWhenRunning(act, 1000); });
    start();
    DialogFixture::Pump();
}

void ClickButton(AdmItemHandle item) {
    // gtk_button_clicked emits the native clicked signal, so the item reacts as to a real GTK
    // click.
    gtk_button_clicked(GTK_BUTTON(DialogFixture::Window(item)->GetHandle()));
}

void ClickRadio(AdmItemHandle item) {
    Mouse(DialogFixture::Window(item), wxEVT_LEFT_DOWN);
    Mouse(DialogFixture::Window(item), wxEVT_LEFT_UP);
}

void ClickAt(AdmItemHandle item, int x, int y, bool shift, bool alt) {
    // The left button shows as held on the press and released on the release, as a real click
    // reports it.
    Mouse(DialogFixture::Window(item), wxEVT_LEFT_DOWN, {x, y, shift, alt, true});
    Mouse(DialogFixture::Window(item), wxEVT_LEFT_UP, {x, y, shift, alt, false});
}

void DragAcross(AdmItemHandle item, int fromX, int fromY, int toX, int toY) {
    Mouse(DialogFixture::Window(item), wxEVT_LEFT_DOWN, {fromX, fromY, false, false, true});
    // The motion between press and release carries the held button, so the item treats it as a
    // drag.
    Mouse(DialogFixture::Window(item), wxEVT_MOTION, {toX, toY, false, false, true});
    Mouse(DialogFixture::Window(item), wxEVT_LEFT_UP, {toX, toY, false, false, false});
}

void ExpectItemsFit(AdmDialogHandle dialog, const std::string& name) {
    wxImage shot = DialogFixture::Screen(dialog);
    // The picture is written before any check, so it exists even when a check fails.
    shot.SaveFile(name + ".png", wxBITMAP_TYPE_PNG);
    const wxSize client = static_cast<wxWindow*>(dialog)->GetClientSize();
    for (wxWindow* window : static_cast<wxWindow*>(dialog)->GetChildren()) {
        const int32_t id = window->GetId();
        // Child windows that are not dialog items at their id, such as inner toolkit windows, are
        // skipped.
        AdmItemHandle item = sADMDialog->GetItem(dialog, id);
        if (item == nullptr) continue;
        const wxRect at = window->GetRect();
        EXPECT_TRUE(wxRect(client).Contains(at)) << name << " item " << id;
        char text[512] = ""; // a translation holds up to 511 bytes
        sADMItem->GetText(item, text, sizeof text);
        if (text[0] == '\0') continue;
        wxClientDC dc(window);
        dc.SetFont(window->GetFont());
        const std::string type = item->GetTypeName();
        wxString shown = wxString::FromUTF8(text);
        // A static text breaks its lines to its width; its lines must fit its height.
        if (type == kADMTextStaticType) shown = WrapText(dc, shown, at.width);
        // GetMultiLineTextExtent gives the width of the widest line and the height of all lines
        // together.
        wxCoord w = 0, h = 0;
        dc.GetMultiLineTextExtent(shown, &w, &h);
        // The box beside the text of a check box or radio button.
        if (type == kADMTextCheckBoxType || type == kADMTextRadioButtonType) w += 20;
        // What GTK draws for a check box: its indicator, the gap and the label, in the 20 pixels
        // granted, with a gap left before the label.
        if (type == kADMTextCheckBoxType) {
            // GTK's own size for the check box, indicator included, must also fit the item's
            // width.
            EXPECT_LE(window->GetBestSize().x, at.width)
                << name << " item " << id << " \"" << text << "\" is drawn wider than its item";
            // A label starting fewer than 18 pixels in would sit against the indicator.
            EXPECT_GE(LabelOffset(window), 18)
                << name << " item " << id << " \"" << text << "\" leaves no gap after its box";
        }
        // Width must fit exactly, while height is allowed 4 pixels more than the item has.
        EXPECT_TRUE(w <= at.width && h <= at.height + 4)
            << name << " item " << id << " \"" << text << "\" needs " << w << " x " << h << ", has "
            << at.width << " x " << at.height;
    }
}

// Eleven files, one per language the plug-in ships.
const char* const kLanguageFiles[11] = {"English.tfd",
                                        "Japanese.tfd",
                                        "French.tfd",
                                        "German.tfd",
                                        "Italian.tfd",
                                        "Spanish.tfd",
                                        "Russian.tfd",
                                        "Portuguese.tfd",
                                        "Korean.tfd",
                                        "SimplifiedChinese.tfd",
                                        "TraditionalChinese.tfd"};

void ExpectDialogFits(const char* dialogName, int32_t dialogId, AdmDialogInitProc init,
                      const std::string& languageFile, const std::string& picture) {
    // The language is switched before the dialog is built, so its items take the texts of that
    // file.
    DialogFixture::UseLanguage(languageFile);
    AdmDialogHandle dialog = sADMDialog->Create(nullptr, dialogName, dialogId, 0, init, nullptr);
    ASSERT_NE(dialog, nullptr);
    sADMDialog->Show(dialog, 1);
    // "German.tfd" gives "German", so the picture is named, for example, "<picture>-German.png".
    const std::string language = languageFile.substr(0, languageFile.find('.'));
    ExpectItemsFit(dialog, picture + "-" + language);
    sADMDialog->Destroy(dialog);
    DialogFixture::Pump();
    // English is restored so a later test does not inherit the language used here.
    DialogFixture::UseLanguage("English.tfd");
}
