#include "AdmSuites.h"

ADMTrackerSuite AdmTrackerSuite = {};

void InitAdmTrackerSuite() {}
