// The AI File Format Suite over the host's list of formats.
#include "ServedCall.h"
#include "suites/FileFormats.h"
#include "suites/Suites.h"

std::span<_AIFileFormat> FileFormats() {
    static _AIFileFormat formats[] = {{kAIEPSFileFormatName}, {kAISVGFileFormatName}};
    return formats;
}

_AIFileFormat* KnownFileFormat(AIFileFormatHandle format) {
    for (_AIFileFormat& known : FileFormats())
        if (&known == format) return &known;
    return nullptr;
}

_AIFileFormat* FileFormatNamed(const std::string& name) {
    for (_AIFileFormat& known : FileFormats())
        if (known.name == name) return &known;
    return nullptr;
}

bool SetFileFormatWriter(const std::string& name, DocumentWriter writer) {
    _AIFileFormat* format = FileFormatNamed(name);
    if (format) format->writer = writer;
    return format != nullptr;
}

namespace {

AIErr CountFileFormats(ASInt32* count) {
    if (!count) return kSPBadParameterError;
    *count = ASInt32(FileFormats().size());
    return kSPNoError;
}

AIErr GetNthFileFormat(ASInt32 n, AIFileFormatHandle* format) {
    if (!format) return kSPBadParameterError;
    *format = nullptr;
    if (n < 0 || size_t(n) >= FileFormats().size()) return kAIIndexOutOfRangeErr;
    *format = &FileFormats()[n];
    return kSPNoError;
}

AIErr GetFileFormatName(AIFileFormatHandle format, const char** name) {
    if (!KnownFileFormat(format) || !name) return kSPBadParameterError;
    *name = format->name;
    return kSPNoError;
}

AIFileFormatSuite file_format_suite;

} // namespace

void RegisterFileFormatSuite(Host& host) {
    QM_SERVE(kAIFileFormatSuite, file_format_suite, CountFileFormats, CountFileFormats);
    QM_SERVE(kAIFileFormatSuite, file_format_suite, GetNthFileFormat, GetNthFileFormat);
    QM_SERVE(kAIFileFormatSuite, file_format_suite, GetFileFormatName, GetFileFormatName);
    ServeSuite(host, kAIFileFormatSuite, {14, 14, 14, 15}, {Layout(file_format_suite)});
}
