// The AI Custom Color Suite over the document's named colours.
#include "AICustomColor.h"
#include "ServedCall.h"
#include "suites/PaintRecords.h"
#include "suites/Suites.h"

namespace {

// The colour's definition and kind from the record; its names stay as they are.
bool Define(const AICustomColor& record, qmdoc::CustomColor* color) {
    qmdoc::Color& definition = color->definition;
    definition = {};
    if (record.kind == kCustomFourColor) {
        definition.kind = qmdoc::ColorKind::Four;
        definition.cyan = record.c.f.cyan;
        definition.magenta = record.c.f.magenta;
        definition.yellow = record.c.f.yellow;
        definition.black = record.c.f.black;
    } else if (record.kind == kCustomThreeColor) {
        definition.kind = qmdoc::ColorKind::Three;
        definition.red = record.c.rgb.red;
        definition.green = record.c.rgb.green;
        definition.blue = record.c.rgb.blue;
    } else {
        return false;
    }
    color->spot = (record.flag & kCustomSpotColor) != 0;
    return true;
}

AICustomColor Record(const qmdoc::CustomColor& color) {
    AICustomColor record{};
    const qmdoc::Color& d = color.definition;
    if (d.kind == qmdoc::ColorKind::Three) {
        record.kind = kCustomThreeColor;
        record.c.rgb = {d.red, d.green, d.blue};
    } else {
        record.kind = kCustomFourColor;
        record.c.f = {d.cyan, d.magenta, d.yellow, d.black};
    }
    record.flag = color.spot ? kCustomSpotColor : 0;
    return record;
}

// The colour behind handle, or null with the error.
const qmdoc::CustomColor* FindColor(AICustomColorHandle handle, AIErr* error) {
    qmdoc::Document* doc = CurrentDocument();
    const qmdoc::CustomColor* found =
        doc ? qmdoc::GetCustomColor(*doc, ToCustomColor(handle)) : nullptr;
    *error = !doc ? kNoDocumentErr : !found ? kAIBadHandleErr : kSPNoError;
    return found;
}

AIErr NewCustomColor(const AICustomColor* color, AIUnicodeStringRef name,
                     AICustomColorHandle* customColor) {
    qmdoc::Document* doc = CurrentDocument();
    if (!doc) return kNoDocumentErr;
    qmdoc::CustomColor made;
    if (!color || !customColor || !Define(*color, &made)) return kSPBadParameterError;
    if (AIErr error = NameText(name, &made.name)) return error;
    // The document refuses a second colour of a name, and one a file cannot hold.
    qmdoc::CustomColorRef ref;
    qmdoc::Status status = qmdoc::NewCustomColor(*doc, made, &ref);
    if (status == qmdoc::Status::Ok) *customColor = ToHandle(ref);
    return ToError(status);
}

AIErr DeleteCustomColor(AICustomColorHandle customColor) {
    qmdoc::Document* doc = CurrentDocument();
    if (!doc) return kNoDocumentErr;
    return ToError(qmdoc::DeleteCustomColor(*doc, ToCustomColor(customColor)));
}

AIErr GetCustomColor(AICustomColorHandle customColor, AICustomColor* color) {
    AIErr error;
    const qmdoc::CustomColor* found = FindColor(customColor, &error);
    if (!found) return error;
    if (!color) return kSPBadParameterError;
    *color = Record(*found);
    return kSPNoError;
}

AIErr SetCustomColor(AICustomColorHandle customColor, const AICustomColor* color) {
    AIErr error;
    const qmdoc::CustomColor* found = FindColor(customColor, &error);
    if (!found) return error;
    qmdoc::CustomColor changed = *found;
    if (!color || !Define(*color, &changed)) return kSPBadParameterError;
    return ToError(qmdoc::SetCustomColor(*CurrentDocument(), ToCustomColor(customColor), changed));
}

AIErr GetCustomColorName(AICustomColorHandle customColor, AIUnicodeStringRef* name) {
    AIErr error;
    const qmdoc::CustomColor* found = FindColor(customColor, &error);
    if (!found) return error;
    if (!name) return kSPBadParameterError;
    return NewName(found->name, name);
}

AIErr SetCustomColorName(AICustomColorHandle customColor, AIUnicodeStringRef name) {
    AIErr error;
    const qmdoc::CustomColor* found = FindColor(customColor, &error);
    if (!found) return error;
    qmdoc::CustomColor changed = *found;
    if ((error = NameText(name, &changed.name))) return error;
    return ToError(qmdoc::SetCustomColor(*CurrentDocument(), ToCustomColor(customColor), changed));
}

AIErr GetCustomColorDisplayName(AIUnicodeStringRef name, AIUnicodeStringRef* displayName) {
    qmdoc::Document* doc = CurrentDocument();
    if (!doc) return kNoDocumentErr;
    std::string text;
    if (AIErr error = NameText(name, &text)) return error;
    if (!displayName) return kSPBadParameterError;
    qmdoc::CustomColorRef ref = qmdoc::CustomColorByName(*doc, text);
    const qmdoc::CustomColor* found = qmdoc::GetCustomColor(*doc, ref);
    return NewName(found && !found->display_name.empty() ? found->display_name : text, displayName);
}

AIErr GetCustomColorByName(AIUnicodeStringRef name, AICustomColorHandle* customColor) {
    qmdoc::Document* doc = CurrentDocument();
    if (!doc) return kNoDocumentErr;
    std::string text;
    if (AIErr error = NameText(name, &text)) return error;
    if (!customColor) return kSPBadParameterError;
    qmdoc::CustomColorRef ref = qmdoc::CustomColorByName(*doc, text);
    *customColor = ToHandle(ref);
    return ref ? kSPNoError : kCustomColorNotFoundErr;
}

AIErr CountCustomColors(ASInt32* count) {
    qmdoc::Document* doc = CurrentDocument();
    if (!doc) return kNoDocumentErr;
    if (!count) return kSPBadParameterError;
    *count = ASInt32(doc->state.custom_color_order.size());
    return kSPNoError;
}

AIErr GetNthCustomColor(ASInt32 n, AICustomColorHandle* customColor) {
    qmdoc::Document* doc = CurrentDocument();
    if (!doc) return kNoDocumentErr;
    if (!customColor) return kSPBadParameterError;
    const auto& order = doc->state.custom_color_order;
    if (n < 0 || size_t(n) >= order.size()) return kAIIndexOutOfRangeErr;
    *customColor = ToHandle(order[n]);
    return kSPNoError;
}

AICustomColorSuite suite;

} // namespace

void RegisterCustomColorSuite(Host& host) {
    QM_SERVE(kAICustomColorSuite, suite, NewCustomColor, NewCustomColor);
    QM_SERVE(kAICustomColorSuite, suite, DeleteCustomColor, DeleteCustomColor);
    QM_SERVE(kAICustomColorSuite, suite, GetCustomColor, GetCustomColor);
    QM_SERVE(kAICustomColorSuite, suite, SetCustomColor, SetCustomColor);
    QM_SERVE(kAICustomColorSuite, suite, GetCustomColorName, GetCustomColorName);
    QM_SERVE(kAICustomColorSuite, suite, SetCustomColorName, SetCustomColorName);
    QM_SERVE(kAICustomColorSuite, suite, GetCustomColorDisplayName, GetCustomColorDisplayName);
    QM_SERVE(kAICustomColorSuite, suite, GetCustomColorByName, GetCustomColorByName);
    QM_SERVE(kAICustomColorSuite, suite, CountCustomColors, CountCustomColors);
    QM_SERVE(kAICustomColorSuite, suite, GetNthCustomColor, GetNthCustomColor);
    ServeSuite(host, kAICustomColorSuite, {8, 8, 8, 8}, {Layout(suite)});
}
