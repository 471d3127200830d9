// Item construction and destruction, the control of each item type, fonts, cursors and pictures.
#include "WxADMItem.h"

#include <cstring>
#include <string>

#include <gtk/gtk.h>

#include <wx/app.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/generic/statbmpg.h>
#include <wx/generic/stattextg.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/scrolbar.h>
#include <wx/slider.h>
#include <wx/textctrl.h>

#include "AdmLayerOptions.h"
#include "AdmPictures.h"
#include "SelfDrawnControls.h"
#include "WxADMDialog.h"
#include "WxADMList.h"

namespace {

// The theme asks more room of some native controls than the dialogs' tables give their items;
// these rules, given to the control's widget and the widgets inside it, let them draw whole
// inside their items.
void AddRules(GtkWidget* widget, gpointer css) {
    gtk_style_context_add_provider(gtk_widget_get_style_context(widget), GTK_STYLE_PROVIDER(css),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    if (GTK_IS_CONTAINER(widget)) gtk_container_forall(GTK_CONTAINER(widget), AddRules, css);
}

void FitToItem(wxWindow* control, const char* rules) {
    GtkCssProvider* css = gtk_css_provider_new();
    gtk_css_provider_load_from_data(css, rules, -1, nullptr);
    AddRules(GTK_WIDGET(control->GetHandle()), css);
    g_object_unref(css);
    control->InvalidateBestSize();
}

// The dialog builder grants a check box's indicator and its gap to the label 20 pixels; GTK's
// theme draws them wider and leaves a margin after the label, which would cut the end of a label
// the builder let through.
void FitCheckIndicator(wxCheckBox* box) {
    FitToItem(box, "checkbutton { padding: 0; } checkbutton check { margin: 0 4px 0 0; "
                   "min-width: 14px; min-height: 14px; } label { margin: 0; }");
}

// A slider's thumb and track in 15 pixels of height.
void FitSlider(wxSlider* slider) {
    FitToItem(slider, "scale { padding: 0 8px; min-height: 0; } scale trough { min-height: 4px; } "
                      "scale slider { min-width: 14px; min-height: 14px; margin: -5px; }");
}

// A spin edit's field keeps little room beside its text: the theme's padding would leave a
// 60-pixel edit, its arrows taken off, 29 pixels for a number and its unit.
void FitSpinEditField(wxSpinEdit* spin) {
    FitToItem(spin->GetText(), "entry { padding-left: 2px; padding-right: 2px; }");
}

// A picture button as small as its picture.
void FitPictureButton(wxBitmapButton* button) {
    FitToItem(button, "button { padding: 0; min-width: 0; min-height: 0; }");
}

const struct {
    const char* name;
    AdmItemKind kind;
} kItemTypes[] = {
    {kADMTextStaticType, AdmItemKind::TextStatic},
    {kADMTextEditType, AdmItemKind::TextEdit},
    {kADMTextPushButtonType, AdmItemKind::TextPushButton},
    {kADMPicturePushButtonType, AdmItemKind::PicturePushButton},
    {kADMSpinEditType, AdmItemKind::SpinEdit},
    {kADMPopupListType, AdmItemKind::PopupList},
    {kADMTextEditPopupType, AdmItemKind::TextEditPopup},
    {kADMListBoxType, AdmItemKind::ListBox},
    {kADMTextCheckBoxType, AdmItemKind::TextCheckBox},
    {kADMTextRadioButtonType, AdmItemKind::TextRadioButton},
    {kADMPictureRadioButtonType, AdmItemKind::PictureRadioButton},
    {kADMPictureStaticType, AdmItemKind::PictureStatic},
    {kADMFrameType, AdmItemKind::Frame},
    {kADMUserType, AdmItemKind::User},
    {kADMScrollbarType, AdmItemKind::Scrollbar},
    {kADMSliderType, AdmItemKind::Slider},
    {kADMPictureCheckBoxButtonType, AdmItemKind::PictureCheckBox},
    {kADMTextStaticMultiLineType, AdmItemKind::TextStaticMultiLine},
};

} // namespace

// The product's sizes are Windows' (a 9-point normal font, so a 7-point small one); here they are
// steps from the toolkit's own normal font.
wxFont AdmNormalFontPlus(int points) {
    wxFont font = *wxNORMAL_FONT;
    font.SetPointSize(font.GetPointSize() + points);
    return font;
}

bool AdmItemKindOf(const char* typeName, AdmItemKind* kind) {
    if (!typeName) return false;
    const bool multiLine = AdmGetLayerOptions().multiLineStaticType;
    for (const auto& row : kItemTypes) {
        if (row.kind == AdmItemKind::TextStaticMultiLine && !multiLine) continue;
        if (std::strcmp(row.name, typeName) == 0) {
            *kind = row.kind;
            return true;
        }
    }
    return false;
}

WxADMItem::WxADMItem(WxADMDialog* dialog, int32_t itemID, AdmItemKind kind, const char* typeName,
                     const AdmRect* bounds, AdmUserData userData)
    : kind_(kind), userData_(userData), typeName_(typeName) {
    CreateControl(dialog, itemID, bounds);
    ExposeItemID(itemID);
    ApplyFont(itemID);
    control_->SetClientData(this);
    control_->Bind(wxEVT_DESTROY, &WxADMItem::OnControlDestroyed, this);
}

WxADMItem::~WxADMItem() {
    StopTimer();
    if (control_ && kind_ == AdmItemKind::ListBox)
        static_cast<MyListCtrl*>(control_)->SetOwner(nullptr);
    delete list_; // before its control, which it still detaches from
    if (control_) {
        control_->Unbind(wxEVT_DESTROY, &WxADMItem::OnControlDestroyed, this);
        control_->SetClientData(nullptr);
        delete control_;
    }
}

void WxADMItem::CreateControl(WxADMDialog* dialog, int32_t itemID, const AdmRect* bounds) {
    const wxWindowID id = itemID == kADMUniqueItemID ? wxID_ANY : itemID;
    const int width = bounds->right - bounds->left;
    const int height = bounds->bottom - bounds->top;
    const wxPoint pos(bounds->left, bounds->top);
    const wxSize size(width, height);
    const wxValidator& v = wxDefaultValidator;
    switch (kind_) {
    case AdmItemKind::TextStatic:
        control_ = new wxWrappingStaticText(dialog, id, "", pos, size, 0, "staticText");
        break;
    case AdmItemKind::TextEdit:
        control_ = new wxTextCtrl(dialog, id, "", pos, size, 0, v, "text");
        break;
    case AdmItemKind::TextPushButton:
        control_ = new wxButton(dialog, id, "", pos, size, 0, v, "button");
        break;
    case AdmItemKind::PicturePushButton: {
        auto* button =
            new wxBitmapButton(dialog, id, wxBitmap(), pos, size, wxBU_AUTODRAW, v, "button");
        FitPictureButton(button);
        control_ = button;
        break;
    }
    case AdmItemKind::SpinEdit: {
        auto* spin = new wxSpinEdit(dialog, id, pos, size);
        spin->SetRange(0.0, 100.0);
        spin->SetValue(0.0);
        spin->SetIncrement(1.0);
        FitSpinEditField(spin);
        spin->GetText()->Bind(wxEVT_KEY_UP, &WxADMItem::OnSpinTextKeyUp, this);
        spin->Bind(wxEVT_SPINCTRLDOUBLE, &WxADMItem::OnSpinCommit, this);
        control_ = spin;
        break;
    }
    case AdmItemKind::PopupList:
        control_ =
            new wxComboBox(dialog, id, "", pos, size, 0, nullptr, wxCB_READONLY, v, "comboBox");
        list_ = new WxADMList(control_);
        break;
    case AdmItemKind::TextEditPopup:
        control_ = new wxComboBox(dialog, id, "", pos, size, 0, nullptr, wxTE_PROCESS_ENTER, v,
                                  "comboBox");
        list_ = new WxADMList(control_);
        break;
    case AdmItemKind::ListBox: {
        auto* listCtrl =
            new MyListCtrl(dialog, id, pos, size, wxLC_REPORT | wxLC_NO_HEADER | wxLC_SINGLE_SEL);
        list_ = new WxADMList(listCtrl);
        listCtrl->SetOwner(list_);
        control_ = listCtrl;
        break;
    }
    case AdmItemKind::TextCheckBox: {
        auto* box = new wxCheckBox(dialog, id, "", pos, size, 0, v, "check");
        FitCheckIndicator(box);
        control_ = box;
        break;
    }
    case AdmItemKind::TextRadioButton:
        control_ = new wxSelfDrawnCheckBox(dialog, id, "", pos, size, 0, "check");
        control_->Bind(wxEVT_CHECKBOX, &WxADMItem::OnTextRadioClick, this);
        control_->Bind(wxEVT_PAINT, &WxADMItem::OnPaintTextRadio, this);
        break;
    case AdmItemKind::PictureRadioButton:
        control_ = new wxBitmapRadioButton(dialog, id, "", pos, size);
        break;
    case AdmItemKind::PictureStatic:
    case AdmItemKind::User:
        control_ = new wxGenericStaticBitmap(dialog, id, wxBitmap(), pos, size, 0, "staticBitmap");
        break;
    case AdmItemKind::Frame:
        control_ = new wxSelfDrawnFrame(dialog, id, "", pos, size);
        break;
    case AdmItemKind::Scrollbar:
        control_ =
            new wxScrollBar(dialog, id, pos, size, height < width ? wxSB_HORIZONTAL : wxSB_VERTICAL,
                            v, "scrollBar");
        break;
    case AdmItemKind::Slider: {
        auto* slider =
            new wxSlider(dialog, id, 254, 2, 254, pos, size, wxSL_HORIZONTAL, v, "slider");
        slider->SetPageSize(1);
        FitSlider(slider);
        control_ = slider;
        break;
    }
    case AdmItemKind::PictureCheckBox:
        control_ = new wxSelfDrawnToggle(
            dialog, id, wxBitmap(std::max(width, 1), std::max(height, 1)), pos, size);
        break;
    case AdmItemKind::TextStaticMultiLine: {
        auto* rich = new wxRichTextCtrl(dialog, id, "", pos, size, wxRE_READONLY | wxRE_MULTILINE,
                                        v, "text");
        // Shown like a label: no scroll bar, no caret, and lines as close as a label's (without
        // the control's own margins and paragraph spacing, two lines need twice a line's height).
        rich->ShowScrollbars(wxSHOW_SB_NEVER, wxSHOW_SB_NEVER);
        rich->SetMargins(1, 0);
        wxRichTextAttr style = rich->GetBasicStyle();
        style.SetParagraphSpacingAfter(0);
        rich->SetBasicStyle(style);
        if (wxCaret* caret = rich->GetCaret()) caret->Hide();
        control_ = rich;
        break;
    }
    }
}

// The control's GTK widget is named "qm-item-<id>", so a script or an accessibility tool
// driving the toolkit from outside finds an item by the id the dialog's table gives it.
void WxADMItem::ExposeItemID(int32_t itemID) {
    if (itemID == kADMUniqueItemID) return;
    const std::string name = "qm-item-" + std::to_string(itemID);
    gtk_widget_set_name(GTK_WIDGET(control_->GetHandle()), name.c_str());
}

// Measured as the field lays its text out: the width of the text in its font against the
// field's width less the theme's padding and border. Values are shown with their unit
// ("1.21 pt"), which the normal font does not leave room for in the product's edits.
void WxADMItem::FitSpinEditFont() {
    wxTextCtrl* field = static_cast<wxSpinEdit*>(control_)->GetText();
    GtkStyleContext* style = gtk_widget_get_style_context(GTK_WIDGET(field->GetHandle()));
    GtkBorder padding{}, border{};
    gtk_style_context_get_padding(style, gtk_style_context_get_state(style), &padding);
    gtk_style_context_get_border(style, gtk_style_context_get_state(style), &border);
    const int room =
        field->GetSize().x - padding.left - padding.right - border.left - border.right;
    if (field->GetTextExtent(field->GetValue()).x > room)
        control_->SetFont(AdmNormalFontPlus(kAdmSmallFontStep));
}

void WxADMItem::ApplyFont(int32_t itemID) {
    if (kind_ == AdmItemKind::TextStatic && itemID >= 1000) return; // keeps the default font
    control_->SetFont(kind_ == AdmItemKind::PopupList ? AdmNormalFontPlus(-1) : *wxNORMAL_FONT);
}

bool WxADMItem::SetCursorID(int32_t id) {
    cursorID_ = id;
    if (!control_) return false;
    const wxCursor cursor = AdmLoadCursor(id);
    return cursor.IsOk() && control_->SetCursor(cursor);
}

void WxADMItem::SetPicture(int32_t id, int state) {
    LoadPicture(id, state);
    pictureIDs_[state] = id;
}

void WxADMItem::LoadPicture(int32_t id, int state) {
    if (id == 0 || !control_) return;
    const AdmPicture picture = AdmLoadPicture(id);
    if (!picture.IsOk()) return;
    const wxBitmap& bitmap = picture.bitmap;
    switch (kind_) {
    case AdmItemKind::PicturePushButton: {
        auto* button = static_cast<wxBitmapButton*>(control_);
        if (state == 0) {
            button->SetBitmap(bitmap, wxLEFT);
        } else if (state == 1) {
            button->SetBitmapPressed(bitmap);
        } else {
            button->SetBitmapDisabled(bitmap);
        }
        break;
    }
    case AdmItemKind::PictureCheckBox: {
        auto* toggle = static_cast<wxSelfDrawnToggle*>(control_);
        if (state == 0) {
            toggle->SetBitmap(bitmap);
        } else if (state == 1) {
            toggle->SetBitmapPressed(bitmap);
        } else {
            toggle->SetBitmapDisabled(bitmap);
        }
        toggle->Refresh();
        break;
    }
    case AdmItemKind::PictureRadioButton: {
        auto* radio = static_cast<wxBitmapRadioButton*>(control_);
        if (picture.isIcon) {
            wxIcon icon;
            icon.CopyFromBitmap(bitmap);
            if (state == 0) {
                radio->SetIcon(icon);
            } else if (state == 1) {
                radio->SetIconSelected(icon);
            } else {
                radio->SetIconDisabled(icon);
            }
        } else if (state == 0) {
            radio->SetBitmap(bitmap);
        } else if (state == 1) {
            radio->SetBitmapSelected(bitmap);
        } else {
            radio->SetBitmapDisabled(bitmap);
        }
        break;
    }
    case AdmItemKind::PictureStatic:
        static_cast<wxGenericStaticBitmap*>(control_)->SetBitmap(bitmap);
        break;
    default:
        break;
    }
}

// The dialog's destruction takes the control with it: the item stops its timer at once and goes
// itself once the toolkit is done with the control.
void WxADMItem::OnControlDestroyed(wxWindowDestroyEvent& event) {
    event.Skip();
    if (event.GetEventObject() != control_) return;
    StopTimer();
    control_ = nullptr;
    if (list_) list_->ForgetControl();
    if (wxTheApp) wxTheApp->ScheduleForDestruction(this);
}
