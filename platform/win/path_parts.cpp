#include "path_parts.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

namespace {

struct Part {
    char* buffer;
    size_t capacity;
    std::string_view text;
};

void Clear(const Part& part) {
    if (part.buffer != nullptr) part.buffer[0] = '\0';
}

} // namespace

int SplitPath(const char* path, char* drive, char* dir, char* fname, char* ext) {
    std::string_view text = path != nullptr ? path : "";
    size_t slash = text.rfind('/');
    size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    size_t dot = text.rfind('.');
    if (dot == std::string_view::npos || dot < nameStart) dot = text.size();
    const Part parts[] = {
        {drive, kMaxDrive, {}},
        {dir, kMaxDir, text.substr(0, nameStart)},
        {fname, kMaxFname, text.substr(nameStart, dot - nameStart)},
        {ext, kMaxExt, text.substr(dot)},
    };
    int result = path == nullptr ? EINVAL : 0;
    for (const Part& part : parts)
        if (part.buffer != nullptr && part.text.size() >= part.capacity) result = ERANGE;
    for (const Part& part : parts) {
        if (part.buffer == nullptr) continue;
        if (result != 0) {
            Clear(part);
        } else {
            part.text.copy(part.buffer, part.text.size());
            part.buffer[part.text.size()] = '\0';
        }
    }
    return result;
}

int MakePath(char* path, const char* drive, const char* dir, const char* fname, const char* ext) {
    if (path == nullptr) return EINVAL;
    path[0] = '\0';
    if (drive != nullptr && *drive != '\0') return EINVAL;
    std::string whole;
    if (dir != nullptr && *dir != '\0') {
        whole = dir;
        if (whole.back() != '/') whole += '/';
    }
    if (fname != nullptr) whole += fname;
    if (ext != nullptr && *ext != '\0') {
        if (*ext != '.') whole += '.';
        whole += ext;
    }
    if (whole.size() >= kMaxPath) return ERANGE;
    std::memcpy(path, whole.c_str(), whole.size() + 1);
    return 0;
}
