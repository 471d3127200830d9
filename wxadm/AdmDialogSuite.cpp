#include "AdmSuites.h"

ADMDialogSuite AdmDialogSuite = {};

void InitAdmDialogSuite() {}
