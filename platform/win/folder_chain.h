// Creating a folder together with every missing folder above it (SHCreateDirectoryExW).
#pragma once

#include <string>

// Returns 0 when the folder was made, EEXIST when it was there already, else the errno of
// the first folder that could not be made (ENOTDIR when a file stands in the way).
int CreateFolderChain(const std::string& path);
