// "ADM Item Suite": thin functions over WxADMItem. Every function takes a null item (such as the
// null an unknown item type gives) without harm: it does nothing and returns 0, null or -1.
#include <cmath>
#include <cstdint>
#include <cstring>

#include <wx/tooltip.h>

#include "AdmBoundary.h"
#include "AdmSuites.h"
#include "WxADMDialog.h"
#include "WxADMItem.h"

// Every slot stays null until InitAdmItemSuite fills it.
ADMItemSuite AdmItemSuite = {};

namespace {

// Runs `body` on an item that still has its control; `fallback` otherwise or on an exception.
template <class R, class F> R On(AdmItemHandle item, R fallback, F&& body) {
    // Both the item and its control are checked before the guard. A control-less item returns the
    // fallback without running body, and body receives the control.
    if (!item || !item->GetControl()) return fallback;
    return AdmGuard("ADM Item", fallback, [&] { return body(item->GetControl()); });
}

// Works like On for bodies with no result: a null item or missing control skips body.
template <class F> void Do(AdmItemHandle item, F&& body) {
    if (!item || !item->GetControl()) return;
    AdmGuardVoid("ADM Item", [&] { body(item->GetControl()); });
}

// The type is mapped to a kind, and an unknown type, a null dialog or null bounds give null. The
// final int is ignored.
AdmItemHandle Create(AdmDialogHandle dialog, int32_t itemID, AdmItemType type,
                     const AdmRect* bounds, AdmItemInitProc initProc, AdmUserData data, int32_t) {
    AdmItemKind kind;
    if (!dialog || !bounds || !AdmItemKindOf(type, &kind)) return nullptr;
    return AdmGuard("ADM Item Create", AdmItemHandle(nullptr), [&] {
        auto* item = new WxADMItem(dialog, itemID, kind, type, bounds, data);
        // initProc runs in its own guard, so an exception inside it does not lose the item, which
        // is still returned. It runs before the plug-in ref is set, so initProc sees the item
        // without it.
        if (initProc) AdmGuardVoid("item init procedure", [&] { initProc(item); });
        item->SetPluginRef(dialog->pluginRef);
        return item;
    });
}

void Destroy(AdmItemHandle item) {
    if (item) AdmGuardVoid("ADM Item Destroy", [&] { delete item; });
}

// The setters go through Do, so an item without a control keeps its old proc. The getters read the
// item directly without that check.
void SetDrawProc(AdmItemHandle item, AdmItemDrawProc proc) {
    Do(item, [&](wxWindow*) { item->SetDrawProc(proc); });
}
AdmItemDrawProc GetDrawProc(AdmItemHandle item) {
    return item ? item->GetDrawProc() : nullptr;
}
// Draws nothing.
void DefaultDraw(AdmItemHandle, AdmDrawerHandle) {}

void SetTrackProc(AdmItemHandle item, AdmItemTrackProc proc) {
    Do(item, [&](wxWindow*) { item->SetTrackProc(proc); });
}
AdmItemTrackProc GetTrackProc(AdmItemHandle item) {
    return item ? item->GetTrackProc() : nullptr;
}
// Reports 1 without reading the tracker.
int32_t DefaultTrack(AdmItemHandle, AdmTrackerHandle) {
    return 1;
}

void SetMask(AdmItemHandle item, AdmActionMask mask) {
    Do(item, [&](wxWindow*) { item->SetMask(mask); });
}
AdmActionMask GetMask(AdmItemHandle item) {
    return item ? item->GetMask() : 0;
}

void SetNotifyProc(AdmItemHandle item, AdmItemNotifyProc proc) {
    Do(item, [&](wxWindow*) { item->SetNotifyProc(proc); });
}
AdmItemNotifyProc GetNotifyProc(AdmItemHandle item) {
    return item ? item->GetNotifyProc() : nullptr;
}
void DefaultNotify(AdmItemHandle, AdmNotifierHandle) {}

// The text argument is ignored.
void SendNotify(AdmItemHandle item, const char*) {
    Do(item, [&](wxWindow*) { item->SendNotify(); });
}

// The action mask and the final int are ignored. An item without a control gives a null timer.
AdmTimerHandle CreateTimer(AdmItemHandle item, uint32_t milliseconds, AdmActionMask,
                           AdmItemTimerProc timerProc, AdmItemTimerAbortProc abortProc, int32_t) {
    return On(item, AdmTimerHandle(nullptr),
              [&](wxWindow*) { return item->CreateTimer(milliseconds, timerProc, abortProc); });
}

// Unlike CreateTimer, this runs even when the item has lost its control.
void AbortTimer(AdmItemHandle item, AdmTimerHandle timer) {
    if (item) AdmGuardVoid("ADM Item AbortTimer", [&] { item->AbortTimer(timer); });
}

// User data needs no control and runs unguarded.
void SetUserData(AdmItemHandle item, AdmUserData data) {
    if (item) item->SetUserData(data);
}
AdmUserData GetUserData(AdmItemHandle item) {
    return item ? item->GetUserData() : nullptr;
}

// The id comes from the control's window id. -1 means there is no item or no control.
int32_t GetID(AdmItemHandle item) {
    return On(item, int32_t(-1), [](wxWindow* c) { return static_cast<int32_t>(c->GetId()); });
}

// Null when the control's parent is not a WxADMDialog.
AdmDialogHandle GetDialog(AdmItemHandle item) {
    return On(item, AdmDialogHandle(nullptr),
              [](wxWindow* c) { return dynamic_cast<WxADMDialog*>(c->GetParent()); });
}

AdmListHandle GetList(AdmItemHandle item) {
    return item ? item->GetList() : nullptr;
}
// Gives back the item itself, whatever index is asked for.
AdmItemHandle GetChild(AdmItemHandle item, int32_t) {
    return item;
}
SPPluginRef GetPluginRef(AdmItemHandle item) {
    return item ? item->GetPluginRef() : nullptr;
}
AdmItemType GetType(AdmItemHandle item) {
    return item ? item->GetTypeName() : nullptr;
}

void SetStyle(AdmItemHandle item, int32_t style) {
    if (item) item->SetStyle(style);
}
int32_t GetStyle(AdmItemHandle item) {
    return item ? item->GetStyle() : 0;
}

// Any non-zero value shows the item.
void Show(AdmItemHandle item, int32_t show) {
    Do(item, [&](wxWindow* c) { c->Show(show != 0); });
}
int32_t IsVisible(AdmItemHandle item) {
    return On(item, int32_t(0), [](wxWindow* c) { return c->IsShown() ? 1 : 0; });
}
// The refresh makes the drawing follow the new state at once.
void Enable(AdmItemHandle item, int32_t enable) {
    Do(item, [&](wxWindow* c) {
        c->Enable(enable != 0);
        c->Refresh();
    });
}
int32_t IsEnabled(AdmItemHandle item) {
    return On(item, int32_t(0), [](wxWindow* c) { return c->IsEnabled() ? 1 : 0; });
}
// The parent dialog's focusAsked flag is set before focus moves. The int argument is ignored.
void SetFocus(AdmItemHandle item, int32_t) {
    Do(item, [](wxWindow* c) {
        if (auto* dialog = dynamic_cast<WxADMDialog*>(c->GetParent())) dialog->focusAsked = true;
        c->SetFocus();
    });
}

// The toolkit keeps a control at least its minimum size, which it sets to the creation size: an
// item set smaller would stay that large. The item's size as last set becomes its minimum, so it
// can narrow while a label change still cannot shrink it.
void Resize(wxWindow* c, const wxRect& r) {
    // Clearing the minimum first lets SetSize go below the old minimum. For example, an item
    // created 80 wide can be set to 50, and 50 then becomes its new minimum.
    c->SetMinSize(wxDefaultSize);
    c->SetSize(r);
    c->SetMinSize(r.GetSize());
}

// Sets the client size from right-left and bottom-top, with no +1 as in SetBoundsRect, and keeps
// the position. The new minimum is the whole window size, borders included.
void SetLocalRect(AdmItemHandle item, const AdmRect* r) {
    Do(item, [&](wxWindow* c) {
        c->SetMinSize(wxDefaultSize);
        c->SetClientSize(r->right - r->left, r->bottom - r->top);
        c->SetMinSize(c->GetSize());
    });
}

// The far edges are inclusive. A 100 by 20 control gives 0, 0, 99, 19.
void GetLocalRect(AdmItemHandle item, AdmRect* r) {
    Do(item, [&](wxWindow* c) {
        const wxSize size = c->GetSize();
        *r = {0, 0, size.x - 1, size.y - 1};
    });
}

void SetBoundsRect(AdmItemHandle item, const AdmRect* r) {
    Do(item, [&](wxWindow* c) {
        // The edges are inclusive, so left 10 and right 109 give a width of 100.
        Resize(c, wxRect(r->left, r->top, r->right - r->left + 1, r->bottom - r->top + 1));
        c->Refresh(true);
    });
}

// Gives the inverse of SetBoundsRect. A control at 10,40 of size 100 by 20 gives 10, 40, 109, 59.
void GetBoundsRect(AdmItemHandle item, AdmRect* r) {
    Do(item, [&](wxWindow* c) {
        const wxRect rect = c->GetRect();
        *r = {rect.x, rect.y, rect.x + rect.width - 1, rect.y + rect.height - 1};
    });
}

// The toolkit's best size is never below the minimum, which is the item's own size: the text's
// size is asked for without it.
void GetBestSize(AdmItemHandle item, AdmPoint* size) {
    Do(item, [&](wxWindow* c) {
        const wxSize kept = c->GetMinSize();
        c->SetMinSize(wxDefaultSize);
        c->InvalidateBestSize();
        const wxSize best = c->GetBestSize();
        // The minimum is restored and the cached best size is invalidated again, so later layout
        // measures with the minimum back in place.
        c->SetMinSize(kept);
        c->InvalidateBestSize();
        *size = {best.x, best.y - 4};
    });
}

// The position is kept and only the size changes, through the same minimum handling as Resize.
void SetSize(AdmItemHandle item, int32_t width, int32_t height) {
    Do(item, [&](wxWindow* c) { Resize(c, wxRect(c->GetPosition(), wxSize(width, height))); });
}

// The screen position of the control's client-area origin, which is what local coordinates here
// are measured from.
wxPoint Origin(wxWindow* c) {
    return c->ClientToScreen(wxPoint(0, 0));
}

// For example, with the client origin at 300,200, the local point 5,5 becomes 305,205, and
// ScreenToLocalPoint reverses this.
void LocalToScreenPoint(AdmItemHandle item, AdmPoint* p) {
    Do(item, [&](wxWindow* c) {
        const wxPoint o = Origin(c);
        p->x += o.x;
        p->y += o.y;
    });
}

void ScreenToLocalPoint(AdmItemHandle item, AdmPoint* p) {
    Do(item, [&](wxWindow* c) {
        const wxPoint o = Origin(c);
        p->x -= o.x;
        p->y -= o.y;
    });
}

// All four edges shift by the same origin, so the width and height stay the same.
void LocalToScreenRect(AdmItemHandle item, AdmRect* r) {
    Do(item, [&](wxWindow* c) {
        const wxPoint o = Origin(c);
        *r = {r->left + o.x, r->top + o.y, r->right + o.x, r->bottom + o.y};
    });
}

void ScreenToLocalRect(AdmItemHandle item, AdmRect* r) {
    Do(item, [&](wxWindow* c) {
        const wxPoint o = Origin(c);
        *r = {r->left - o.x, r->top - o.y, r->right - o.x, r->bottom - o.y};
    });
}

// Invalidate erases and marks the control for repainting. Update paints whatever is pending now.
void Invalidate(AdmItemHandle item) {
    Do(item, [](wxWindow* c) { c->Refresh(true); });
}
void Update(AdmItemHandle item) {
    Do(item, [](wxWindow* c) { c->Update(); });
}

// The plug-in ref and the name are ignored. The result is 1 only when the item accepts the id, and
// 0 for a null item or an exception.
int32_t SetCursorID(AdmItemHandle item, SPPluginRef, int32_t id, const char*) {
    if (!item) return 0;
    return AdmGuard("ADM Item SetCursorID", int32_t(0),
                    [&] { return item->SetCursorID(id) ? 1 : 0; });
}

// Only the id is written. The other out-parameters are left untouched.
void GetCursorID(AdmItemHandle item, SPPluginRef*, int32_t* id, const char**) {
    if (item && id) *id = item->GetCursorID();
}

// The name arguments of the picture setters are ignored, and the getters leave their extra
// out-parameters untouched. None of these need a control.
void SetPictureID(AdmItemHandle item, int32_t id, const char*) {
    if (item) AdmGuardVoid("ADM Item SetPictureID", [&] { item->SetPictureID(id); });
}
int32_t GetPictureID(AdmItemHandle item, int32_t*, const char**) {
    return item ? item->GetPictureID() : 0;
}
void SetSelectedPictureID(AdmItemHandle item, int32_t id, const char*) {
    if (item)
        AdmGuardVoid("ADM Item SetSelectedPictureID", [&] { item->SetSelectedPictureID(id); });
}
int32_t GetSelectedPictureID(AdmItemHandle item, int32_t*, const char**) {
    return item ? item->GetSelectedPictureID() : 0;
}
void SetDisabledPictureID(AdmItemHandle item, int32_t id, const char*) {
    if (item)
        AdmGuardVoid("ADM Item SetDisabledPictureID", [&] { item->SetDisabledPictureID(id); });
}
int32_t GetDisabledPictureID(AdmItemHandle item, int32_t*, const char**) {
    return item ? item->GetDisabledPictureID() : 0;
}

void SetTipString(AdmItemHandle item, const char* tip) {
    Do(item, [&](wxWindow* c) { c->SetToolTip(AdmWiden(tip)); });
}

// A null item or missing control writes an empty tip, so the buffer is always filled.
void GetTipString(AdmItemHandle item, char* tip, int32_t length) {
    if (!item || !item->GetControl()) {
        AdmCopyText(std::string(), tip, length);
        return;
    }
    AdmCopyText(AdmNarrow(item->GetControl()->GetToolTipText()), tip, length);
}

// Any code other than kADMSmallFont selects the normal font.
void SetFont(AdmItemHandle item, int32_t code) {
    Do(item, [&](wxWindow* c) {
        c->SetFont(AdmNormalFontPlus(code == kADMSmallFont ? kAdmSmallFontStep : 0));
        c->Refresh();
    });
}

// The small font's size here, where Windows has 7 points.
int32_t GetFont(AdmItemHandle item) {
    // Compares point sizes only, so any size that differs from the small step is reported as the
    // normal font.
    return On(item, int32_t(0), [](wxWindow* c) {
        const int small = AdmNormalFontPlus(kAdmSmallFontStep).GetPointSize();
        return c->GetFont().GetPointSize() == small ? kADMSmallFont : kADMNormalFont;
    });
}

void SetText(AdmItemHandle item, const char* text) {
    Do(item, [&](wxWindow*) { item->SetText(text); });
}

// Only a null item is handled here. A missing control is left to the item's own GetText.
void GetText(AdmItemHandle item, char* text, int32_t length) {
    if (!item) {
        AdmCopyText(std::string(), text, length);
        return;
    }
    AdmGuardVoid("ADM Item GetText", [&] { item->GetText(text, length); });
}

int32_t GetTextLength(AdmItemHandle item) {
    // The length is measured through a 256-byte buffer, so it can be no larger than what GetText
    // writes there.
    char buffer[256] = "";
    GetText(item, buffer, sizeof buffer);
    return static_cast<int32_t>(std::strlen(buffer));
}

// The limit is ignored.
void SetMaxTextLength(AdmItemHandle, int32_t) {}

void SetJustify(AdmItemHandle item, int32_t justify) {
    Do(item, [&](wxWindow*) { item->SetJustify(justify); });
}
int32_t GetJustify(AdmItemHandle item) {
    return item ? item->GetJustify() : 0;
}

// Shows the value again in the new units; units 0 leave the text as it is.
void SetUnits(AdmItemHandle item, int32_t units) {
    Do(item, [&](wxWindow*) {
        item->SetUnits(units);
        // Reading the value back and setting it again reformats the text in the units just set.
        if (units != kADMNoUnits) item->SetFloatValue(item->GetFloatValue());
    });
}
int32_t GetUnits(AdmItemHandle item) {
    return item ? item->GetUnits() : 0;
}

void SetPrecision(AdmItemHandle item, int32_t places) {
    Do(item, [&](wxWindow*) { item->SetPrecision(places); });
}
int32_t GetPrecision(AdmItemHandle item) {
    return item ? item->GetPrecision() : 0;
}

void SetBooleanValue(AdmItemHandle item, int32_t value) {
    Do(item, [&](wxWindow*) { item->SetBooleanValue(value); });
}
// Any true boolean value from the item is reported as 1.
int32_t GetBooleanValue(AdmItemHandle item) {
    return On(item, int32_t(0), [&](wxWindow*) { return item->GetBooleanValue() ? 1 : 0; });
}

void SetIntValue(AdmItemHandle item, int32_t value) {
    Do(item, [&](wxWindow*) { item->SetIntValue(value); });
}
int32_t GetIntValue(AdmItemHandle item) {
    return On(item, int32_t(0), [&](wxWindow*) { return item->GetIntValue(); });
}

void SetFloatValue(AdmItemHandle item, AdmFloat value) {
    Do(item, [&](wxWindow*) { item->SetFloatValue(value); });
}
AdmFloat GetFloatValue(AdmItemHandle item) {
    return On(item, AdmFloat(0), [&](wxWindow*) { return item->GetFloatValue(); });
}

void SetMinFloatValue(AdmItemHandle item, AdmFloat value) {
    Do(item, [&](wxWindow*) { item->SetMinFloatValue(value); });
}
// The limit and increment getters read the item without checking its control, unlike the value
// getters.
AdmFloat GetMinFloatValue(AdmItemHandle item) {
    return item ? item->GetMinFloatValue() : 0;
}
void SetMaxFloatValue(AdmItemHandle item, AdmFloat value) {
    Do(item, [&](wxWindow*) { item->SetMaxFloatValue(value); });
}
AdmFloat GetMaxFloatValue(AdmItemHandle item) {
    return item ? item->GetMaxFloatValue() : 0;
}

void SetMinIntValue(AdmItemHandle item, int32_t value) {
    // Integer limits are stored as floats. The integer getters give back AdmIntegerPart of the
    // stored float.
    SetMinFloatValue(item, static_cast<AdmFloat>(value));
}
int32_t GetMinIntValue(AdmItemHandle item) {
    return item ? AdmIntegerPart(item->GetMinFloatValue()) : 0;
}
void SetMaxIntValue(AdmItemHandle item, int32_t value) {
    SetMaxFloatValue(item, static_cast<AdmFloat>(value));
}
int32_t GetMaxIntValue(AdmItemHandle item) {
    return item ? AdmIntegerPart(item->GetMaxFloatValue()) : 0;
}

void SetSmallIncrement(AdmItemHandle item, AdmFloat value) {
    Do(item, [&](wxWindow*) { item->SetSmallIncrement(value); });
}
AdmFloat GetSmallIncrement(AdmItemHandle item) {
    return item ? item->GetSmallIncrement() : 0;
}
void SetLargeIncrement(AdmItemHandle item, AdmFloat value) {
    Do(item, [&](wxWindow*) { item->SetLargeIncrement(value); });
}
AdmFloat GetLargeIncrement(AdmItemHandle item) {
    return item ? item->GetLargeIncrement() : 0;
}

} // namespace

// Until this runs, every slot of the suite table is null.
void InitAdmItemSuite() {
    ADMItemSuite& s = AdmItemSuite;
    s.Create = Create;
    s.Destroy = Destroy;
    s.SetDrawProc = SetDrawProc;
    s.GetDrawProc = GetDrawProc;
    s.DefaultDraw = DefaultDraw;
    s.SetTrackProc = SetTrackProc;
    s.GetTrackProc = GetTrackProc;
    s.DefaultTrack = DefaultTrack;
    s.SetMask = SetMask;
    s.GetMask = GetMask;
    s.SetNotifyProc = SetNotifyProc;
    s.GetNotifyProc = GetNotifyProc;
    s.DefaultNotify = DefaultNotify;
    s.SendNotify = SendNotify;
    s.CreateTimer = CreateTimer;
    s.AbortTimer = AbortTimer;
    s.SetUserData = SetUserData;
    s.GetUserData = GetUserData;
    s.GetID = GetID;
    s.GetDialog = GetDialog;
    s.GetList = GetList;
    s.GetChild = GetChild;
    s.GetPluginRef = GetPluginRef;
    s.GetType = GetType;
    s.SetStyle = SetStyle;
    s.GetStyle = GetStyle;
    s.Show = Show;
    s.IsVisible = IsVisible;
    s.Enable = Enable;
    s.IsEnabled = IsEnabled;
    s.SetFocus = SetFocus;
    s.SetLocalRect = SetLocalRect;
    s.GetLocalRect = GetLocalRect;
    s.SetBoundsRect = SetBoundsRect;
    s.GetBoundsRect = GetBoundsRect;
    s.GetBestSize = GetBestSize;
    s.SetSize = SetSize;
    s.LocalToScreenPoint = LocalToScreenPoint;
    s.ScreenToLocalPoint = ScreenToLocalPoint;
    s.LocalToScreenRect = LocalToScreenRect;
    s.ScreenToLocalRect = ScreenToLocalRect;
    s.Invalidate = Invalidate;
    s.Update = Update;
    s.SetCursorID = SetCursorID;
    s.GetCursorID = GetCursorID;
    s.SetPictureID = SetPictureID;
    s.GetPictureID = GetPictureID;
    s.SetSelectedPictureID = SetSelectedPictureID;
    s.GetSelectedPictureID = GetSelectedPictureID;
    s.SetDisabledPictureID = SetDisabledPictureID;
    s.GetDisabledPictureID = GetDisabledPictureID;
    s.SetTipString = SetTipString;
    s.GetTipString = GetTipString;
    s.SetFont = SetFont;
    s.GetFont = GetFont;
    s.SetText = SetText;
    s.GetText = GetText;
    s.GetTextLength = GetTextLength;
    s.SetMaxTextLength = SetMaxTextLength;
    s.SetJustify = SetJustify;
    s.GetJustify = GetJustify;
    s.SetUnits = SetUnits;
    s.GetUnits = GetUnits;
    s.SetPrecision = SetPrecision;
    s.GetPrecision = GetPrecision;
    s.SetBooleanValue = SetBooleanValue;
    s.GetBooleanValue = GetBooleanValue;
    s.SetIntValue = SetIntValue;
    s.GetIntValue = GetIntValue;
    s.SetFloatValue = SetFloatValue;
    s.GetFloatValue = GetFloatValue;
    s.SetMinIntValue = SetMinIntValue;
    s.GetMinIntValue = GetMinIntValue;
    s.SetMaxIntValue = SetMaxIntValue;
    s.GetMaxIntValue = GetMaxIntValue;
    s.SetMinFloatValue = SetMinFloatValue;
    s.GetMinFloatValue = GetMinFloatValue;
    s.SetMaxFloatValue = SetMaxFloatValue;
    s.GetMaxFloatValue = GetMaxFloatValue;
    s.SetSmallIncrement = SetSmallIncrement;
    s.GetSmallIncrement = GetSmallIncrement;
    s.SetLargeIncrement = SetLargeIncrement;
    s.GetLargeIncrement = GetLargeIncrement;
}
