// The AI Group Suite: a group's clipping flag.
#include "ServedCall.h"
#include "suites/SuiteStatus.h"
#include "suites/Suites.h"

namespace {

// The group behind handle, or null with the reason in *error.
qmdoc::Art* FindGroup(AIArtHandle group, AIErr* error) {
    qmdoc::Art* art = FindArt(group, error);
    if (art && art->type != qmdoc::ArtType::Group) {
        *error = kSPBadParameterError;
        return nullptr;
    }
    return art;
}

AIErr GetGroupClipped(AIArtHandle group, AIBoolean* clipped) {
    AIErr error;
    qmdoc::Art* art = FindGroup(group, &error);
    if (!art) return error;
    if (!clipped) return kSPBadParameterError;
    *clipped = art->clipped;
    return kSPNoError;
}

AIErr SetGroupClipped(AIArtHandle group, AIBoolean clipped) {
    AIErr error;
    qmdoc::Art* art = FindGroup(group, &error);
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
