#include "LanguageFile.h"

#include <cstring>

#include "ErrorCodes.h"
#include "ErrorTrap.h"
#include "MemoryBlocks.h"

namespace {

// The number of continuation bytes a UTF-8 lead byte announces; -1 for a byte that is none.
int ContinuationBytes(unsigned char lead) {
    if (lead < 0x80) return 0;
    if (lead >= 0xC2 && lead <= 0xDF) return 1;
    if (lead >= 0xE0 && lead <= 0xEF) return 2;
    if (lead >= 0xF0 && lead <= 0xF4) return 3;
    return -1;
}

// Copies at most limit bytes of text, never ending inside a UTF-8 character: neither where the
// limit cuts nor where the line was cut into pieces.
void CopyWholeCharacters(char* out, const char* text, size_t length, size_t limit) {
    if (length > limit) {
        length = limit;
    }
    size_t lead = length;
    while (lead > 0 && length - lead < 3 &&
           (static_cast<unsigned char>(text[lead - 1]) & 0xC0) == 0x80) {
        --lead;
    }
    if (lead > 0 && ContinuationBytes(static_cast<unsigned char>(text[lead - 1])) >
                        static_cast<int>(length - lead)) {
        length = lead - 1;
    }
    std::memcpy(out, text, length);
    out[length] = '\0';
}

// Checks that bytes read piece by piece are UTF-8: a character may straddle two pieces.
struct Utf8Check {
    int pending = 0;                       // continuation bytes still to come
    unsigned char low = 0x80, high = 0xBF; // the range of the next one

    bool Feed(const char* bytes, size_t length) {
        for (size_t i = 0; i < length; ++i) {
            auto byte = static_cast<unsigned char>(bytes[i]);
            if (pending > 0) {
                if (byte < low || byte > high) {
                    return false;
                }
                low = 0x80;
                high = 0xBF;
                --pending;
                continue;
            }
            pending = ContinuationBytes(byte);
            if (pending < 0) {
                return false;
            }
            // No overlong forms, no surrogate halves, nothing beyond U+10FFFF.
            if (byte == 0xE0) low = 0xA0;
            if (byte == 0xED) high = 0x9F;
            if (byte == 0xF0) low = 0x90;
            if (byte == 0xF4) high = 0x8F;
        }
        return true;
    }
};

// "\n" becomes CR LF, then "\t" becomes a tab. Neither lengthens the text.
void ReplaceEscapes(char* value) {
    size_t length = std::strlen(value);
    for (size_t i = 0; i + 1 < length; ++i) {
        if (value[i] == '\\' && value[i + 1] == 'n') {
            value[i] = '\r';
            value[i + 1] = '\n';
            ++i;
        }
    }
    size_t out = 0;
    for (size_t i = 0; i < length; ++i) {
        if (value[i] == '\\' && i + 1 < length && value[i + 1] == 't') {
            value[out++] = '\t';
            ++i;
        } else {
            value[out++] = value[i];
        }
    }
    value[out] = '\0';
}

} // namespace

size_t ReadLanguageLinePiece(FILE* file, char (&buffer)[kLanguageLinePiece + 1]) {
    size_t length = 0;
    while (length < kLanguageLinePiece) {
        int c = std::fgetc(file);
        if (c == EOF) {
            break;
        }
        if (c == '\r') {
            int next = std::fgetc(file);
            if (next == '\n') {
                c = '\n';
            } else if (next != EOF) {
                std::ungetc(next, file);
            }
        }
        buffer[length++] = static_cast<char>(c);
        if (c == '\n') {
            break;
        }
    }
    buffer[length] = '\0';
    return length;
}

LanguageLine ParseLanguageLine(const char* piece, char (&section)[64], LanguageEntry* entry,
                               size_t valueLimit) {
    // The piece ends at its first zero byte, as a C string would.
    const char* line = piece;
    size_t length = std::strlen(line);
    if (length > 0 && line[length - 1] == '\n') {
        --length;
    }
    if (length > 0 && line[0] == '\r') {
        ++line;
        --length;
    }
    if (length >= 4 && std::strncmp(line, "<!--", 4) == 0) {
        return LanguageLine::Ignored;
    }
    if (length > 0 && line[0] == '[') {
        const void* close = std::memchr(line, ']', length);
        size_t sectionLength = close ? static_cast<const char*>(close) - line + 1 : length;
        CopyWholeCharacters(section, line, sectionLength, sizeof section - 1);
        return LanguageLine::Section;
    }
    if (length == 0 || line[0] != '<') {
        return LanguageLine::Ignored;
    }
    const void* equals = std::memchr(line, '=', length);
    if (equals == nullptr) {
        return LanguageLine::Invalid;
    }
    size_t keyLength = static_cast<const char*>(equals) - line;
    const char* value = line + keyLength + 1;
    size_t valueLength = length - keyLength - 1;
    if (valueLength == 0) {
        return LanguageLine::EmptyEntry;
    }
    CopyWholeCharacters(entry->key, line, keyLength, sizeof entry->key - 1);
    CopyWholeCharacters(entry->value, value, valueLength,
                        valueLimit < kLanguageValueLimit ? valueLimit : kLanguageValueLimit);
    ReplaceEscapes(entry->value);
    return LanguageLine::Entry;
}

int32_t ReadLanguageStream(FILE* file, void** block, int32_t* count, size_t valueLimit) {
    int32_t result = RunGuarded([&]() -> int32_t {
        *count = 0;
        char section[64] = "";
        char piece[kLanguageLinePiece + 1];
        Utf8Check utf8;
        while (size_t length = ReadLanguageLinePiece(file, piece)) {
            // Texts reach the host and the controls converted from UTF-8: other bytes
            // anywhere make the file invalid, so that start-up falls back to English.
            if (!utf8.Feed(piece, length)) {
                RaiseError(kLanguageFileError);
            }
            LanguageEntry entry{};
            switch (ParseLanguageLine(piece, section, &entry, valueLimit)) {
            case LanguageLine::Invalid:
                RaiseError(kLanguageFileError);
                break;
            case LanguageLine::Entry:
                std::memcpy(entry.section, section, sizeof entry.section);
                RaiseError(AppendRecord(&entry, block, sizeof entry, *count));
                ++*count;
                break;
            default:
                break;
            }
        }
        if (std::ferror(file) || utf8.pending > 0) {
            RaiseError(kLanguageFileError);
        }
        return 0;
    });
    if (result != 0) {
        FreeBlockMemory(*block);
        *block = nullptr;
        *count = 0;
    }
    return result;
}

int32_t ReadLanguageFileAt(const char* path, void** block, int32_t* count, size_t valueLimit) {
    FILE* file = std::fopen(path, "r");
    if (file == nullptr) {
        FreeBlockMemory(*block);
        *block = nullptr;
        *count = 0;
        return kLanguageFileError;
    }
    int32_t result = ReadLanguageStream(file, block, count, valueLimit);
    std::fclose(file);
    return result;
}

const char* FindLanguageName(const LanguageFileRow* rows, size_t count, const char* locale) {
    for (size_t i = 0; i < count; ++i) {
        if (std::strcmp(rows[i].locale, locale) == 0) {
            return rows[i].name;
        }
    }
    return "ENGLISH";
}

const char* FindLanguageFile(const LanguageFileRow* rows, size_t count, const char* name) {
    for (size_t i = 0; i < count; ++i) {
        if (std::strcmp(rows[i].name, name) == 0) {
            return rows[i].file;
        }
    }
    return nullptr;
}

void CopyWholeText(char* buffer, size_t size, const char* text) {
    if (size == 0) {
        return;
    }
    size_t length = std::strlen(text);
    if (length >= size) {
        length = size - 1;
        while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) {
            --length;
        }
    }
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
}

const char* LookupTranslation(const void* records, int32_t count, const char* key) {
    const auto* table = static_cast<const LanguageEntry*>(records);
    for (int32_t i = 0; table != nullptr && i < count; ++i) {
        if (std::strcmp(table[i].key, key) == 0) {
            return table[i].value;
        }
    }
    return key;
}
