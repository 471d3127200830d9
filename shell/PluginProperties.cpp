// The property list the host reads before it runs any code of the plug-in, and the plug-in's
// version resource, carried in the same list as a property of its own vendor.
#include "PluginProperties.h"

namespace {

// clang-format off
const unsigned char kPropertyListBytes[] = {
    SP_PIPL_LE16(kPIPLHeaderWord), SP_PIPL_LE32(kPIPLListVersion), SP_PIPL_LE32(4),
    // {vendor, key, id, length, data}
    SP_PIPL_LE32(kADBEVendor), SP_PIPL_LE32(kKindProperty), SP_PIPL_LE32(0), SP_PIPL_LE32(4),
    SP_PIPL_LE32(kSPPluginKind),
    SP_PIPL_LE32(kADBEVendor), SP_PIPL_LE32(kInterfaceVersionProperty), SP_PIPL_LE32(0),
    SP_PIPL_LE32(4), SP_PIPL_LE32(kSPInterfaceVersion),
    SP_PIPL_LE32(kADBEVendor), SP_PIPL_LE32(kEntryPointProperty), SP_PIPL_LE32(0),
    SP_PIPL_LE32(12), 'P', 'l', 'u', 'g', 'i', 'n', 'M', 'a', 'i', 'n', 0, 0,
    // The version resource: file and product version, then the description, product name,
    // company and legal notice. Hosts read only their own vendor's properties.
    SP_PIPL_LE32(kQuillmarchVendor), SP_PIPL_LE32(kVersionResourceProperty), SP_PIPL_LE32(0),
    SP_PIPL_LE32(67),
    SP_PIPL_LE16(1), SP_PIPL_LE16(4), SP_PIPL_LE16(2), SP_PIPL_LE16(0),
    SP_PIPL_LE16(1), SP_PIPL_LE16(4), SP_PIPL_LE16(2), SP_PIPL_LE16(0),
    'p', 'l', 'u', 'g', 'i', 'n', 0,
    'Q', 'u', 'i', 'l', 'l', 'm', 'a', 'r', 'c', 'h', 'T', 'o', 'o', 'l', 's', 0,
    'O', 'r', 'v', 'a', 'n', 'e', 0,
    'C', 'o', 'p', 'y', 'r', 'i', 'g', 'h', 't', ' ', '(', 'C', ')', ' ',
    'O', 'r', 'v', 'a', 'n', 'e', 0,
    0, // padding to four bytes
};
// clang-format on

} // namespace

extern "C" __attribute__((visibility("default")))
const SPPropertyListResource PluginPropertyList = {kPIPLResourceID, sizeof kPropertyListBytes,
                                                   kPropertyListBytes};
