// Files on disk: opening by content, and saving through a temporary file and a rename.
#include "DocumentFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

#include "Png.h"

namespace qmio {

namespace {

// Larger files are refused before they are read.
constexpr std::uintmax_t kMaxFileBytes = 1ull << 30;

bool ReadFile(const std::string& path, std::string* bytes, std::string* error) {
    std::error_code ec;
    std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) {
        *error = ec.message();
        return false;
    }
    if (size > kMaxFileBytes) {
        *error = "the file is too large";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    bytes->resize(size_t(size));
    if (!in || !in.read(bytes->data(), std::streamsize(size))) {
        *error = "the file cannot be read";
        return false;
    }
    return true;
}

// Whether the bytes start like XML: an optional byte order mark and white space, then '<'.
bool LooksLikeXml(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    size_t at = bytes.find_first_not_of(" \t\r\n");
    return at != std::string_view::npos && bytes[at] == '<';
}

bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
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
        doc = ReadSvg(bytes, absolute.parent_path().string(), &reason);
    } else {
        reason = "not an SVG or PNG file";
    }
    if (!doc && error) *error = path + ": " + reason;
    if (doc && doc->state.file_path.empty())
        doc->state.file_path = std::filesystem::absolute(path).lexically_normal().string();
    return doc;
}

bool SaveSvg(const qmdoc::Document& doc, const std::string& path, std::string* error) {
    auto fail = [&](const std::string& reason) {
        if (error) *error = path + ": " + reason;
        return false;
    };
    std::string bytes = WriteSvg(doc);
    std::filesystem::path target(path);
    std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
    // A hidden name beside the target, made by open so the file gets the usual permissions.
    std::string temp;
    int fd = -1;
    std::random_device random;
    for (int attempt = 0; fd < 0 && attempt < 16; ++attempt) {
        temp =
            (folder / ("." + target.filename().string() + "." + std::to_string(random()) + ".tmp"))
                .string();
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return fail(std::strerror(errno));
    struct stat existing;
    if (::stat(path.c_str(), &existing) == 0) ::fchmod(fd, existing.st_mode & 07777);
    bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    int saved = errno;
    if (::close(fd) != 0 && written) {
        written = false;
        saved = errno;
    }
    if (written && ::rename(temp.c_str(), path.c_str()) == 0) return true;
    if (written) saved = errno;
    ::unlink(temp.c_str());
    return fail(std::strerror(saved));
}

} // namespace qmio
