#include "AdmPluginContext.h"

const AdmResource* AdmLookupResource(const AdmResource* table, size_t count, int32_t id,
                                     AdmResourceKind kind) {
    for (size_t i = 0; table && i < count; ++i)
        if (table[i].id == id && table[i].kind == kind) return &table[i];
    return nullptr;
}
