// Reading a file of outside input whole: regular files only, of bounded size, and never
// waiting on a pipe or a device put in the file's place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// 0 with the file's bytes in `bytes`; else kErrFileNotFound or kErrPathNotFound when the file
// or its folder does not exist, kErrInvalidData for anything but a regular file,
// kErrFileTooLarge for one of more than max_size bytes, or the code of the failed open or read.
int32_t ReadBoundedFile(const std::string& path, size_t max_size, std::string& bytes);
