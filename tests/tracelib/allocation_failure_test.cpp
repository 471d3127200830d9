// The library's exports running out of memory at every allocation of a trace: each must report
// it the way its comment says and leave the path list unchanged or empty, and the next trace
// must come out as if nothing had happened. This program replaces the global operator new,
// which the library's allocations reach too, so it runs on its own.
#include "trace_test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <sched.h>
#include <thread>

namespace {

// While armed, the allocation that finds `left` at 0 throws (or returns null for the nothrow
// forms); when helpers_only, only threads other than the test's own count.
std::atomic<bool> armed{false};
std::atomic<bool> helpers_only{false};
std::atomic<long> left{0};
std::atomic<bool> injected{false};
std::atomic<bool> struck{false}; // since arm()
std::thread::id test_thread;

bool fail_now() {
    if (!armed.load()) return false;
    if (helpers_only.load() && std::this_thread::get_id() == test_thread) return false;
    if (left.fetch_sub(1) != 0) return false;
    injected = true;
    struck = true;
    return true;
}

void* allocate(size_t n, size_t align) noexcept {
    if (fail_now()) return nullptr;
    if (n == 0) n = 1;
    if (align <= alignof(std::max_align_t)) return std::malloc(n);
    return std::aligned_alloc(align, (n + align - 1) / align * align);
}

void* allocate_or_throw(size_t n, size_t align) {
    if (void* p = allocate(n, align)) return p;
    throw std::bad_alloc();
}

} // namespace

void* operator new(size_t n) {
    return allocate_or_throw(n, 0);
}
void* operator new[](size_t n) {
    return allocate_or_throw(n, 0);
}
void* operator new(size_t n, std::align_val_t a) {
    return allocate_or_throw(n, size_t(a));
}
void* operator new[](size_t n, std::align_val_t a) {
    return allocate_or_throw(n, size_t(a));
}
void* operator new(size_t n, const std::nothrow_t&) noexcept {
    return allocate(n, 0);
}
void* operator new[](size_t n, const std::nothrow_t&) noexcept {
    return allocate(n, 0);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, size_t, std::align_val_t) noexcept {
    std::free(p);
}

namespace {

// Runs one export with the failure armed; true when the failure struck inside it.
bool armed_call(const std::function<void()>& call, bool arm_it = true) {
    armed = arm_it;
    call();
    armed = false;
    return injected.exchange(false);
}

void arm(long allocations_before_failure, bool helpers) {
    left = allocations_before_failure;
    helpers_only = helpers;
    injected = false;
    struck = false;
    test_thread = std::this_thread::get_id();
}

// Ink blobs of many corners each, and specks for EraseNoise.
TestRaster picture(int side, int cell) {
    TestRaster r(side, side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const int dx = x % cell - cell / 2, dy = y % cell - cell / 2;
            const bool diamond = std::abs(dx) + std::abs(dy) <= cell * 2 / 5;
            const bool hole = std::abs(dx) + std::abs(dy) <= cell / 8;
            const bool speck = dx == cell / 2 - 1 && dy == cell / 2 - 1;
            if ((diamond && !hole) || speck) r.set(x, y, 30, 40, 50);
        }
    return r;
}

enum Stage { Binarise, Smooth, Sample, Noise, Straight, Curve };
// The one stage whose export runs armed, or -1 for every export.
int armed_stage = -1;

// A trace through the given stages, then the list read out. Each export runs armed; the first
// one the failure strikes is checked against its documented failure form, and the trace ends
// there with false. paths receives what the trace read out.
bool trace(TestRaster r, const std::vector<Stage>& stages, TracePathList& paths) {
    for (Stage s : stages) {
        const auto armed_call = [s](const std::function<void()>& call) {
            return ::armed_call(call, armed_stage < 0 || armed_stage == s);
        };
        TestRaster before = r;
        bool ok = true;
        switch (s) {
        case Binarise:
            if (armed_call([&] { Monochrome32(128, r.get()); })) ADD_FAILURE() << "Monochrome32";
            continue;
        case Smooth:
            if (!armed_call([&] { ok = DilationContractionEffect(r.get()); })) {
                EXPECT_TRUE(ok);
                continue;
            }
            EXPECT_FALSE(ok) << "DilationContractionEffect reported success";
            EXPECT_EQ(r.bytes, before.bytes) << "DilationContractionEffect changed the raster";
            return false;
        case Sample:
            if (!armed_call([&] { OutlineSampling(r.get()); }) || GetListCount() != 0) continue;
            break;
        case Noise:
            if (!armed_call([] { EraseNoise(3); }) || GetListCount() != 0) continue;
            break;
        case Straight:
            if (!armed_call([] { ChangeStraightLine(1.21f); }) || GetListCount() != 0) continue;
            break;
        case Curve:
            if (!armed_call([] { ChangeCurveLine2(49, 1.21f, 1.0); }) || GetListCount() != 0)
                continue;
            break;
        }
        // A failure the export works round (fewer threads, no bit map) leaves a whole result,
        // which the end of the trace checks.
        EXPECT_TRUE(library_paths().empty()) << "stage " << s;
        return false;
    }

    // The readers leave the list as it was; GetNowPathList leaves out empty, GetListChildData
    // leaves out as it was.
    const uint64_t count = GetListCount();
    paths.assign(3, TracePath(2));
    if (armed_call([&] { GetNowPathList(&paths); })) {
        EXPECT_TRUE(paths.empty()) << "GetNowPathList";
        EXPECT_EQ(GetListCount(), count);
        return false;
    }
    EXPECT_EQ(paths.size(), count);
    for (uint64_t i = 0; i < count; ++i) {
        TracePath out(1, corner_at(-1, -1));
        const TracePath kept = out;
        int32_t n = -1;
        const bool failed = armed_call([&] {
            n = GetListChildCount(int32_t(i));
            GetListChildData(&out, int32_t(i));
        });
        if (failed) {
            EXPECT_TRUE(same_paths({out}, {kept})) << "GetListChildData changed out";
            EXPECT_EQ(GetListCount(), count);
            return false;
        }
        EXPECT_EQ(size_t(n) + 1, out.size());
    }
    return true;
}

const std::vector<Stage> kWholeTrace{Binarise, Smooth, Sample, Noise, Straight, Curve};

struct Trace {
    const char* name;
    std::vector<Stage> stages;
};

// A trace as armed: it comes out as golden, or fails and the next trace does. False when it
// failed.
bool check_trace(const TestRaster& r, const Trace& run, const TracePathList& golden, long n) {
    TracePathList got;
    if (trace(r, run.stages, got)) {
        EXPECT_TRUE(same_paths(got, golden)) << run.name << ", allocation " << n << " worked round";
        return true;
    }
    const bool was_struck = struck;
    arm(-1, false);
    EXPECT_TRUE(trace(r, run.stages, got)) << run.name << ", after allocation " << n;
    EXPECT_TRUE(same_paths(got, golden)) << run.name << ", after allocation " << n;
    struck = was_struck;
    return false;
}

// Every allocation of a whole trace fails in turn, until a trace needs no more than were let
// through.
TEST(AllocationFailure, EveryAllocationOfATraceFailsCleanly) {
    const Trace runs[] = {
        {"whole trace", kWholeTrace},
        {"sampled paths read out", {Binarise, Sample}},
        {"sampled paths fitted", {Binarise, Sample, Curve}},
    };
    const TestRaster r = picture(60, 20);
    for (const Trace& run : runs) {
        TracePathList golden;
        arm(-1, false);
        ASSERT_TRUE(trace(r, run.stages, golden)) << run.name;
        ASSERT_GT(golden.size(), 3u) << run.name;

        long failures = 0;
        for (long n = 0;; ++n) {
            arm(n, false);
            if (!check_trace(r, run, golden, n)) ++failures;
            if (!struck) break;
        }
        EXPECT_GT(failures, 5) << run.name;
        DeleteAllPath();
    }
}

unsigned usable_processors() {
    cpu_set_t set;
    return sched_getaffinity(0, sizeof set, &set) == 0 ? unsigned(CPU_COUNT(&set)) : 1;
}

// Long lists are rewritten on helper threads too: an allocation failing there must come back
// to the export's caller as the same failure.
TEST(AllocationFailure, FailuresOnHelperThreadsReachTheCaller) {
    if (usable_processors() < 2) GTEST_SKIP() << "one processor: no helper threads";
    const Trace runs[] = {
        {"straightened from sampling", {Binarise, Sample, Straight}},
        {"fitted from sampling", {Binarise, Sample, Curve}},
    };
    // Enough corners for the work to be shared out, over enough paths for every thread to get
    // some.
    const TestRaster r = picture(400, 20);
    for (const Trace& run : runs) {
        TracePathList golden;
        arm(-1, false);
        ASSERT_TRUE(trace(r, run.stages, golden)) << run.name;
        // On a busy machine the calling thread may take every path before a helper starts, and
        // then nothing is struck: the trace is run again until a helper is. A struck helper must
        // fail the trace.
        for (long n : {0L, 3L, 40L}) {
            bool hit = false;
            for (int attempt = 0; attempt < 50 && !hit; ++attempt) {
                arm(n, true);
                const bool failed = !check_trace(r, run, golden, n);
                EXPECT_EQ(failed, struck) << run.name << ", helper allocation " << n;
                hit = struck;
            }
            EXPECT_TRUE(hit) << run.name << ", helper allocation " << n;
        }
        // On the calling thread, the first allocations of the rewrite start the helpers.
        armed_stage = run.stages.back();
        for (long n = 0; n < 12; ++n) {
            arm(n, false);
            check_trace(r, run, golden, n);
            EXPECT_TRUE(struck) << run.name << ", allocation " << n;
        }
        armed_stage = -1;
    }
    DeleteAllPath();
}

} // namespace
