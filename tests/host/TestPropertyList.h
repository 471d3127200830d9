/* The property-list bytes of the test plug-ins: kind, interface version and a 12-byte entry
 * name (zero-terminated and padded), given as character lists. */
#ifndef QM_TEST_PROPERTY_LIST_H
#define QM_TEST_PROPERTY_LIST_H

#include "PIPL.h"

/* clang-format off */
#define TEST_PROPERTY_LIST(kind, version, ...)                                                  \
    SP_PIPL_LE16(kPIPLHeaderWord), SP_PIPL_LE32(kPIPLListVersion), SP_PIPL_LE32(3),             \
    SP_PIPL_LE32(kADBEVendor), SP_PIPL_LE32(kKindProperty), SP_PIPL_LE32(0), SP_PIPL_LE32(4),   \
    SP_PIPL_LE32(kind),                                                                         \
    SP_PIPL_LE32(kADBEVendor), SP_PIPL_LE32(kInterfaceVersionProperty), SP_PIPL_LE32(0),        \
    SP_PIPL_LE32(4), SP_PIPL_LE32(version),                                                     \
    SP_PIPL_LE32(kADBEVendor), SP_PIPL_LE32(kEntryPointProperty), SP_PIPL_LE32(0),              \
    SP_PIPL_LE32(12), __VA_ARGS__
/* clang-format on */

#define TEST_ENTRY_PLUGIN_MAIN 'P', 'l', 'u', 'g', 'i', 'n', 'M', 'a', 'i', 'n', 0, 0

#endif
