// Item text, check states, integers and measurements. Measurements are held in points; the
// item's units only decide how a value is shown and how typed text is read. Numbers are printed
// and parsed under the C library's current locale.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/scrolbar.h>
#include <wx/slider.h>
#include <wx/textctrl.h>

#include "AdmBoundary.h"
#include "SelfDrawnControls.h"
#include "WxADMItem.h"
#include "WxADMList.h"

namespace {

// Conversion factors for one unit in both directions, plus the suffix that FormatValue prints and
// ParseValue matches. For inches, toUnit of 1/72 shows 144 points as 2, and toPoints of 72 reads
// "2 in" back as 144 points.
struct UnitRow {
    int32_t code;
    double toUnit;
    double toPoints;
    const char* suffix;
};

// The first row is the fallback that Unit returns for unknown codes; its factors of 1 leave values
// unchanged.
const UnitRow kUnits[] = {
    {kADMNoUnits, 1.0, 1.0, ""},
    {kADMPointUnits, 1.0, 1.0, "pt"},
    {kADMInchUnits, 1.0 / 72.0, 72.0, "in"},
    {kADMMillimeterUnits, 25.4 / 72.0, 72.0 / 25.4, "mm"},
    {kADMCentimeterUnits, 2.54 / 72.0, 72.0 / 2.54, "cm"},
};

// Codes without a row behave like "none".
const UnitRow& Unit(int32_t code) {
    for (const UnitRow& row : kUnits)
        if (row.code == code) return row;
    return kUnits[0];
}

// Buffer size for numbers that SetIntValue and FormatValue print, and for the text that
// GetIntValue and GetFloatValue parse.
constexpr size_t kNumberBuffer = 128;

} // namespace

// ---- Text ----

std::string WxADMItem::GetText() const {
    // Without a control, every kind reads as empty text.
    if (!control_) return std::string();
    wxString text;
    switch (kind_) {
    case AdmItemKind::TextStatic:
    case AdmItemKind::TextPushButton:
    case AdmItemKind::TextCheckBox:
    case AdmItemKind::TextRadioButton:
    case AdmItemKind::Frame:
        text = control_->GetLabel();
        break;
    case AdmItemKind::TextEdit:
        text = static_cast<wxTextCtrl*>(control_)->GetLineText(0);
        break;
    case AdmItemKind::SpinEdit:
        text = static_cast<wxSpinEdit*>(control_)->GetText()->GetLineText(0);
        break;
    // A popup list's text is the text of its selected entry, read through the list; with no
    // selection it reads as empty.
    case AdmItemKind::PopupList: {
        const int index = list_ ? list_->GetSelectedIndex() : -1;
        if (index >= 0) text = list_->GetEntryText(index);
        break;
    }
    case AdmItemKind::TextEditPopup:
        text = static_cast<wxComboBox*>(control_)->GetValue();
        break;
    case AdmItemKind::TextStaticMultiLine:
        text = static_cast<wxRichTextCtrl*>(control_)->GetLineText(0);
        break;
    // Picture items, user items, list boxes, scrollbars and sliders have no readable text here.
    default:
        break;
    }
    return AdmNarrow(text);
}

void WxADMItem::GetText(char* buffer, int32_t length) const {
    AdmCopyText(GetText(), buffer, length);
}

void WxADMItem::SetText(const char* narrow) {
    if (!control_) return;
    const wxString text = AdmWiden(narrow);
    // Whatever size the toolkit gives the control for its new text is undone at the end, so the
    // item keeps its dialog bounds.
    const wxRect before = control_->GetRect();
    switch (kind_) {
    case AdmItemKind::TextStatic:
    case AdmItemKind::TextPushButton:
    case AdmItemKind::TextCheckBox:
    case AdmItemKind::TextRadioButton:
    case AdmItemKind::Frame:
    case AdmItemKind::Slider:
        control_->SetLabel(text);
        control_->Refresh();
        break;
    case AdmItemKind::TextEdit:
        static_cast<wxTextCtrl*>(control_)->SetValue(text);
        break;
    case AdmItemKind::SpinEdit:
        static_cast<wxSpinEdit*>(control_)->SetValue(text);
        // New text may be too wide for the field, so the font is fitted again.
        FitSpinEditFont();
        break;
    case AdmItemKind::PopupList:
        // Only an exact match selects an entry, and the first of several equal entries wins; text
        // that matches no entry leaves the selection as it was.
        for (int i = 0; list_ && i < list_->GetCount(); ++i) {
            if (list_->GetEntryText(i) == text) {
                list_->SelectIndex(i);
                break;
            }
        }
        break;
    case AdmItemKind::TextEditPopup:
        static_cast<wxComboBox*>(control_)->SetValue(text);
        break;
    // Each time its text is set, the multi-line static is disabled and greyed again, so it stays
    // read-only.
    case AdmItemKind::TextStaticMultiLine: {
        auto* rich = static_cast<wxRichTextCtrl*>(control_);
        rich->Disable();
        rich->SetBackgroundColour(wxColour(230, 230, 230));
        rich->SetValue(text);
        break;
    }
    default:
        break;
    }
    control_->SetSize(before);
}

// ---- Check state ----

int32_t WxADMItem::GetBooleanValue() const {
    if (!control_) return 0;
    switch (kind_) {
    case AdmItemKind::TextCheckBox:
        return static_cast<wxCheckBox*>(control_)->GetValue();
    case AdmItemKind::TextRadioButton:
    case AdmItemKind::PictureRadioButton:
        return static_cast<wxSelfDrawnCheckBox*>(control_)->GetValue();
    case AdmItemKind::PictureCheckBox:
        return static_cast<wxSelfDrawnToggle*>(control_)->GetValue();
    default:
        return 0;
    }
}

void WxADMItem::SetBooleanValue(int32_t value) {
    if (!control_) return;
    switch (kind_) {
    case AdmItemKind::TextCheckBox:
        static_cast<wxCheckBox*>(control_)->SetValue(value);
        break;
    case AdmItemKind::TextRadioButton:
    case AdmItemKind::PictureRadioButton:
        static_cast<wxSelfDrawnCheckBox*>(control_)->SetValue(value != 0);
        break;
    case AdmItemKind::PictureCheckBox:
        static_cast<wxSelfDrawnToggle*>(control_)->SetValue(value != 0);
        break;
    default:
        break;
    }
}

// ---- Integers ----

int32_t WxADMItem::GetIntValue() const {
    // A slider reports its position. Other kinds read the leading decimal integer of their text,
    // and text without one gives 0.
    if (kind_ == AdmItemKind::Slider && control_)
        return static_cast<wxSlider*>(control_)->GetValue();
    char buffer[kNumberBuffer];
    GetText(buffer, sizeof buffer);
    const long value = std::strtol(buffer, nullptr, 10);
    // long may be wider than 32 bits, so "5000000000" clamps to INT32_MAX instead of wrapping.
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}

void WxADMItem::SetIntValue(int32_t value) {
    if (kind_ == AdmItemKind::Slider && control_) {
        static_cast<wxSlider*>(control_)->SetValue(value);
    } else if (kind_ == AdmItemKind::SpinEdit && control_) {
        static_cast<wxSpinEdit*>(control_)->SetValue(static_cast<double>(value));
        FitSpinEditFont();
    } else {
        char buffer[kNumberBuffer];
        std::snprintf(buffer, sizeof buffer, "%d", value);
        SetText(buffer);
    }
}

// ---- Measurements ----

float WxADMItem::ToDisplayUnits(float points) const {
    // For example, 36 points in millimeters is 36 × 25.4 / 72 = 12.7.
    return static_cast<float>(points * Unit(units_).toUnit);
}

std::string WxADMItem::FormatValue(float points) const {
    const UnitRow& unit = Unit(units_);
    // The value is rounded through float, so the whole-number test sees the same value the float
    // interface would hold.
    const double value = static_cast<float>(points * unit.toUnit);
    char buffer[kNumberBuffer] = "";
    // A whole value gets no decimals and one space before the suffix; 144 points in inches prints
    // "2 in".
    if (value == std::trunc(value)) {
        std::snprintf(buffer, sizeof buffer, "%.f %s", value, unit.suffix);
        return buffer;
    }
    // Digits past the buffer would be cut anyway; asking the C library for billions of them
    // takes it a minute and leaves the buffer undefined.
    const int places = std::min(precision_, static_cast<int32_t>(kNumberBuffer));
    // Example: 36 points in millimeters at precision 2 prints "12.70", which is trimmed to "12.7"
    // and becomes "12.7 mm". A negative precision falls back to C's default of six places.
    std::snprintf(buffer, sizeof buffer, "%.*f", static_cast<int>(places), value);
    std::string text = buffer;
    // Trimming runs only when a decimal separator is present, which keeps precision 0 from turning
    // "120" into "12". A comma is accepted as well, for locales that print one.
    if (text.find_first_of(".,") != std::string::npos) {
        while (!text.empty() && text.back() == '0')
            text.pop_back();
        if (!text.empty() && (text.back() == '.' || text.back() == ',')) text.pop_back();
    }
    text += ' ';
    text += unit.suffix;
    return text;
}

float WxADMItem::ParseValue(const char* text) const {
    // A null text reads as 0, and so does text with no leading number.
    if (!text) return 0.0f;
    const double number = std::strtod(text, nullptr);
    int32_t units = units_;
    const size_t length = std::strlen(text);
    // The suffix must be exactly the last two characters with at least one character before it. "2
    // in" gives 2 × 72 = 144 points, while "2 IN" or a trailing space keeps the item's own units.
    if (length > 2) {
        const char* tail = text + length - 2;
        for (int32_t code :
             {kADMMillimeterUnits, kADMCentimeterUnits, kADMInchUnits, kADMPointUnits}) {
            if (std::strcmp(tail, Unit(code).suffix) == 0) {
                units = code;
                break;
            }
        }
    }
    return static_cast<float>(number * Unit(units).toPoints);
}

// Scrollbar and slider positions come back as they are, without conversion from the item's units.
float WxADMItem::GetFloatValue() const {
    if (control_ && kind_ == AdmItemKind::Scrollbar)
        return static_cast<float>(static_cast<wxScrollBar*>(control_)->GetThumbPosition());
    if (control_ && kind_ == AdmItemKind::Slider)
        return static_cast<float>(static_cast<wxSlider*>(control_)->GetValue());
    char buffer[kNumberBuffer];
    GetText(buffer, sizeof buffer);
    return ParseValue(buffer);
}

void WxADMItem::SetFloatValue(float value) {
    // The value is clamped before any control sees it. When min is above max, max wins because it
    // is checked second: with min 10 and max 5, 7 becomes 10 and then 5.
    if (value < min_) value = min_;
    if (value > max_) value = max_;
    if (control_ && kind_ == AdmItemKind::SpinEdit)
        static_cast<wxSpinEdit*>(control_)->SetValue(static_cast<double>(ToDisplayUnits(value)));
    if (control_ && (kind_ == AdmItemKind::Scrollbar || kind_ == AdmItemKind::Slider)) {
        // Values at the limits are rounded outward: a max of 10.5 gives position 11, which matches
        // the range that SetMaxFloatValue rounds up.
        if (value == min_) value = std::trunc(value);
        if (value == max_) value = std::trunc(value + 0.9999f);
        const int position = AdmIntegerPart(value);
        if (kind_ == AdmItemKind::Scrollbar)
            static_cast<wxScrollBar*>(control_)->SetThumbPosition(position);
        else
            static_cast<wxSlider*>(control_)->SetValue(position);
    }
    // Every kind also receives the formatted text; for a slider this sets its label.
    SetText(FormatValue(value).c_str());
}

void WxADMItem::ApplyLimits() {
    if (!control_) return;
    if (kind_ == AdmItemKind::SpinEdit) {
        // The range is set in display units, the same units SetFloatValue writes into the spin
        // edit.
        static_cast<wxSpinEdit*>(control_)->SetRange(ToDisplayUnits(min_), ToDisplayUnits(max_));
    } else if (kind_ == AdmItemKind::Slider) {
        const int low = AdmIntegerPart(ToDisplayUnits(min_));
        // The upper bound is rounded up, so a fractional max such as 10.2 still reaches 11.
        const int high = AdmIntegerPart(ToDisplayUnits(max_) + 0.9999f);
        // A minimum above the maximum leaves a one-value range rather than an invalid one.
        static_cast<wxSlider*>(control_)->SetRange(low, std::max(low, high));
    }
}

void WxADMItem::SetMinFloatValue(float value) {
    min_ = value;
    ApplyLimits();
}

void WxADMItem::SetMaxFloatValue(float value) {
    max_ = value;
    ApplyLimits();
    if (control_ && kind_ == AdmItemKind::Scrollbar) {
        auto* bar = static_cast<wxScrollBar*>(control_);
        // The thumb position and page size are kept. The range becomes max rounded up, and the
        // thumb size is 1 only when max is above 10; a max of 10.5 gives range 11 with thumb 1.
        bar->SetScrollbar(bar->GetThumbPosition(), max_ > 10.0f ? 1 : 0,
                          AdmIntegerPart(max_ + 0.9999f), bar->GetPageSize());
    }
}

void WxADMItem::SetSmallIncrement(float value) {
    smallIncrement_ = value;
    if (control_ && kind_ == AdmItemKind::SpinEdit)
        static_cast<wxSpinEdit*>(control_)->SetIncrement(ToDisplayUnits(value));
}

void WxADMItem::SetLargeIncrement(float value) {
    largeIncrement_ = value;
    // The large increment becomes the scrollbar's page size, truncated to an integer.
    if (control_ && kind_ == AdmItemKind::Scrollbar) {
        auto* bar = static_cast<wxScrollBar*>(control_);
        bar->SetScrollbar(bar->GetThumbPosition(), bar->GetThumbSize(), bar->GetRange(),
                          AdmIntegerPart(value));
    }
}

// Limits are stored in points, so only the control ranges are reapplied in the new units;
// SetMaxFloatValue also resets a scrollbar.
void WxADMItem::SetUnits(int32_t units) {
    units_ = units;
    SetMinFloatValue(min_);
    SetMaxFloatValue(max_);
}

void WxADMItem::SetPrecision(int32_t places) {
    precision_ = places;
    // The value is read back and rewritten so the text shows the new number of places.
    SetFloatValue(GetFloatValue());
}

void WxADMItem::SetJustify(int32_t justify) {
    // Any other code, left included, gives style 0. SetWindowStyleFlag replaces the control's
    // whole style, so earlier flags are lost.
    long style = 0;
    if (justify == kADMCenterJustify) style = wxALIGN_CENTRE_HORIZONTAL;
    if (justify == kADMRightJustify) style = wxALIGN_RIGHT;
    if (control_) {
        control_->SetWindowStyleFlag(style);
        control_->Refresh();
    }
    justify_ = justify;
}
