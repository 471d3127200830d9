// The AI Blend Style Suite: blending mode, opacity, isolation and knockout of an object.
#include "ServedCall.h"
#include "suites/SuiteStatus.h"
#include "suites/Suites.h"

namespace {

template <class T, class C, T qmdoc::Art::*Field> AIErr Get(AIArtHandle art, C* value) {
    AIErr error;
    const qmdoc::Art* found = ReadArt(art, &error);
    if (!found) return error;
    if (!value) return kSPBadParameterError;
    *value = C(found->*Field);
    return kSPNoError;
}

template <bool qmdoc::Art::*Flag> AIErr SetFlag(AIArtHandle art, AIBoolean value) {
    AIErr error;
    qmdoc::Art* found = FindArt(art, &error);
    if (!found) return error;
    found->*Flag = value != 0;
    return kSPNoError;
}

AIErr SetBlendingMode(AIArtHandle art, AIBlendingMode mode) {
    AIErr error;
    qmdoc::Art* found = FindArt(art, &error);
    if (!found) return error;
    if (mode < kAINormalBlendingMode || mode > kAILastBlendingMode) return kSPBadParameterError;
    found->blend_mode = mode;
    return kSPNoError;
}

AIErr SetOpacity(AIArtHandle art, AIReal opacity) {
    AIErr error;
    qmdoc::Art* found = FindArt(art, &error);
    if (!found) return error;
    if (!(opacity >= 0 && opacity <= 1)) return kSPBadParameterError; // NaN too
    found->opacity = opacity;
    return kSPNoError;
}

using qmdoc::Art;
constexpr auto GetBlendingMode = Get<int, AIBlendingMode, &Art::blend_mode>;
constexpr auto GetOpacity = Get<double, AIReal, &Art::opacity>;
constexpr auto GetIsolated = Get<bool, AIBoolean, &Art::isolated>;
constexpr auto SetIsolated = SetFlag<&Art::isolated>;
constexpr auto GetKnockout = Get<bool, AIBoolean, &Art::knockout>;
constexpr auto SetKnockout = SetFlag<&Art::knockout>;

AIBlendStyleSuite blend_style_suite;

} // namespace

void RegisterBlendStyleSuite(Host& host) {
    QM_SERVE(kAIBlendStyleSuite, blend_style_suite, GetBlendingMode, GetBlendingMode);
    QM_SERVE(kAIBlendStyleSuite, blend_style_suite, SetBlendingMode, SetBlendingMode);
    QM_SERVE(kAIBlendStyleSuite, blend_style_suite, GetOpacity, GetOpacity);
    QM_SERVE(kAIBlendStyleSuite, blend_style_suite, SetOpacity, SetOpacity);
    QM_SERVE(kAIBlendStyleSuite, blend_style_suite, GetIsolated, GetIsolated);
    QM_SERVE(kAIBlendStyleSuite, blend_style_suite, SetIsolated, SetIsolated);
    QM_SERVE(kAIBlendStyleSuite, blend_style_suite, GetKnockout, GetKnockout);
    QM_SERVE(kAIBlendStyleSuite, blend_style_suite, SetKnockout, SetKnockout);
    ServeSuite(host, kAIBlendStyleSuite, {5, 5, 5, 5}, {Layout(blend_style_suite)});
}
