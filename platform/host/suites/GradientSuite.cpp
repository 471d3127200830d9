// The AI Gradient Suite over the document's gradients and their stops.
#include "ServedCall.h"
#include "suites/PaintRecords.h"
#include "suites/Suites.h"

namespace {

bool Unit(double x) {
    return x >= 0 && x <= 1; // false for NaN too
}

bool Percent(double x) {
    return x >= 0 && x <= 100;
}

// What the document accepts as a stop of one of its gradients.
bool ValidStop(const qmdoc::Document& doc, const qmdoc::GradientStop& stop) {
    const qmdoc::Color& c = stop.color;
    bool color_ok = false;
    switch (c.kind) {
    case qmdoc::ColorKind::Gray:
        color_ok = Unit(c.gray);
        break;
    case qmdoc::ColorKind::Four:
        color_ok = Unit(c.cyan) && Unit(c.magenta) && Unit(c.yellow) && Unit(c.black);
        break;
    case qmdoc::ColorKind::Three:
        color_ok = Unit(c.red) && Unit(c.green) && Unit(c.blue);
        break;
    case qmdoc::ColorKind::Custom:
        color_ok = qmdoc::GetCustomColor(doc, c.custom) && Unit(c.tint);
        break;
    default:
        break;
    }
    return color_ok && Percent(stop.midpoint) && Percent(stop.ramp_point) && Unit(stop.opacity);
}

// The gradient behind handle, or null with the error.
qmdoc::Gradient* FindGradient(AIGradientHandle gradient, AIErr* error) {
    qmdoc::Document* doc = CurrentDocument();
    qmdoc::Gradient* found = doc ? qmdoc::EditGradient(*doc, ToGradient(gradient)) : nullptr;
    *error = !doc ? kNoDocumentErr : !found ? kAIBadHandleErr : kSPNoError;
    return found;
}

// A stop the document accepts, from the record; kSPBadParameterError otherwise.
AIErr ReadStop(const AIGradientStop* record, qmdoc::GradientStop* stop) {
    bool ok = record && ToDocStop(*record, stop) && ValidStop(*CurrentDocument(), *stop);
    return ok ? kSPNoError : kSPBadParameterError;
}

AIErr NewGradient(AIGradientHandle* gradient) {
    qmdoc::Document* doc = CurrentDocument();
    if (!doc) return kNoDocumentErr;
    if (!gradient) return kSPBadParameterError;
    qmdoc::Gradient made;
    qmdoc::Color white, black;
    white.kind = black.kind = qmdoc::ColorKind::Gray;
    black.gray = 1;
    made.stops = {{50, 0, white, 1}, {50, 100, black, 1}};
    qmdoc::GradientRef ref;
    qmdoc::Status status = qmdoc::NewGradient(*doc, made, &ref);
    if (status == qmdoc::Status::Ok) *gradient = ToHandle(ref);
    return ToError(status);
}

AIErr GetGradientName(AIGradientHandle gradient, AIUnicodeStringRef* name) {
    AIErr error;
    const qmdoc::Gradient* found = FindGradient(gradient, &error);
    if (!found) return error;
    if (!name) return kSPBadParameterError;
    return NewName(found->name, name);
}

AIErr SetGradientName(AIGradientHandle gradient, AIUnicodeStringRef name) {
    AIErr error;
    qmdoc::Gradient* found = FindGradient(gradient, &error);
    if (!found) return error;
    return NameText(name, &found->name);
}

AIErr GetGradientType(AIGradientHandle gradient, AIGradientType* type) {
    AIErr error;
    const qmdoc::Gradient* found = FindGradient(gradient, &error);
    if (!found) return error;
    if (!type) return kSPBadParameterError;
    *type = AIGradientType(found->type);
    return kSPNoError;
}

AIErr SetGradientType(AIGradientHandle gradient, AIGradientType type) {
    AIErr error;
    qmdoc::Gradient* found = FindGradient(gradient, &error);
    if (!found) return error;
    if (type != kLinearGradient && type != kRadialGradient) return kSPBadParameterError;
    found->type = qmdoc::GradientType(type);
    return kSPNoError;
}

AIErr GetGradientStopCount(AIGradientHandle gradient, ASInt16* count) {
    AIErr error;
    const qmdoc::Gradient* found = FindGradient(gradient, &error);
    if (!found) return error;
    if (!count) return kSPBadParameterError;
    *count = ASInt16(found->stops.size());
    return kSPNoError;
}

AIErr GetNthGradientStop(AIGradientHandle gradient, ASInt16 n, AIGradientStop* stop) {
    AIErr error;
    const qmdoc::Gradient* found = FindGradient(gradient, &error);
    if (!found) return error;
    if (!stop) return kSPBadParameterError;
    if (n < 0 || size_t(n) >= found->stops.size()) return kAIIndexOutOfRangeErr;
    *stop = ToAIStop(found->stops[n]);
    return kSPNoError;
}

AIErr SetNthGradientStop(AIGradientHandle gradient, ASInt16 n, const AIGradientStop* stop) {
    AIErr error;
    qmdoc::Gradient* found = FindGradient(gradient, &error);
    if (!found) return error;
    qmdoc::GradientStop given;
    if ((error = ReadStop(stop, &given))) return error;
    if (n < 0 || size_t(n) >= found->stops.size()) return kAIIndexOutOfRangeErr;
    found->stops[n] = given;
    return kSPNoError;
}

AIErr InsertGradientStop(AIGradientHandle gradient, ASInt16 n, const AIGradientStop* stop) {
    AIErr error;
    qmdoc::Gradient* found = FindGradient(gradient, &error);
    if (!found) return error;
    qmdoc::GradientStop given;
    if ((error = ReadStop(stop, &given))) return error;
    if (n < 0 || size_t(n) > found->stops.size()) return kAIIndexOutOfRangeErr;
    if (found->stops.size() >= 32767) return kSPBadParameterError; // counts are 16-bit
    found->stops.insert(found->stops.begin() + n, given);
    return kSPNoError;
}

AIGradientSuite suite;

} // namespace

void RegisterGradientSuite(Host& host) {
    QM_SERVE(kAIGradientSuite, suite, NewGradient, NewGradient);
    QM_SERVE(kAIGradientSuite, suite, GetGradientName, GetGradientName);
    QM_SERVE(kAIGradientSuite, suite, SetGradientName, SetGradientName);
    QM_SERVE(kAIGradientSuite, suite, GetGradientType, GetGradientType);
    QM_SERVE(kAIGradientSuite, suite, SetGradientType, SetGradientType);
    QM_SERVE(kAIGradientSuite, suite, GetGradientStopCount, GetGradientStopCount);
    QM_SERVE(kAIGradientSuite, suite, GetNthGradientStop, GetNthGradientStop);
    QM_SERVE(kAIGradientSuite, suite, SetNthGradientStop, SetNthGradientStop);
    QM_SERVE(kAIGradientSuite, suite, InsertGradientStop, InsertGradientStop);
    ServeSuite(host, kAIGradientSuite, {9, 9, 9, 9}, {Layout(suite)});
}
