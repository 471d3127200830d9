// The language table of the main plug-in: loading it for the host's locale and looking texts
// up by key.
#pragma once

#include <cstddef>
#include <cstdint>

#include "LanguageFile.h"

// Language names by host locale ("ja_JP" -> "JAPANESE"); any other locale gives "ENGLISH".
const char* LanguageNameForLocale(const char* locale);
// "English.tfd" for "ENGLISH"; nullptr for a name not in the table.
const char* GetLanguageFileName(const char* languageName);

// Reads the language file for the host's locale, else the English one, into PluginGlobals.
// Returns 0, or 0x7004 when neither can be read.
int32_t LoadLanguage();
// The language name for the host's locale into buffer (32 bytes).
int32_t GetHostLanguageName(char* buffer);
// The full path of the language file "Language/<file>" beside the plug-in, into buffer
// (1024 bytes). 0x7004 for a language name that has no file.
int32_t GetLanguageFilePath(const char* languageName, char* buffer);
// Fills the table from the language's file; 1 on success, 0 on any failure (table empty).
int32_t ReadLanguageFile(const char* languageName);

// The value of the first entry with exactly this key, or the key itself.
const char* Translate(const char* key);
// The key of the first entry of section whose value is text, or text itself.
const char* FindKeyForText(const char* section, const char* text);
// strcmp of the two keys' translations.
int CompareTranslations(const char* key1, const char* key2);
// The key's translation into buffer of size bytes, cut at a whole UTF-8 character.
void CopyTranslation(char* buffer, size_t size, const char* key);
