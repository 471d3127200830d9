#include "AdmSuiteProvider.h"

#include <cstring>

#include "AdmSuites.h"
#include "ErrorTrap.h"

int32_t ProvideAdmSuite(const char* name, int32_t version, const void** suite) {
    return RunGuarded([&]() -> int32_t {
        for (const AdmSuiteEntry& row : AdmSuiteTable) {
            if (std::strcmp(row.name, name) == 0 && row.version == version) {
                row.init();
                *suite = row.table;
                return 0;
            }
        }
        return 0;
    });
}
