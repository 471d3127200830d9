/* The plug-in property list: the bytes a plug-in exports so the host can check what it is and
 * find its entry point before it runs any of its code.
 *
 * Byte layout, little-endian throughout:
 *   int16 1 (kPIPLHeaderWord), int32 0 (kPIPLListVersion), int32 property count, then each
 *   property: vendor code, key code, int32 id 0, int32 data length, data padded with zeros to a
 *   multiple of four bytes. Four-character codes are stored as little-endian int32.
 * A host plug-in needs three properties of vendor 'ADBE': 'kind' = 'SPEA', 'ivrs' = 2 and the
 * entry point's name in 'wx86' (a zero-terminated name, padded).
 *
 * The plug-in exports one data symbol named kSPPropertyListSymbol of type SPPropertyListResource
 * (with default visibility and C linkage). */
#ifndef QM_PIPL_H
#define QM_PIPL_H

#include "SPTypes.h"

#define kPIPLResourceType 'PIPL'
#define kPIPLResourceID 16000
#define kPIPLHeaderWord 1
#define kPIPLListVersion 0

#define kADBEVendor 'ADBE'
#define kKindProperty 'kind'
#define kInterfaceVersionProperty 'ivrs'
#define kEntryPointProperty 'wx86'

#define kSPPluginKind 'SPEA'
#define kSPInterfaceVersion 2

#define kSPPropertyListSymbol "PluginPropertyList"

typedef struct SPPropertyListResource {
    ASInt32 resourceID;        /* kPIPLResourceID */
    ASUInt32 size;             /* bytes in data */
    const unsigned char* data; /* the layout above */
} SPPropertyListResource;

/* Helpers to write the bytes in an initializer: SP_PIPL_LE32(kKindProperty), ... */
#define SP_PIPL_LE16(v) (unsigned char)((v)&0xFF), (unsigned char)(((v) >> 8) & 0xFF)
#define SP_PIPL_LE32(v)                                                                            \
    (unsigned char)((ASUInt32)(v)&0xFF), (unsigned char)(((ASUInt32)(v) >> 8) & 0xFF),             \
        (unsigned char)(((ASUInt32)(v) >> 16) & 0xFF),                                             \
        (unsigned char)(((ASUInt32)(v) >> 24) & 0xFF)

#endif
