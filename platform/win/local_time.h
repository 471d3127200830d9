// The local time (GetLocalTime).
//
// For tests the time of day can be fixed: while the environment variable QM_CLOCK holds
// "HH:MM:SS", every reading gives that hour, minute and second with 0 milliseconds on the
// current local date. An environment variable (rather than memory) reaches plug-ins that carry
// their own copy of this code; qmhost --clock sets it.
#pragma once

#include <cstdint>

inline constexpr const char* kClockVariable = "QM_CLOCK";

struct LocalTime {
    uint16_t year, month, day; // month and day from 1
    uint16_t hour, minute, second, milliseconds;
};

LocalTime ReadLocalTime();

// "HH:MM:SS" with two digits each, 00:00:00 to 23:59:59; false for anything else. A malformed
// QM_CLOCK is not used: the clock then runs.
bool ParseClock(const char* text, uint16_t* hour, uint16_t* minute, uint16_t* second);
