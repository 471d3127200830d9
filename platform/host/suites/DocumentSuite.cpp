// The AI Document Suite, versions 16 and 17: the same operations, in two layouts.
#include "ServedCall.h"
#include "suites/FileFormats.h"
#include "suites/Suites.h"

#include <cstddef>
#include <cstring>

// Version 17 inserts one slot before RedrawDocument and keeps every other slot in order.
static_assert(offsetof(AIDocumentSuite17, GetDocumentFileSpecification) ==
              offsetof(AIDocumentSuite, GetDocumentFileSpecification));
static_assert(offsetof(AIDocumentSuite17, RedrawDocument) ==
              offsetof(AIDocumentSuite, RedrawDocument) + sizeof(void*));
static_assert(offsetof(AIDocumentSuite17, WriteDocument) ==
              offsetof(AIDocumentSuite, WriteDocument) + sizeof(void*));
static_assert(sizeof(AIDocumentSuite17) == sizeof(AIDocumentSuite) + sizeof(void*));

namespace {

AIErr GetDocumentRulerUnits(ASInt16* units) {
    if (!g_host->document) return kNoDocumentErr;
    if (!units) return kSPBadParameterError;
    *units = g_host->document->state.ruler_units;
    return kSPNoError;
}

AIErr SetDocumentRulerUnits(ASInt16 units) {
    if (!g_host->document) return kNoDocumentErr;
    g_host->document->state.ruler_units =
        units >= kInchesUnits && units <= kQUnits ? units : kUndefinedUnits;
    return kSPNoError;
}

AIErr GetDocumentFileSpecification(AIFilePathRef file) {
    if (!g_host->document) return kNoDocumentErr;
    _AIFilePath* path = FindOwned(g_host->file_paths, file);
    if (!path) return kSPBadParameterError;
    const std::string& saved = g_host->document->state.file_path;
    path->path = saved.empty() ? g_host->document_name : saved;
    return kSPNoError;
}

// The main window shows no artwork, so there is nothing to draw again.
AIErr RedrawDocument() {
    return g_host->document ? kSPNoError : kNoDocumentErr;
}

AIErr Reserved17() {
    return kSPUnimplementedError;
}

AIErr SetDocumentFileFormat(AIFileFormatHandle format) {
    if (!g_host->document) return kNoDocumentErr;
    _AIFileFormat* known = KnownFileFormat(format);
    if (!known) return kSPBadParameterError;
    // The document records its own format as no format at all.
    bool native = std::strcmp(known->name, kAISVGFileFormatName) == 0;
    g_host->document->state.file_format = native ? "" : known->name;
    return kSPNoError;
}

AIErr SetDocumentFileFormatParameters(void* parameters) {
    if (!g_host->document) return kNoDocumentErr;
    if (parameters) return kSPBadParameterError;
    g_host->document->state.file_format_parameters.clear();
    return kSPNoError;
}

// The stand-in has no parameter dialogs, so askForParms changes nothing.
AIErr WriteDocument(AIFilePathRef file, const char* format_name, AIBoolean) {
    if (!g_host->document) return kNoDocumentErr;
    _AIFilePath* path = FindOwned(g_host->file_paths, file);
    if (!path || path->path.empty() || !format_name) return kSPBadParameterError;
    _AIFileFormat* format = FileFormatNamed(format_name);
    if (!format) return kAINotFoundErr;
    if (!format->writer) return kSPUnimplementedError;
    std::string reason;
    AIErr error = format->writer(*g_host->document, path->path, &reason);
    if (error == kSPNoError || reason.empty()) return error;
    // The user hears why, as from the host's own saves; the caller has nothing to add.
    ShowAlert(*g_host, true, "The document could not be written to " + reason);
    return kAIAlreadyReportedErr;
}

template <class Table> void Serve(Table& table) {
    QM_SERVE(kAIDocumentSuite, table, GetDocumentRulerUnits, GetDocumentRulerUnits);
    QM_SERVE(kAIDocumentSuite, table, SetDocumentRulerUnits, SetDocumentRulerUnits);
    QM_SERVE(kAIDocumentSuite, table, GetDocumentFileSpecification, GetDocumentFileSpecification);
    QM_SERVE(kAIDocumentSuite, table, RedrawDocument, RedrawDocument);
    QM_SERVE(kAIDocumentSuite, table, SetDocumentFileFormat, SetDocumentFileFormat);
    QM_SERVE(kAIDocumentSuite, table, SetDocumentFileFormatParameters,
             SetDocumentFileFormatParameters);
    QM_SERVE(kAIDocumentSuite, table, WriteDocument, WriteDocument);
}

AIDocumentSuite document_suite;
AIDocumentSuite17 document_suite17;

} // namespace

void RegisterDocumentSuite(Host& host) {
    Serve(document_suite);
    Serve(document_suite17);
    QM_SERVE(kAIDocumentSuite, document_suite17, Reserved17, Reserved17);
    ServeSuite(host, kAIDocumentSuite, {16, 16, 16, 17},
               {Layout(16, document_suite), Layout(17, document_suite17)});
}
