// The item behind an ADM item handle: one toolkit control on its dialog, chosen by the item type
// name, with the values, units and procedures the dialog gave it.
#pragma once

#include <string>

#include <wx/event.h>
#include <wx/font.h>
#include <wx/timer.h>

#include "AdmSuites.h"

class wxSpinDoubleEvent;
class wxDC;

enum class AdmItemKind {
    TextStatic,
    TextEdit,
    TextPushButton,
    PicturePushButton,
    SpinEdit,
    PopupList,
    TextEditPopup,
    ListBox,
    TextCheckBox,
    TextRadioButton,
    PictureRadioButton,
    PictureStatic,
    Frame,
    User,
    Scrollbar,
    Slider,
    PictureCheckBox,
    TextStaticMultiLine,
};

// The toolkit's normal font made `points` larger (negative: smaller).
wxFont AdmNormalFontPlus(int points);
// How much smaller than the normal font the small font is.
constexpr int kAdmSmallFontStep = -2;

// The kind of the exact type name; false for a name that is none of the eighteen.
bool AdmItemKindOf(const char* typeName, AdmItemKind* kind);

class WxADMItem : public wxEvtHandler {
  public:
    // Builds the item and its control on `dialog`. The type must be one of the eighteen (see
    // AdmItemKindOf).
    WxADMItem(WxADMDialog* dialog, int32_t itemID, AdmItemKind kind, const char* typeName,
              const AdmRect* bounds, AdmUserData userData);
    // Stops the timer and deletes the control and the list.
    ~WxADMItem() override;

    wxWindow* GetControl() const { return control_; }
    AdmItemKind GetKind() const { return kind_; }
    const char* GetTypeName() const { return typeName_.c_str(); }
    WxADMList* GetList() const { return list_; }
    SPPluginRef GetPluginRef() const { return pluginRef_; }
    void SetPluginRef(SPPluginRef ref) { pluginRef_ = ref; }
    AdmUserData GetUserData() const { return userData_; }
    void SetUserData(AdmUserData data) { userData_ = data; }
    int32_t GetStyle() const { return style_; }
    void SetStyle(int32_t style) { style_ = style; }
    int32_t GetJustify() const { return justify_; }
    int32_t GetUnits() const { return units_; }
    int32_t GetPrecision() const { return precision_; }
    AdmActionMask GetMask() const { return mask_; }
    float GetMinFloatValue() const { return min_; }
    float GetMaxFloatValue() const { return max_; }
    float GetSmallIncrement() const { return smallIncrement_; }
    float GetLargeIncrement() const { return largeIncrement_; }
    AdmItemDrawProc GetDrawProc() const { return drawProc_; }
    AdmItemNotifyProc GetNotifyProc() const { return notifyProc_; }
    AdmItemTrackProc GetTrackProc() const { return trackProc_; }
    int32_t GetCursorID() const { return cursorID_; }
    int32_t GetPictureID() const { return pictureIDs_[0]; }
    int32_t GetSelectedPictureID() const { return pictureIDs_[1]; }
    int32_t GetDisabledPictureID() const { return pictureIDs_[2]; }

    bool SetCursorID(int32_t id);
    void SetPictureID(int32_t id) { SetPicture(id, 0); }
    void SetSelectedPictureID(int32_t id) { SetPicture(id, 1); }
    void SetDisabledPictureID(int32_t id) { SetPicture(id, 2); }
    void LoadPicture(int32_t id, int state);

    // Text and values.
    std::string GetText() const;
    void GetText(char* buffer, int32_t length) const;
    void SetText(const char* text);
    int32_t GetBooleanValue() const;
    void SetBooleanValue(int32_t value);
    int32_t GetIntValue() const;
    void SetIntValue(int32_t value);
    float GetFloatValue() const;
    void SetFloatValue(float value);
    void SetMinFloatValue(float value);
    void SetMaxFloatValue(float value);
    void SetSmallIncrement(float value);
    void SetLargeIncrement(float value);
    void SetUnits(int32_t units);
    void SetPrecision(int32_t places);
    void SetJustify(int32_t justify);
    // The value in points as text in the item's units and precision, with the unit suffix.
    std::string FormatValue(float points) const;
    float ToDisplayUnits(float points) const;
    // The text's leading number in points: in the item's units, or in the unit its suffix names.
    float ParseValue(const char* text) const;

    // Procedures.
    void SetNotifyProc(AdmItemNotifyProc proc);
    void SendNotify();
    void SetDrawProc(AdmItemDrawProc proc);
    // Paints what the draw procedure draws, on the dialog's background, into `dc`.
    void RunDrawProc(wxDC& dc);
    void SetTrackProc(AdmItemTrackProc proc);
    void SetMask(AdmActionMask mask);
    // The look of a text radio button: its check-state icon at (0, 3) and its label at (16, 0).
    void RenderTextRadio(wxDC& dc) const;

    AdmTimerHandle CreateTimer(uint32_t milliseconds, AdmItemTimerProc timerProc,
                               AdmItemTimerAbortProc abortProc);
    void AbortTimer(AdmTimerHandle timer);

  private:
    void CreateControl(WxADMDialog* dialog, int32_t itemID, const AdmRect* bounds);
    void ExposeItemID(int32_t itemID);
    void ApplyFont(int32_t itemID);
    // A spin edit whose text is wider than its field's room takes the small font.
    void FitSpinEditFont();
    void SetPicture(int32_t id, int state);
    void ApplyLimits();
    bool DrawsThroughGtk() const;
    void BindNotify(bool bind);
    void BindTrack();
    void StopTimer();

    void Notify();
    void OnCommandNotify(wxCommandEvent& event);
    void OnTextNotify(wxEvent& event);
    void OnClickNotify(wxMouseEvent& event);
    void OnSpinNotify(wxSpinDoubleEvent& event);
    void OnScrollNotify(wxScrollEvent& event);
    void OnTextRadioClick(wxCommandEvent& event);
    void OnPaintTextRadio(wxPaintEvent& event);
    void OnPaintPictureCheckBox(wxPaintEvent& event);
    void OnPaintDrawProc(wxPaintEvent& event);
    void OnTrackMouse(wxMouseEvent& event);
    void OnTrackKey(wxKeyEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnSpinTextKeyUp(wxKeyEvent& event);
    void OnSpinCommit(wxSpinDoubleEvent& event);
    void OnControlDestroyed(wxWindowDestroyEvent& event);

    wxWindow* control_ = nullptr;
    AdmItemKind kind_;
    SPPluginRef pluginRef_ = nullptr;
    int32_t cursorID_ = 0;
    int32_t pictureIDs_[3] = {0, 0, 0};
    int32_t units_ = kADMPointUnits;
    int32_t precision_ = 2;
    AdmUserData userData_;
    std::string typeName_;
    int32_t style_ = 0;
    AdmActionMask mask_ = -1;
    float min_ = -10000.0f;
    float max_ = 10000.0f;
    float smallIncrement_ = 1.0f;
    float largeIncrement_ = 1.0f;
    WxADMList* list_ = nullptr;
    int32_t justify_ = 0;
    wxTimer* timer_ = nullptr;
    AdmItemNotifyProc notifyProc_ = nullptr;
    AdmItemDrawProc drawProc_ = nullptr;
    AdmItemTrackProc trackProc_ = nullptr;
    AdmItemTimerProc timerProc_ = nullptr;
    AdmItemTimerAbortProc timerAbortProc_ = nullptr;
    wxString pendingSpinText_;
    bool spinTextPending_ = false;
    bool notifyBound_ = false;
    bool drawBound_ = false;
    uint32_t trackBound_ = 0; // mask bits whose events are bound
    bool sliderTrackBound_ = false;
};
