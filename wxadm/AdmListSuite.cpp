#include "AdmSuites.h"

ADMListSuite AdmListSuite = {};

void InitAdmListSuite() {}
