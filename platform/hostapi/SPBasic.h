/* "SP Basic Suite": suite acquisition, string comparison and plain memory.
 * Every message a plug-in receives carries this suite (SPMessageData.basic). */
#ifndef QM_SPBASIC_H
#define QM_SPBASIC_H

#include "SPTypes.h"

#define kSPBasicSuite "SP Basic Suite"
#define kSPBasicSuiteVersion 4

typedef struct SPBasicSuite {
    /* Fills *suite with the function table of (name, version), exact version only. On failure
     * *suite is set null and kSPSuiteNotFoundError is returned. */
    SPErr (*AcquireSuite)(const char* name, ASInt32 version, const void** suite);
    /* Ends one acquisition of (name, version); kSPSuiteNotFoundError for a suite the host does
     * not serve at that version, kSPSuiteNotAcquiredError when none is outstanding. */
    SPErr (*ReleaseSuite)(const char* name, ASInt32 version);
    /* Byte comparison of two C strings; true when equal. Not an error code. */
    SPBoolean (*IsEqual)(const char* token1, const char* token2);
    /* Zero-filled block of size bytes. */
    SPErr (*AllocateBlock)(size_t size, void** block);
    SPErr (*FreeBlock)(void* block);
    /* Resizes a block of AllocateBlock; the block may move. */
    SPErr (*ReallocateBlock)(void* block, size_t newSize, void** newBlock);
    /* Stands in for slots a host leaves empty; returns kSPUnimplementedError. */
    SPErr (*Undefined)(void);
} SPBasicSuite;

#endif
