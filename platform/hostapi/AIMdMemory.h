/* "AI MdMemory Suite": movable memory handles of the host. */
#ifndef QM_AIMDMEMORY_H
#define QM_AIMDMEMORY_H

#include "AITypes.h"

#define kAIMdMemorySuite "AI MdMemory Suite"
#define kAIMdMemorySuiteVersion 3

typedef struct _AIMdMemory* AIMdMemoryHandle;

typedef struct AIMdMemorySuite {
    AIErr (*MdMemoryNewHandle)(size_t size, AIMdMemoryHandle* handle);
    AIErr (*MdMemoryDisposeHandle)(AIMdMemoryHandle handle);
    AIErr (*MdMemoryGetSize)(AIMdMemoryHandle handle, size_t* size);
    AIErr (*MdMemoryResize)(AIMdMemoryHandle handle, size_t size);
    AIErr (*MdMemoryLock)(AIMdMemoryHandle handle, void** block);
    AIErr (*MdMemoryUnLock)(AIMdMemoryHandle handle);
} AIMdMemorySuite;

#endif
