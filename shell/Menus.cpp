#include "Menus.h"

#include <cstring>

#include "ErrorCodes.h"
#include "ErrorTrap.h"
#include "Language.h"
#include "PluginGlobals.h"
#include "SPMessages.h"
#include "SuitePointers.h"

namespace {

struct MenuItemRow {
    const char* name;
    const char* group; // null: the own group
    const char* textKey;
    ASInt32 options;
    MenuSlot slot;
};

const MenuItemRow kMenuItems[] = {
    {"Quillmarch About", nullptr, "<kAboutMenuText>", 2, kMenuSlotAbout},
    {"Quillmarch Cutline", nullptr, "<kConvCutlineMenuText>", 2, kMenuSlotCutline},
    {"Quillmarch Outline", nullptr, "<kOutlineOffsetMenuText>", 2, kMenuSlotOutline},
    {"Quillmarch Quillmarch Output", nullptr, "<kQuillmarchOutputMenuText>", 2, kMenuSlotOutput},
    {"Quillmarch Subtract", nullptr, "<kSubtractMenuText>", 2, kMenuSlotSubtract},
    {"Quillmarch MultiLayer", nullptr, "<kCreateWhiteBlackCaptionn>", 2, kMenuSlotMultiLayer},
    {"Quillmarch Braille", nullptr, "<kBrailleDlgCaption>", 2, kMenuSlotBraille},
    {"Quillmarch 2.5D QM Output", nullptr, "<k25DQMOutputCaption>", 2, kMenuSlotOutput25D},
    {"Quillmarch Setting", nullptr, "<kSettingMenuText>", 2, kMenuSlotSetting},
    {"Quillmarch Launcher", kToolPalettesMenuGroup, "<kLauncherDlgCaption>", 1, kMenuSlotLauncher},
};

constexpr size_t kMenuTextSize = 128;

// The last item of the host named name, or null.
AIMenuItemHandle FindLastMenuItem(const char* name) {
    ASInt32 count = 0;
    RaiseError(sAIMenu->CountMenuItems(&count));
    for (ASInt32 i = count - 1; i >= 0; --i) {
        AIMenuItemHandle item = nullptr;
        const char* itemName = nullptr;
        RaiseError(sAIMenu->GetNthMenuItem(i, &item));
        RaiseError(sAIMenu->GetMenuItemKeyName(item, &itemName));
        if (itemName != nullptr && std::strcmp(itemName, name) == 0) {
            return item;
        }
    }
    return nullptr;
}

AIMenuItemHandle AddItem(const char* name, const char* group, const char* text, ASInt32 options) {
    AIUnicodeStringRef itemText = nullptr;
    RaiseError(sAIUnicodeString->NewFromPlatform(text, &itemText));
    AIPlatformAddMenuItemData data{group, itemText};
    AIMenuItemHandle item = nullptr;
    AIErr error = sAIMenu->AddMenuItem(gPluginGlobals->pluginRef, name, &data, options, &item);
    sAIUnicodeString->Dispose(itemText);
    RaiseError(error);
    return item;
}

} // namespace

int32_t AddPluginMenus(SPInterfaceMessage*) {
    return RunGuarded([&]() -> int32_t {
        if (FindLastMenuItem(kSharedMenuGroup) == nullptr) {
            AIMenuItemHandle opener =
                AddItem(kSharedMenuGroup, kExportDocumentMenuGroup, "Quillmarch", 0);
            AIMenuGroup group = nullptr;
            sAIMenu->AddMenuGroupAsSubMenu(kSharedMenuGroup, 0, opener, &group);
            if (group == nullptr) {
                RaiseError(kMenuGroupMissingError);
            }
        }
        AIMenuGroup ownGroup = nullptr;
        RaiseError(sAIMenu->AddMenuGroup(kOwnMenuGroup, 0, kSharedMenuGroup, &ownGroup));
        for (const MenuItemRow& row : kMenuItems) {
            char text[kMenuTextSize];
            CopyTranslation(text, sizeof text, row.textKey);
            AIMenuItemHandle item =
                AddItem(row.name, row.group ? row.group : kOwnMenuGroup, text, row.options);
            gPluginGlobals->menuItems[row.slot] = item;
            if (row.slot != kMenuSlotLauncher) {
                RaiseError(sAIMenu->EnableItem(item));
            }
        }
        RaiseError(sAINotifier->AddNotifier(gPluginGlobals->pluginRef, "notifierName",
                                            kAIApplicationStartedNotifier,
                                            &gPluginGlobals->appStartedNotifier));
        return 0;
    });
}
