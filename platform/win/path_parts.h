// Splitting a path into drive, folder, name and extension and joining them again (_splitpath
// and _makepath), with the Windows buffer sizes. The folder separator is '/'; there are no
// drives, so the drive part is always empty. A part that would not fit its buffer is refused
// with an error, never cut.
#pragma once

#include <cstddef>

inline constexpr size_t kMaxPath = 260; // _MAX_PATH, terminator included
inline constexpr size_t kMaxDrive = 3;
inline constexpr size_t kMaxDir = 256;
inline constexpr size_t kMaxFname = 256;
inline constexpr size_t kMaxExt = 256;

// drive (kMaxDrive), dir (kMaxDir), fname (kMaxFname) and ext (kMaxExt) may each be null when
// that part is not wanted. dir keeps its trailing '/'; ext starts at the last '.' of the name
// part, dot included. Returns 0, or EINVAL for a null path, or ERANGE when a wanted part does
// not fit; every wanted part is then empty.
int SplitPath(const char* path, char* drive, char* dir, char* fname, char* ext);

// Writes drive, dir (a '/' added when it does not end in one), fname and ext (a '.' put in
// front when it has none) into path (kMaxPath); null parts count as empty. Returns 0, or EINVAL
// for a null path or a drive (there are none here), or ERANGE when the whole would not fit;
// path is then empty.
int MakePath(char* path, const char* drive, const char* dir, const char* fname, const char* ext);
