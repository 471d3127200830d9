#include "TraceErrors.h"

#include "TraceLanguage.h"
#include "TraceSuites.h"

namespace {

struct ErrorMessageEntry {
    int32_t code;
    const char* text; // a text key, or the fixed sentence shown when no language file was read
};

const ErrorMessageEntry kErrorMessages[] = {
    {kTraceCanceledError, "<kUserCanceledMsg>"},
    {kTraceNoDocumentError, "<kOutlineNotFoundErrMsg>"},
    {kTraceLibraryMissingError, "<knotFoundMsg>"},
    {kTraceUnknownTableError, "<kOutlineErrorMsg>"},
    {kTraceLanguageFileError, "The language file used by Quillmarch is not found."},
    {kTraceNothingToTraceError, "<kNotSelectAreaErrorMsg>"},
    {kTraceOutOfMemoryError, "<kOutOfMemoryErrorMsg>"},
    {kTraceOverflowError, "<kFixedOverflowMsg>"},
    {kTraceNoPictureError, "<kOutlineErrorSelectPictMsg>"},
    {0, nullptr},
};

} // namespace

const char* TraceErrorText(int32_t code) {
    for (const ErrorMessageEntry* row = kErrorMessages; row->code != 0; ++row) {
        if (row->code == code) {
            return Translate(row->text);
        }
    }
    return nullptr;
}

namespace {

bool gOverflowShown = false;

} // namespace

void ReportError(int32_t code) {
    gOverflowShown = gOverflowShown || code == kTraceOverflowError;
    const char* text = TraceErrorText(code);
    if (text != nullptr && sADMBasic != nullptr) {
        sADMBasic->ErrorAlert(text);
    }
}

void ReportErrorOnce(int32_t code) {
    if (code == kTraceOverflowError && gOverflowShown) return;
    ReportError(code);
}

void ForgetShownOverflow() {
    gOverflowShown = false;
}
