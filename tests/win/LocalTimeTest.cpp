// The local time, and the fixed time of day tests and qmhost --clock set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "local_time.h"

namespace {

TEST(LocalTime, ReadsTheSystemsLocalTime) {
    // The variable is cleared so that the running clock is read and not a fixed time.
    unsetenv(kClockVariable);
    time_t before = time(nullptr);
    LocalTime now = ReadLocalTime();
    tm local{};
    // The two readings are not taken at the same instant, so only the year is compared and the
    // other fields are range-checked.
    localtime_r(&before, &local);
    EXPECT_EQ(now.year, local.tm_year + 1900);
    EXPECT_GE(now.month, 1);
    EXPECT_LE(now.month, 12);
    EXPECT_GE(now.day, 1);
    EXPECT_LE(now.day, 31);
    EXPECT_LE(now.hour, 23);
    EXPECT_LE(now.minute, 59);
    EXPECT_LE(now.second, 59);
    EXPECT_LE(now.milliseconds, 999);
}

TEST(LocalTime, TheClockVariableFixesTheTimeOfDay) {
    setenv(kClockVariable, "14:25:30", 1);
    LocalTime fixed = ReadLocalTime();
    EXPECT_EQ(fixed.hour, 14);
    EXPECT_EQ(fixed.minute, 25);
    EXPECT_EQ(fixed.second, 30);
    EXPECT_EQ(fixed.milliseconds, 0);
    setenv(kClockVariable, "25:00:00", 1); // malformed: the clock runs
    LocalTime running = ReadLocalTime();
    EXPECT_LE(running.hour, 23);
    // Cleared so that later tests read the running clock.
    unsetenv(kClockVariable);
}

TEST(LocalTime, ClockTextIsTwoDigitsEachWithinTheDay) {
    const struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"00:00:00", true},  {"23:59:59", true},  {"09:05:07", true},  {"24:00:00", false},
        {"12:60:00", false}, {"12:00:60", false}, {"1:02:03", false},  {"01:02:03 ", false},
        {"01-02-03", false}, {"", false},         {"aa:bb:cc", false}, {"01:02", false},
        {"+1:02:03", false},
    };
    for (const auto& c : cases) {
        // 99 is outside every valid field, so a refused text must leave the outputs untouched,
        // which is checked on h.
        uint16_t h = 99, m = 99, s = 99;
        EXPECT_EQ(ParseClock(c.text, &h, &m, &s), c.valid) << '"' << c.text << '"';
        if (!c.valid) {
            EXPECT_EQ(h, 99) << c.text;
        }
    }
    uint16_t h, m, s;
    // A null text is refused.
    EXPECT_FALSE(ParseClock(nullptr, &h, &m, &s));
}

} // namespace
