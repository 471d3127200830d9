#include "AdmSuites.h"

ADMItemSuite AdmItemSuite = {};

void InitAdmItemSuite() {}
