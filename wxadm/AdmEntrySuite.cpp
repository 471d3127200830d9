#include "AdmSuites.h"

ADMEntrySuite AdmEntrySuite = {};

void InitAdmEntrySuite() {}
