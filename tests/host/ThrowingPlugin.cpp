// A plug-in that lets an exception out of its entry point on every message after start-up,
// to show that the host stops it there.
#include "HostAPI.h"

#include <cstring>
#include <stdexcept>

namespace {

const unsigned char kPipl[] = {SP_PIPL_LE16(kPIPLHeaderWord),
                               SP_PIPL_LE32(kPIPLListVersion),
                               SP_PIPL_LE32(3),
                               SP_PIPL_LE32(kADBEVendor),
                               SP_PIPL_LE32(kKindProperty),
                               SP_PIPL_LE32(0),
                               SP_PIPL_LE32(4),
                               SP_PIPL_LE32(kSPPluginKind),
                               SP_PIPL_LE32(kADBEVendor),
                               SP_PIPL_LE32(kInterfaceVersionProperty),
                               SP_PIPL_LE32(0),
                               SP_PIPL_LE32(4),
                               SP_PIPL_LE32(kSPInterfaceVersion),
                               SP_PIPL_LE32(kADBEVendor),
                               SP_PIPL_LE32(kEntryPointProperty),
                               SP_PIPL_LE32(0),
                               SP_PIPL_LE32(12),
                               'P',
                               'l',
                               'u',
                               'g',
                               'i',
                               'n',
                               'M',
                               'a',
                               'i',
                               'n',
                               0,
                               0};

} // namespace

extern "C" __attribute__((visibility("default")))
const SPPropertyListResource PluginPropertyList = {kPIPLResourceID, sizeof kPipl, kPipl};

extern "C" __attribute__((visibility("default"))) SPErr PluginMain(const char* caller,
                                                                   const char* selector, void*) {
    if (std::strcmp(caller, kSPInterfaceCaller) == 0 &&
        std::strcmp(selector, kSPInterfaceStartupSelector) == 0)
        return 0;
    throw std::runtime_error("escaped");
}
