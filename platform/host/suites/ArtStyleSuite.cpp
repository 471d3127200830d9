// The AI Art Style Suite. The document keeps an object's art style as a name beside its own
// paint; reducing the object drops the name, leaving the paint it carries.
#include "ServedCall.h"
#include "suites/SuiteStatus.h"
#include "suites/Suites.h"

#include <map>

struct _AIArtStyle {
    std::string name;
};

namespace {

// One handle per style name, for the whole run: handles stay comparable and never dangle.
_AIArtStyle* StyleNamed(const std::string& name) {
    static std::map<std::string, _AIArtStyle> styles;
    return &styles.try_emplace(name, _AIArtStyle{name}).first->second;
}

AIErr GetArtStyle(AIArtHandle art, AIArtStyleHandle* style) {
    AIErr error;
    const qmdoc::Art* found = ReadArt(art, &error);
    if (!found) return error;
    if (!style) return kSPBadParameterError;
    *style = found->art_style.empty() ? nullptr : StyleNamed(found->art_style);
    return kSPNoError;
}

AIErr ReduceToPlainPaint(AIArtHandle art) {
    AIErr error;
    qmdoc::Art* found = FindArt(art, &error);
    if (!found) return error;
    found->art_style.clear();
    return kSPNoError;
}

AIArtStyleSuite art_style_suite;

} // namespace

void RegisterArtStyleSuite(Host& host) {
    QM_SERVE(kAIArtStyleSuite, art_style_suite, GetArtStyle, GetArtStyle);
    QM_SERVE(kAIArtStyleSuite, art_style_suite, ReduceToPlainPaint, ReduceToPlainPaint);
    ServeSuite(host, kAIArtStyleSuite, {8, 8, 8, 8}, {Layout(art_style_suite)});
}
