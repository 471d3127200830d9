// The AI Art Set Suite: art sets are the host's objects, listed in Host::art_sets until the
// plug-in disposes of them, and filled from the document library's tree-order lists.
#include "ServedCall.h"
#include "suites/SuiteStatus.h"
#include "suites/Suites.h"

#include <algorithm>
#include <span>

namespace {

_AIArtSet* KnownSet(AIArtSet set) {
    return FindOwned(g_host->art_sets, set);
}

AIErr NewArtSet(AIArtSet* out) {
    if (!out) return kSPBadParameterError;
    g_host->art_sets.push_back(std::make_unique<_AIArtSet>());
    *out = g_host->art_sets.back().get();
    return kSPNoError;
}

AIErr DisposeArtSet(AIArtSet* set) {
    if (!set) return kSPBadParameterError;
    if (!KnownSet(*set)) return kAIBadHandleErr;
    std::erase_if(g_host->art_sets, [&](const auto& known) { return known.get() == *set; });
    *set = nullptr;
    return kSPNoError;
}

AIErr CountArtSet(AIArtSet set, size_t* count) {
    if (!KnownSet(set)) return kAIBadHandleErr;
    if (!count) return kSPBadParameterError;
    *count = set->art.size();
    return kSPNoError;
}

AIErr IndexArtSet(AIArtSet set, size_t index, AIArtHandle* art) {
    if (!KnownSet(set)) return kAIBadHandleErr;
    if (!art) return kSPBadParameterError;
    *art = nullptr;
    if (index >= set->art.size()) return kAIIndexOutOfRangeErr;
    *art = ToHandle(set->art[index]);
    return kSPNoError;
}

AIErr SelectedArtSet(AIArtSet set) {
    qmdoc::Document* doc = CurrentDocument();
    if (!doc) return kNoDocumentErr;
    if (!KnownSet(set)) return kAIBadHandleErr;
    set->art = qmdoc::SelectedArt(*doc);
    return kSPNoError;
}

bool KnownType(ASInt16 type) {
    return type >= kAnyArt && type <= kLegacyTextArt;
}

AIErr MatchingArtSet(const AIArtSpec* specs, ASInt16 count, AIArtSet set) {
    qmdoc::Document* doc = CurrentDocument();
    if (!doc) return kNoDocumentErr;
    if (!KnownSet(set)) return kAIBadHandleErr;
    if (count < 0 || (count > 0 && !specs)) return kSPBadParameterError;
    std::vector<qmdoc::MatchSpec> matches;
    for (const AIArtSpec& spec : std::span(specs, size_t(count))) {
        if (!KnownType(spec.type)) return kSPBadParameterError;
        matches.push_back(
            {qmdoc::ArtType(spec.type), uint32_t(spec.whichAttr), uint32_t(spec.attr)});
    }
    set->art = qmdoc::MatchingArt(*doc, matches);
    return kSPNoError;
}

AIErr LayerArtSet(AILayerHandle layer, AIArtSet set) {
    if (AIErr error = CheckLayer(layer)) return error;
    if (!KnownSet(set)) return kAIBadHandleErr;
    set->art = qmdoc::LayerArt(*CurrentDocument(), ToLayer(layer));
    return kSPNoError;
}

AIErr AddArtToArtSet(AIArtSet set, AIArtHandle art) {
    if (AIErr error = CheckArt(art)) return error;
    if (!KnownSet(set)) return kAIBadHandleErr;
    if (std::find(set->art.begin(), set->art.end(), ToArt(art)) == set->art.end())
        set->art.push_back(ToArt(art));
    return kSPNoError;
}

// Entries may name objects that are gone, so art is compared, never looked up.
AIErr RemoveArtFromArtSet(AIArtSet set, AIArtHandle art) {
    if (!KnownSet(set)) return kAIBadHandleErr;
    std::erase(set->art, ToArt(art));
    return kSPNoError;
}

AIArtSetSuite art_set_suite;

} // namespace

void RegisterArtSetSuite(Host& host) {
    QM_SERVE(kAIArtSetSuite, art_set_suite, NewArtSet, NewArtSet);
    QM_SERVE(kAIArtSetSuite, art_set_suite, DisposeArtSet, DisposeArtSet);
    QM_SERVE(kAIArtSetSuite, art_set_suite, CountArtSet, CountArtSet);
    QM_SERVE(kAIArtSetSuite, art_set_suite, IndexArtSet, IndexArtSet);
    QM_SERVE(kAIArtSetSuite, art_set_suite, SelectedArtSet, SelectedArtSet);
    QM_SERVE(kAIArtSetSuite, art_set_suite, MatchingArtSet, MatchingArtSet);
    QM_SERVE(kAIArtSetSuite, art_set_suite, LayerArtSet, LayerArtSet);
    QM_SERVE(kAIArtSetSuite, art_set_suite, AddArtToArtSet, AddArtToArtSet);
    QM_SERVE(kAIArtSetSuite, art_set_suite, RemoveArtFromArtSet, RemoveArtFromArtSet);
    ServeSuite(host, kAIArtSetSuite, {9, 9, 9, 9}, {Layout(art_set_suite)});
}
