/* "AI Block Suite": resizable host memory blocks that know their size. */
#ifndef QM_AIBLOCK_H
#define QM_AIBLOCK_H

#include "AITypes.h"

#define kAIBlockSuite "AI Block Suite"
#define kAIBlockSuiteVersion 4

typedef struct AIBlockSuite {
    /* Zero-filled. */
    AIErr (*AllocateBlock)(size_t size, void** block);
    /* kSPBadParameterError for a null or unknown block. */
    AIErr (*DisposeBlock)(void* block);
    /* The block may move; the bytes it held are kept, new bytes are zero. On failure the old
     * block stays valid. */
    AIErr (*ReallocateBlock)(void* block, size_t newSize, void** newBlock);
    AIErr (*SizeOfMemoryBlock)(void* block, size_t* size);
} AIBlockSuite;

#endif
