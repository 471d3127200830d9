// Sharing a list's paths among threads: every path is rewritten once, whatever their costs.
#include "path_workers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace {

TEST(PathWorkers, EveryPathIsRewrittenOnceWhateverItsCost) {
    // Costs in shares of one, so the work is never short and takes threads on a busy machine
    // too, where there is more than one processor. The costliest are handed out first.
    std::vector<size_t> one_late(100, 1), a_few(300, 1), zeros(40, 0);
    one_late[90] = 1000;
    a_few[7] = 20, a_few[150] = 30, a_few[299] = 25;
    zeros[3] = 50, zeros[30] = 40;
    const struct Case {
        const char* what;
        std::vector<size_t> costs;
    } cases[] = {
        {"equal costs", std::vector<size_t>(500, 10)},
        {"one costliest path late in the list", one_late},
        {"a few costly paths among many cheap", a_few},
        {"paths that cost nothing", zeros},
        {"one path", {7}},
    };
    for (const Case& c : cases) {
        std::vector<std::atomic<int>> rewritten(c.costs.size());
        trace::rewrite_each<int>(
            c.costs.size(), [&](size_t i) { return c.costs[i]; }, 1,
            [&](size_t i, int&) { ++rewritten[i]; });
        for (size_t i = 0; i < c.costs.size(); ++i)
            EXPECT_EQ(rewritten[i].load(), 1) << c.what << ", path " << i;
    }
}

TEST(PathWorkers, APathWhoseCostFallsOnceRewrittenIsRewrittenOnce) {
    // A path's cost comes from its points, and rewriting one leaves it far fewer: the costly
    // paths handed out first must not be taken again when the rest are handed out in order.
    std::vector<std::atomic<size_t>> points(64);
    for (size_t i = 0; i < points.size(); ++i)
        points[i] = i % 8 == 0 ? 10000 : 100;
    std::vector<std::atomic<int>> rewritten(points.size());
    trace::rewrite_each<int>(
        points.size(), [&](size_t i) { return points[i].load(); }, 1,
        [&](size_t i, int&) {
            points[i] = 1;
            ++rewritten[i];
        });
    for (size_t i = 0; i < points.size(); ++i)
        EXPECT_EQ(rewritten[i].load(), 1) << "path " << i;
}

} // namespace
