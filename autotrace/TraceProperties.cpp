// The property list the host reads before it runs any code of the plug-in.
#include "PIPL.h"

namespace {

// clang-format off
const unsigned char kPropertyListBytes[] = {
    SP_PIPL_LE16(kPIPLHeaderWord), SP_PIPL_LE32(kPIPLListVersion), SP_PIPL_LE32(3),
    // {vendor, key, id, length, data}
    SP_PIPL_LE32(kADBEVendor), SP_PIPL_LE32(kKindProperty), SP_PIPL_LE32(0), SP_PIPL_LE32(4),
    SP_PIPL_LE32(kSPPluginKind),
    SP_PIPL_LE32(kADBEVendor), SP_PIPL_LE32(kInterfaceVersionProperty), SP_PIPL_LE32(0),
    SP_PIPL_LE32(4), SP_PIPL_LE32(kSPInterfaceVersion),
    SP_PIPL_LE32(kADBEVendor), SP_PIPL_LE32(kEntryPointProperty), SP_PIPL_LE32(0),
    SP_PIPL_LE32(12), 'P', 'l', 'u', 'g', 'i', 'n', 'M', 'a', 'i', 'n', 0, 0,
};
// clang-format on

} // namespace

extern "C" __attribute__((visibility("default")))
const SPPropertyListResource PluginPropertyList = {kPIPLResourceID, sizeof kPropertyListBytes,
                                                   kPropertyListBytes};
