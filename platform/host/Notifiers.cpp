// The notifier registry and the AI Notifier Suite. Notifications go to active notifiers of
// their type, in the order the notifiers were added (Messages.cpp sends them).
#include "ServedCall.h"

namespace {

// Checks the handle against g_host's notifiers; each accessor dereferences it only after this
// succeeds.
_AINotifier* Known(AINotifierHandle notifier) {
    return FindOwned(g_host->notifiers, notifier);
}

AIErr AddNotifier(SPPluginRef self, const char* name, const char* type, AINotifierHandle* out) {
    // The name may be empty but not null, and the type must be non-empty. Neither is checked for
    // duplicates, so one plug-in can add several notifiers of one type, and each one receives the
    // notification.
    if (!name || !type || !*type || !out) return kSPBadParameterError;
    SPPlugin* plugin = FindPlugin(*g_host, self);
    if (!plugin) return kSPPluginNotFoundError;
    // Appended last, so it is notified after every notifier added before it.
    g_host->notifiers.push_back(std::make_unique<_AINotifier>(_AINotifier{name, type, plugin}));
    *out = g_host->notifiers.back().get();
    return kSPNoError;
}

AIErr GetNotifierName(AINotifierHandle notifier, const char** name) {
    if (!Known(notifier) || !name) return kSPBadParameterError;
    *name = notifier->name.c_str();
    return kSPNoError;
}

AIErr GetNotifierType(AINotifierHandle notifier, const char** type) {
    if (!Known(notifier) || !type) return kSPBadParameterError;
    *type = notifier->type.c_str();
    return kSPNoError;
}

AIErr IsNotifierActive(AINotifierHandle notifier, AIBoolean* active) {
    if (!Known(notifier) || !active) return kSPBadParameterError;
    *active = notifier->active;
    return kSPNoError;
}

AIErr SetNotifierActive(AINotifierHandle notifier, AIBoolean active) {
    if (!Known(notifier)) return kSPBadParameterError;
    // Any nonzero value makes the notifier active; Notify skips inactive ones, but they stay
    // registered and counted.
    notifier->active = active != 0;
    return kSPNoError;
}

AIErr GetNotifierPlugin(AINotifierHandle notifier, SPPluginRef* plugin) {
    if (!Known(notifier) || !plugin) return kSPBadParameterError;
    *plugin = notifier->plugin;
    return kSPNoError;
}

AIErr CountNotifiers(ASInt32* count) {
    if (!count) return kSPBadParameterError;
    *count = ASInt32(g_host->notifiers.size());
    return kSPNoError;
}

AIErr GetNthNotifier(ASInt32 n, AINotifierHandle* notifier) {
    // Valid indexes run from 0 to count minus 1 in the order notifiers were added.
    if (!notifier || n < 0 || n >= ASInt32(g_host->notifiers.size())) return kSPBadParameterError;
    *notifier = g_host->notifiers[n].get();
    return kSPNoError;
}

AINotifierSuite suite;

} // namespace

void RegisterNotifierSuite(Host& host) {
    QM_SERVE(kAINotifierSuite, suite, AddNotifier, AddNotifier);
    QM_SERVE(kAINotifierSuite, suite, GetNotifierName, GetNotifierName);
    QM_SERVE(kAINotifierSuite, suite, GetNotifierType, GetNotifierType);
    QM_SERVE(kAINotifierSuite, suite, IsNotifierActive, IsNotifierActive);
    QM_SERVE(kAINotifierSuite, suite, SetNotifierActive, SetNotifierActive);
    QM_SERVE(kAINotifierSuite, suite, GetNotifierPlugin, GetNotifierPlugin);
    QM_SERVE(kAINotifierSuite, suite, CountNotifiers, CountNotifiers);
    QM_SERVE(kAINotifierSuite, suite, GetNthNotifier, GetNthNotifier);
    ServeSuite(host, kAINotifierSuite, {4, 4, 4, 4}, {Layout(suite)});
}

std::vector<HostNotifier> host_notifiers(Host* host) {
    // A plain copy of each notifier in registry order; a notifier added with the host's own
    // plug-in ref shows that plug-in's name.
    std::vector<HostNotifier> list;
    for (const auto& n : host->notifiers)
        list.push_back({n->name, n->type, n->plugin->name, n->active});
    return list;
}
