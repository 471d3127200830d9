#include "AdmSuites.h"

ADMImageSuite AdmImageSuite = {};

void InitAdmImageSuite() {}
