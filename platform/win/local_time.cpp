#include "local_time.h"

#include <cstdlib>
#include <ctime>

#include <sys/time.h>

namespace {

bool TwoDigits(const char* text, uint16_t limit, uint16_t* value) {
    if (text[0] < '0' || text[0] > '9' || text[1] < '0' || text[1] > '9') return false;
    *value = uint16_t((text[0] - '0') * 10 + (text[1] - '0'));
    return *value <= limit;
}

} // namespace

bool ParseClock(const char* text, uint16_t* hour, uint16_t* minute, uint16_t* second) {
    if (text == nullptr) return false;
    for (int i = 0; i < 8; ++i)
        if (text[i] == '\0') return false;
    uint16_t h = 0, m = 0, s = 0;
    if (text[2] != ':' || text[5] != ':' || text[8] != '\0' || !TwoDigits(text, 23, &h) ||
        !TwoDigits(text + 3, 59, &m) || !TwoDigits(text + 6, 59, &s))
        return false;
    *hour = h, *minute = m, *second = s;
    return true;
}

LocalTime ReadLocalTime() {
    timeval now{};
    gettimeofday(&now, nullptr);
    time_t seconds = now.tv_sec;
    tm local{};
    localtime_r(&seconds, &local);
    LocalTime time{uint16_t(local.tm_year + 1900), uint16_t(local.tm_mon + 1),
                   uint16_t(local.tm_mday),        uint16_t(local.tm_hour),
                   uint16_t(local.tm_min),         uint16_t(local.tm_sec > 59 ? 59 : local.tm_sec),
                   uint16_t(now.tv_usec / 1000)};
    uint16_t h = 0, m = 0, s = 0;
    if (ParseClock(std::getenv(kClockVariable), &h, &m, &s)) {
        time.hour = h, time.minute = m, time.second = s;
        time.milliseconds = 0;
    }
    return time;
}
