// The provider's table: the twelve suites by name and version, in the order the provider walks.
#include "AdmSuites.h"

const AdmSuiteEntry AdmSuiteTable[kAdmSuiteTableCount] = {
    {kADMBasicSuite, kADMBasicSuiteVersion, &AdmBasicSuite, InitAdmBasicSuite},
    {kADMDialogSuite, kADMDialogSuiteVersion, &AdmDialogSuite, InitAdmDialogSuite},
    {kADMItemSuite, kADMItemSuiteVersion, &AdmItemSuite, InitAdmItemSuite},
    {kADMDrawerSuite, kADMDrawerSuiteVersion, &AdmDrawerSuite, InitAdmDrawerSuite},
    {kADMNotifierSuite, kADMNotifierSuiteVersion, &AdmNotifierSuite, InitAdmNotifierSuite},
    {kADMIconSuite, kADMIconSuiteVersion, &AdmIconSuite, InitAdmIconSuite},
    {kADMListSuite, kADMListSuiteVersion, &AdmListSuite, InitAdmListSuite},
    {kADMEntrySuite, kADMEntrySuiteVersion, &AdmEntrySuite, InitAdmEntrySuite},
    {kADMTrackerSuite, kADMTrackerSuiteVersion, &AdmTrackerSuite, InitAdmTrackerSuite},
    {kADMImageSuite, kADMImageSuiteVersion, &AdmImageSuite, InitAdmImageSuite},
    {kADMDialogGroupSuite, kADMDialogGroupSuiteVersion, &AdmDialogGroupSuite,
     InitAdmDialogGroupSuite},
    {kADMHostSuite, kADMHostSuiteVersion, &AdmHostSuite, InitAdmHostSuite},
};
