// The dialog-manager suites this layer serves on wxWidgets: handles, procedure types, the twelve
// suite records with their slots at fixed positions, the function tables and the table the suite
// provider walks.
//
// A plug-in reaches every dialog, item, list and drawer only through these tables, exactly as it
// would call a host's dialog manager. Slots that the layer does not serve hold null; a slot's
// position never changes (checked below with static_assert), so callers built against one revision
// keep working with the next.
//
// Conventions shared by all suites:
// - Rectangles are pixels {left, top, right, bottom} in the client area of the dialog. Dialog and
//   item creation and the "local rect" setters take width = right - left; item bounds setters take
//   width = right - left + 1, and item/entry bounds getters report inclusive right and bottom.
// - Narrow texts are UTF-8 (this port's ANSI code page).
// - Booleans are int32: non-zero is true, results are 0 or 1.
// - Numbers shown in items are printed and parsed under the C library's current locale.
#pragma once

#include <cstddef>
#include <cstdint>

#include "SPTypes.h"

class WxADMDialog;
class WxADMItem;
class WxADMList;
class WxADMImage;
class wxTimer;
struct WxADMEntry;
struct WxADMDrawer;
struct WxADMNotifier;
struct WxADMTracker;

// ---- Handles (opaque to callers: the addresses of the layer's objects) ----
typedef WxADMDialog* AdmDialogHandle;
typedef WxADMItem* AdmItemHandle;
typedef WxADMList* AdmListHandle;
typedef WxADMEntry* AdmEntryHandle;
typedef WxADMDrawer* AdmDrawerHandle;
typedef WxADMImage* AdmImageHandle;
typedef WxADMNotifier* AdmNotifierHandle;
typedef WxADMTracker* AdmTrackerHandle;
typedef wxTimer* AdmTimerHandle;

typedef void* AdmUserData;
typedef void* AdmWindowRef;
typedef float AdmFloat;
typedef int32_t AdmActionMask;
typedef const char* AdmItemType;

struct AdmRect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

struct AdmPoint {
    int32_t x;
    int32_t y;
};

// 16-bit components; the layer uses the high byte of each.
struct AdmRGBColor {
    uint16_t red;
    uint16_t green;
    uint16_t blue;
};

// ---- Procedures a plug-in hands to the layer ----
typedef int32_t (*AdmDialogInitProc)(AdmDialogHandle dialog);
typedef void (*AdmDialogDrawProc)(AdmDialogHandle dialog, AdmDrawerHandle drawer);
typedef void (*AdmDialogNotifyProc)(AdmDialogHandle dialog, AdmNotifierHandle notifier);

typedef int32_t (*AdmItemInitProc)(AdmItemHandle item);
typedef void (*AdmItemNotifyProc)(AdmItemHandle item, AdmNotifierHandle notifier);
typedef void (*AdmItemDrawProc)(AdmItemHandle item, AdmDrawerHandle drawer);
typedef int32_t (*AdmItemTrackProc)(AdmItemHandle item, AdmTrackerHandle tracker);
typedef int32_t (*AdmItemTimerProc)(AdmItemHandle item, AdmTimerHandle timer);
typedef void (*AdmItemTimerAbortProc)(AdmItemHandle item, AdmTimerHandle timer, int32_t action);

typedef void (*AdmEntryNotifyProc)(AdmEntryHandle entry, AdmNotifierHandle notifier);
typedef void (*AdmEntryDrawProc)(AdmEntryHandle entry, AdmDrawerHandle drawer);
typedef int32_t (*AdmEntryTrackProc)(AdmEntryHandle entry, AdmTrackerHandle tracker);

// The type of every slot the layer leaves null.
typedef void (*AdmUnservedProc)(void);

// ---- Codes ----
// Item type names, compared exactly.
#define kADMTextStaticType "ADM Text Static Type"
#define kADMTextEditType "ADM Text Edit Type"
#define kADMTextPushButtonType "ADM Text Push Button Type"
#define kADMPicturePushButtonType "ADM Picture Push Button Type"
#define kADMSpinEditType "ADM Spin Edit Type"
#define kADMPopupListType "ADM Popup List Type"
#define kADMTextEditPopupType "ADM Text Edit Popup Type"
#define kADMListBoxType "ADM List Box Type"
#define kADMTextCheckBoxType "ADM Text Check Box Type"
#define kADMTextRadioButtonType "ADM Text Radio Button Type"
#define kADMPictureRadioButtonType "ADM Picture Radio Button Type"
#define kADMPictureStaticType "ADM Picture Static Type"
#define kADMFrameType "ADM Frame Type"
#define kADMUserType "ADM User Type"
#define kADMScrollbarType "ADM Scrollbar Type"
#define kADMSliderType "ADM Slider Type"
#define kADMPictureCheckBoxButtonType "ADM Picture Check Box Button Type"
#define kADMTextStaticMultiLineType "ADM Text Static Multi Line Type"

#define kADMUserChangedNotifier "ADM User Changed Notifier"
#define kADMDestroyNotifier "ADM Destroy Notifier"

enum : int32_t {
    kADMDefaultItemID = 1,
    kADMCancelItemID = 2,
    kADMUniqueItemID = 0x7FFFFFFF, // item id asking for any id
    kADMAbortAction = 0x7FFFFFFF,  // timer abort action; also "no action" of trackers
};

// Units of items and of the Basic suite.
enum : int32_t {
    kADMNoUnits = 0,
    kADMPointUnits = 1,
    kADMInchUnits = 2,
    kADMMillimeterUnits = 3,
    kADMCentimeterUnits = 4,
    kADMPicaUnits = 5,
    kADMQUnits = 8,
    kADMPixelUnits = 10,
};

enum : int32_t { kADMLeftJustify = 0, kADMCenterJustify = 1, kADMRightJustify = 2 };
enum : int32_t { kADMNormalFont = 0, kADMSmallFont = 2 };

// Action-mask bits that select which input reaches a track procedure.
enum : uint32_t {
    kADMButtonDownMask = 0x4,
    kADMButtonUpMask = 0x40000,
    kADMRightButtonDownMask = 0x10,
    kADMRightButtonUpMask = 0x100000,
    kADMMouseDragMask = 0x2,
    kADMMouseMoveMask = 0x20000,
    kADMKeyUpMask = 0x80000000u,
};

// Tracker actions and modifier bits.
enum : int32_t {
    kADMMouseDragAction = 1,
    kADMMouseMoveAction = -1,
    kADMButtonDownAction = 2,
    kADMRightButtonDownAction = 4,
    kADMButtonUpAction = -2,
    kADMRightButtonUpAction = -4,
    kADMOtherAction = 0x7FFFFFFF,
};
enum : int32_t {
    kADMAltModifier = 0x80,
    kADMControlModifier = 0x40,
    kADMShiftModifier = 0x20,
    kADMRawControlModifier = 0x100,
    kADMDoubleClickModifier = 0x800,
    kADMLeftButtonModifier = 0x4,
    kADMMiddleButtonModifier = 0x8,
    kADMRightButtonModifier = 0x10,
};

// Out path buffers of the Basic suite's file dialogs must hold this many bytes; a chosen path that
// does not fit is refused (the dialog reports "not chosen").
enum : int32_t { kADMMaxPathLength = 1024 };
// Buffer the Host suite's locale query fills: up to 33 characters and the terminator.
enum : int32_t { kADMLocaleBufferSize = 34 };

// ---- Suite names and versions ----
#define kADMBasicSuite "ADM Basic Suite"
#define kADMDialogSuite "ADM Dialog Suite"
#define kADMItemSuite "ADM Item Suite"
#define kADMDrawerSuite "ADM Drawer Suite"
#define kADMNotifierSuite "ADM Notifier Suite"
#define kADMIconSuite "ADM Icon Suite"
#define kADMListSuite "ADM List Suite"
#define kADMEntrySuite "ADM Entry Suite"
#define kADMTrackerSuite "ADM Tracker Suite"
#define kADMImageSuite "ADM Image Suite"
#define kADMDialogGroupSuite "ADM Dialog Group Suite"
#define kADMHostSuite "ADM Host Suite"

enum : int32_t {
    kADMBasicSuiteVersion = 5,
    kADMDialogSuiteVersion = 3,
    kADMItemSuiteVersion = 4,
    kADMDrawerSuiteVersion = 7,
    kADMNotifierSuiteVersion = 1,
    kADMIconSuiteVersion = 1,
    kADMListSuiteVersion = 1,
    kADMEntrySuiteVersion = 2,
    kADMTrackerSuiteVersion = 2,
    kADMImageSuiteVersion = 1,
    kADMDialogGroupSuiteVersion = 1,
    kADMHostSuiteVersion = 6,
};

// ---- The suites ----
// Members named unservedN are null in every table.

// "ADM Basic Suite" version 5: 33 slots.
struct ADMBasicSuite {
    AdmUnservedProc unserved0, unserved1;
    void (*ErrorAlert)(const char* text);                                // 2
    void (*MessageAlert)(const char* text);                              // 3
    AdmUnservedProc unserved4;                                           //
    int32_t (*GetScreenDimensions)(AdmPoint point, AdmRect* dimensions); // 5
    AdmUnservedProc unserved6, unserved7, unserved8, unserved9;          //
    int32_t (*GetFileDialog)(const char* title, const char* filter, const char* startPath,
                             const char* fileName, char* outPath);                          // 10
    int32_t (*GetDirectoryDialog)(const char* title, const char* startPath, char* outPath); // 11
    int32_t (*PutFileDialog)(const char* title, const char* filter, const char* startPath,
                             const char* defaultName, char* outPath);                // 12
    int32_t (*ChooseColor)(AdmPoint where, const AdmRGBColor* in, AdmRGBColor* out); // 13
    void (*SetAppUnits)(int32_t unitType, int32_t units);                            // 14
    int32_t (*GetAppUnits)(int32_t unitType);                                        // 15
    AdmUnservedProc unserved16, unserved17, unserved18, unserved19, unserved20, unserved21,
        unserved22;
    int32_t (*GetInsetWorkArea)(AdmRect* area);                                      // 23
    int32_t (*GetWorkArea)(AdmRect* area);                                           // 24
    AdmUnservedProc unserved25, unserved26, unserved27, unserved28, unserved29;      //
    int32_t (*CreateMenu)(AdmListHandle* menu);                                      // 30
    int32_t (*DisplayMenu)(AdmListHandle menu, AdmDialogHandle dialog, AdmPoint at); // 31
    int32_t (*DestroyMenu)(AdmListHandle menu);                                      // 32
};

// "ADM Dialog Suite" version 3: 78 slots.
struct ADMDialogSuite {
    AdmDialogHandle (*Create)(SPPluginRef pluginRef, const char* name, int32_t dialogID,
                              int32_t style, AdmDialogInitProc initProc, AdmUserData data); // 0
    int32_t (*Modal)(SPPluginRef pluginRef, const char* name, int32_t dialogID, int32_t style,
                     AdmDialogInitProc initProc, AdmUserData data); // 1
    AdmUnservedProc unserved2;
    void (*Destroy)(AdmDialogHandle dialog);                             // 3
    void (*SetDrawProc)(AdmDialogHandle dialog, AdmDialogDrawProc proc); // 4
    AdmDialogDrawProc (*GetDrawProc)(AdmDialogHandle dialog);            // 5
    void (*DefaultDraw)(AdmDialogHandle dialog, AdmDrawerHandle drawer); // 6
    AdmUnservedProc unserved7, unserved8, unserved9, unserved10, unserved11, unserved12, unserved13,
        unserved14, unserved15, unserved16, unserved17;
    void (*SetNotifyProc)(AdmDialogHandle dialog, AdmDialogNotifyProc proc);      // 18
    AdmDialogNotifyProc (*GetNotifyProc)(AdmDialogHandle dialog);                 // 19
    int32_t (*DefaultNotify)(AdmDialogHandle dialog, AdmNotifierHandle notifier); // 20
    AdmUnservedProc unserved21;
    void (*SetUserData)(AdmDialogHandle dialog, AdmUserData data); // 22
    AdmUserData (*GetUserData)(AdmDialogHandle dialog);            // 23
    AdmUnservedProc unserved24, unserved25;
    SPPluginRef (*GetPluginRef)(AdmDialogHandle dialog);  // 26
    AdmWindowRef (*GetWindowRef)(AdmDialogHandle dialog); // 27
    AdmUnservedProc unserved28, unserved29;
    void (*Show)(AdmDialogHandle dialog, int32_t show); // 30
    int32_t (*IsVisible)(AdmDialogHandle dialog);       // 31
    AdmUnservedProc unserved32, unserved33, unserved34, unserved35;
    void (*SetLocalRect)(AdmDialogHandle dialog, const AdmRect* rect);   // 36
    void (*GetLocalRect)(AdmDialogHandle dialog, AdmRect* rect);         // 37
    void (*SetBoundsRect)(AdmDialogHandle dialog, const AdmRect* rect);  // 38
    void (*GetBoundsRect)(AdmDialogHandle dialog, AdmRect* rect);        // 39
    void (*Move)(AdmDialogHandle dialog, int32_t h, int32_t v);          // 40
    void (*Size)(AdmDialogHandle dialog, int32_t width, int32_t height); // 41
    AdmUnservedProc unserved42, unserved43, unserved44, unserved45;
    void (*Invalidate)(AdmDialogHandle dialog); // 46
    AdmUnservedProc unserved47;
    void (*Update)(AdmDialogHandle dialog); // 48
    AdmUnservedProc unserved49, unserved50, unserved51, unserved52;
    void (*SetText)(AdmDialogHandle dialog, const char* text); // 53
    AdmUnservedProc unserved54, unserved55, unserved56, unserved57, unserved58, unserved59,
        unserved60, unserved61, unserved62, unserved63, unserved64, unserved65, unserved66,
        unserved67;
    AdmItemHandle (*GetItem)(AdmDialogHandle dialog, int32_t itemID); // 68
    AdmItemHandle (*CreateItem)(AdmDialogHandle dialog, int32_t itemID, AdmItemType type,
                                const AdmRect* bounds, AdmItemInitProc initProc,
                                AdmUserData data); // 69
    AdmUnservedProc unserved70, unserved71, unserved72;
    void (*SetDefaultItemID)(AdmDialogHandle dialog, int32_t itemID); // 73
    int32_t (*GetDefaultItemID)(AdmDialogHandle dialog);              // 74
    void (*SetCancelItemID)(AdmDialogHandle dialog, int32_t itemID);  // 75
    int32_t (*GetCancelItemID)(AdmDialogHandle dialog);               // 76
    int32_t (*EndModal)(AdmDialogHandle dialog, int32_t itemID);      // 77
};

// "ADM Item Suite" version 4: 110 slots.
struct ADMItemSuite {
    AdmItemHandle (*Create)(AdmDialogHandle dialog, int32_t itemID, AdmItemType type,
                            const AdmRect* bounds, AdmItemInitProc initProc, AdmUserData data,
                            int32_t options);                              // 0
    void (*Destroy)(AdmItemHandle item);                                   // 1
    void (*SetDrawProc)(AdmItemHandle item, AdmItemDrawProc proc);         // 2
    AdmItemDrawProc (*GetDrawProc)(AdmItemHandle item);                    // 3
    void (*DefaultDraw)(AdmItemHandle item, AdmDrawerHandle drawer);       // 4
    void (*SetTrackProc)(AdmItemHandle item, AdmItemTrackProc proc);       // 5
    AdmItemTrackProc (*GetTrackProc)(AdmItemHandle item);                  // 6
    int32_t (*DefaultTrack)(AdmItemHandle item, AdmTrackerHandle tracker); // 7
    void (*SetMask)(AdmItemHandle item, AdmActionMask mask);               // 8
    AdmActionMask (*GetMask)(AdmItemHandle item);                          // 9
    void (*SetNotifyProc)(AdmItemHandle item, AdmItemNotifyProc proc);     // 10
    AdmItemNotifyProc (*GetNotifyProc)(AdmItemHandle item);                // 11
    void (*DefaultNotify)(AdmItemHandle item, AdmNotifierHandle notifier); // 12
    void (*SendNotify)(AdmItemHandle item, const char* notifierType);      // 13
    AdmUnservedProc unserved14, unserved15, unserved16, unserved17;
    AdmTimerHandle (*CreateTimer)(AdmItemHandle item, uint32_t milliseconds,
                                  AdmActionMask abortMask, AdmItemTimerProc timerProc,
                                  AdmItemTimerAbortProc abortProc, int32_t options); // 18
    void (*AbortTimer)(AdmItemHandle item, AdmTimerHandle timer);                    // 19
    void (*SetUserData)(AdmItemHandle item, AdmUserData data);                       // 20
    AdmUserData (*GetUserData)(AdmItemHandle item);                                  // 21
    int32_t (*GetID)(AdmItemHandle item);                                            // 22
    AdmDialogHandle (*GetDialog)(AdmItemHandle item);                                // 23
    AdmUnservedProc unserved24;
    AdmListHandle (*GetList)(AdmItemHandle item);                   // 25
    AdmItemHandle (*GetChild)(AdmItemHandle item, int32_t childID); // 26
    AdmUnservedProc unserved27;
    SPPluginRef (*GetPluginRef)(AdmItemHandle item); // 28
    AdmUnservedProc unserved29;
    AdmItemType (*GetType)(AdmItemHandle item);          // 30
    void (*SetStyle)(AdmItemHandle item, int32_t style); // 31
    int32_t (*GetStyle)(AdmItemHandle item);             // 32
    void (*Show)(AdmItemHandle item, int32_t show);      // 33
    int32_t (*IsVisible)(AdmItemHandle item);            // 34
    void (*Enable)(AdmItemHandle item, int32_t enable);  // 35
    int32_t (*IsEnabled)(AdmItemHandle item);            // 36
    void (*SetFocus)(AdmItemHandle item, int32_t focus); // 37
    AdmUnservedProc unserved38, unserved39, unserved40;
    void (*SetLocalRect)(AdmItemHandle item, const AdmRect* rect);  // 41
    void (*GetLocalRect)(AdmItemHandle item, AdmRect* rect);        // 42
    void (*SetBoundsRect)(AdmItemHandle item, const AdmRect* rect); // 43
    void (*GetBoundsRect)(AdmItemHandle item, AdmRect* rect);       // 44
    void (*GetBestSize)(AdmItemHandle item, AdmPoint* size);        // 45
    AdmUnservedProc unserved46;
    void (*SetSize)(AdmItemHandle item, int32_t width, int32_t height); // 47
    void (*LocalToScreenPoint)(AdmItemHandle item, AdmPoint* point);    // 48
    void (*ScreenToLocalPoint)(AdmItemHandle item, AdmPoint* point);    // 49
    void (*LocalToScreenRect)(AdmItemHandle item, AdmRect* rect);       // 50
    void (*ScreenToLocalRect)(AdmItemHandle item, AdmRect* rect);       // 51
    void (*Invalidate)(AdmItemHandle item);                             // 52
    AdmUnservedProc unserved53;
    void (*Update)(AdmItemHandle item); // 54
    int32_t (*SetCursorID)(AdmItemHandle item, SPPluginRef pluginRef, int32_t cursorID,
                           const char* cursorName); // 55
    void (*GetCursorID)(AdmItemHandle item, SPPluginRef* pluginRef, int32_t* cursorID,
                        const char** cursorName);                                          // 56
    void (*SetPictureID)(AdmItemHandle item, int32_t pictureID, const char* name);         // 57
    int32_t (*GetPictureID)(AdmItemHandle item, int32_t* pictureID, const char** name);    // 58
    void (*SetSelectedPictureID)(AdmItemHandle item, int32_t pictureID, const char* name); // 59
    int32_t (*GetSelectedPictureID)(AdmItemHandle item, int32_t* pictureID,
                                    const char** name);                                    // 60
    void (*SetDisabledPictureID)(AdmItemHandle item, int32_t pictureID, const char* name); // 61
    int32_t (*GetDisabledPictureID)(AdmItemHandle item, int32_t* pictureID,
                                    const char** name);                  // 62
    void (*SetTipString)(AdmItemHandle item, const char* tip);           // 63
    void (*GetTipString)(AdmItemHandle item, char* tip, int32_t length); // 64
    AdmUnservedProc unserved65, unserved66, unserved67, unserved68, unserved69;
    void (*SetFont)(AdmItemHandle item, int32_t font);               // 70
    int32_t (*GetFont)(AdmItemHandle item);                          // 71
    void (*SetText)(AdmItemHandle item, const char* text);           // 72
    void (*GetText)(AdmItemHandle item, char* text, int32_t length); // 73
    int32_t (*GetTextLength)(AdmItemHandle item);                    // 74
    void (*SetMaxTextLength)(AdmItemHandle item, int32_t length);    // 75
    AdmUnservedProc unserved76, unserved77, unserved78, unserved79;
    void (*SetJustify)(AdmItemHandle item, int32_t justify);    // 80
    int32_t (*GetJustify)(AdmItemHandle item);                  // 81
    void (*SetUnits)(AdmItemHandle item, int32_t units);        // 82
    int32_t (*GetUnits)(AdmItemHandle item);                    // 83
    void (*SetPrecision)(AdmItemHandle item, int32_t places);   // 84
    int32_t (*GetPrecision)(AdmItemHandle item);                // 85
    void (*SetBooleanValue)(AdmItemHandle item, int32_t value); // 86
    int32_t (*GetBooleanValue)(AdmItemHandle item);             // 87
    void (*SetIntValue)(AdmItemHandle item, int32_t value);     // 88
    int32_t (*GetIntValue)(AdmItemHandle item);                 // 89
    AdmUnservedProc unserved90, unserved91;
    void (*SetFloatValue)(AdmItemHandle item, AdmFloat value); // 92
    AdmFloat (*GetFloatValue)(AdmItemHandle item);             // 93
    void (*SetMinIntValue)(AdmItemHandle item, int32_t value); // 94
    int32_t (*GetMinIntValue)(AdmItemHandle item);             // 95
    AdmUnservedProc unserved96, unserved97;
    void (*SetMaxIntValue)(AdmItemHandle item, int32_t value);    // 98
    int32_t (*GetMaxIntValue)(AdmItemHandle item);                // 99
    void (*SetMinFloatValue)(AdmItemHandle item, AdmFloat value); // 100
    AdmFloat (*GetMinFloatValue)(AdmItemHandle item);             // 101
    AdmUnservedProc unserved102, unserved103;
    void (*SetMaxFloatValue)(AdmItemHandle item, AdmFloat value);      // 104
    AdmFloat (*GetMaxFloatValue)(AdmItemHandle item);                  // 105
    void (*SetSmallIncrement)(AdmItemHandle item, AdmFloat increment); // 106
    AdmFloat (*GetSmallIncrement)(AdmItemHandle item);                 // 107
    void (*SetLargeIncrement)(AdmItemHandle item, AdmFloat increment); // 108
    AdmFloat (*GetLargeIncrement)(AdmItemHandle item);                 // 109
};

// "ADM Drawer Suite" version 7: 64 slots.
struct ADMDrawerSuite {
    AdmUnservedProc unserved0;
    void (*Clear)(AdmDrawerHandle drawer);                        // 1
    void (*GetBoundsRect)(AdmDrawerHandle drawer, AdmRect* rect); // 2
    AdmUnservedProc unserved3, unserved4, unserved5, unserved6, unserved7, unserved8, unserved9,
        unserved10, unserved11, unserved12, unserved13, unserved14;
    void (*SetRGBColor)(AdmDrawerHandle drawer, const AdmRGBColor* color); // 15
    AdmUnservedProc unserved16;
    void (*SetADMColor)(AdmDrawerHandle drawer, int32_t color); // 17
    AdmUnservedProc unserved18;
    void (*SetDrawMode)(AdmDrawerHandle drawer, int32_t mode); // 19
    AdmUnservedProc unserved20;
    void (*SetFont)(AdmDrawerHandle drawer, int32_t font); // 21
    AdmUnservedProc unserved22, unserved23;
    void (*DrawLine)(AdmDrawerHandle drawer, const AdmPoint* start, const AdmPoint* end); // 24
    void (*DrawPolygon)(AdmDrawerHandle drawer, const AdmPoint* points, int32_t count);   // 25
    void (*FillPolygon)(AdmDrawerHandle drawer, const AdmPoint* points, int32_t count);   // 26
    void (*DrawRect)(AdmDrawerHandle drawer, const AdmRect* rect);                        // 27
    void (*FillRect)(AdmDrawerHandle drawer, const AdmRect* rect);                        // 28
    AdmUnservedProc unserved29;
    void (*DrawSunkenRect)(AdmDrawerHandle drawer, const AdmRect* rect); // 30
    void (*DrawRaisedRect)(AdmDrawerHandle drawer, const AdmRect* rect); // 31
    AdmUnservedProc unserved32, unserved33;
    void (*FillOval)(AdmDrawerHandle drawer, const AdmRect* rect); // 34
    AdmUnservedProc unserved35, unserved36;
    void (*DrawResPicture)(AdmDrawerHandle drawer, SPPluginRef pluginRef, int32_t resID,
                           const AdmPoint* topLeft); // 37
    void (*DrawResPictureCentered)(AdmDrawerHandle drawer, SPPluginRef pluginRef, int32_t resID,
                                   const AdmRect* rect); // 38
    AdmUnservedProc unserved39, unserved40, unserved41, unserved42, unserved43, unserved44,
        unserved45;
    int32_t (*GetTextWidth)(AdmDrawerHandle drawer, const char* text); // 46
    AdmUnservedProc unserved47, unserved48;
    void (*DrawText)(AdmDrawerHandle drawer, const char* text, const AdmPoint* point); // 49
    AdmUnservedProc unserved50;
    void (*DrawTextLeft)(AdmDrawerHandle drawer, const char* text, const AdmRect* rect); // 51
    AdmUnservedProc unserved52;
    void (*DrawTextCentered)(AdmDrawerHandle drawer, const char* text, const AdmRect* rect); // 53
    AdmUnservedProc unserved54, unserved55, unserved56, unserved57, unserved58, unserved59,
        unserved60, unserved61, unserved62;
    void (*DrawADMImage)(AdmDrawerHandle drawer, AdmImageHandle image,
                         const AdmPoint* topLeft); // 63
};

// "ADM Notifier Suite" version 1: 4 slots.
struct ADMNotifierSuite {
    AdmItemHandle (*GetItem)(AdmNotifierHandle notifier);                            // 0
    AdmDialogHandle (*GetDialog)(AdmNotifierHandle notifier);                        // 1
    int32_t (*IsNotifierType)(AdmNotifierHandle notifier, const char* type);         // 2
    void (*GetNotifierType)(AdmNotifierHandle notifier, char* type, int32_t length); // 3
};

// "ADM Icon Suite" version 1: 16 slots, none served.
struct ADMIconSuite {
    AdmUnservedProc unserved[16];
};

// "ADM List Suite" version 1: 32 slots.
struct ADMListSuite {
    AdmUnservedProc unserved0, unserved1;
    AdmItemHandle (*GetItem)(AdmListHandle list); // 2
    AdmUnservedProc unserved3, unserved4, unserved5, unserved6;
    void (*SetDrawProc)(AdmListHandle list, AdmEntryDrawProc proc); // 7
    AdmUnservedProc unserved8;
    void (*SetTrackProc)(AdmListHandle list, AdmEntryTrackProc proc); // 9
    AdmUnservedProc unserved10;
    void (*SetNotifyProc)(AdmListHandle list, AdmEntryNotifyProc proc); // 11
    AdmUnservedProc unserved12, unserved13, unserved14, unserved15, unserved16;
    void (*SetEntryHeight)(AdmListHandle list, int32_t height); // 17
    AdmUnservedProc unserved18;
    void (*SetEntryTextRect)(AdmListHandle list, const AdmRect* rect); // 19
    void (*GetEntryTextRect)(AdmListHandle list, AdmRect* rect);       // 20
    AdmEntryHandle (*InsertEntry)(AdmListHandle list, int32_t index);  // 21
    void (*RemoveEntry)(AdmListHandle list, int32_t index);            // 22
    AdmEntryHandle (*FindEntry)(AdmListHandle list, int32_t id);       // 23
    AdmEntryHandle (*IndexEntry)(AdmListHandle list, int32_t index);   // 24
    AdmUnservedProc unserved25, unserved26;
    AdmEntryHandle (*GetActiveEntry)(AdmListHandle list); // 27
    AdmUnservedProc unserved28;
    int32_t (*NumberOfEntries)(AdmListHandle list);          // 29
    int32_t (*NumberOfSelectedEntries)(AdmListHandle list);  // 30
    void (*SetMask)(AdmListHandle list, AdmActionMask mask); // 31
};

// "ADM Entry Suite" version 2: 41 slots.
struct ADMEntrySuite {
    AdmEntryHandle (*Create)(AdmListHandle list);                            // 0
    void (*Destroy)(AdmEntryHandle entry);                                   // 1
    void (*DefaultDraw)(AdmEntryHandle entry, AdmDrawerHandle drawer);       // 2
    int32_t (*DefaultTrack)(AdmEntryHandle entry, AdmTrackerHandle tracker); // 3
    void (*DefaultNotify)(AdmEntryHandle entry, AdmNotifierHandle notifier); // 4
    AdmUnservedProc unserved5;
    int32_t (*GetIndex)(AdmEntryHandle entry);                   // 6
    AdmListHandle (*GetList)(AdmEntryHandle entry);              // 7
    void (*SetID)(AdmEntryHandle entry, int32_t id);             // 8
    int32_t (*GetID)(AdmEntryHandle entry);                      // 9
    void (*SetUserData)(AdmEntryHandle entry, AdmUserData data); // 10
    AdmUserData (*GetUserData)(AdmEntryHandle entry);            // 11
    void (*Select)(AdmEntryHandle entry, int32_t select);        // 12
    int32_t (*IsSelected)(AdmEntryHandle entry);                 // 13
    AdmUnservedProc unserved14, unserved15;
    void (*Stub16)(AdmEntryHandle entry, int32_t value); // 16
    int32_t (*Stub17)(AdmEntryHandle entry);             // 17
    AdmUnservedProc unserved18;
    int32_t (*IsActive)(AdmEntryHandle entry);          // 19
    void (*Check)(AdmEntryHandle entry, int32_t check); // 20
    AdmUnservedProc unserved21;
    void (*MakeSeparator)(AdmEntryHandle entry); // 22
    AdmUnservedProc unserved23;
    void (*GetLocalRect)(AdmEntryHandle entry, AdmRect* rect);  // 24
    void (*GetBoundsRect)(AdmEntryHandle entry, AdmRect* rect); // 25
    AdmUnservedProc unserved26, unserved27, unserved28, unserved29;
    void (*Invalidate)(AdmEntryHandle entry); // 30
    AdmUnservedProc unserved31, unserved32;
    void (*SetPictureID)(AdmEntryHandle entry, int32_t pictureID); // 33
    int32_t (*GetPictureID)(AdmEntryHandle entry);                 // 34
    AdmUnservedProc unserved35, unserved36, unserved37, unserved38;
    void (*SetText)(AdmEntryHandle entry, const char* text);           // 39
    void (*GetText)(AdmEntryHandle entry, char* text, int32_t length); // 40
};

// "ADM Tracker Suite" version 2: 8 slots.
struct ADMTrackerSuite {
    int32_t (*GetPoint)(AdmTrackerHandle tracker, AdmPoint* point); // 0
    int32_t (*GetAction)(AdmTrackerHandle tracker);                 // 1
    int32_t (*GetModifiers)(AdmTrackerHandle tracker);              // 2
    AdmUnservedProc unserved3;
    int32_t (*TestModifier)(AdmTrackerHandle tracker, int32_t mask); // 4
    AdmUnservedProc unserved5, unserved6;
    int32_t (*IsDragging)(AdmTrackerHandle tracker); // 7
};

// "ADM Image Suite" version 1: 10 slots.
struct ADMImageSuite {
    AdmImageHandle (*Create)(int32_t width, int32_t height); // 0
    void (*Destroy)(AdmImageHandle image);                   // 1
    AdmUnservedProc unserved2, unserved3, unserved4, unserved5;
    uint8_t* (*BeginPixelAccess)(AdmImageHandle image);   // 6
    void (*EndPixelAccess)(AdmImageHandle image);         // 7
    AdmDrawerHandle (*BeginDrawer)(AdmImageHandle image); // 8
    void (*EndDrawer)(AdmImageHandle image);              // 9
};

// "ADM Dialog Group Suite" version 1: 16 slots, none served.
struct ADMDialogGroupSuite {
    AdmUnservedProc unserved[16];
};

// "ADM Host Suite" version 6: 18 slots.
struct ADMHostSuite {
    AdmUnservedProc unserved0, unserved1, unserved2, unserved3, unserved4, unserved5, unserved6,
        unserved7, unserved8, unserved9, unserved10, unserved11, unserved12, unserved13, unserved14,
        unserved15, unserved16;
    void (*GetLocale)(char* locale); // 17: at most kADMLocaleBufferSize bytes written
};

// ---- Slot positions ----
#define ADM_SLOT(suite, member, slot)                                                              \
    static_assert(offsetof(suite, member) == (slot) * sizeof(void*), #suite "." #member)
#define ADM_SIZE(suite, slots)                                                                     \
    static_assert(sizeof(suite) == (slots) * sizeof(void*), #suite " size")

ADM_SLOT(ADMBasicSuite, ErrorAlert, 2);
ADM_SLOT(ADMBasicSuite, MessageAlert, 3);
ADM_SLOT(ADMBasicSuite, GetScreenDimensions, 5);
ADM_SLOT(ADMBasicSuite, GetFileDialog, 10);
ADM_SLOT(ADMBasicSuite, GetDirectoryDialog, 11);
ADM_SLOT(ADMBasicSuite, PutFileDialog, 12);
ADM_SLOT(ADMBasicSuite, ChooseColor, 13);
ADM_SLOT(ADMBasicSuite, SetAppUnits, 14);
ADM_SLOT(ADMBasicSuite, GetAppUnits, 15);
ADM_SLOT(ADMBasicSuite, GetInsetWorkArea, 23);
ADM_SLOT(ADMBasicSuite, GetWorkArea, 24);
ADM_SLOT(ADMBasicSuite, CreateMenu, 30);
ADM_SLOT(ADMBasicSuite, DisplayMenu, 31);
ADM_SLOT(ADMBasicSuite, DestroyMenu, 32);
ADM_SIZE(ADMBasicSuite, 33);

ADM_SLOT(ADMDialogSuite, Create, 0);
ADM_SLOT(ADMDialogSuite, Modal, 1);
ADM_SLOT(ADMDialogSuite, Destroy, 3);
ADM_SLOT(ADMDialogSuite, SetDrawProc, 4);
ADM_SLOT(ADMDialogSuite, GetDrawProc, 5);
ADM_SLOT(ADMDialogSuite, DefaultDraw, 6);
ADM_SLOT(ADMDialogSuite, SetNotifyProc, 18);
ADM_SLOT(ADMDialogSuite, GetNotifyProc, 19);
ADM_SLOT(ADMDialogSuite, DefaultNotify, 20);
ADM_SLOT(ADMDialogSuite, SetUserData, 22);
ADM_SLOT(ADMDialogSuite, GetUserData, 23);
ADM_SLOT(ADMDialogSuite, GetPluginRef, 26);
ADM_SLOT(ADMDialogSuite, GetWindowRef, 27);
ADM_SLOT(ADMDialogSuite, Show, 30);
ADM_SLOT(ADMDialogSuite, IsVisible, 31);
ADM_SLOT(ADMDialogSuite, SetLocalRect, 36);
ADM_SLOT(ADMDialogSuite, GetLocalRect, 37);
ADM_SLOT(ADMDialogSuite, SetBoundsRect, 38);
ADM_SLOT(ADMDialogSuite, GetBoundsRect, 39);
ADM_SLOT(ADMDialogSuite, Move, 40);
ADM_SLOT(ADMDialogSuite, Size, 41);
ADM_SLOT(ADMDialogSuite, Invalidate, 46);
ADM_SLOT(ADMDialogSuite, Update, 48);
ADM_SLOT(ADMDialogSuite, SetText, 53);
ADM_SLOT(ADMDialogSuite, GetItem, 68);
ADM_SLOT(ADMDialogSuite, CreateItem, 69);
ADM_SLOT(ADMDialogSuite, SetDefaultItemID, 73);
ADM_SLOT(ADMDialogSuite, GetDefaultItemID, 74);
ADM_SLOT(ADMDialogSuite, SetCancelItemID, 75);
ADM_SLOT(ADMDialogSuite, GetCancelItemID, 76);
ADM_SLOT(ADMDialogSuite, EndModal, 77);
ADM_SIZE(ADMDialogSuite, 78);

ADM_SLOT(ADMItemSuite, Create, 0);
ADM_SLOT(ADMItemSuite, SendNotify, 13);
ADM_SLOT(ADMItemSuite, CreateTimer, 18);
ADM_SLOT(ADMItemSuite, AbortTimer, 19);
ADM_SLOT(ADMItemSuite, GetID, 22);
ADM_SLOT(ADMItemSuite, GetDialog, 23);
ADM_SLOT(ADMItemSuite, GetList, 25);
ADM_SLOT(ADMItemSuite, GetChild, 26);
ADM_SLOT(ADMItemSuite, GetPluginRef, 28);
ADM_SLOT(ADMItemSuite, GetType, 30);
ADM_SLOT(ADMItemSuite, SetFocus, 37);
ADM_SLOT(ADMItemSuite, SetLocalRect, 41);
ADM_SLOT(ADMItemSuite, GetBestSize, 45);
ADM_SLOT(ADMItemSuite, SetSize, 47);
ADM_SLOT(ADMItemSuite, Invalidate, 52);
ADM_SLOT(ADMItemSuite, Update, 54);
ADM_SLOT(ADMItemSuite, SetCursorID, 55);
ADM_SLOT(ADMItemSuite, GetDisabledPictureID, 62);
ADM_SLOT(ADMItemSuite, SetTipString, 63);
ADM_SLOT(ADMItemSuite, GetTipString, 64);
ADM_SLOT(ADMItemSuite, SetFont, 70);
ADM_SLOT(ADMItemSuite, SetMaxTextLength, 75);
ADM_SLOT(ADMItemSuite, SetJustify, 80);
ADM_SLOT(ADMItemSuite, GetIntValue, 89);
ADM_SLOT(ADMItemSuite, SetFloatValue, 92);
ADM_SLOT(ADMItemSuite, GetMinIntValue, 95);
ADM_SLOT(ADMItemSuite, SetMaxIntValue, 98);
ADM_SLOT(ADMItemSuite, GetMinFloatValue, 101);
ADM_SLOT(ADMItemSuite, SetMaxFloatValue, 104);
ADM_SLOT(ADMItemSuite, GetLargeIncrement, 109);
ADM_SIZE(ADMItemSuite, 110);

ADM_SLOT(ADMDrawerSuite, Clear, 1);
ADM_SLOT(ADMDrawerSuite, GetBoundsRect, 2);
ADM_SLOT(ADMDrawerSuite, SetRGBColor, 15);
ADM_SLOT(ADMDrawerSuite, SetADMColor, 17);
ADM_SLOT(ADMDrawerSuite, SetDrawMode, 19);
ADM_SLOT(ADMDrawerSuite, SetFont, 21);
ADM_SLOT(ADMDrawerSuite, DrawLine, 24);
ADM_SLOT(ADMDrawerSuite, FillRect, 28);
ADM_SLOT(ADMDrawerSuite, DrawSunkenRect, 30);
ADM_SLOT(ADMDrawerSuite, FillOval, 34);
ADM_SLOT(ADMDrawerSuite, DrawResPicture, 37);
ADM_SLOT(ADMDrawerSuite, DrawResPictureCentered, 38);
ADM_SLOT(ADMDrawerSuite, GetTextWidth, 46);
ADM_SLOT(ADMDrawerSuite, DrawText, 49);
ADM_SLOT(ADMDrawerSuite, DrawTextLeft, 51);
ADM_SLOT(ADMDrawerSuite, DrawTextCentered, 53);
ADM_SLOT(ADMDrawerSuite, DrawADMImage, 63);
ADM_SIZE(ADMDrawerSuite, 64);

ADM_SLOT(ADMNotifierSuite, GetNotifierType, 3);
ADM_SIZE(ADMNotifierSuite, 4);
ADM_SIZE(ADMIconSuite, 16);

ADM_SLOT(ADMListSuite, GetItem, 2);
ADM_SLOT(ADMListSuite, SetDrawProc, 7);
ADM_SLOT(ADMListSuite, SetTrackProc, 9);
ADM_SLOT(ADMListSuite, SetNotifyProc, 11);
ADM_SLOT(ADMListSuite, SetEntryHeight, 17);
ADM_SLOT(ADMListSuite, SetEntryTextRect, 19);
ADM_SLOT(ADMListSuite, IndexEntry, 24);
ADM_SLOT(ADMListSuite, GetActiveEntry, 27);
ADM_SLOT(ADMListSuite, NumberOfEntries, 29);
ADM_SLOT(ADMListSuite, SetMask, 31);
ADM_SIZE(ADMListSuite, 32);

ADM_SLOT(ADMEntrySuite, DefaultNotify, 4);
ADM_SLOT(ADMEntrySuite, GetIndex, 6);
ADM_SLOT(ADMEntrySuite, IsSelected, 13);
ADM_SLOT(ADMEntrySuite, Stub16, 16);
ADM_SLOT(ADMEntrySuite, IsActive, 19);
ADM_SLOT(ADMEntrySuite, MakeSeparator, 22);
ADM_SLOT(ADMEntrySuite, GetLocalRect, 24);
ADM_SLOT(ADMEntrySuite, Invalidate, 30);
ADM_SLOT(ADMEntrySuite, SetPictureID, 33);
ADM_SLOT(ADMEntrySuite, SetText, 39);
ADM_SLOT(ADMEntrySuite, GetText, 40);
ADM_SIZE(ADMEntrySuite, 41);

ADM_SLOT(ADMTrackerSuite, TestModifier, 4);
ADM_SLOT(ADMTrackerSuite, IsDragging, 7);
ADM_SIZE(ADMTrackerSuite, 8);

ADM_SLOT(ADMImageSuite, BeginPixelAccess, 6);
ADM_SLOT(ADMImageSuite, EndDrawer, 9);
ADM_SIZE(ADMImageSuite, 10);

ADM_SIZE(ADMDialogGroupSuite, 16);

ADM_SLOT(ADMHostSuite, GetLocale, 17);
ADM_SIZE(ADMHostSuite, 18);

#undef ADM_SLOT
#undef ADM_SIZE

// ---- The layer's function tables and their init functions ----
// Each init function fills its table; the provider calls it every time it hands the table out,
// which is harmless because the same pointers are written every time.
extern ADMBasicSuite AdmBasicSuite;
extern ADMDialogSuite AdmDialogSuite;
extern ADMItemSuite AdmItemSuite;
extern ADMDrawerSuite AdmDrawerSuite;
extern ADMNotifierSuite AdmNotifierSuite;
extern ADMIconSuite AdmIconSuite;
extern ADMListSuite AdmListSuite;
extern ADMEntrySuite AdmEntrySuite;
extern ADMTrackerSuite AdmTrackerSuite;
extern ADMImageSuite AdmImageSuite;
extern ADMDialogGroupSuite AdmDialogGroupSuite;
extern ADMHostSuite AdmHostSuite;

void InitAdmBasicSuite();
void InitAdmDialogSuite();
void InitAdmItemSuite();
void InitAdmDrawerSuite();
void InitAdmNotifierSuite();
void InitAdmIconSuite();
void InitAdmListSuite();
void InitAdmEntrySuite();
void InitAdmTrackerSuite();
void InitAdmImageSuite();
void InitAdmDialogGroupSuite();
void InitAdmHostSuite();

// One row of the provider's table: the plug-in hands out `table` (after calling `init`) when a
// caller asks for exactly this name and version.
struct AdmSuiteEntry {
    const char* name;
    int32_t version;
    void* table;
    void (*init)();
};

enum : int32_t { kAdmSuiteTableCount = 12 };
extern const AdmSuiteEntry AdmSuiteTable[kAdmSuiteTableCount];
