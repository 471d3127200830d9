// The AI Swatch List Suite over the document's swatches. The document keeps its swatches as a
// plain list, so a swatch reference is a place in it: the index plus one, so that none is
// null.
#include "AISwatchList.h"
#include "ServedCall.h"
#include "suites/PaintRecords.h"
#include "suites/Suites.h"

#include <cstdint>

namespace {

AISwatchRef ToSwatchRef(int index) {
    return reinterpret_cast<AISwatchRef>(uintptr_t(index) + 1);
}

// The swatch a reference names, or null with the error.
qmdoc::Swatch* FindSwatch(AISwatchRef swatch, AIErr* error) {
    qmdoc::Document* doc = CurrentDocument();
    *error = doc ? kAIBadHandleErr : kNoDocumentErr;
    if (!doc) return nullptr;
    uintptr_t place = reinterpret_cast<uintptr_t>(swatch);
    auto& swatches = doc->state.swatches;
    if (place == 0 || place > swatches.size()) return nullptr;
    *error = kSPNoError;
    return &swatches[place - 1];
}

// The document, when list names its swatch list (null does), else null with the error.
qmdoc::Document* ListDocument(AISwatchListRef list, AIErr* error) {
    qmdoc::Document* doc = CurrentDocument();
    *error = !doc ? kNoDocumentErr : list ? kSPBadParameterError : kSPNoError;
    return *error ? nullptr : doc;
}

AIErr CountSwatches(AISwatchListRef list, ASInt32* count) {
    AIErr error;
    qmdoc::Document* doc = ListDocument(list, &error);
    if (!doc) return error;
    if (!count) return kSPBadParameterError;
    *count = qmdoc::CountSwatches(*doc);
    return kSPNoError;
}

AIErr GetNthSwatch(AISwatchListRef list, ASInt32 n, AISwatchRef* swatch) {
    AIErr error;
    qmdoc::Document* doc = ListDocument(list, &error);
    if (!doc) return error;
    if (!swatch) return kSPBadParameterError;
    if (n < 0 || n >= qmdoc::CountSwatches(*doc)) return kAIIndexOutOfRangeErr;
    *swatch = ToSwatchRef(n);
    return kSPNoError;
}

AIErr GetSwatchByName(AISwatchListRef list, AIUnicodeStringRef name, AISwatchRef* swatch) {
    AIErr error;
    qmdoc::Document* doc = ListDocument(list, &error);
    if (!doc) return error;
    std::string text;
    if ((error = NameText(name, &text))) return error;
    if (!swatch) return kSPBadParameterError;
    int index = qmdoc::SwatchByName(*doc, text);
    *swatch = index < 0 ? nullptr : ToSwatchRef(index);
    return kSPNoError;
}

AIErr InsertNthSwatch(AISwatchListRef list, ASInt32 n, AISwatchRef* swatch) {
    AIErr error;
    qmdoc::Document* doc = ListDocument(list, &error);
    if (!doc) return error;
    if (!swatch) return kSPBadParameterError;
    int index = n == -1 ? qmdoc::CountSwatches(*doc) : n;
    qmdoc::Status status = qmdoc::InsertSwatch(*doc, index, qmdoc::Swatch{});
    if (status == qmdoc::Status::Ok) *swatch = ToSwatchRef(index);
    return ToError(status);
}

AIErr RemoveNthSwatch(AISwatchListRef list, ASInt32 n) {
    AIErr error;
    qmdoc::Document* doc = ListDocument(list, &error);
    if (!doc) return error;
    return ToError(qmdoc::RemoveSwatch(*doc, n));
}

AIErr GetAIColor(AISwatchRef swatch, AIColor* color) {
    AIErr error;
    const qmdoc::Swatch* found = FindSwatch(swatch, &error);
    if (!found) return error;
    if (!color) return kSPBadParameterError;
    *color = ToAIColor(found->color);
    return kSPNoError;
}

// The changed swatch goes in before the old one, which the document checks; only then does
// the old one go, so a colour the document refuses changes nothing.
AIErr SetAIColor(AISwatchRef swatch, const AIColor* color) {
    AIErr error;
    const qmdoc::Swatch* found = FindSwatch(swatch, &error);
    if (!found) return error;
    qmdoc::Swatch changed{found->name, {}};
    if (!color || !ToDocColor(*color, &changed.color)) return kSPBadParameterError;
    qmdoc::Document& doc = *CurrentDocument();
    int index = int(reinterpret_cast<uintptr_t>(swatch) - 1);
    qmdoc::Status status = qmdoc::InsertSwatch(doc, index, changed);
    if (status == qmdoc::Status::Ok) status = qmdoc::RemoveSwatch(doc, index + 1);
    return ToError(status);
}

AIErr GetSwatchName(AISwatchRef swatch, AIUnicodeStringRef* name) {
    AIErr error;
    const qmdoc::Swatch* found = FindSwatch(swatch, &error);
    if (!found) return error;
    if (!name) return kSPBadParameterError;
    return NewName(found->name, name);
}

AIErr SetSwatchName(AISwatchRef swatch, AIUnicodeStringRef name) {
    AIErr error;
    qmdoc::Swatch* found = FindSwatch(swatch, &error);
    if (!found) return error;
    return NameText(name, &found->name);
}

AISwatchListSuite suite;

} // namespace

void RegisterSwatchListSuite(Host& host) {
    QM_SERVE(kAISwatchListSuite, suite, CountSwatches, CountSwatches);
    QM_SERVE(kAISwatchListSuite, suite, GetNthSwatch, GetNthSwatch);
    QM_SERVE(kAISwatchListSuite, suite, GetSwatchByName, GetSwatchByName);
    QM_SERVE(kAISwatchListSuite, suite, InsertNthSwatch, InsertNthSwatch);
    QM_SERVE(kAISwatchListSuite, suite, RemoveNthSwatch, RemoveNthSwatch);
    QM_SERVE(kAISwatchListSuite, suite, GetAIColor, GetAIColor);
    QM_SERVE(kAISwatchListSuite, suite, SetAIColor, SetAIColor);
    QM_SERVE(kAISwatchListSuite, suite, GetSwatchName, GetSwatchName);
    QM_SERVE(kAISwatchListSuite, suite, SetSwatchName, SetSwatchName);
    ServeSuite(host, kAISwatchListSuite, {7, 7, 7, 7}, {Layout(suite)});
}
