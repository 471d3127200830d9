#include "AdmSuites.h"

ADMDrawerSuite AdmDrawerSuite = {};

void InitAdmDrawerSuite() {}
