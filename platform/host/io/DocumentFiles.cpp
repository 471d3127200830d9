// Files on disk: opening by content, and saving through a temporary file and a rename.
#include "DocumentFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "AtomicFile.h"
#include "Png.h"
#include "RegularFile.h"

namespace qmio {

namespace {

// Larger files are refused before they are read.
constexpr std::uintmax_t kMaxFileBytes = 1ull << 30;

bool ReadFile(const std::string& path, std::string* bytes, std::string* error) {
    *error = ReadRegularFile(path, kMaxFileBytes, bytes);
    if (error->starts_with("larger")) *error = "the file is too large";
    return error->empty();
}

// Whether the bytes start like XML: an optional byte order mark and white space, then '<'.
bool LooksLikeXml(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    size_t at = bytes.find_first_not_of(" \t\r\n");
    return at != std::string_view::npos && bytes[at] == '<';
}

} // namespace

std::unique_ptr<qmdoc::Document> OpenDocument(const std::string& path, std::string* error) {
    std::string bytes, reason;
    std::unique_ptr<qmdoc::Document> doc;
    if (!ReadFile(path, &bytes, &reason)) {
    } else if (IsPng(bytes)) {
        doc = ReadPng(bytes, &reason);
    } else if (bytes.starts_with("\x1f\x8b")) {
        reason = "compressed SVG (svgz) is not supported";
    } else if (LooksLikeXml(bytes)) {
        std::filesystem::path absolute = std::filesystem::absolute(path).lexically_normal();
        doc = ReadSvgText(std::move(bytes), absolute.parent_path().string(), &reason);
    } else {
        reason = "not an SVG or PNG file";
    }
    if (!doc && error) *error = path + ": " + reason;
    if (doc && doc->state.file_path.empty())
        doc->state.file_path = std::filesystem::absolute(path).lexically_normal().string();
    return doc;
}

bool SaveSvg(const qmdoc::Document& doc, const std::string& path, std::string* error) {
    std::string reason = WriteFileAtomically(path, WriteSvg(doc));
    if (reason.empty()) return true;
    if (error) *error = path + ": " + reason;
    return false;
}

} // namespace qmio
