// The menus, the line-edit tool and the notifiers.
//
// Plug-ins of the Quillmarch family share the sub-menu "Quillmarch Group" under "Export
// Document": whichever starts first makes it. When this plug-in does, it also adds the nine
// groups of the family as placeholders (each holding a "-" item), so that the family's groups
// keep their order whichever plug-ins load later; those plug-ins then add their items to the
// placeholder of their name, which the host answers as the group that exists.
#include <cstring>

#include "ErrorTrap.h"
#include "FamilyMenu.h"
#include "TraceErrors.h"
#include "TraceFrame.h"
#include "TraceGlobals.h"
#include "TraceLanguage.h"
#include "TraceSuiteLayouts.h"
#include "TraceSuites.h"

namespace {

constexpr const char* kTraceGroup = "Quillmarch Trace Group";
constexpr const char* kTraceItem = "Quillmarch Trace";
constexpr const char* kPlaceholderItem = "Quillmarch Dummy Menu";
constexpr int32_t kToolIcon = 16065;
constexpr int32_t kIconTypePng = 2;
constexpr size_t kMenuTextSize = 256;

const char* const kPlaceholderGroups[] = {
    "Quillmarch About Group",  "Quillmarch Plot Group",     "Quillmarch Setup Group",
    "Quillmarch Filter Group", "Quillmarch Tombo Group",    "Quillmarch Weed Group",
    "Quillmarch Shadow Group", "Quillmarch FilePlot Group", "Quillmarch Quillmarch Group",
};

} // namespace

int32_t AddPlaceholderGroup(SPPluginRef plugin, const char* group, const char* familyGroup,
                            const char* itemText) {
    return RunGuarded([&]() -> int32_t {
        AIMenuGroup made = nullptr;
        RaiseError(sAIMenu->AddMenuGroup(group, 0, familyGroup, &made));
        AddMenuItemWithText(plugin, kPlaceholderItem, group, itemText, 0);
        return 0;
    });
}

int32_t AddTraceMenus(SPInterfaceMessage*) {
    return RunGuarded([&]() -> int32_t {
        TraceGlobals* g = gTraceGlobals;
        if (AddSharedMenuGroup(g->pluginRef)) {
            for (const char* group : kPlaceholderGroups) {
                RaiseError(AddPlaceholderGroup(g->pluginRef, group, kSharedMenuGroup, "-"));
            }
        }
        AIMenuGroup traceGroup = nullptr;
        RaiseError(sAIMenu->AddMenuGroup(kTraceGroup, kMenuItemAlwaysEnabled, kSharedMenuGroup,
                                         &traceGroup));
        char text[kMenuTextSize];
        CopyTranslation(text, sizeof text, "<kAutoTraceMenuText>");
        g->traceMenuItem = AddMenuItemWithText(g->pluginRef, kTraceItem, kTraceGroup, text,
                                               kMenuItemAlwaysEnabled);
        RaiseError(sAIMenu->EnableItem(g->traceMenuItem));
        return 0;
    });
}

int32_t AddLineEditTool(SPInterfaceMessage*) {
    return RunGuarded([&]() -> int32_t {
        TraceGlobals* g = gTraceGlobals;
        // The tool's name is its caption in the user's language, as its title and tool tip are.
        const char* caption = Translate("<kLineEditDlgCaption>");
        AIAddToolData data{};
        data.title = caption;
        data.tooltip = caption;
        data.normalIconResID = kToolIcon;
        data.darkIconResID = kToolIcon;
        data.sameGroupAs = kNoTool;
        data.sameToolsetAs = kNoTool;
        data.iconType = kIconTypePng;
        RaiseError(AddToolOfBuild(g->pluginRef, caption, data, kToolWantsToTrackCursorOption,
                                  &g->lineEditTool));
        return 0;
    });
}

int32_t AddTraceNotifiers(SPInterfaceMessage*) {
    return RunGuarded([&]() -> int32_t {
        TraceGlobals* g = gTraceGlobals;
        RaiseError(sAINotifier->AddNotifier(g->pluginRef, "notifierName",
                                            kAIApplicationStartedNotifier, &g->appStartedNotifier));
        AINotifierHandle selectionChanged = nullptr;
        RaiseError(sAINotifier->AddNotifier(g->pluginRef, "notifierName",
                                            kAIArtSelectionChangedNotifier, &selectionChanged));
        return 0;
    });
}
