// The news data file "VEZivideDave.dat" in the data folder: the items with the user's marks.
//
// Layout, little-endian: a 4-byte count, then per item a 4-byte confirmed value and four
// archive strings (release date, title, details, URL). An archive string is the Unicode tag
// FF FE FF, its length in UTF-16 code units (one byte up to 254; else FF and 16 bits up to
// 0xFFFD; else FF FF FF and 32 bits) and the UTF-16LE code units. A string without the tag
// holds narrow (UTF-8) bytes with its length coded the same way.
#pragma once

#include "news_types.h"

#include <cstdint>
#include <string>
#include <vector>

constexpr size_t kMaxInfoPath = 259;

std::string InfoFilePath(const std::string& data_folder);

std::string WriteInfoArchive(const std::vector<InfoItem>& items);
// 0, or kErrHandleEof for a file that ends early, kErrInvalidData for a corrupt one; on
// failure `items` holds the whole records read before the fault.
int32_t ReadInfoArchive(const std::string& bytes, std::vector<InfoItem>& items);

// Reads the stored items. No file or no folder: no items and 0. A damaged file (cut short,
// corrupt or far too large) gives the records read before the fault and 0: the damaged file
// is kept beside it as "VEZivideDave.dat.damaged" (".damaged.2" and on when that exists) and
// the records read take its place. Other failures, and a damaged file that cannot be kept,
// show message 134 and return the code.
int32_t LoadInfoFile(NewsAppData& app, const NewsUi& ui);
// Writes the current items through a temporary file renamed over the old one, after making
// the data folder and its parents. A failure shows message 134, returns the code and leaves
// the old file as it was.
int32_t SaveInfoFile(const NewsAppData& app, const NewsUi& ui);
