#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "ErrorTrap.h"
#include "SPTypes.h"

namespace {

std::vector<const char*> gSteps;

int32_t Inner(int32_t code) {
    return RunGuarded([&]() -> int32_t {
        gSteps.push_back("inner before");
        RaiseError(code);
        gSteps.push_back("inner after");
        return 0;
    });
}

int32_t Outer(int32_t code, int32_t* innerResult) {
    return RunGuarded([&]() -> int32_t {
        *innerResult = Inner(code);
        gSteps.push_back("outer after inner");
        return 0;
    });
}

} // namespace

TEST(ErrorTrap, NestedRaiseResumesTheInnerFrameOnly) {
    gSteps.clear();
    int32_t inner = -1;
    EXPECT_EQ(Outer(0x7005, &inner), 0);
    EXPECT_EQ(inner, 0x7005);
    EXPECT_EQ(LastError(), 0x7005);
    EXPECT_EQ(gSteps, (std::vector<const char*>{"inner before", "outer after inner"}));
    EXPECT_EQ(CurrentErrorFrame(), nullptr);
}

TEST(ErrorTrap, RaiseOfZeroGoesOn) {
    gSteps.clear();
    EXPECT_EQ(Inner(0), 0);
    EXPECT_EQ(gSteps, (std::vector<const char*>{"inner before", "inner after"}));
    EXPECT_EQ(CurrentErrorFrame(), nullptr);
}

TEST(ErrorTrap, RaiseWithoutFrameIsLost) {
    Inner(0x7002);
    ASSERT_EQ(CurrentErrorFrame(), nullptr);
    RaiseError(0x7003);
    EXPECT_EQ(LastError(), 0x7002);
}

TEST(ErrorTrap, RaiseLeavesEveryFunctionBetweenItAndTheFrame) {
    bool ranOn = false;
    auto deep = [&] {
        RaiseError(42);
        ranOn = true;
    };
    int32_t result = RunGuarded([&]() -> int32_t {
        deep();
        ranOn = true;
        return 0;
    });
    EXPECT_EQ(result, 42);
    EXPECT_FALSE(ranOn);
}

TEST(ErrorTrap, OutOfMemoryResumesTheFrameWithTheHostsCode) {
    int32_t result = RunGuarded([]() -> int32_t {
        RunGuarded([]() -> int32_t { return 0; });
        throw std::bad_alloc();
    });
    EXPECT_EQ(result, kSPOutOfMemoryError);
    EXPECT_EQ(CurrentErrorFrame(), nullptr);
}

TEST(ErrorTrap, ForeignExceptionClosesEveryFrameItLeaves) {
    ErrorFrame outer{};
    PushErrorFrame(&outer);
    EXPECT_THROW(RunGuarded([]() -> int32_t {
                     return RunGuarded([]() -> int32_t { throw std::runtime_error("x"); });
                 }),
                 std::runtime_error);
    EXPECT_EQ(CurrentErrorFrame(), &outer);
    PopErrorFrame();
    EXPECT_EQ(CurrentErrorFrame(), nullptr);
}

TEST(ErrorTrap, ManualFramesLinkAndUnlink) {
    ErrorFrame a{}, b{};
    PushErrorFrame(&a);
    PushErrorFrame(&b);
    EXPECT_EQ(CurrentErrorFrame(), &b);
    EXPECT_EQ(b.next, &a);
    PopErrorFrame();
    EXPECT_EQ(CurrentErrorFrame(), &a);
    PopErrorFrame();
    EXPECT_EQ(CurrentErrorFrame(), nullptr);
}
