// Files on disk: opening by content, and saving through a temporary file and a rename.
#include "DocumentFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "AtomicFile.h"
#include "Png.h"
#include "RegularFile.h"
#include "SvgNames.h"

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

// How deep the elements of XML our own writer made nest (its attribute values hold no '<' or
// '>', and it writes no comments or CDATA).
int ElementDepth(std::string_view xml) {
    int depth = 0, deepest = 0;
    for (size_t at = xml.find('<'); at != std::string_view::npos; at = xml.find('<', at + 1)) {
        char next = at + 1 < xml.size() ? xml[at + 1] : '\0';
        if (next == '/') {
            --depth;
        } else if (next != '?' && next != '!') {
            deepest = std::max(deepest, ++depth);
            size_t end = xml.find('>', at);
            if (end != std::string_view::npos && xml[end - 1] == '/') --depth;
        }
    }
    return deepest;
}

// Whether every path's points lie where the reader takes them.
bool PointsInRange(const qmdoc::Document& doc) {
    const auto& slots = doc.state.art.slots;
    for (size_t i = 1; i < slots.size(); ++i) {
        const qmdoc::Art& art = slots[i].value;
        if (slots[i].generation && art.path &&
            !qmdoc::SegmentsInRange(art.path->segments.data(), art.path->segments.size()))
            return false;
    }
    return true;
}

} // namespace

std::unique_ptr<qmdoc::Document> OpenDocument(const std::string& path, std::string* error,
                                              double picture_resolution,
                                              std::vector<std::string>* warnings) {
    std::string bytes, reason;
    std::unique_ptr<qmdoc::Document> doc;
    if (!ReadFile(path, &bytes, &reason)) {
    } else if (IsPng(bytes)) {
        doc = ReadPng(bytes, &reason);
    } else if (bytes.starts_with("\x1f\x8b")) {
        reason = "compressed SVG (svgz) is not supported";
    } else if (LooksLikeXml(bytes)) {
        std::filesystem::path absolute = std::filesystem::absolute(path).lexically_normal();
        doc = ReadSvgText(std::move(bytes), absolute.parent_path().string(), &reason,
                          picture_resolution, warnings);
        if (warnings)
            for (std::string& w : *warnings)
                w = path + ": " + w;
    } else {
        reason = "not an SVG or PNG file";
    }
    if (!doc && error) *error = path + ": " + reason;
    if (doc && doc->state.file_path.empty())
        doc->state.file_path = std::filesystem::absolute(path).lexically_normal().string();
    return doc;
}

bool SaveSvg(const qmdoc::Document& doc, const std::string& path, std::string* error) {
    if (qmdoc::ArtObjectCount(doc) > qmdoc::ObjectLimit()) {
        if (error)
            *error = path + ": the drawing holds more than " +
                     std::to_string(qmdoc::ObjectLimit()) +
                     " objects and could not be opened again";
        return false;
    }
    if (!PointsInRange(doc)) {
        if (error)
            *error = path + ": a point lies out of range (beyond 1e12 points) and could not be "
                            "opened again";
        return false;
    }
    std::string svg = WriteSvg(doc);
    // Whatever is saved must open again.
    if (ElementDepth(svg) > kMaxDepth) {
        if (error)
            *error = path + ": the drawing nests deeper than " + std::to_string(kMaxDepth) +
                     " levels and could not be opened again";
        return false;
    }
    std::string reason = WriteFileAtomically(path, svg);
    if (reason.empty()) return true;
    if (error) *error = path + ": " + reason;
    return false;
}

} // namespace qmio
