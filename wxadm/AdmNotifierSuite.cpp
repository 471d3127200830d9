#include "AdmSuites.h"

ADMNotifierSuite AdmNotifierSuite = {};

void InitAdmNotifierSuite() {}
