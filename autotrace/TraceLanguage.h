// The auto-trace plug-in's texts: its own language files ("QMTrace-English.tfd" and the rest in
// Language/ beside the plug-in), chosen from the host's locale, read by the shared reader with
// values of at most 255 bytes into TraceGlobals.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t kTraceValueLimit = 255;

// Reads the language of the host's locale, else English, into TraceGlobals and stores the
// language's name. Returns 0, or 0x7004 when no file could be read (the name is then empty).
int32_t LoadLanguage();
// The language name for the host's locale (AI String Format Utils) into buffer (32 bytes).
int32_t GetHostLanguageName(char* buffer);
// "QMTrace-English.tfd" for "ENGLISH"; nullptr for a name without a file.
const char* GetLanguageFileName(const char* languageName);
// The full path of the language's file into buffer (1024 bytes); 0x7004 for a name without one.
int32_t GetLanguageFilePath(const char* languageName, char* buffer);
// Fills the records from the language's file; 1 on success, 0 on any failure (no records).
int32_t ReadLanguageFile(const char* languageName);

// The value of the first record with exactly this key, or the key itself.
const char* Translate(const char* key);
// -1, 0 or 1: the two keys' translations compared byte by byte.
int CompareTranslations(const char* key1, const char* key2);
// The key's translation into buffer of size bytes, cut at a whole UTF-8 character.
void CopyTranslation(char* buffer, size_t size, const char* key);
