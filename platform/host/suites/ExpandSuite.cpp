// The AI Expand Suite: plug-in art and symbol instances made plain, through the host's
// geometry, with the host's progress display while it works when asked.
#include "AIExpand.h"
#include "ServedCall.h"
#include "geometry/Expand.h"
#include "suites/SuiteStatus.h"
#include "suites/Suites.h"

namespace {

constexpr ASInt32 kOffered = kExpandPluginArt | kExpandSymbolInstances | kExpandShowProgress;

AIErr Expand(AIArtHandle art, ASInt32 flags, ASInt32) {
    if (AIErr error = CheckArt(art)) return error;
    if (flags & ~kOffered) return kSPUnimplementedError;
    qmgeo::Expansion what{(flags & kExpandPluginArt) != 0, (flags & kExpandSymbolInstances) != 0};
    // A display the caller has opened stays as the caller set it.
    Host& host = *g_host;
    bool show = (flags & kExpandShowProgress) && !host.progress.open;
    if (show) ShowProgress(host, {true, "Expanding", 0, 1});
    qmdoc::ArtRef result;
    qmdoc::Status status = qmgeo::ExpandArt(*CurrentDocument(), ToArt(art), what, &result);
    if (show) CloseProgress(host);
    return ToError(status);
}

AIExpandSuite suite;

} // namespace

void RegisterExpandSuite(Host& host) {
    QM_SERVE(kAIExpandSuite, suite, Expand, Expand);
    ServeSuite(host, kAIExpandSuite, {4, 4, 4, 4}, {Layout(suite)});
}
