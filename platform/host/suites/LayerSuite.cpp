// The AI Layer Suite over the document's layers.
#include "ServedCall.h"
#include "suites/SuiteStatus.h"
#include "suites/Suites.h"

namespace {

// With no current document this answers kNoDocumentErr before it looks at count, so a null count
// still gets kNoDocumentErr.
AIErr CountLayers(ASInt32* count) {
    qmdoc::Document* doc = CurrentDocument();
    if (!doc) return kNoDocumentErr;
    if (!count) return kSPBadParameterError;
    *count = qmdoc::CountLayers(*doc);
    return kSPNoError;
}

AIErr GetNthLayer(ASInt32 n, AILayerHandle* layer) {
    qmdoc::Document* doc = CurrentDocument();
    if (!doc) return kNoDocumentErr;
    if (!layer) return kSPBadParameterError;
    *layer = nullptr;
    // Valid indices run from 0 to the count minus one: with 3 layers, n = 3 or n = -1 answers
    // kAIIndexOutOfRangeErr.
    if (n < 0 || n >= qmdoc::CountLayers(*doc)) return kAIIndexOutOfRangeErr;
    *layer = ToHandle(qmdoc::NthLayer(*doc, n));
    return kSPNoError;
}

AIErr GetCurrentLayer(AILayerHandle* layer) {
    qmdoc::Document* doc = CurrentDocument();
    if (!doc) return kNoDocumentErr;
    if (!layer) return kSPBadParameterError;
    *layer = ToHandle(doc->state.current_layer);
    return kSPNoError;
}

AIErr SetCurrentLayer(AILayerHandle layer) {
    qmdoc::Document* doc = CurrentDocument();
    if (!doc) return kNoDocumentErr;
    // Whether the handle names a layer is for qmdoc::SetCurrentLayer to decide, and ToError maps
    // its status.
    return ToError(qmdoc::SetCurrentLayer(*doc, ToLayer(layer)));
}

AIErr InsertLayer(AILayerHandle prep, ASInt16 order, AILayerHandle* layer) {
    // The out-argument is checked and cleared before the document is fetched, so a null layer
    // answers kSPBadParameterError even when there is no document.
    if (!layer) return kSPBadParameterError;
    *layer = nullptr;
    qmdoc::Document* doc = CurrentDocument();
    if (!doc) return kNoDocumentErr;
    qmdoc::LayerRef made;
    // order is cast straight to qmdoc::PaintOrder, and qmdoc::InsertLayer decides which placements
    // relative to prep it accepts.
    qmdoc::Status status = qmdoc::InsertLayer(*doc, ToLayer(prep), qmdoc::PaintOrder(order), &made);
    // The new layer is handed out only on Ok; otherwise *layer stays null from the earlier clear.
    if (status == qmdoc::Status::Ok) *layer = ToHandle(made);
    return ToError(status);
}

AIErr DeleteLayer(AILayerHandle layer) {
    qmdoc::Document* doc = CurrentDocument();
    if (!doc) return kNoDocumentErr;
    return ToError(qmdoc::DeleteLayer(*doc, ToLayer(layer)));
}

// Nothing found is an answer, not an error: callers probe titles until one is free.
AIErr GetLayerByTitle(AILayerHandle* layer, AIUnicodeStringRef title) {
    qmdoc::Document* doc = CurrentDocument();
    if (!doc) return kNoDocumentErr;
    const std::u32string* text = UnicodeText(title);
    // A title that UnicodeText cannot read is refused in the same way as a null out-argument.
    if (!layer || !text) return kSPBadParameterError;
    *layer = ToHandle(qmdoc::LayerByTitle(*doc, ToUtf8(*text)));
    return kSPNoError;
}

AIErr GetLayerTitle(AILayerHandle layer, AIUnicodeStringRef* title) {
    AIErr error;
    // FindLayer fills error when the handle names no layer, and that code is passed back
    // unchanged.
    qmdoc::Layer* found = FindLayer(layer, &error);
    if (!found) return error;
    if (!title) return kSPBadParameterError;
    std::u32string text;
    // Stored bytes that do not decode as UTF-8 answer kAIConversionErr and leave *title untouched.
    if (!FromUtf8(found->title, &text)) return kAIConversionErr;
    *title = NewUnicodeString(text);
    return kSPNoError;
}

AIErr SetLayerTitle(AILayerHandle layer, AIUnicodeStringRef title) {
    AIErr error;
    qmdoc::Layer* found = FindLayer(layer, &error);
    if (!found) return error;
    const std::u32string* text = UnicodeText(title);
    if (!text) return kSPBadParameterError;
    // The title is written straight onto the layer record, not through a qmdoc call.
    found->title = ToUtf8(*text);
    return kSPNoError;
}

// A single getter serves every boolean layer field, because Flag is a pointer to a bool member of
// qmdoc::Layer: GetFlag<&Layer::visible> reads visible, and the registration below instantiates it
// for five fields.
template <bool qmdoc::Layer::*Flag> AIErr GetFlag(AILayerHandle layer, AIBoolean* value) {
    AIErr error;
    qmdoc::Layer* found = FindLayer(layer, &error);
    if (!found) return error;
    if (!value) return kSPBadParameterError;
    *value = found->*Flag;
    return kSPNoError;
}

template <bool qmdoc::Layer::*Flag> AIErr SetFlag(AILayerHandle layer, AIBoolean value) {
    AIErr error;
    qmdoc::Layer* found = FindLayer(layer, &error);
    if (!found) return error;
    // Any nonzero AIBoolean is stored as true, so a value of 2 becomes true.
    found->*Flag = value != 0;
    return kSPNoError;
}

// The function table that the QM_SERVE calls below fill slot by slot before ServeSuite publishes
// it.
AILayerSuite layer_suite;

} // namespace

void RegisterLayerSuite(Host& host) {
    using qmdoc::Layer;
    QM_SERVE(kAILayerSuite, layer_suite, CountLayers, CountLayers);
    QM_SERVE(kAILayerSuite, layer_suite, GetNthLayer, GetNthLayer);
    QM_SERVE(kAILayerSuite, layer_suite, GetCurrentLayer, GetCurrentLayer);
    QM_SERVE(kAILayerSuite, layer_suite, SetCurrentLayer, SetCurrentLayer);
    QM_SERVE(kAILayerSuite, layer_suite, InsertLayer, InsertLayer);
    QM_SERVE(kAILayerSuite, layer_suite, DeleteLayer, DeleteLayer);
    QM_SERVE(kAILayerSuite, layer_suite, GetLayerByTitle, GetLayerByTitle);
    QM_SERVE(kAILayerSuite, layer_suite, GetLayerTitle, GetLayerTitle);
    QM_SERVE(kAILayerSuite, layer_suite, SetLayerTitle, SetLayerTitle);
    QM_SERVE(kAILayerSuite, layer_suite, GetLayerVisible, GetFlag<&Layer::visible>);
    QM_SERVE(kAILayerSuite, layer_suite, SetLayerVisible, SetFlag<&Layer::visible>);
    QM_SERVE(kAILayerSuite, layer_suite, GetLayerPreview, GetFlag<&Layer::preview>);
    QM_SERVE(kAILayerSuite, layer_suite, SetLayerPreview, SetFlag<&Layer::preview>);
    QM_SERVE(kAILayerSuite, layer_suite, GetLayerEditable, GetFlag<&Layer::editable>);
    QM_SERVE(kAILayerSuite, layer_suite, SetLayerEditable, SetFlag<&Layer::editable>);
    QM_SERVE(kAILayerSuite, layer_suite, GetLayerPrinted, GetFlag<&Layer::printed>);
    QM_SERVE(kAILayerSuite, layer_suite, SetLayerPrinted, SetFlag<&Layer::printed>);
    QM_SERVE(kAILayerSuite, layer_suite, GetLayerIsTemplate, GetFlag<&Layer::is_template>);
    QM_SERVE(kAILayerSuite, layer_suite, SetLayerIsTemplate, SetFlag<&Layer::is_template>);
    ServeSuite(host, kAILayerSuite, {13, 13, 13, 13}, {Layout(layer_suite)});
}
