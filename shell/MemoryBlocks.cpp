#include "MemoryBlocks.h"

#include <cstring>
#include <limits>

#include "AIBlock.h"
#include "ErrorTrap.h"

extern AIBlockSuite* sAIBlock; // the plug-in's import table fills it

namespace {
constexpr size_t kGrowRecords = 5;
}

int32_t AppendRecord(const void* record, void** block, size_t size, int32_t index) {
    return RunGuarded([&]() -> int32_t {
        constexpr size_t kMax = std::numeric_limits<size_t>::max();
        if (index < 0 || size == 0 || size > kMax / kGrowRecords ||
            static_cast<size_t>(index) + 1 > kMax / size - kGrowRecords) {
            RaiseError(kSPBadParameterError);
        }
        size_t capacity = 0;
        if (*block != nullptr) {
            RaiseError(sAIBlock->SizeOfMemoryBlock(*block, &capacity));
        }
        const size_t needed = size * (static_cast<size_t>(index) + 1);
        if (capacity <= needed) {
            // Whole steps of five records, enough for any index.
            size_t steps = (needed - capacity) / (size * kGrowRecords) + 1;
            size_t newCapacity = capacity + steps * size * kGrowRecords;
            if (*block == nullptr) {
                RaiseError(sAIBlock->AllocateBlock(newCapacity, block));
            } else {
                void* grown = nullptr;
                RaiseError(sAIBlock->ReallocateBlock(*block, newCapacity, &grown));
                *block = grown;
            }
        }
        std::memcpy(static_cast<char*>(*block) + size * static_cast<size_t>(index), record, size);
        return 0;
    });
}

int32_t FreeBlockMemory(void* block) {
    return RunGuarded([&]() -> int32_t {
        if (block != nullptr) {
            RaiseError(sAIBlock->DisposeBlock(block));
        }
        return 0;
    });
}

void* PathMemoryAllocate(size_t size) {
    void* block = nullptr;
    if (sAIBlock->AllocateBlock(size, &block) != 0) {
        return nullptr;
    }
    return block;
}

void PathMemoryFree(void* block) {
    if (block != nullptr) {
        sAIBlock->DisposeBlock(block);
    }
}

unsigned char* CToPascalString(char* buffer) {
    size_t length = std::strlen(buffer);
    if (length >= 256) {
        return nullptr;
    }
    std::memmove(buffer + 1, buffer, length);
    buffer[0] = static_cast<char>(length);
    return reinterpret_cast<unsigned char*>(buffer);
}

int32_t WideToMultiByte(const wchar_t* wide, char* narrow, size_t narrowSize) {
    if (narrowSize == 0) {
        return kSPBufferTooSmallError;
    }
    size_t out = 0;
    for (const wchar_t* p = wide; *p != L'\0'; ++p) {
        uint32_t c = static_cast<uint32_t>(*p);
        char bytes[4];
        size_t count;
        if (c >= 0xD800 && c <= 0xDFFF) {
            narrow[0] = '\0';
            return kAIConversionErr;
        }
        if (c < 0x80) {
            bytes[0] = static_cast<char>(c);
            count = 1;
        } else if (c < 0x800) {
            bytes[0] = static_cast<char>(0xC0 | (c >> 6));
            bytes[1] = static_cast<char>(0x80 | (c & 0x3F));
            count = 2;
        } else if (c < 0x10000) {
            bytes[0] = static_cast<char>(0xE0 | (c >> 12));
            bytes[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            bytes[2] = static_cast<char>(0x80 | (c & 0x3F));
            count = 3;
        } else if (c <= 0x10FFFF) {
            bytes[0] = static_cast<char>(0xF0 | (c >> 18));
            bytes[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            bytes[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            bytes[3] = static_cast<char>(0x80 | (c & 0x3F));
            count = 4;
        } else {
            narrow[0] = '\0';
            return kAIConversionErr;
        }
        if (out + count >= narrowSize) {
            narrow[0] = '\0';
            return kSPBufferTooSmallError;
        }
        std::memcpy(narrow + out, bytes, count);
        out += count;
    }
    narrow[out] = '\0';
    return 0;
}
