// The AI Tag Suite: named texts on art objects.
#include "ServedCall.h"
#include "suites/SuiteStatus.h"
#include "suites/Suites.h"

namespace {

bool ValidUtf8(const char* text) {
    std::u32string decoded;
    return FromUtf8(text, &decoded);
}

AIErr SetTag(AIArtHandle art, const char* name, const char* type, const char* value) {
    if (AIErr error = CheckArt(art)) return error;
    if (!name || !type || !value) return kSPBadParameterError;
    // Tags are written out with the document, so their texts must be valid text.
    if (!ValidUtf8(name) || !ValidUtf8(value)) return kAIConversionErr;
    return ToError(qmdoc::SetTag(*CurrentDocument(), ToArt(art), {name, type, value}));
}

AIErr GetTag(AIArtHandle art, const char* name, const char** type, const char** value) {
    AIErr error;
    if (!FindArt(art, &error)) return error; // the texts handed out are the document's own
    if (!name || !value) return kSPBadParameterError;
    const qmdoc::Tag* tag = qmdoc::GetTag(*CurrentDocument(), ToArt(art), name);
    if (!tag) return kAINotFoundErr;
    if (type) *type = tag->type.c_str();
    *value = tag->value.c_str();
    return kSPNoError;
}

AIErr CountTags(AIArtHandle art, ASInt32* count) {
    AIErr error;
    const qmdoc::Art* found = ReadArt(art, &error);
    if (!found) return error;
    if (!count) return kSPBadParameterError;
    *count = ASInt32(found->tags.size());
    return kSPNoError;
}

AIErr GetNthTagName(AIArtHandle art, ASInt32 n, const char** name) {
    AIErr error;
    qmdoc::Art* found = FindArt(art, &error);
    if (!found) return error;
    if (!name) return kSPBadParameterError;
    if (n < 0 || size_t(n) >= found->tags.size()) return kAIIndexOutOfRangeErr;
    *name = found->tags[n].name.c_str();
    return kSPNoError;
}

AITagSuite tag_suite;

} // namespace

void RegisterTagSuite(Host& host) {
    QM_SERVE(kAITagSuite, tag_suite, SetTag, SetTag);
    QM_SERVE(kAITagSuite, tag_suite, GetTag, GetTag);
    QM_SERVE(kAITagSuite, tag_suite, CountTags, CountTags);
    QM_SERVE(kAITagSuite, tag_suite, GetNthTagName, GetNthTagName);
    ServeSuite(host, kAITagSuite, {4, 4, 4, 4}, {Layout(tag_suite)});
}
