// The formats the host writes documents in, in a fixed order. The code that can write a format
// installs its writer; until then writing in that format answers kSPUnimplementedError.
#pragma once

#include "HostInternal.h"

#include <span>
#include <string>

// Writes doc to path: 0, or an error code with no file left behind at path and, where the
// writer knows it, the reason in one line naming the file.
using DocumentWriter = AIErr (*)(const qmdoc::Document& doc, const std::string& path,
                                 std::string* reason);

struct _AIFileFormat {
    const char* name;
    DocumentWriter writer = nullptr;
};

std::span<_AIFileFormat> FileFormats();
_AIFileFormat* KnownFileFormat(AIFileFormatHandle format); // null for a handle not listed
_AIFileFormat* FileFormatNamed(const std::string& name);   // null when no format has it
// Installs the writer of the format named name; false when the host has no such format.
bool SetFileFormatWriter(const std::string& name, DocumentWriter writer);
