// The AI Undo Suite: back to the snapshot the host took when the current command began.
#include "ServedCall.h"
#include "suites/Suites.h"

namespace {

// May be called again: the snapshot stays until the command ends.
AIErr UndoChanges() {
    if (!g_host->document) return kNoDocumentErr;
    if (g_host->undo_snapshot) qmdoc::Restore(*g_host->document, *g_host->undo_snapshot);
    return kSPNoError;
}

AIUndoSuite undo_suite;

} // namespace

void RegisterUndoSuite(Host& host) {
    QM_SERVE(kAIUndoSuite, undo_suite, UndoChanges, UndoChanges);
    ServeSuite(host, kAIUndoSuite, {8, 8, 9, 9}, {Layout(undo_suite)});
}
