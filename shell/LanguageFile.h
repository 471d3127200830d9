// Language files (".tfd"): one text per key, read at start-up into the language table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

struct LanguageEntry {
    char section[64]; // "[NAME]" of the section line above, or empty
    char key[64];     // "<kKey>", brackets included
    char value[512];  // escapes already replaced
};

// A line is read in pieces of at most this many characters; each piece counts as a line.
constexpr size_t kLanguageLinePiece = 575;

// Reads the next piece of a line as the C runtime's text mode would on Windows (CR LF read as
// LF), at most kLanguageLinePiece characters, the line feed kept. Returns the piece's length in
// bytes (zero bytes included), 0 at the end.
size_t ReadLanguageLinePiece(FILE* file, char (&buffer)[kLanguageLinePiece + 1]);

enum class LanguageLine { Ignored, Section, Entry, EmptyEntry, Invalid };

// Classifies one piece. Section: section receives the new section text. Entry: entry gets its
// key and value (the caller fills the section). Invalid: an entry line without '='.
LanguageLine ParseLanguageLine(const char* line, char (&section)[64], LanguageEntry* entry);

// Reads an open language file into a growable block of LanguageEntry records, as
// ReadLanguageFileAt does. A file whose bytes are not all UTF-8 is malformed.
int32_t ReadLanguageStream(FILE* file, void** block, int32_t* count);

// Reads the file at path into a growable block of LanguageEntry records. Returns 0, or 0x7004
// for a file that cannot be opened or is malformed, or an error raised while storing; on any
// failure the block is freed and *block and *count are cleared.
int32_t ReadLanguageFileAt(const char* path, void** block, int32_t* count);

// Language names by host locale ("ja_JP" -> "JAPANESE"); any other locale gives "ENGLISH".
const char* LanguageNameForLocale(const char* locale);
// "English.tfd" for "ENGLISH"; nullptr for a name not in the table.
const char* GetLanguageFileName(const char* languageName);
