// "ADM Tracker Suite": position, action and modifier keys of the input a track procedure sees.
#include "AdmSuites.h"
#include "WxADMNotifier.h"

ADMTrackerSuite AdmTrackerSuite = {};

const AdmTrackMouseEvent kAdmTrackMouseEvents[6] = {
    {kADMButtonDownMask, wxEVT_LEFT_DOWN},   {kADMButtonDownMask, wxEVT_LEFT_DCLICK},
    {kADMButtonUpMask, wxEVT_LEFT_UP},       {kADMRightButtonDownMask, wxEVT_RIGHT_DOWN},
    {kADMRightButtonUpMask, wxEVT_RIGHT_UP}, {kADMMouseDragMask | kADMMouseMoveMask, wxEVT_MOTION}};

namespace {

int32_t GetPoint(AdmTrackerHandle t, AdmPoint* point) {
    const wxPoint at = t->isMouse ? t->mouse.GetPosition() : t->key.GetPosition();
    const AdmPoint p{at.x, at.y - t->verticalOffset};
    if (point) *point = p;
    return p.y;
}

int32_t GetAction(AdmTrackerHandle t) {
    if (!t->isMouse) return kADMOtherAction;
    const wxMouseEvent& e = t->mouse;
    if (e.Dragging()) return kADMMouseDragAction;
    if (e.Moving()) return kADMMouseMoveAction;
    if (e.LeftDown()) return kADMButtonDownAction;
    if (e.RightDown()) return kADMRightButtonDownAction;
    if (e.LeftUp()) return kADMButtonUpAction;
    if (e.RightUp()) return kADMRightButtonUpAction;
    return kADMOtherAction;
}

int32_t GetModifiers(AdmTrackerHandle t) {
    if (!t->isMouse) return 0;
    const wxMouseEvent& e = t->mouse;
    int32_t bits = 0;
    if (e.AltDown()) bits |= kADMAltModifier;
    if (e.ControlDown()) bits |= kADMControlModifier;
    if (e.ShiftDown()) bits |= kADMShiftModifier;
    if (e.RawControlDown()) bits |= kADMRawControlModifier;
    if (e.ButtonDClick()) bits |= kADMDoubleClickModifier;
    if (e.LeftDown()) bits |= kADMLeftButtonModifier;
    if (e.MiddleDown()) bits |= kADMMiddleButtonModifier;
    if (e.RightDown()) bits |= kADMRightButtonModifier;
    return bits;
}

int32_t TestModifier(AdmTrackerHandle t, int32_t mask) {
    return mask & GetModifiers(t);
}

int32_t IsDragging(AdmTrackerHandle t) {
    return t->isMouse && t->mouse.Dragging() ? 1 : 0;
}

} // namespace

void InitAdmTrackerSuite() {
    AdmTrackerSuite.GetPoint = GetPoint;
    AdmTrackerSuite.GetAction = GetAction;
    AdmTrackerSuite.GetModifiers = GetModifiers;
    AdmTrackerSuite.TestModifier = TestModifier;
    AdmTrackerSuite.IsDragging = IsDragging;
}
