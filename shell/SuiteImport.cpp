#include "SuiteImport.h"

#include "HostBuild.h"
#include "SPBasic.h"

namespace {
int16_t gNesting = 0;
}

int32_t AcquireSuites(SPBasicSuite* basic) {
    if (gNesting != 0) {
        ++gNesting;
        return 0;
    }
    for (SuiteImportEntry& row : gSuiteImportTable) {
        if (row.suite == nullptr) {
            continue;
        }
        basic->AcquireSuite(row.name, row.version, row.suite);
        if (*row.suite == nullptr) {
            basic->AcquireSuite(row.name, row.version - 1, row.suite);
            if (*row.suite != nullptr) {
                row.version -= 1;
            }
        }
    }
    ApplyBuildLayerOptions();
    for (SuiteImportEntry& row : gAdmImportTable) {
        ProvideAdmSuite(row.name, row.version, row.suite);
    }
    ++gNesting;
    return 0;
}

int32_t ReleaseSuites(SPBasicSuite* basic) {
    if (gNesting == 1) {
        for (SuiteImportEntry& row : gSuiteImportTable) {
            if (row.suite == nullptr) {
                continue;
            }
            if (basic->ReleaseSuite(row.name, row.version) != 0) {
                break;
            }
            *row.suite = nullptr;
        }
    }
    --gNesting;
    return 0;
}

int16_t SuiteNestingCount() {
    return gNesting;
}

void ResetSuiteNesting() {
    gNesting = 0;
}
