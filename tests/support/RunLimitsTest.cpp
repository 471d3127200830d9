// The limits of a run: processor time stops a run that works too long however busy the machine
// is, and wall time one that waits for nothing.
#include "QmhostRun.h"

#include <gtest/gtest.h>

TEST(RunLimits, ARunThatWorksIsStoppedByItsProcessorTimeAndOneThatWaitsByWallTime) {
    const struct {
        const char* name;
        const char* script;
        double least_ms, most_ms;
    } cases[] = {
        {"works", "while :; do :; done", 2000, 10000},
        {"waits", "sleep 60", 8000, 11000},
        {"ends", "i=0; while [ $i -lt 1000 ]; do i=$((i+1)); done", 0, 8000},
    };
    for (const auto& c : cases) {
        QmhostResult r = RunCommand({"sh", "-c", c.script}, QmhostLimits{2});
        EXPECT_EQ(r.over_limit, c.least_ms > 0) << c.name;
        EXPECT_GE(r.milliseconds, c.least_ms) << c.name;
        EXPECT_LE(r.milliseconds, c.most_ms) << c.name;
    }
}
