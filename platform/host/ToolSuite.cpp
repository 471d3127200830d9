// The AI Tool Suite: the tools plug-ins add and the current tool. The host keeps each tool's
// name, title, tool tip and icon ids; the tool box itself is the "Tool Palettes" menu group's
// business, not this suite's.
#include "ServedCall.h"

#include <cstddef>

static_assert(sizeof(AIToolSuite17) == sizeof(AIToolSuite));
static_assert(offsetof(AIAddToolData, iconType) == sizeof(AIAddToolData17));

namespace {

_AITool* KnownTool(AIToolHandle tool) {
    return FindOwned(g_host->tools, tool);
}

// Both layouts' records lead with the same fields; only the newer has the icon type.
template <class Data>
AIErr AddTool(SPPluginRef self, const char* name, const Data* data, ASInt32 options,
              AIToolHandle* out) {
    if (!name || !*name || !data || !out) return kSPBadParameterError;
    SPPlugin* plugin = FindPlugin(*g_host, self);
    if (!plugin) return kSPPluginNotFoundError;
    auto tool = std::make_unique<_AITool>();
    tool->name = name;
    tool->title = data->title ? data->title : "";
    tool->tooltip = data->tooltip ? data->tooltip : "";
    tool->plugin = plugin;
    tool->options = options;
    tool->normal_icon = data->normalIconResID;
    tool->dark_icon = data->darkIconResID;
    tool->same_group = data->sameGroupAs;
    tool->same_toolset = data->sameToolsetAs;
    if constexpr (std::is_same_v<Data, AIAddToolData>) tool->icon_type = data->iconType;
    else tool->icon_type = 0;
    *out = tool.get();
    g_host->tools.push_back(std::move(tool));
    return kSPNoError;
}

AIErr GetToolName(AIToolHandle tool, const char** name) {
    if (!KnownTool(tool) || !name) return kSPBadParameterError;
    *name = tool->name.c_str();
    return kSPNoError;
}

AIErr GetToolOptions(AIToolHandle tool, ASInt32* options) {
    if (!KnownTool(tool) || !options) return kSPBadParameterError;
    *options = tool->options;
    return kSPNoError;
}

AIErr GetToolPlugin(AIToolHandle tool, SPPluginRef* plugin) {
    if (!KnownTool(tool) || !plugin) return kSPBadParameterError;
    *plugin = tool->plugin;
    return kSPNoError;
}

AIErr GetSelectedTool(AIToolHandle* tool) {
    if (!tool) return kSPBadParameterError;
    *tool = g_host->selected_tool;
    return kSPNoError;
}

AIErr SetSelectedTool(AIToolHandle tool) {
    if (!KnownTool(tool)) return kSPBadParameterError;
    g_host->selected_tool = tool;
    return kSPNoError;
}

AIErr CountTools(ASInt32* count) {
    if (!count) return kSPBadParameterError;
    *count = ASInt32(g_host->tools.size());
    return kSPNoError;
}

AIErr GetNthTool(ASInt32 n, AIToolHandle* tool) {
    if (!tool || n < 0 || n >= ASInt32(g_host->tools.size())) return kSPBadParameterError;
    *tool = g_host->tools[n].get();
    return kSPNoError;
}

AIErr GetToolTitle(AIToolHandle tool, const char** title) {
    if (!KnownTool(tool) || !title) return kSPBadParameterError;
    *title = tool->title.c_str();
    return kSPNoError;
}

AIErr GetTooltip(AIToolHandle tool, const char** tooltip) {
    if (!KnownTool(tool) || !tooltip) return kSPBadParameterError;
    *tooltip = tool->tooltip.c_str();
    return kSPNoError;
}

AIErr GetToolIcons(AIToolHandle tool, ASInt32* normal, ASInt32* dark) {
    if (!KnownTool(tool) || !normal || !dark) return kSPBadParameterError;
    *normal = tool->normal_icon;
    *dark = tool->dark_icon;
    return kSPNoError;
}

AIToolSuite suite;
AIToolSuite17 suite17;

template <class Table, class Data> void Serve(Table& table) {
    QM_SERVE(kAIToolSuite, table, AddTool, AddTool<Data>);
    QM_SERVE(kAIToolSuite, table, GetToolName, GetToolName);
    QM_SERVE(kAIToolSuite, table, GetToolOptions, GetToolOptions);
    QM_SERVE_NOT_OFFERED(kAIToolSuite, table, SetToolOptions);
    QM_SERVE(kAIToolSuite, table, GetToolPlugin, GetToolPlugin);
    QM_SERVE(kAIToolSuite, table, GetSelectedTool, GetSelectedTool);
    QM_SERVE(kAIToolSuite, table, SetSelectedTool, SetSelectedTool);
    QM_SERVE(kAIToolSuite, table, CountTools, CountTools);
    QM_SERVE(kAIToolSuite, table, GetNthTool, GetNthTool);
    QM_SERVE_NOT_OFFERED(kAIToolSuite, table, GetToolHandleFromNumber);
    QM_SERVE_NOT_OFFERED(kAIToolSuite, table, GetToolNumberFromName);
    QM_SERVE_NOT_OFFERED(kAIToolSuite, table, GetToolNumberFromHandle);
    QM_SERVE_NOT_OFFERED(kAIToolSuite, table, GetToolNameFromNumber);
    QM_SERVE(kAIToolSuite, table, GetToolTitle, GetToolTitle);
    QM_SERVE_NOT_OFFERED(kAIToolSuite, table, SetToolTitle);
    QM_SERVE(kAIToolSuite, table, GetTooltip, GetTooltip);
    QM_SERVE_NOT_OFFERED(kAIToolSuite, table, SetTooltip);
    QM_SERVE_NOT_OFFERED(kAIToolSuite, table, SetToolIcons);
    QM_SERVE(kAIToolSuite, table, GetToolIcons, GetToolIcons);
    QM_SERVE_NOT_OFFERED(kAIToolSuite, table, GetToolBounds);
}

} // namespace

void RegisterToolSuite(Host& host) {
    Serve<AIToolSuite17, AIAddToolData17>(suite17);
    Serve<AIToolSuite, AIAddToolData>(suite);
    ServeSuite(host, kAIToolSuite, {16, 17, 18, 19}, {Layout(16, suite17), Layout(18, suite)});
}

// ---- Test and qmhost seams ------------------------------------------------------------------

std::vector<HostTool> host_tools(Host* host) {
    std::vector<HostTool> tools;
    for (const auto& tool : host->tools)
        tools.push_back({tool->name, tool->title, tool->tooltip, tool->plugin->name, tool->options,
                         tool->normal_icon, tool->dark_icon, tool->icon_type, tool->same_group,
                         tool->same_toolset, tool.get() == host->selected_tool});
    return tools;
}
