// The current document as far as this host models it yet (its name and ruler units), with the
// AI Document and AI Undo suites.
#include "ServedCall.h"

namespace {

AIErr GetDocumentRulerUnits(ASInt16* units) {
    if (!units) return kSPBadParameterError;
    if (!g_host->document) return kNoDocumentErr;
    *units = g_host->document->state.ruler_units;
    return kSPNoError;
}

AIErr SetDocumentRulerUnits(ASInt16 units) {
    if (!g_host->document) return kNoDocumentErr;
    g_host->document->state.ruler_units =
        units >= kInchesUnits && units <= kQUnits ? units : kUndefinedUnits;
    return kSPNoError;
}

// Back to the state the current command started from; may be called again.
AIErr UndoChanges() {
    if (!g_host->document) return kNoDocumentErr;
    if (g_host->undo_snapshot) qmdoc::Restore(*g_host->document, *g_host->undo_snapshot);
    return kSPNoError;
}

AIDocumentSuite document_suite;
AIUndoSuite undo_suite;

} // namespace

void RegisterDocumentSuites(Host& host) {
    QM_SERVE(kAIDocumentSuite, document_suite, GetDocumentRulerUnits, GetDocumentRulerUnits);
    QM_SERVE(kAIDocumentSuite, document_suite, SetDocumentRulerUnits, SetDocumentRulerUnits);
    ServeSuite(host, kAIDocumentSuite, {16, 16, 16, 17}, {Layout(document_suite)});
    QM_SERVE(kAIUndoSuite, undo_suite, UndoChanges, UndoChanges);
    ServeSuite(host, kAIUndoSuite, {8, 8, 9, 9}, {Layout(undo_suite)});
}
