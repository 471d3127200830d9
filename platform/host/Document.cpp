// The current document as far as this host models it yet (its name and ruler units), with the
// AI Document and AI Undo suites.
#include "ServedCall.h"

namespace {

AIErr GetDocumentRulerUnits(ASInt16* units) {
    if (!units) return kSPBadParameterError;
    if (!g_host->has_document) return kNoDocumentErr;
    *units = g_host->ruler_units;
    return kSPNoError;
}

AIErr SetDocumentRulerUnits(ASInt16 units) {
    if (!g_host->has_document) return kNoDocumentErr;
    g_host->ruler_units = units >= kInchesUnits && units <= kQUnits ? units : kUndefinedUnits;
    return kSPNoError;
}

// The document holds no art yet, so a command has nothing to take back.
AIErr UndoChanges() {
    return g_host->has_document ? kSPNoError : kNoDocumentErr;
}

AIDocumentSuite document_suite;
AIUndoSuite undo_suite;

} // namespace

void RegisterDocumentSuites(Host& host) {
    QM_SERVE(kAIDocumentSuite, document_suite, GetDocumentRulerUnits, GetDocumentRulerUnits);
    QM_SERVE(kAIDocumentSuite, document_suite, SetDocumentRulerUnits, SetDocumentRulerUnits);
    RegisterSuite(host, kAIDocumentSuite, &document_suite);
    QM_SERVE(kAIUndoSuite, undo_suite, UndoChanges, UndoChanges);
    RegisterSuite(host, kAIUndoSuite, &undo_suite);
}
