// The Icon and Dialog Group suites serve nothing: they exist so that acquiring them succeeds.
#include "AdmSuites.h"

ADMIconSuite AdmIconSuite = {};
ADMDialogGroupSuite AdmDialogGroupSuite = {};

void InitAdmIconSuite() {
    AdmIconSuite = ADMIconSuite{};
}
void InitAdmDialogGroupSuite() {
    AdmDialogGroupSuite = ADMDialogGroupSuite{};
}
