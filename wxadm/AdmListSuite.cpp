// "ADM List Suite": the rows of popups, list boxes and popup menus. A null list (the list of an
// item that was never made) answers as an empty list.
#include "AdmBoundary.h"
#include "AdmSuites.h"
#include "WxADMList.h"

ADMListSuite AdmListSuite = {};

namespace {

AdmItemHandle GetItem(AdmListHandle list) {
    if (!list || !list->GetControl()) return nullptr;
    return static_cast<AdmItemHandle>(list->GetControl()->GetClientData());
}

void SetDrawProc(AdmListHandle list, AdmEntryDrawProc proc) {
    if (list && list->GetKind() == WxADMList::Kind::ListControl) list->drawProc = proc;
}

void SetTrackProc(AdmListHandle list, AdmEntryTrackProc proc) {
    if (list) AdmGuardVoid("ADM List SetTrackProc", [&] { list->SetTrackProc(proc); });
}

void SetNotifyProc(AdmListHandle list, AdmEntryNotifyProc proc) {
    if (list) AdmGuardVoid("ADM List SetNotifyProc", [&] { list->SetNotifyProc(proc); });
}

void SetEntryHeight(AdmListHandle, int32_t) {} // rows follow the 17-pixel image list

void SetEntryTextRect(AdmListHandle list, const AdmRect* r) {
    if (list && r)
        list->entryTextRect = wxRect(r->left, r->top, r->right - r->left, r->bottom - r->top);
}

void GetEntryTextRect(AdmListHandle list, AdmRect* r) {
    if (!list || !r) return;
    const wxRect& t = list->entryTextRect;
    *r = {t.x, t.y, t.x + t.width, t.y + t.height};
}

AdmEntryHandle InsertEntry(AdmListHandle list, int32_t index) {
    if (!list) return nullptr;
    return AdmGuard("ADM List InsertEntry", AdmEntryHandle(nullptr), [&] {
        WxADMEntry* entry = list->NewEntry();
        list->Insert(wxString(), index, entry);
        return entry;
    });
}

void RemoveEntry(AdmListHandle list, int32_t index) {
    if (list)
        AdmGuardVoid("ADM List RemoveEntry", [&] {
            if (WxADMEntry* entry = list->EntryAt(index)) {
                if (!AdmEntrySuite.Destroy) InitAdmEntrySuite();
                AdmEntrySuite.Destroy(entry);
            } else {
                list->Remove(index);
            }
        });
}

AdmEntryHandle FindEntry(AdmListHandle list, int32_t id) {
    WxADMEntry* found = nullptr;
    for (int i = 0, n = list ? list->GetCount() : 0; i < n; ++i)
        if (WxADMEntry* entry = list->EntryAt(i); entry && entry->id == id) found = entry;
    return found;
}

AdmEntryHandle IndexEntry(AdmListHandle list, int32_t index) {
    return list ? list->EntryAt(index) : nullptr;
}

AdmEntryHandle GetActiveEntry(AdmListHandle list) {
    if (!list) return nullptr;
    return list->EntryAt(list->GetSelectedIndex());
}

int32_t NumberOfEntries(AdmListHandle list) {
    return list ? list->GetCount() : 0;
}
int32_t NumberOfSelectedEntries(AdmListHandle list) {
    return list ? list->GetSelectedCount() : 0;
}

// List controls filter their input by the mask at event time, so storing it is all there is.
void SetMask(AdmListHandle list, AdmActionMask mask) {
    if (list) list->mask = mask;
}

} // namespace

void InitAdmListSuite() {
    AdmListSuite.GetItem = GetItem;
    AdmListSuite.SetDrawProc = SetDrawProc;
    AdmListSuite.SetTrackProc = SetTrackProc;
    AdmListSuite.SetNotifyProc = SetNotifyProc;
    AdmListSuite.SetEntryHeight = SetEntryHeight;
    AdmListSuite.SetEntryTextRect = SetEntryTextRect;
    AdmListSuite.GetEntryTextRect = GetEntryTextRect;
    AdmListSuite.InsertEntry = InsertEntry;
    AdmListSuite.RemoveEntry = RemoveEntry;
    AdmListSuite.FindEntry = FindEntry;
    AdmListSuite.IndexEntry = IndexEntry;
    AdmListSuite.GetActiveEntry = GetActiveEntry;
    AdmListSuite.NumberOfEntries = NumberOfEntries;
    AdmListSuite.NumberOfSelectedEntries = NumberOfSelectedEntries;
    AdmListSuite.SetMask = SetMask;
}
