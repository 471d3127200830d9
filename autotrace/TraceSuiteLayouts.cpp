// Compiled once per build of the auto-trace plug-in, with its QM_HOST_VERSION.
#include "TraceSuiteLayouts.h"

#include "TraceSuites.h"

AIErr AddToolOfBuild(SPPluginRef self, const char* name, const AIAddToolData& data, ASInt32 options,
                     AIToolHandle* tool) {
    if constexpr (QM_HOST_VERSION >= 23) {
        return sAITool->AddTool(self, name, &data, options, tool);
    } else {
        const AIAddToolData17 older{data.title,         data.tooltip,     data.normalIconResID,
                                    data.darkIconResID, data.sameGroupAs, data.sameToolsetAs};
        return reinterpret_cast<AIToolSuite17*>(sAITool)->AddTool(self, name, &older, options,
                                                                  tool);
    }
}
