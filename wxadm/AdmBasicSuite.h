// Unit-code mapping between the dialog layer's units and the host's ruler units.
#pragma once

#include <cstdint>

// ADM unit code to the host's ruler-unit code (unknown codes: 0, undefined).
int32_t AdmRulerUnitsFromAdmUnits(int32_t units);
// Host ruler-unit code to the ADM unit code (unknown codes: 0, none).
int32_t AdmUnitsFromRulerUnits(int32_t ruler);
