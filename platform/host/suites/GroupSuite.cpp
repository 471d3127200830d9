// The AI Group Suite: a group's clipping flag.
#include "ServedCall.h"
#include "suites/ArtOfType.h"
#include "suites/Suites.h"

namespace {

AIErr GetGroupClipped(AIArtHandle group, AIBoolean* clipped) {
    AIErr error;
    const qmdoc::Art* art = ReadArtOfType(group, qmdoc::ArtType::Group, &error);
    if (!art) return error;
    if (!clipped) return kSPBadParameterError;
    *clipped = art->clipped;
    return kSPNoError;
}

AIErr SetGroupClipped(AIArtHandle group, AIBoolean clipped) {
    AIErr error;
    qmdoc::Art* art = FindArtOfType(group, qmdoc::ArtType::Group, &error);
    if (!art) return error;
    art->clipped = clipped != 0;
    return kSPNoError;
}

AIGroupSuite group_suite;

} // namespace

void RegisterGroupSuite(Host& host) {
    QM_SERVE(kAIGroupSuite, group_suite, GetGroupClipped, GetGroupClipped);
    QM_SERVE(kAIGroupSuite, group_suite, SetGroupClipped, SetGroupClipped);
    ServeSuite(host, kAIGroupSuite, {5, 5, 5, 5}, {Layout(group_suite)});
}
