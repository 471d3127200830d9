/* "AI Menu Suite": menu items and groups, kept by the host by name. */
#ifndef QM_AIMENU_H
#define QM_AIMENU_H

#include "AITypes.h"

#define kAIMenuSuite "AI Menu Suite"
#define kAIMenuSuiteVersion 11

/* Host groups a plug-in can add to. */
#define kExportDocumentMenuGroup "Export Document"
#define kToolPalettesMenuGroup "Tool Palettes"

/* Options of AddMenuItem. */
#define kMenuItemNoOptions 0
#define kMenuItemWantsUpdateOption 1 /* the host sends "AI Update" before it shows the item */
#define kMenuItemAlwaysEnabled 2

typedef struct AIPlatformAddMenuItemData {
    const char* groupName;       /* the group the item goes into */
    AIUnicodeStringRef itemText; /* the text shown; the host copies it */
} AIPlatformAddMenuItemData;

typedef struct AIMenuSuite {
    /* A new item, enabled, in data->groupName. Several items may share a name. */
    AIErr (*AddMenuItem)(SPPluginRef self, const char* itemName,
                         const AIPlatformAddMenuItemData* data, ASInt32 options,
                         AIMenuItemHandle* menuItem);
    /* A new group placed at the group nearGroup (which must exist); a name that is taken
     * answers the existing group of that name. */
    AIErr (*AddMenuGroup)(const char* name, ASInt32 options, const char* nearGroup,
                          AIMenuGroup* group);
    /* A new group shown as the sub-menu that menuItem opens. */
    AIErr (*AddMenuGroupAsSubMenu)(const char* name, ASInt32 options, AIMenuItemHandle menuItem,
                                   AIMenuGroup* group);
    AIErr (*CountMenuItems)(ASInt32* count);
    /* Items in the order they were added, from 0. */
    AIErr (*GetNthMenuItem)(ASInt32 n, AIMenuItemHandle* menuItem);
    /* The item's name (its key), owned by the host. */
    AIErr (*GetMenuItemKeyName)(AIMenuItemHandle menuItem, const char** name);
    /* The plug-in that added the item; null for the host's own items. */
    AIErr (*GetMenuItemPlugin)(AIMenuItemHandle menuItem, SPPluginRef* plugin);
    AIErr (*GetMenuItemGroup)(AIMenuItemHandle menuItem, AIMenuGroup* group);
    AIErr (*GetMenuItemOptions)(AIMenuItemHandle menuItem, ASInt32* options);
    /* A new string the caller disposes of. */
    AIErr (*GetItemText)(AIMenuItemHandle menuItem, AIUnicodeStringRef* text);
    AIErr (*SetItemText)(AIMenuItemHandle menuItem, AIUnicodeStringRef text);
    AIErr (*EnableItem)(AIMenuItemHandle menuItem);
    AIErr (*DisableItem)(AIMenuItemHandle menuItem);
    AIErr (*IsItemEnabled)(AIMenuItemHandle menuItem, AIBoolean* enabled);
    AIErr (*CheckItem)(AIMenuItemHandle menuItem, AIBoolean checked);
    AIErr (*IsItemChecked)(AIMenuItemHandle menuItem, AIBoolean* checked);
    AIErr (*CountMenuGroups)(ASInt32* count);
    AIErr (*GetNthMenuGroup)(ASInt32 n, AIMenuGroup* group);
    AIErr (*GetMenuGroupName)(AIMenuGroup group, const char** name);
} AIMenuSuite;

#endif
