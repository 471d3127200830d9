// The AI Plugin Group Suite: the groups of plug-in art.
#include "AIPluginGroup.h"
#include "ServedCall.h"
#include "suites/ArtOfType.h"
#include "suites/Suites.h"

namespace {

// The stand-in's plug-in art keeps one group, what it draws; it answers for the edit art too.
AIErr GetResultGroup(AIArtHandle pluginArt, AIArtHandle* group) {
    AIErr error;
    const qmdoc::Art* found = ReadArtOfType(pluginArt, qmdoc::ArtType::PluginArt, &error);
    if (!found) return error;
    if (!group) return kSPBadParameterError;
    *group = ToHandle(found->plugin_result);
    return kSPNoError;
}

AIPluginGroupSuite suite;

} // namespace

void RegisterPluginGroupSuite(Host& host) {
    QM_SERVE(kAIPluginGroupSuite, suite, GetPluginArtResultArt, GetResultGroup);
    QM_SERVE(kAIPluginGroupSuite, suite, GetPluginArtEditArt, GetResultGroup);
    ServeSuite(host, kAIPluginGroupSuite, {6, 6, 6, 6}, {Layout(suite)});
}
