#include "TraceLanguage.h"

#include <cstring>
#include <iterator>

#include "ErrorTrap.h"
#include "LanguageFile.h"
#include "MemoryBlocks.h"
#include "TraceErrors.h"
#include "TraceGlobals.h"
#include "TraceSuites.h"

namespace {

constexpr size_t kLanguageNameSize = 32;
constexpr size_t kPathBufferSize = 1024;

// This plug-in's names for the two Chinese languages differ from the main plug-in's.
constexpr LanguageFileRow kLanguages[] = {
    {"en_US", "ENGLISH", "QMTrace-English.tfd"},
    {"fr_FR", "FRENCH", "QMTrace-French.tfd"},
    {"de_DE", "GERMAN", "QMTrace-German.tfd"},
    {"it_IT", "ITALIAN", "QMTrace-Italian.tfd"},
    {"es_ES", "SPANISH", "QMTrace-Spanish.tfd"},
    {"pt_PT", "PORTUGUESE", "QMTrace-Portuguese.tfd"},
    {"ru_RU", "RUSSIAN", "QMTrace-Russian.tfd"},
    {"ja_JP", "JAPANESE", "QMTrace-Japanese.tfd"},
    {"ko_KR", "KOREAN", "QMTrace-Korea.tfd"},
    {"zh_CN", "SIMP_CHINESE", "QMTrace-SimplifiedChinese.tfd"},
    {"zh_TW", "TRAD_CHINESE", "QMTrace-TraditionalChinese.tfd"},
};

void AppendOrRaise(char* buffer, size_t size, const char* text) {
    size_t used = std::strlen(buffer);
    size_t length = std::strlen(text);
    if (used + length >= size) {
        RaiseError(kSPBufferTooSmallError);
    }
    std::memcpy(buffer + used, text, length + 1);
}

void ClearRecords() {
    FreeBlockMemory(gTraceGlobals->languageTable);
    gTraceGlobals->languageTable = nullptr;
    gTraceGlobals->languageCount = 0;
}

} // namespace

const char* GetLanguageFileName(const char* languageName) {
    return FindLanguageFile(kLanguages, std::size(kLanguages), languageName);
}

int32_t GetHostLanguageName(char* buffer) {
    return RunGuarded([&]() -> int32_t {
        AIUnicodeStringRef code = nullptr;
        RaiseError(sAIStringFormatUtils->GetLocaleInfo(kAILocaleIdentifier, &code));
        char locale[16] = "";
        const AIErr error = sAIUnicodeString->GetPlatformString(code, locale, sizeof locale);
        sAIUnicodeString->Dispose(code);
        // A locale that does not fit is none of the table's.
        const char* name = error == 0 ? FindLanguageName(kLanguages, std::size(kLanguages), locale)
                                      : "ENGLISH";
        std::strncpy(buffer, name, kLanguageNameSize - 1);
        buffer[kLanguageNameSize - 1] = '\0';
        return 0;
    });
}

int32_t GetLanguageFilePath(const char* languageName, char* buffer) {
    return RunGuarded([&]() -> int32_t {
        SPPlatformFileSpecification file{};
        RaiseError(sSPPlugins->GetPluginFileSpecification(gTraceGlobals->pluginRef, &file));
        file.path[kSPMaxPathLength - 1] = L'\0';
        RaiseError(WideToMultiByte(file.path, buffer, kPathBufferSize));
        char* slash = std::strrchr(buffer, '/');
        if (slash != nullptr) {
            slash[1] = '\0';
        } else {
            buffer[0] = '\0';
        }
        const char* fileName = GetLanguageFileName(languageName);
        if (fileName == nullptr) {
            RaiseError(kTraceLanguageFileError);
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
        result = ReadLanguageFileAt(path, &gTraceGlobals->languageTable,
                                    &gTraceGlobals->languageCount, kTraceValueLimit);
    }
    if (result != 0) {
        ClearRecords();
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
                gTraceGlobals->languageName[0] = '\0';
                RaiseError(kTraceLanguageFileError);
            }
        }
        std::memcpy(gTraceGlobals->languageName, name, sizeof name);
        return 0;
    });
}

const char* Translate(const char* key) {
    if (gTraceGlobals == nullptr) {
        return key;
    }
    return LookupTranslation(gTraceGlobals->languageTable, gTraceGlobals->languageCount, key);
}

int CompareTranslations(const char* key1, const char* key2) {
    int order = std::strcmp(Translate(key1), Translate(key2));
    return (order > 0) - (order < 0);
}

void CopyTranslation(char* buffer, size_t size, const char* key) {
    CopyWholeText(buffer, size, Translate(key));
}
