// The menu registry and the AI Menu Suite. Items and groups are kept by name in the order they
// were added; the host starts with its own groups "Export Document" and "Tool Palettes".
#include "ServedCall.h"

namespace {

// Linear scan in the order groups were added, returning the first group with this exact name or
// null; NewGroup, AddMenuItem and AddMenuGroup all look groups up through it.
_AIMenuGroup* FindGroup(const std::string& name) {
    for (auto& group : g_host->menu_groups)
        if (group->name == name) return group.get();
    return nullptr;
}

// Looks the handle up among the items g_host holds; the accessors below return
// kSPBadParameterError when it finds nothing, and only dereference the handle after it succeeds.
_AIMenuItem* KnownItem(AIMenuItemHandle item) {
    return FindOwned(g_host->menu_items, item);
}

bool KnownGroup(AIMenuGroup group) {
    return FindOwned(g_host->menu_groups, group) != nullptr;
}

// Builds a group for AddMenuGroup and AddMenuGroupAsSubMenu: a placed group has near_group set and
// no opener, while a submenu group has an opener item and an empty near_group. A null or empty
// name, a null out, or a name already taken gives kSPBadParameterError and adds nothing.
AIErr NewGroup(const char* name, const char* near_group, _AIMenuItem* opener, AIMenuGroup* out) {
    if (!name || !*name || !out) return kSPBadParameterError;
    if (FindGroup(name)) return kSPBadParameterError; // group names are unique
    auto group = std::make_unique<_AIMenuGroup>();
    group->name = name;
    group->near_group = near_group ? near_group : "";
    group->opener = opener;
    *out = group.get();
    // The handle is taken before the move and stays valid afterwards, because the vector takes
    // over the same heap object.
    g_host->menu_groups.push_back(std::move(group));
    return kSPNoError;
}

// The item belongs to the plug-in behind self and to the existing group named in data->groupName;
// a missing group fails rather than creating one. Item names are not checked for duplicates, so
// two items can share a name, and host_menu_command then runs the first one added.
AIErr AddMenuItem(SPPluginRef self, const char* name, const AIPlatformAddMenuItemData* data,
                  ASInt32 options, AIMenuItemHandle* out) {
    if (!name || !*name || !data || !data->groupName || !out) return kSPBadParameterError;
    SPPlugin* plugin = FindPlugin(*g_host, self);
    if (!plugin) return kSPPluginNotFoundError;
    _AIMenuGroup* group = FindGroup(data->groupName);
    if (!group) return kSPBadParameterError;
    auto item = std::make_unique<_AIMenuItem>();
    item->name = name;
    item->group = group;
    // Item text is optional: when UnicodeText gives nothing, the item keeps empty text instead of
    // failing.
    if (const std::u32string* text = UnicodeText(data->itemText)) item->text = *text;
    item->plugin = plugin;
    item->options = options;
    *out = item.get();
    g_host->menu_items.push_back(std::move(item));
    return kSPNoError;
}

// A name already taken answers the group of that name, wherever it stands: plug-ins of one family
// each add the family's groups, whichever of them starts first.
AIErr AddMenuGroup(const char* name, ASInt32, const char* near_group, AIMenuGroup* out) {
    // The near group must already exist even when the name is taken. With a null name or out the
    // reuse is skipped and NewGroup refuses the call. Example: two plug-ins both add "Tools A"
    // near "Tool Palettes"; the first creates it, and the second gets the same handle back.
    if (!near_group || !FindGroup(near_group)) return kSPBadParameterError;
    if (name && out) {
        if (_AIMenuGroup* existing = FindGroup(name)) {
            *out = existing;
            return kSPNoError;
        }
    }
    return NewGroup(name, near_group, nullptr, out);
}

// The opener must be an item this registry holds; unlike AddMenuGroup, a taken name is refused
// rather than reused.
AIErr AddMenuGroupAsSubMenu(const char* name, ASInt32, AIMenuItemHandle item, AIMenuGroup* out) {
    _AIMenuItem* opener = KnownItem(item);
    if (!opener) return kSPBadParameterError;
    return NewGroup(name, nullptr, opener, out);
}

AIErr CountMenuItems(ASInt32* count) {
    if (!count) return kSPBadParameterError;
    *count = ASInt32(g_host->menu_items.size());
    return kSPNoError;
}

AIErr GetNthMenuItem(ASInt32 n, AIMenuItemHandle* item) {
    // Valid indexes run from 0 to count minus 1 in the order items were added; any other n, or a
    // null out, is refused.
    if (!item || n < 0 || n >= ASInt32(g_host->menu_items.size())) return kSPBadParameterError;
    *item = g_host->menu_items[n].get();
    return kSPNoError;
}

// The name is handed out as a pointer into the item's own string rather than a copy.
AIErr GetMenuItemKeyName(AIMenuItemHandle item, const char** name) {
    if (!KnownItem(item) || !name) return kSPBadParameterError;
    *name = item->name.c_str();
    return kSPNoError;
}

AIErr GetMenuItemPlugin(AIMenuItemHandle item, SPPluginRef* plugin) {
    if (!KnownItem(item) || !plugin) return kSPBadParameterError;
    *plugin = item->plugin;
    return kSPNoError;
}

AIErr GetMenuItemGroup(AIMenuItemHandle item, AIMenuGroup* group) {
    if (!KnownItem(item) || !group) return kSPBadParameterError;
    *group = item->group;
    return kSPNoError;
}

AIErr GetMenuItemOptions(AIMenuItemHandle item, ASInt32* options) {
    if (!KnownItem(item) || !options) return kSPBadParameterError;
    *options = item->options;
    return kSPNoError;
}

// Each call makes a new Unicode string from the item's stored text.
AIErr GetItemText(AIMenuItemHandle item, AIUnicodeStringRef* text) {
    if (!KnownItem(item) || !text) return kSPBadParameterError;
    *text = NewUnicodeString(item->text);
    return kSPNoError;
}

AIErr SetItemText(AIMenuItemHandle item, AIUnicodeStringRef text) {
    // A text that UnicodeText cannot read is refused and leaves the item's text as it was.
    if (!KnownItem(item) || !UnicodeText(text)) return kSPBadParameterError;
    item->text = *UnicodeText(text);
    return kSPNoError;
}

// Shared by EnableItem and DisableItem; host_menu_command refuses to run an item while it is
// disabled.
AIErr SetEnabled(AIMenuItemHandle item, bool enabled) {
    if (!KnownItem(item)) return kSPBadParameterError;
    item->enabled = enabled;
    return kSPNoError;
}
AIErr EnableItem(AIMenuItemHandle item) {
    return SetEnabled(item, true);
}
AIErr DisableItem(AIMenuItemHandle item) {
    return SetEnabled(item, false);
}

AIErr IsItemEnabled(AIMenuItemHandle item, AIBoolean* enabled) {
    if (!KnownItem(item) || !enabled) return kSPBadParameterError;
    *enabled = item->enabled;
    return kSPNoError;
}

AIErr CheckItem(AIMenuItemHandle item, AIBoolean checked) {
    if (!KnownItem(item)) return kSPBadParameterError;
    // Any nonzero AIBoolean counts as checked, so IsItemChecked later reads back a plain true or
    // false.
    item->checked = checked != 0;
    return kSPNoError;
}

AIErr IsItemChecked(AIMenuItemHandle item, AIBoolean* checked) {
    if (!KnownItem(item) || !checked) return kSPBadParameterError;
    *checked = item->checked;
    return kSPNoError;
}

AIErr CountMenuGroups(ASInt32* count) {
    if (!count) return kSPBadParameterError;
    *count = ASInt32(g_host->menu_groups.size());
    return kSPNoError;
}

AIErr GetNthMenuGroup(ASInt32 n, AIMenuGroup* group) {
    // Same bounds rule as GetNthMenuItem, over groups in the order they were added.
    if (!group || n < 0 || n >= ASInt32(g_host->menu_groups.size())) return kSPBadParameterError;
    *group = g_host->menu_groups[n].get();
    return kSPNoError;
}

AIErr GetMenuGroupName(AIMenuGroup group, const char** name) {
    if (!KnownGroup(group) || !name) return kSPBadParameterError;
    *name = group->name.c_str();
    return kSPNoError;
}

// The function table that the QM_SERVE lines below fill in and ServeSuite publishes.
AIMenuSuite suite;

} // namespace

void RegisterMenuSuite(Host& host) {
    // The host's two groups go in before any plug-in can call AddMenuGroup, so plug-ins have a
    // near group to name; these two have neither a near group nor an opener.
    for (const char* name : {kExportDocumentMenuGroup, kToolPalettesMenuGroup})
        host.menu_groups.push_back(std::make_unique<_AIMenuGroup>(_AIMenuGroup{name, "", nullptr}));

    QM_SERVE(kAIMenuSuite, suite, AddMenuItem, AddMenuItem);
    QM_SERVE(kAIMenuSuite, suite, AddMenuGroup, AddMenuGroup);
    QM_SERVE(kAIMenuSuite, suite, AddMenuGroupAsSubMenu, AddMenuGroupAsSubMenu);
    QM_SERVE(kAIMenuSuite, suite, CountMenuItems, CountMenuItems);
    QM_SERVE(kAIMenuSuite, suite, GetNthMenuItem, GetNthMenuItem);
    QM_SERVE(kAIMenuSuite, suite, GetMenuItemKeyName, GetMenuItemKeyName);
    QM_SERVE(kAIMenuSuite, suite, GetMenuItemPlugin, GetMenuItemPlugin);
    QM_SERVE(kAIMenuSuite, suite, GetMenuItemGroup, GetMenuItemGroup);
    QM_SERVE(kAIMenuSuite, suite, GetMenuItemOptions, GetMenuItemOptions);
    QM_SERVE(kAIMenuSuite, suite, GetItemText, GetItemText);
    QM_SERVE(kAIMenuSuite, suite, SetItemText, SetItemText);
    QM_SERVE(kAIMenuSuite, suite, EnableItem, EnableItem);
    QM_SERVE(kAIMenuSuite, suite, DisableItem, DisableItem);
    QM_SERVE(kAIMenuSuite, suite, IsItemEnabled, IsItemEnabled);
    QM_SERVE(kAIMenuSuite, suite, CheckItem, CheckItem);
    QM_SERVE(kAIMenuSuite, suite, IsItemChecked, IsItemChecked);
    QM_SERVE(kAIMenuSuite, suite, CountMenuGroups, CountMenuGroups);
    QM_SERVE(kAIMenuSuite, suite, GetNthMenuGroup, GetNthMenuGroup);
    QM_SERVE(kAIMenuSuite, suite, GetMenuGroupName, GetMenuGroupName);
    // Publishes the filled table under kAIMenuSuite once every entry is set.
    ServeSuite(host, kAIMenuSuite, {11, 11, 11, 11}, {Layout(suite)});
}

// ---- Test and qmhost seams ------------------------------------------------------------------

std::vector<HostMenuItem> host_menu_items(Host* host) {
    // Copies each item into a plain record in registry order; the plug-in name is left empty for
    // the host's own items.
    std::vector<HostMenuItem> items;
    for (const auto& item : host->menu_items)
        items.push_back({item->name, item->group->name, ToUtf8(item->text),
                         item->plugin != &host->self ? item->plugin->name : "", item->options,
                         item->enabled,
                         item->checked});
    return items;
}

std::vector<std::string> host_menu_groups(Host* host) {
    std::vector<std::string> names;
    for (const auto& group : host->menu_groups)
        names.push_back(group->name);
    return names;
}

SPErr host_add_menu_group(Host* host, const std::string& name, const std::string& near_group) {
    // Same placement rule as AddMenuGroup, except that a name already taken is refused rather than
    // reused.
    if (FindGroup(name) || !FindGroup(near_group)) return kSPBadParameterError;
    host->menu_groups.push_back(
        std::make_unique<_AIMenuGroup>(_AIMenuGroup{name, near_group, nullptr}));
    return kSPNoError;
}

SPErr host_add_menu_item(Host* host, const std::string& group, const std::string& name,
                         const std::string& text) {
    // Adds an item owned by the host plug-in with no command, so HostEntry answers its Go message
    // with kSPNoError and does nothing.
    return AddHostMenuItem(*host, group, name, text, nullptr) ? kSPNoError : kSPBadParameterError;
}

SPErr host_add_submenu_group(Host* host, const std::string& name, const std::string& item_name) {
    if (FindGroup(name)) return kSPBadParameterError;
    // Walking from the back makes the latest item with this name the opener when several items
    // share it.
    for (auto it = host->menu_items.rbegin(); it != host->menu_items.rend(); ++it) {
        if ((*it)->name != item_name) continue;
        host->menu_groups.push_back(
            std::make_unique<_AIMenuGroup>(_AIMenuGroup{name, "", it->get()}));
        return kSPNoError;
    }
    return kSPBadParameterError;
}
