// How an item connects the dialog's notify, track, draw and timer procedures to its control's
// events, and how a spin edit takes over typed text.
#include <algorithm>
#include <cstdlib>

#include <gtk/gtk.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/listctrl.h>
#include <wx/scrolbar.h>
#include <wx/settings.h>
#include <wx/slider.h>
#include <wx/tglbtn.h>

#include "AdmBoundary.h"
#include "AdmPictures.h"
#include "SelfDrawnControls.h"
#include "WxADMDialog.h"
#include "WxADMDrawer.h"
#include "WxADMItem.h"
#include "WxADMNotifier.h"

namespace {

const wxEventTypeTag<wxScrollEvent> kScrollEvents[] = {
    wxEVT_SCROLL_TOP,        wxEVT_SCROLL_BOTTOM,       wxEVT_SCROLL_LINEUP,
    wxEVT_SCROLL_LINEDOWN,   wxEVT_SCROLL_PAGEUP,       wxEVT_SCROLL_PAGEDOWN,
    wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_THUMBRELEASE, wxEVT_SCROLL_CHANGED};

// Binds (or unbinds) one event of the control to a handler of the item.
template <class Event, class Handler>
void Wire(bool bind, wxWindow* control, const wxEventTypeTag<Event>& type, Handler handler,
          WxADMItem* item) {
    if (bind)
        control->Bind(type, handler, item);
    else
        control->Unbind(type, handler, item);
}

} // namespace

// ---- Notify ----

void WxADMItem::Notify() {
    if (!notifyProc_) return;
    WxADMNotifier notifier{
        this,
        static_cast<AdmDialogHandle>(control_ ? dynamic_cast<WxADMDialog*>(control_->GetParent())
                                              : nullptr),
        kADMUserChangedNotifier};
    AdmGuardVoid("item notify procedure", [&] { notifyProc_(this, &notifier); });
}

void WxADMItem::BindNotify(bool bind) {
    if (!control_ || bind == notifyBound_) return;
    notifyBound_ = bind;
    wxWindow* c = control_;
    switch (kind_) {
    case AdmItemKind::TextStatic:
    case AdmItemKind::PictureStatic:
    case AdmItemKind::Frame:
        Wire(bind, c, wxEVT_LEFT_DOWN, &WxADMItem::OnClickNotify, this);
        break;
    case AdmItemKind::User:
        Wire(bind, c, wxEVT_LEFT_DOWN, &WxADMItem::OnClickNotify, this);
        Wire(bind, c, wxEVT_MIDDLE_DOWN, &WxADMItem::OnClickNotify, this);
        break;
    case AdmItemKind::TextEdit:
        Wire(bind, c, wxEVT_CHAR, &WxADMItem::OnTextNotify, this);
        break;
    case AdmItemKind::TextStaticMultiLine:
        Wire(bind, c, wxEVT_LEFT_DOWN, &WxADMItem::OnTextNotify, this);
        break;
    case AdmItemKind::TextPushButton:
    case AdmItemKind::PicturePushButton:
        Wire(bind, c, wxEVT_BUTTON, &WxADMItem::OnCommandNotify, this);
        break;
    case AdmItemKind::SpinEdit:
        Wire(bind, c, wxEVT_SPINCTRLDOUBLE, &WxADMItem::OnSpinNotify, this);
        break;
    case AdmItemKind::PopupList:
        Wire(bind, c, wxEVT_COMBOBOX, &WxADMItem::OnCommandNotify, this);
        break;
    case AdmItemKind::TextEditPopup:
        Wire(bind, c, wxEVT_COMBOBOX, &WxADMItem::OnCommandNotify, this);
        Wire(bind, c, wxEVT_TEXT_ENTER, &WxADMItem::OnCommandNotify, this);
        break;
    case AdmItemKind::ListBox:
        break; // the list notifies
    case AdmItemKind::TextCheckBox:
    case AdmItemKind::TextRadioButton:
    case AdmItemKind::PictureRadioButton:
        Wire(bind, c, wxEVT_CHECKBOX, &WxADMItem::OnCommandNotify, this);
        break;
    case AdmItemKind::Scrollbar:
        for (const auto& type : kScrollEvents)
            Wire(bind, c, type, &WxADMItem::OnScrollNotify, this);
        break;
    case AdmItemKind::Slider:
        Wire(bind, c, wxEVT_SCROLL_CHANGED, &WxADMItem::OnScrollNotify, this);
        Wire(bind, c, wxEVT_SCROLL_THUMBRELEASE, &WxADMItem::OnScrollNotify, this);
        break;
    case AdmItemKind::PictureCheckBox:
        Wire(bind, c, wxEVT_TOGGLEBUTTON, &WxADMItem::OnCommandNotify, this);
        Wire(bind, c, wxEVT_PAINT, &WxADMItem::OnPaintPictureCheckBox, this);
        break;
    }
}

void WxADMItem::SetNotifyProc(AdmItemNotifyProc proc) {
    notifyProc_ = proc;
    BindNotify(proc != nullptr);
}

void WxADMItem::OnCommandNotify(wxCommandEvent& event) {
    if (kind_ == AdmItemKind::TextRadioButton)
        static_cast<wxSelfDrawnCheckBox*>(control_)->SetValue(true); // a click never unchecks
    Notify();
    event.Skip();
}

void WxADMItem::OnTextNotify(wxEvent& event) {
    Notify();
    event.Skip();
}

void WxADMItem::OnClickNotify(wxMouseEvent& event) {
    Notify();
    event.Skip();
}

void WxADMItem::OnSpinNotify(wxSpinDoubleEvent& event) {
    Notify();
    event.Skip();
}

void WxADMItem::OnScrollNotify(wxScrollEvent& event) {
    Notify();
    event.Skip();
}

void WxADMItem::SendNotify() {
    if (!control_) return;
    wxEvtHandler* target = control_->GetEventHandler();
    auto send = [&](wxEvent& event) {
        event.SetEventObject(this);
        target->ProcessEvent(event);
    };
    switch (kind_) {
    case AdmItemKind::TextStatic:
    case AdmItemKind::PictureStatic:
    case AdmItemKind::Frame:
    case AdmItemKind::TextStaticMultiLine: {
        wxMouseEvent event(wxEVT_LEFT_DOWN);
        send(event);
        // No button will come up: a control that took the mouse on the press lets it go.
        if (control_->HasCapture()) control_->ReleaseMouse();
        break;
    }
    case AdmItemKind::User: {
        wxMouseEvent event(wxEVT_MIDDLE_DOWN);
        send(event);
        break;
    }
    case AdmItemKind::TextEdit: {
        wxKeyEvent event(wxEVT_CHAR);
        send(event);
        break;
    }
    case AdmItemKind::TextPushButton:
    case AdmItemKind::PicturePushButton: {
        wxCommandEvent event(wxEVT_BUTTON, 0);
        send(event);
        break;
    }
    case AdmItemKind::SpinEdit: {
        wxSpinDoubleEvent event(wxEVT_SPINCTRLDOUBLE, 0);
        send(event);
        break;
    }
    case AdmItemKind::PopupList:
    case AdmItemKind::TextEditPopup: {
        wxCommandEvent event(wxEVT_COMBOBOX, 0);
        send(event);
        break;
    }
    case AdmItemKind::ListBox: {
        wxListEvent event(wxEVT_LIST_ITEM_SELECTED, 0);
        send(event);
        break;
    }
    case AdmItemKind::TextCheckBox:
    case AdmItemKind::TextRadioButton:
    case AdmItemKind::PictureRadioButton: {
        wxCommandEvent event(wxEVT_CHECKBOX, 0);
        send(event);
        break;
    }
    case AdmItemKind::Scrollbar:
    case AdmItemKind::Slider: {
        wxScrollEvent event(wxEVT_SCROLL_CHANGED, 0);
        send(event);
        break;
    }
    case AdmItemKind::PictureCheckBox: {
        wxCommandEvent event(wxEVT_TOGGLEBUTTON, 0);
        send(event);
        break;
    }
    }
}

// ---- Painting ----

void WxADMItem::RenderTextRadio(wxDC& dc) const {
    auto* box = static_cast<wxSelfDrawnCheckBox*>(control_);
    dc.SetBackground(wxBrush(box->GetBackgroundColour()));
    dc.Clear();
    const bool checked = box->GetValue();
    const int icon = box->IsEnabled() ? (checked ? 9998 : 9999) : (checked ? 9996 : 9997);
    const AdmPicture picture = AdmLoadPicture(icon);
    // The fitting rule grants the indicator 20 pixels; the label follows it after a small gap so
    // that a wide picture does not touch it, but never later than that.
    int indicator = 13;
    if (picture.IsOk()) {
        dc.DrawBitmap(picture.bitmap, 0, 3, true);
        indicator = picture.bitmap.GetWidth();
    } else {
        // A plug-in without the four state icons still shows the state: a plain radio mark.
        const wxColour ink = box->IsEnabled() ? *wxBLACK : wxColour(160, 160, 160);
        dc.SetPen(wxPen(ink, 1));
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawEllipse(0, 3, 13, 13);
        if (checked) {
            dc.SetBrush(wxBrush(ink));
            dc.DrawEllipse(3, 6, 7, 7);
        }
    }
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(*wxBLACK_PEN);
    dc.SetFont(box->GetFont());
    dc.SetTextForeground(box->GetForegroundColour());
    dc.DrawText(box->GetLabel(), std::min(indicator + 4, 20), 0);
}

void WxADMItem::OnPaintTextRadio(wxPaintEvent&) {
    AdmGuardVoid("text radio paint", [&] {
        wxPaintDC dc(control_);
        RenderTextRadio(dc);
    });
}

void WxADMItem::OnTextRadioClick(wxCommandEvent& event) {
    static_cast<wxSelfDrawnCheckBox*>(control_)->SetValue(true);
    event.Skip();
}

void WxADMItem::OnPaintPictureCheckBox(wxPaintEvent& event) {
    AdmGuardVoid("picture check box paint", [&] {
        auto* toggle = static_cast<wxSelfDrawnToggle*>(control_);
        const AdmPicture picture =
            AdmLoadPicture(toggle->GetValue() ? pictureIDs_[1] : pictureIDs_[0]);
        if (picture.IsOk()) {
            toggle->SetBitmapCurrent(picture.bitmap);
            toggle->SetBitmapFocus(picture.bitmap);
        }
    });
    event.Skip();
}

// Controls made from GTK's own widgets (and those with such parts) raise no paint event, and
// their parts would cover what the item paints. For them the item takes over the widget's "draw"
// signal: the procedure draws into a bitmap, which is painted in place of the widget and all its
// parts.
bool WxADMItem::DrawsThroughGtk() const {
    switch (kind_) {
    case AdmItemKind::TextEdit:
    case AdmItemKind::TextPushButton:
    case AdmItemKind::PicturePushButton:
    case AdmItemKind::SpinEdit:
    case AdmItemKind::PopupList:
    case AdmItemKind::TextEditPopup:
    case AdmItemKind::ListBox:
    case AdmItemKind::TextCheckBox:
    case AdmItemKind::Scrollbar:
    case AdmItemKind::Slider:
        return true;
    default:
        return false;
    }
}

namespace {

gboolean OnGtkDraw(GtkWidget* widget, cairo_t* cr, gpointer item) {
    const int width = gtk_widget_get_allocated_width(widget);
    const int height = gtk_widget_get_allocated_height(widget);
    if (width > 0 && height > 0) {
        wxBitmap drawing(width, height);
        {
            wxMemoryDC dc(drawing);
            static_cast<WxADMItem*>(item)->RunDrawProc(dc);
        }
        drawing.Draw(cr, 0, 0, false);
    }
    return TRUE; // the widget's own drawing never runs
}

} // namespace

void WxADMItem::SetDrawProc(AdmItemDrawProc proc) {
    drawProc_ = proc;
    if (!control_ || drawBound_) return;
    drawBound_ = true;
    if (DrawsThroughGtk())
        g_signal_connect(control_->GetHandle(), "draw", G_CALLBACK(OnGtkDraw), this);
    else
        control_->Bind(wxEVT_PAINT, &WxADMItem::OnPaintDrawProc, this);
    control_->Refresh();
}

// Once a draw procedure is set, its drawing is all the item shows: on the dialog's background,
// and nothing more when the procedure is null.
void WxADMItem::RunDrawProc(wxDC& dc) {
    AdmGuardVoid("item draw procedure", [&] {
        const wxWindow* dialog = control_ ? control_->GetParent() : nullptr;
        const wxColour background = dialog ? dialog->GetBackgroundColour()
                                           : wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
        dc.SetBackground(wxBrush(background));
        dc.Clear();
        if (!drawProc_) return;
        WxADMDrawer drawer = AdmMakeDrawer(dc);
        drawProc_(this, &drawer);
    });
}

void WxADMItem::OnPaintDrawProc(wxPaintEvent&) {
    if (!control_) return;
    wxPaintDC dc(control_);
    RunDrawProc(dc);
}

// ---- Tracking ----

void WxADMItem::SetTrackProc(AdmItemTrackProc proc) {
    trackProc_ = proc;
    BindTrack();
}

void WxADMItem::SetMask(AdmActionMask mask) {
    mask_ = mask;
    if (trackProc_) BindTrack();
}

void WxADMItem::BindTrack() {
    if (!control_ || kind_ == AdmItemKind::ListBox) return;
    const uint32_t m = static_cast<uint32_t>(mask_);
    // Each event is bound once, however often the mask or procedure is set again.
    for (const auto& row : kAdmTrackMouseEvents) {
        const bool wanted = m & row.bits;
        const bool done = trackBound_ & row.bits;
        if (wanted && !done) control_->Bind(row.type, &WxADMItem::OnTrackMouse, this);
    }
    if ((m & kADMKeyUpMask) && !(trackBound_ & kADMKeyUpMask))
        control_->Bind(wxEVT_KEY_UP, &WxADMItem::OnTrackKey, this);
    if (kind_ == AdmItemKind::Slider && !sliderTrackBound_) {
        sliderTrackBound_ = true;
        for (const auto& type :
             {wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_PAGEUP, wxEVT_SCROLL_PAGEDOWN})
            control_->Bind(type, &WxADMItem::OnScrollNotify, this);
    }
    trackBound_ |= m & (kADMButtonDownMask | kADMButtonUpMask | kADMRightButtonDownMask |
                        kADMRightButtonUpMask | kADMKeyUpMask);
    if (m & (kADMMouseDragMask | kADMMouseMoveMask))
        trackBound_ |= kADMMouseDragMask | kADMMouseMoveMask;
}

void WxADMItem::OnTrackMouse(wxMouseEvent& event) {
    if (event.Moving() && !(static_cast<uint32_t>(mask_) & kADMMouseMoveMask)) {
        event.Skip();
        return;
    }
    if (!trackProc_) return;
    WxADMTracker tracker{this, event, wxKeyEvent(), 1, 0};
    const int32_t goOn =
        AdmGuard("item track procedure", int32_t(1), [&] { return trackProc_(this, &tracker); });
    if (goOn) event.Skip();
}

void WxADMItem::OnTrackKey(wxKeyEvent& event) {
    event.Skip();
    if (!trackProc_) return;
    WxADMTracker tracker{this, wxMouseEvent(), event, 0, 0};
    AdmGuard("item track procedure", int32_t(0), [&] { return trackProc_(this, &tracker); });
}

// ---- Timer ----

AdmTimerHandle WxADMItem::CreateTimer(uint32_t milliseconds, AdmItemTimerProc timerProc,
                                      AdmItemTimerAbortProc abortProc) {
    if (!control_) return nullptr;
    StopTimer(); // one timer an item: an earlier one stops without its abort procedure
    timerProc_ = timerProc;
    timerAbortProc_ = abortProc;
    timer_ = new wxTimer(control_);
    control_->Bind(wxEVT_TIMER, &WxADMItem::OnTimer, this, timer_->GetId());
    timer_->Start(static_cast<int>(milliseconds), wxTIMER_CONTINUOUS);
    return timer_;
}

// The timer is stopped and forgotten before the abort procedure runs, so the procedure may abort
// again, start another timer or destroy the item without meeting this one.
void WxADMItem::AbortTimer(AdmTimerHandle timer) {
    if (!timer || timer != timer_) return;
    wxTimer* stopped = timer_;
    const AdmItemTimerAbortProc abort = timerAbortProc_;
    stopped->Stop();
    if (control_) control_->Unbind(wxEVT_TIMER, &WxADMItem::OnTimer, this, stopped->GetId());
    timer_ = nullptr;
    if (abort)
        AdmGuardVoid("item timer abort procedure", [&] { abort(this, stopped, kADMAbortAction); });
    delete stopped;
}

void WxADMItem::StopTimer() {
    if (!timer_) return;
    timer_->Stop();
    if (control_) control_->Unbind(wxEVT_TIMER, &WxADMItem::OnTimer, this, timer_->GetId());
    delete timer_;
    timer_ = nullptr;
}

void WxADMItem::OnTimer(wxTimerEvent& event) {
    event.Skip();
    if (!timerProc_ || !timer_) return;
    AdmGuard("item timer procedure", int32_t(0), [&] { return timerProc_(this, timer_); });
}

// ---- Typed spin text ----

// Only typed text waits to be applied: a key that left the shown value in the field (an arrow
// key that stepped it, Enter, Tab) would otherwise bring the value before the step back.
void WxADMItem::OnSpinTextKeyUp(wxKeyEvent& event) {
    event.Skip();
    auto* spin = static_cast<wxSpinEdit*>(control_);
    if (!spin->HasTypedText()) return;
    pendingSpinText_ = spin->GetTextValue();
    spinTextPending_ = true;
}

void WxADMItem::OnSpinCommit(wxSpinDoubleEvent& event) {
    event.Skip();
    if (!control_) return;
    auto* spin = static_cast<wxSpinEdit*>(control_);
    const bool resend = spinTextPending_;
    if (spinTextPending_) {
        // The leading number is taken in the item's units; a suffix does not change them.
        const std::string typed = AdmNarrow(pendingSpinText_);
        spin->SetValue(std::strtod(typed.c_str(), nullptr));
        spinTextPending_ = false;
    }
    AdmGuardVoid("spin commit", [&] { SetFloatValue(GetFloatValue()); });
    if (resend) {
        wxSpinDoubleEvent again(wxEVT_SPINCTRLDOUBLE, spin->GetId(), spin->GetValue());
        again.SetEventObject(this);
        spin->GetEventHandler()->ProcessEvent(again);
    }
}
