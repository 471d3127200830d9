// The AI MdMemory Suite: served whole so that plug-ins importing it start; the plug-ins take
// their memory from the block suites, so no handle operation is offered and every slot answers
// kSPUnimplementedError.
#include "ServedCall.h"
#include "suites/Suites.h"

namespace {
AIMdMemorySuite suite;
} // namespace

void RegisterMdMemorySuite(Host& host) {
    QM_SERVE_NOT_OFFERED(kAIMdMemorySuite, suite, MdMemoryNewHandle);
    QM_SERVE_NOT_OFFERED(kAIMdMemorySuite, suite, MdMemoryDisposeHandle);
    QM_SERVE_NOT_OFFERED(kAIMdMemorySuite, suite, MdMemoryGetSize);
    QM_SERVE_NOT_OFFERED(kAIMdMemorySuite, suite, MdMemoryResize);
    QM_SERVE_NOT_OFFERED(kAIMdMemorySuite, suite, MdMemoryLock);
    QM_SERVE_NOT_OFFERED(kAIMdMemorySuite, suite, MdMemoryUnLock);
    ServeSuite(host, kAIMdMemorySuite, {3, 3, 3, 3}, {Layout(suite)});
}
