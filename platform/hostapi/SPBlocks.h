/* "SP Blocks Suite": named blocks of memory, zero-filled when allocated. */
#ifndef QM_SPBLOCKS_H
#define QM_SPBLOCKS_H

#include "SPTypes.h"

#define kSPBlocksSuite "SP Blocks Suite"
#define kSPBlocksSuiteVersion 2

typedef struct SPBlocksSuite {
    /* debugName names the block in the host's diagnostics; may be null. */
    SPErr (*AllocateBlock)(size_t size, const char* debugName, void** block);
    /* A null block is allowed and does nothing. */
    SPErr (*FreeBlock)(void* block);
    SPErr (*ReallocateBlock)(void* block, size_t newSize, const char* debugName, void** newBlock);
} SPBlocksSuite;

#endif
