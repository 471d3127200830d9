// Reading files of outside input: regular files only, of bounded size, and never waiting on a
// pipe or a device put in a file's place.
#pragma once

#include <cstdint>
#include <string>

namespace qmio {

// Reads the whole file into bytes. Returns the reason it could not ("not a regular file",
// "larger than N bytes", the system's text for a failed open or read), empty when it could.
std::string ReadRegularFile(const std::string& path, uint64_t max_bytes, std::string* bytes);

// Reads at most count bytes from the start of a regular file, as ReadRegularFile does.
std::string ReadRegularFileHead(const std::string& path, size_t count, std::string* bytes);

} // namespace qmio
