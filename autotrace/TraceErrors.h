// The auto-trace plug-in's error codes and the report of a code by its text.
#pragma once

#include <cstdint>

constexpr int32_t kTraceCanceledError = 0x7001;        // never shown
constexpr int32_t kTraceLibraryMissingError = 0x7002;  // the tracing library or a function
constexpr int32_t kTraceUnknownTableError = 0x7003;    // an unknown dialog or popup table
constexpr int32_t kTraceLanguageFileError = 0x7004;    // no language file could be read
constexpr int32_t kTraceNothingToTraceError = 0x7005;  // nothing selected or traced
constexpr int32_t kTraceNoPictureError = 0x7006;       // the selection holds no picture
constexpr int32_t kTraceNoDocumentError = 0x444F433F;  // 'DOC?'
constexpr int32_t kTraceOutOfMemoryError = 0x214D454D; // '!MEM'
constexpr int32_t kTraceOverflowError = 0x5345474D;    // 'SEGM'
constexpr int32_t kTraceRegionError = 0x43414E54;      // 'CANT': fails silently
constexpr int32_t kTraceMenuGroupError = 0x3E4D4954;   // '>MIT'
constexpr int32_t kTraceStopError = 0x53544F50;        // 'STOP'

// The message of a code, translated (the language-file sentence is fixed English); null for a
// code without a message of its own.
const char* TraceErrorText(int32_t code);
// Shows the code's message in an error alert; a code without one shows nothing.
void ReportError(int32_t code);
// OK builds the lines the dialog has traced again: an overflow the dialog showed for them is
// not shown a second time. ForgetShownOverflow when the lines are traced anew.
void ReportErrorOnce(int32_t code);
void ForgetShownOverflow();
