// Language files (".tfd"): one text per key, read at start-up into a plug-in's language table.
// Both plug-ins read them here; each has its own table of languages and files and its own limit
// on the length of a value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

struct LanguageEntry {
    char section[64]; // "[NAME]" of the section line above, or empty
    char key[64];     // "<kKey>", brackets included
    char value[512];  // escapes already replaced
};

// The longest value a record holds; a plug-in may keep its values shorter.
constexpr size_t kLanguageValueLimit = sizeof(LanguageEntry::value) - 1;

// A line is read in pieces of at most this many characters; each piece counts as a line.
constexpr size_t kLanguageLinePiece = 575;

// Reads the next piece of a line as the C runtime's text mode would on Windows (CR LF read as
// LF), at most kLanguageLinePiece characters, the line feed kept. Returns the piece's length in
// bytes (zero bytes included), 0 at the end.
size_t ReadLanguageLinePiece(FILE* file, char (&buffer)[kLanguageLinePiece + 1]);

enum class LanguageLine { Ignored, Section, Entry, EmptyEntry, Invalid };

// Classifies one piece. Section: section receives the new section text. Entry: entry gets its
// key and value, cut at valueLimit bytes on a whole character (the caller fills the section).
// Invalid: an entry line without '='.
LanguageLine ParseLanguageLine(const char* line, char (&section)[64], LanguageEntry* entry,
                               size_t valueLimit = kLanguageValueLimit);

// Reads an open language file into a growable block of LanguageEntry records, as
// ReadLanguageFileAt does. A file whose bytes are not all UTF-8 is malformed.
int32_t ReadLanguageStream(FILE* file, void** block, int32_t* count,
                           size_t valueLimit = kLanguageValueLimit);

// Reads the file at path into a growable block of LanguageEntry records. Returns 0, or 0x7004
// for a file that cannot be opened or is malformed, or an error raised while storing; on any
// failure the block is freed and *block and *count are cleared.
int32_t ReadLanguageFileAt(const char* path, void** block, int32_t* count,
                           size_t valueLimit = kLanguageValueLimit);

// A plug-in's languages: the host locale that selects each, its name and its file.
struct LanguageFileRow {
    const char* locale; // "ja_JP"
    const char* name;   // "JAPANESE"
    const char* file;   // "Japanese.tfd"
};

// The name of the first row of the locale (compared exactly); "ENGLISH" for any other locale.
const char* FindLanguageName(const LanguageFileRow* rows, size_t count, const char* locale);
// The file of the row of that name; nullptr for a name not in the rows.
const char* FindLanguageFile(const LanguageFileRow* rows, size_t count, const char* name);

// Copies text into buffer of size bytes, cut at a whole UTF-8 character when it does not fit.
void CopyWholeText(char* buffer, size_t size, const char* text);

// The value of the first of count records (a block of LanguageEntry) with exactly this key, or
// the key itself.
const char* LookupTranslation(const void* records, int32_t count, const char* key);
