// "ADM Entry Suite": one row of a list. An entry no longer in its list answers as absent:
// index -1, not selected, empty text; so does a handle whose record has gone with its list.
#include <wx/listctrl.h>

#include "AdmBoundary.h"
#include "AdmSuites.h"
#include "WxADMDrawer.h"
#include "WxADMList.h"

ADMEntrySuite AdmEntrySuite = {};

namespace {

// Gives the entry's position in its list, or -1 when the handle is no longer live or the entry has
// no list. Every index-based function below returns early, or reports absent, on this -1.
int Index(AdmEntryHandle entry) {
    return AdmEntryIsLive(entry) && entry->list ? entry->list->IndexOf(entry) : -1;
}

// True only for a live entry whose list is of kind ListControl. Drawing, row rectangles and
// repainting are limited to that kind because they use the list's row geometry and cast its
// control to wxListCtrl.
bool IsListControl(AdmEntryHandle entry) {
    return AdmEntryIsLive(entry) && entry->list && entry->list->GetKind() == WxADMList::Kind::ListControl;
}

// A null list gives null, and so does an exception from NewEntry or Append, through AdmGuard's
// fallback. The row gets placeholder text "dummy", which GetText reports until SetText replaces
// it.
AdmEntryHandle Create(AdmListHandle list) {
    if (!list) return nullptr;
    return AdmGuard("ADM Entry Create", AdmEntryHandle(nullptr), [&] {
        WxADMEntry* entry = list->NewEntry();
        list->Append("dummy", entry);
        return entry;
    });
}

// The row must be removed before AdmDeleteEntry runs, because Index needs the record to be live.
// The record is deleted outside the guard, so it goes even when the removal throws.
void Destroy(AdmEntryHandle entry) {
    if (!AdmEntryIsLive(entry)) return;
    AdmGuardVoid("ADM Entry Destroy", [&] {
        const int index = Index(entry);
        if (index >= 0) entry->list->Remove(index);
    });
    AdmDeleteEntry(entry);
}

// Only the x and y of the list's entryTextRect are used: the text is drawn from that point, and
// the rectangle's size is not applied.
void DefaultDraw(AdmEntryHandle entry, AdmDrawerHandle drawer) {
    if (!IsListControl(entry) || !drawer) return;
    AdmGuardVoid("ADM Entry DefaultDraw", [&] {
        const wxRect& text = entry->list->entryTextRect;
        drawer->dc->DrawText(entry->list->GetEntryText(Index(entry)), text.x, text.y);
    });
}

// Reports 1 without reading the tracker.
int32_t DefaultTrack(AdmEntryHandle, AdmTrackerHandle) {
    return 1;
}
void DefaultNotify(AdmEntryHandle, AdmNotifierHandle) {}

int32_t GetIndex(AdmEntryHandle entry) {
    return Index(entry);
}
AdmListHandle GetList(AdmEntryHandle entry) {
    return AdmEntryIsLive(entry) ? entry->list : nullptr;
}

// Writes to a dead handle are dropped, and GetID then reports -1.
void SetID(AdmEntryHandle entry, int32_t id) {
    if (AdmEntryIsLive(entry)) entry->id = id;
}
int32_t GetID(AdmEntryHandle entry) {
    return AdmEntryIsLive(entry) ? entry->id : -1;
}

void SetUserData(AdmEntryHandle entry, AdmUserData data) {
    if (AdmEntryIsLive(entry)) entry->userData = data;
}
AdmUserData GetUserData(AdmEntryHandle entry) {
    return AdmEntryIsLive(entry) ? entry->userData : nullptr;
}

// A non-zero select selects this row. Zero clears the selection of the whole list, not only this
// entry.
void Select(AdmEntryHandle entry, int32_t select) {
    if (!AdmEntryIsLive(entry) || !entry->list) return;
    AdmGuardVoid("ADM Entry Select", [&] {
        if (select)
            entry->list->SelectIndex(Index(entry));
        else
            entry->list->SelectNone();
    });
}

// The index >= 0 test comes before entry->list is read, because a non-negative Index proves the
// entry is live and has a list. For example, an entry at row 2 while the list's selected index is
// 2 gives 1.
int32_t IsSelected(AdmEntryHandle entry) {
    const int index = Index(entry);
    return index >= 0 && index == entry->list->GetSelectedIndex() ? 1 : 0;
}

void Stub16(AdmEntryHandle, int32_t) {}
int32_t Stub17(AdmEntryHandle) {
    return 1;
}

// Asks the list about this one row through IsIndexSelected, instead of comparing the row with the
// list's single selected index as IsSelected does.
int32_t IsActive(AdmEntryHandle entry) {
    const int index = Index(entry);
    return index >= 0 && entry->list->IsIndexSelected(index) ? 1 : 0;
}

// Any non-zero check counts as checked.
void Check(AdmEntryHandle entry, int32_t check) {
    const int index = Index(entry);
    if (index >= 0) entry->list->Check(index, check != 0);
}

void MakeSeparator(AdmEntryHandle entry) {
    const int index = Index(entry);
    if (index >= 0) entry->list->MakeSeparator(index);
}

// Gives the row's size with the origin at zero, and the far values are the width and height
// themselves, not width-1 as in GetBoundsRect. A 100 by 20 row gives 0, 0, 100, 20. For other
// kinds of list, *r is left untouched.
void GetLocalRect(AdmEntryHandle entry, AdmRect* r) {
    const int index = Index(entry);
    if (!IsListControl(entry) || index < 0) return;
    const wxRect row = entry->list->GetRowRect(index);
    *r = {0, 0, row.width, row.height};
}

// The far edges are inclusive. A row at 10,40 of size 100 by 20 gives 10, 40, 109, 59.
void GetBoundsRect(AdmEntryHandle entry, AdmRect* r) {
    const int index = Index(entry);
    if (!IsListControl(entry) || index < 0) return;
    const wxRect row = entry->list->GetRowRect(index);
    *r = {row.x, row.y, row.x + row.width - 1, row.y + row.height - 1};
}

void Invalidate(AdmEntryHandle entry) {
    const int index = Index(entry);
    if (!IsListControl(entry) || index < 0) return;
    // The static_cast holds only because IsListControl was checked above.
    static_cast<wxListCtrl*>(entry->list->GetControl())->RefreshItem(index);
}

// The id is stored for any live entry. The repaint then happens only for list-control lists.
void SetPictureID(AdmEntryHandle entry, int32_t id) {
    if (!AdmEntryIsLive(entry)) return;
    entry->pictureID = id;
    Invalidate(entry);
}
int32_t GetPictureID(AdmEntryHandle entry) {
    return AdmEntryIsLive(entry) ? entry->pictureID : 0;
}

void SetText(AdmEntryHandle entry, const char* text) {
    const int index = Index(entry);
    if (index < 0) return;
    AdmGuardVoid("ADM Entry SetText", [&] { entry->list->SetEntryText(index, AdmWiden(text)); });
}

// An absent entry still writes an empty text into the caller's buffer, so the buffer is never left
// as it was.
void GetText(AdmEntryHandle entry, char* text, int32_t length) {
    const int index = Index(entry);
    AdmCopyText(index < 0 ? std::string() : AdmNarrow(entry->list->GetEntryText(index)), text,
                length);
}

} // namespace

// Until this runs, every slot of the suite table is null.
void InitAdmEntrySuite() {
    ADMEntrySuite& s = AdmEntrySuite;
    s.Create = Create;
    s.Destroy = Destroy;
    s.DefaultDraw = DefaultDraw;
    s.DefaultTrack = DefaultTrack;
    s.DefaultNotify = DefaultNotify;
    s.GetIndex = GetIndex;
    s.GetList = GetList;
    s.SetID = SetID;
    s.GetID = GetID;
    s.SetUserData = SetUserData;
    s.GetUserData = GetUserData;
    s.Select = Select;
    s.IsSelected = IsSelected;
    s.Stub16 = Stub16;
    s.Stub17 = Stub17;
    s.IsActive = IsActive;
    s.Check = Check;
    s.MakeSeparator = MakeSeparator;
    s.GetLocalRect = GetLocalRect;
    s.GetBoundsRect = GetBoundsRect;
    s.Invalidate = Invalidate;
    s.SetPictureID = SetPictureID;
    s.GetPictureID = GetPictureID;
    s.SetText = SetText;
    s.GetText = GetText;
}
