#include "Language.h"

#include <cstring>
#include <iterator>

#include "ErrorCodes.h"
#include "ErrorTrap.h"
#include "MemoryBlocks.h"
#include "PluginGlobals.h"
#include "SuitePointers.h"

namespace {

constexpr size_t kLanguageNameSize = 32;
constexpr size_t kLocaleBufferSize = 34;
constexpr size_t kPathBufferSize = 1024;

constexpr LanguageFileRow kLanguages[] = {
    {"en_US", "ENGLISH", "English.tfd"},
    {"fr_FR", "FRENCH", "French.tfd"},
    {"de_DE", "GERMAN", "German.tfd"},
    {"it_IT", "ITALIAN", "Italian.tfd"},
    {"es_ES", "SPANISH", "Spanish.tfd"},
    {"ru_RU", "RUSSIAN", "Russian.tfd"},
    {"pt_PT", "PORTUGUESE", "Portuguese.tfd"},
    {"ja_JP", "JAPANESE", "Japanese.tfd"},
    {"ko_KR", "KOREAN", "Korean.tfd"},
    {"zh_CN", "SIMPLIFIEDCHINESE", "SimplifiedChinese.tfd"},
    {"zh_TW", "TRADITIONALCHINESE", "TraditionalChinese.tfd"},
};

const LanguageEntry* TableBegin() {
    if (gPluginGlobals == nullptr || gPluginGlobals->languageTable == nullptr) {
        return nullptr;
    }
    return static_cast<const LanguageEntry*>(gPluginGlobals->languageTable);
}

// Appends text to buffer (of size bytes) or raises when it does not fit.
void AppendOrRaise(char* buffer, size_t size, const char* text) {
    size_t used = std::strlen(buffer);
    size_t length = std::strlen(text);
    if (used + length >= size) {
        RaiseError(kSPBufferTooSmallError);
    }
    std::memcpy(buffer + used, text, length + 1);
}

} // namespace

const char* LanguageNameForLocale(const char* locale) {
    return FindLanguageName(kLanguages, std::size(kLanguages), locale);
}

const char* GetLanguageFileName(const char* languageName) {
    return FindLanguageFile(kLanguages, std::size(kLanguages), languageName);
}

int32_t GetHostLanguageName(char* buffer) {
    return RunGuarded([&]() -> int32_t {
        char locale[kLocaleBufferSize] = "";
        sADMHost->GetLocale(locale);
        locale[kLocaleBufferSize - 1] = '\0';
        std::strncpy(buffer, LanguageNameForLocale(locale), kLanguageNameSize - 1);
        buffer[kLanguageNameSize - 1] = '\0';
        return 0;
    });
}

int32_t GetLanguageFilePath(const char* languageName, char* buffer) {
    return RunGuarded([&]() -> int32_t {
        SPPlatformFileSpecification file{};
        RaiseError(sSPPlugins->GetPluginFileSpecification(gPluginGlobals->pluginRef, &file));
        file.path[kSPMaxPathLength - 1] = L'\0';
        RaiseError(WideToMultiByte(file.path, buffer, kPathBufferSize));
        // Once through a host string and back, as every path the host hands out is.
        AIUnicodeStringRef path = nullptr;
        RaiseError(sAIUnicodeString->NewFromPlatform(buffer, &path));
        AIErr error = sAIUnicodeString->GetPlatformString(path, buffer, kPathBufferSize);
        sAIUnicodeString->Dispose(path);
        RaiseError(error);
        char* slash = std::strrchr(buffer, '/');
        if (slash != nullptr) {
            slash[1] = '\0';
        } else {
            buffer[0] = '\0';
        }
        const char* fileName = GetLanguageFileName(languageName);
        if (fileName == nullptr) {
            RaiseError(kLanguageFileError);
        }
        AppendOrRaise(buffer, kPathBufferSize, "Language/");
        AppendOrRaise(buffer, kPathBufferSize, fileName);
        return 0;
    });
}

int32_t ReadLanguageFile(const char* languageName) {
    char path[kPathBufferSize] = "";
    int32_t result = GetLanguageFilePath(languageName, path);
    if (result == 0) {
        result = ReadLanguageFileAt(path, &gPluginGlobals->languageTable,
                                    &gPluginGlobals->languageCount);
    }
    if (result != 0) {
        FreeBlockMemory(gPluginGlobals->languageTable);
        gPluginGlobals->languageTable = nullptr;
        gPluginGlobals->languageCount = 0;
        return 0;
    }
    return 1;
}

int32_t LoadLanguage() {
    return RunGuarded([&]() -> int32_t {
        char name[kLanguageNameSize] = "";
        RaiseError(GetHostLanguageName(name));
        if (!ReadLanguageFile(name)) {
            std::strcpy(name, "ENGLISH");
            if (!ReadLanguageFile(name)) {
                RaiseError(kLanguageFileError);
            }
        }
        std::memcpy(gPluginGlobals->languageName, name, sizeof name);
        return 0;
    });
}

const char* Translate(const char* key) {
    const LanguageEntry* table = TableBegin();
    return table ? LookupTranslation(table, gPluginGlobals->languageCount, key) : key;
}

const char* FindKeyForText(const char* section, const char* text) {
    const LanguageEntry* table = TableBegin();
    for (int32_t i = 0; table != nullptr && i < gPluginGlobals->languageCount; ++i) {
        if (std::strcmp(table[i].section, section) == 0 && std::strcmp(table[i].value, text) == 0) {
            return table[i].key;
        }
    }
    return text;
}

int CompareTranslations(const char* key1, const char* key2) {
    int order = std::strcmp(Translate(key1), Translate(key2));
    return (order > 0) - (order < 0);
}

void CopyTranslation(char* buffer, size_t size, const char* key) {
    CopyWholeText(buffer, size, Translate(key));
}
