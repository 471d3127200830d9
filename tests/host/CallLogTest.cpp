// The call log and failure injection: calls are counted from the first menu command, the Nth
// fails with the chosen code without running, and the log says so.
#include "TestHost.h"

#include <fstream>
#include <sstream>

using Texts = std::vector<std::string>;

namespace {

// Start creates the host, loads the test plug-in and runs its start-up, then calls Events() once,
// so the events a test reads later come from its own commands and not from start-up; with the
// default config a fresh host answers version 23.
struct CallLog : HostFixture {
    void Start(HostConfig config = {}) {
        Create(config);
        LoadTestPlugin();
        ASSERT_EQ(host_startup(host), 0);
        Events();
    }
    // Runs the plug-in's "Test Probe" menu command; a nonzero result stops the test with the text
    // the host put in error.
    void Probe() {
        std::string error;
        ASSERT_EQ(host_menu_command(host, "Test Probe", &error), 0) << error;
    }
};

TEST_F(CallLog, CountingStartsAtTheFirstMenuCommand) {
    Start();
    host_record_calls(host, true);
    EXPECT_EQ(host_counted_calls(host), 0);
    // Recording is switched on after start-up, and the count is still 0 until this first menu
    // command.
    Probe();
    // The probe's three calls, then the alert that reports them (string, alert, dispose).
    auto calls = host_calls(host);
    std::vector<std::string> counted;
    // Only calls with a nonzero position were counted, so this keeps the probe's three calls and
    // the three made by the alert that reports them.
    for (const auto& call : calls)
        if (call.position) counted.push_back(call.function);
    EXPECT_EQ(counted, (std::vector<std::string>{"GetAppMajorVersion", "CountMenuItems",
                                                 "GetAppMinorVersion", "NewFromPlatform",
                                                 "MessageAlert", "Dispose"}));
    EXPECT_EQ(host_counted_calls(host), 6);
    // Suite acquisitions are logged but never counted: each has position 0.
    for (const auto& call : calls) {
        if (call.function == "AcquireSuite") {
            EXPECT_EQ(call.position, 0);
        }
    }
}

TEST_F(CallLog, EachPositionFailsExactlyOneCall) {
    for (long n = 1; n <= 3; ++n) {
        // A fresh host each round makes counting start again at the first menu command, so n is
        // the probe's nth call and not a running total across rounds.
        if (host) host_destroy(host);
        host = nullptr;
        Start();
        host_fail_call(host, n, 'DOC?');
        Probe();
        std::string expected = "probe";
        // The probe's event lists the results of its three calls in order; only the nth carries
        // the injected code and the others are 0, e.g. for n = 3 the event ends " 0 0" followed by
        // the code.
        for (long i = 1; i <= 3; ++i)
            expected += i == n ? " 1146045247" : " 0";
        EXPECT_EQ(Events(), (Texts{expected})) << n;
    }
}

TEST_F(CallLog, ARuleForOneFunctionCountsOnlyItsCalls) {
    Start();
    // With a function named, only calls of that function are counted: the first probe's
    // minor-version call is number 1, the second probe's is number 2 and fails, and the third
    // probe's is number 3 and runs.
    host_fail_call(host, 2, kCantHappenErr, "AI Runtime Suite.GetAppMinorVersion");
    Probe();
    Probe();
    Probe();
    EXPECT_EQ(Events(),
              (Texts{"probe 0 0 0", "probe 0 0 " + std::to_string(kCantHappenErr), "probe 0 0 0"}));
}

// Each log line is tab-separated: the counted position or "-" for an uncounted call, the suite,
// the function, the result, and sometimes a note.
TEST_F(CallLog, TheLogFileHasOneLinePerCall) {
    HostConfig config;
    config.call_log_file = temp / "calls.log";
    Start(config);
    host_fail_call(host, 2, 'DOC?');
    Probe();
    host_destroy(host);
    host = nullptr;
    // The file is read only after the host has been destroyed.
    std::ifstream in(temp / "calls.log");
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(in, line))
        lines.push_back(line);
    auto has = [&](const std::string& text) {
        for (const auto& l : lines)
            if (l == text) return true;
        return false;
    };
    EXPECT_TRUE(has("1\tAI Runtime Suite\tGetAppMajorVersion\t0"));
    // The failed call logs its code in both number and quoted form, and the mark "injected" tells
    // it from a real failure.
    EXPECT_TRUE(has("2\tAI Menu Suite\tCountMenuItems\t1146045247 'DOC?'\tinjected"));
    // An acquisition names the suite, the version asked for and the versions served.
    EXPECT_TRUE(has("-\tSP Basic Suite\tAcquireSuite\t0\tAI Runtime Suite 12, served 12"));
    EXPECT_TRUE(has("-\tSP Basic Suite\tReleaseSuite\t0\tAI Runtime Suite 12, served 12"));
    EXPECT_TRUE(has("-\tAI Menu Suite\tAddMenuItem\t0")); // start-up is logged, not counted
}

TEST_F(CallLog, CountingCanStartAtOnce) {
    Start();
    // Counting starts here without a menu command, so the direct suite call below is position 1.
    host_start_counting(host);
    host_fail_call(host, 1, kCantHappenErr);
    const void* suite = nullptr;
    // The acquisition itself is not counted, so the rule for position 1 still falls on
    // GetAppMajorVersion.
    ASSERT_EQ(host_basic_suite(host)->AcquireSuite(kAIRuntimeSuite, 12, &suite), 0);
    ASInt32 major = 0;
    EXPECT_EQ(static_cast<const AIRuntimeSuite*>(suite)->GetAppMajorVersion(&major),
              kCantHappenErr);
    EXPECT_EQ(major, 0); // the failed call did not run
    EXPECT_EQ(static_cast<const AIRuntimeSuite*>(suite)->GetAppMajorVersion(&major), 0);
    // The second call is position 2, runs normally and writes the host version.
    EXPECT_EQ(major, 23);
}

} // namespace
