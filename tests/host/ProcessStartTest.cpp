// Starting programs: an argument vector reaches the program unchanged, failures come back as
// errno values, and in recording mode the host sees the start instead of a running program.
#include "TestHost.h"

#include "process_start.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace {

// Polls up to 200 times, 10 ms apart, about two seconds, because the started program runs on its
// own and its file can appear after StartProgram returns.
bool WaitFor(const std::string& path) {
    for (int i = 0; i < 200; ++i) {
        if (std::filesystem::exists(path)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST(ProcessStart, ArgumentsReachTheProgramAsTheyAre) {
    TempFolder temp;
    // Blanks, quotes and shell characters stay inside their argument: no shell is involved.
    std::string tricky = temp / "a \"b\" $(c) ;d";
    ASSERT_EQ(StartProgram("/usr/bin/touch", {tricky}), 0);
    EXPECT_TRUE(WaitFor(tricky));
    // The third argument is the working folder, so the relative name lands inside temp.
    ASSERT_EQ(StartProgram("/usr/bin/touch", {"relative"}, temp.path.string()), 0);
    EXPECT_TRUE(WaitFor(temp / "relative"));
}

TEST(ProcessStart, FailuresComeBackAsErrnoValues) {
    TempFolder temp;
    // A script without execute permission exists but cannot be run, which gives EACCES rather than
    // ENOENT.
    std::ofstream(temp / "script") << "#!/bin/sh\n";
    chmod((temp / "script").c_str(), 0644);
    EXPECT_EQ(StartProgram(temp / "missing", {}), ENOENT);
    // An empty program path counts as a missing file.
    EXPECT_EQ(StartProgram("", {}), ENOENT);
    EXPECT_EQ(StartProgram(temp / "script", {}), EACCES);
}

// With the variable set to a file, each start is appended there as a record and nothing runs.
TEST(ProcessStart, RecordingModeRecordsInsteadOfRunning) {
    TempFolder temp;
    setenv(kProcessStartRecordVariable, (temp / "starts.jsonl").c_str(), 1);
    std::string target = temp / "must-not-exist";
    EXPECT_EQ(StartProgram("/usr/bin/touch", {target, "-N"}), 0);
    // A program that is not installed still returns 0, because in recording mode nothing is looked
    // up or started.
    EXPECT_EQ(StartProgram("/opt/not/installed", {"-S:\"x y\""}, "/tmp"), 0);
    // Unset before reading so later starts in this process run for real.
    unsetenv(kProcessStartRecordVariable);
    std::vector<StartedProgram> starts;
    std::string error;
    ASSERT_TRUE(ReadProgramStarts(temp / "starts.jsonl", &starts, &error)) << error;
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0].program, "/usr/bin/touch");
    EXPECT_EQ(starts[0].args, (std::vector<std::string>{target, "-N"}));
    EXPECT_EQ(starts[1].args, (std::vector<std::string>{"-S:\"x y\""}));
    EXPECT_EQ(starts[1].folder, "/tmp");
    // Gives a wrongly started touch time to create its file before checking that the file is
    // absent.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(std::filesystem::exists(target));

    std::ofstream(temp / "bad.jsonl") << "{\"program\": 1}\n";
    EXPECT_FALSE(ReadProgramStarts(temp / "bad.jsonl", &starts, &error));
    EXPECT_NE(error.find("bad.jsonl:1"), std::string::npos);
}

TEST(ProcessStart, TheHostSeesWhatItsPluginsStart) {
    HostConfig config;
    config.gui = false;
    std::string error;
    Host* host = host_create(config, &error);
    ASSERT_NE(host, nullptr) << error;
    // The host turns recording on for its own process, so a direct StartProgram call is seen as if
    // a plug-in had made it.
    host_record_process_starts(host, true);
    EXPECT_EQ(StartProgram("/opt/Heraldix", {"-N", "-P:3001"}), 0);
    auto started = host_started_processes(host);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].program, "/opt/Heraldix");
    EXPECT_EQ(started[0].args, (std::vector<std::string>{"-N", "-P:3001"}));
    host_record_process_starts(host, false);
    // Turning recording off removes the variable and empties the host's list.
    EXPECT_EQ(std::getenv(kProcessStartRecordVariable), nullptr);
    EXPECT_TRUE(host_started_processes(host).empty());
    host_destroy(host);
}

} // namespace
