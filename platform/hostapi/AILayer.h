/* "AI Layer Suite": the document's layers, index 0 at the top.
 *
 * A new layer is visible, editable, printed, shown in preview and no template, titled
 * "Layer N". Titles are host Unicode strings; a title handed out is new and the caller
 * disposes of it. Stale or unknown layer handles are refused with kAIBadHandleErr; without a
 * document every slot answers kNoDocumentErr; a null out-pointer is kSPBadParameterError. */
#ifndef QM_AILAYER_H
#define QM_AILAYER_H

#include "AITypes.h"

#define kAILayerSuite "AI Layer Suite"
#define kAILayerSuiteVersion 13

typedef struct AILayerSuite {
    AIErr (*CountLayers)(ASInt32* count);
    /* kAIIndexOutOfRangeErr for n below 0 or at or past the count, *layer null. */
    AIErr (*GetNthLayer)(ASInt32 n, AILayerHandle* layer);
    /* The layer that kPlaceAboveAll and kPlaceBelowAll place new art in. */
    AIErr (*GetCurrentLayer)(AILayerHandle* layer);
    AIErr (*SetCurrentLayer)(AILayerHandle layer);
    /* A new layer, kPlaceAbove or kPlaceBelow prep, or kPlaceAboveAll or kPlaceBelowAll of
     * every layer (prep ignored); other orders are kSPBadParameterError. */
    AIErr (*InsertLayer)(AILayerHandle prep, ASInt16 paintOrder, AILayerHandle* layer);
    /* Disposes of the layer and all its art; the last layer cannot go (kAICantDisposeErr). */
    AIErr (*DeleteLayer)(AILayerHandle layer);
    /* The first layer from the top titled exactly title; none found is no error: *layer null.
     * kSPBadParameterError for an unknown string. */
    AIErr (*GetLayerByTitle)(AILayerHandle* layer, AIUnicodeStringRef title);
    AIErr (*GetLayerTitle)(AILayerHandle layer, AIUnicodeStringRef* title);
    AIErr (*SetLayerTitle)(AILayerHandle layer, AIUnicodeStringRef title);
    AIErr (*GetLayerVisible)(AILayerHandle layer, AIBoolean* visible);
    AIErr (*SetLayerVisible)(AILayerHandle layer, AIBoolean visible);
    AIErr (*GetLayerPreview)(AILayerHandle layer, AIBoolean* preview);
    AIErr (*SetLayerPreview)(AILayerHandle layer, AIBoolean preview);
    AIErr (*GetLayerEditable)(AILayerHandle layer, AIBoolean* editable);
    AIErr (*SetLayerEditable)(AILayerHandle layer, AIBoolean editable);
    AIErr (*GetLayerPrinted)(AILayerHandle layer, AIBoolean* printed);
    AIErr (*SetLayerPrinted)(AILayerHandle layer, AIBoolean printed);
    AIErr (*GetLayerIsTemplate)(AILayerHandle layer, AIBoolean* isTemplate);
    AIErr (*SetLayerIsTemplate)(AILayerHandle layer, AIBoolean isTemplate);
} AILayerSuite;

#endif
