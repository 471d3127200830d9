// Fuzz target for the main plug-in's language-file reader: any bytes either read as a table of
// bounded, terminated UTF-8 entries or are refused as a whole with the table freed.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "AIBlock.h"
#include "ErrorCodes.h"
#include "LanguageFile.h"
#include "MemoryBlocks.h"

#ifdef QM_FUZZ_STANDALONE
AIBlockSuite* sAIBlock = nullptr; // in the plug-in, its import table holds it
#else
extern AIBlockSuite* sAIBlock;
#endif

namespace {

std::map<void*, size_t> gLive;

AIErr Allocate(size_t size, void** block) {
    *block = std::calloc(1, size ? size : 1);
    gLive[*block] = size;
    return 0;
}
AIErr Dispose(void* block) {
    if (gLive.erase(block) == 0) std::abort();
    std::free(block);
    return 0;
}
AIErr Reallocate(void* block, size_t size, void** out) {
    auto it = gLive.find(block);
    if (it == gLive.end()) std::abort();
    void* grown = std::calloc(1, size);
    std::memcpy(grown, block, it->second < size ? it->second : size);
    gLive.erase(it);
    std::free(block);
    gLive[grown] = size;
    *out = grown;
    return 0;
}
AIErr Size(void* block, size_t* size) {
    auto it = gLive.find(block);
    if (it == gLive.end()) std::abort();
    *size = it->second;
    return 0;
}
AIBlockSuite gSuite = {Allocate, Dispose, Reallocate, Size};

void Check(bool ok) {
    if (!ok) std::abort();
}

bool Terminated(const char* text, size_t size) {
    return std::memchr(text, 0, size) != nullptr;
}

// Whether a terminated text is whole UTF-8 characters, decoded here on its own terms.
bool IsUtf8(const char* text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        int extra = *p < 0x80 ? 0 : *p >> 5 == 6 ? 1 : *p >> 4 == 14 ? 2 : *p >> 3 == 30 ? 3 : -1;
        if (extra < 0) return false;
        uint32_t code = extra == 0 ? *p : *p & (0x3F >> extra);
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80) return false;
            code = code << 6 | (p[i] & 0x3F);
        }
        const uint32_t least[] = {0, 0x80, 0x800, 0x10000};
        if (code < least[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        p += extra + 1;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    AIBlockSuite* saved = sAIBlock;
    sAIBlock = &gSuite;
    static char empty[1];
    FILE* file =
        size > 0 ? fmemopen(const_cast<uint8_t*>(data), size, "r") : fmemopen(empty, 1, "r");
    if (file == nullptr) std::abort();
    void* block = nullptr;
    int32_t count = -1;
    int32_t result = ReadLanguageStream(file, &block, &count);
    std::fclose(file);
    if (result != 0) {
        Check(result == kLanguageFileError && block == nullptr && count == 0 && gLive.empty());
    } else {
        const auto* entries = static_cast<const LanguageEntry*>(block);
        for (int32_t i = 0; i < count; ++i) {
            const LanguageEntry& e = entries[i];
            Check(Terminated(e.section, sizeof e.section) && Terminated(e.key, sizeof e.key) &&
                  Terminated(e.value, sizeof e.value));
            Check(e.key[0] == '<' && std::strchr(e.key, '=') == nullptr);
            Check(e.section[0] == '\0' || e.section[0] == '[');
            // The texts go to the host and the controls as UTF-8.
            Check(IsUtf8(e.section) && IsUtf8(e.key) && IsUtf8(e.value));
        }
        Check(FreeBlockMemory(block) == 0 && gLive.empty());
    }
    sAIBlock = saved;
    return 0;
}
