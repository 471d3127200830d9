// The AI File Path Suite: paths are the host's objects, listed in Host::file_paths until the
// plug-in disposes of them.
#include "ServedCall.h"
#include "suites/Suites.h"

#include <filesystem>

namespace {

namespace fs = std::filesystem;

_AIFilePath* KnownPath(AIFilePathRef path) {
    return FindOwned(g_host->file_paths, path);
}

AIErr NewFilePath(AIFilePathRef* out) {
    if (!out) return kSPBadParameterError;
    g_host->file_paths.push_back(std::make_unique<_AIFilePath>());
    *out = g_host->file_paths.back().get();
    return kSPNoError;
}

AIErr DisposeFilePath(AIFilePathRef path) {
    if (!KnownPath(path)) return kSPBadParameterError;
    std::erase_if(g_host->file_paths, [&](const auto& known) { return known.get() == path; });
    return kSPNoError;
}

AIErr SetFromUnicodeString(AIFilePathRef path, AIUnicodeStringRef text, AIBoolean expand) {
    const std::u32string* chars = UnicodeText(text);
    if (!KnownPath(path) || !chars) return kSPBadParameterError;
    if (chars->find(U'\0') != std::u32string::npos) return kSPBadParameterError;
    std::string utf8 = ToUtf8(*chars);
    if (expand && !utf8.empty()) utf8 = fs::absolute(fs::path(utf8)).lexically_normal().string();
    path->path = utf8;
    return kSPNoError;
}

AIErr NewText(const std::string& utf8, AIUnicodeStringRef* text) {
    std::u32string chars;
    if (!FromUtf8(utf8, &chars)) return kAIConversionErr;
    *text = NewUnicodeString(chars);
    return kSPNoError;
}

AIErr GetAsUnicodeString(AIFilePathRef path, AIUnicodeStringRef* text) {
    if (!KnownPath(path) || !text) return kSPBadParameterError;
    return NewText(path->path, text);
}

AIErr RemoveExtension(AIFilePathRef path) {
    if (!KnownPath(path)) return kSPBadParameterError;
    path->path = fs::path(path->path).replace_extension().string();
    return kSPNoError;
}

AIErr GetFileNameForDisplay(AIFilePathRef path, AIUnicodeStringRef* name) {
    if (!KnownPath(path) || !name) return kSPBadParameterError;
    return NewText(fs::path(path->path).filename().string(), name);
}

AIFilePathSuite file_path_suite;

} // namespace

void RegisterFilePathSuite(Host& host) {
    QM_SERVE(kAIFilePathSuite, file_path_suite, NewFilePath, NewFilePath);
    QM_SERVE(kAIFilePathSuite, file_path_suite, DisposeFilePath, DisposeFilePath);
    QM_SERVE(kAIFilePathSuite, file_path_suite, SetFromUnicodeString, SetFromUnicodeString);
    QM_SERVE(kAIFilePathSuite, file_path_suite, GetAsUnicodeString, GetAsUnicodeString);
    QM_SERVE(kAIFilePathSuite, file_path_suite, RemoveExtension, RemoveExtension);
    QM_SERVE(kAIFilePathSuite, file_path_suite, GetFileNameForDisplay, GetFileNameForDisplay);
    ServeSuite(host, kAIFilePathSuite, {5, 6, 6, 6}, {Layout(file_path_suite)});
}
