// Runs qmhost, or a peer program, as a user would and collects what it prints, its time and its
// memory: the tests' whole runs and the benchmarks' measures go through it alike.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

struct QmhostResult {
    int status = -1; // exit status; -1 when it did not exit normally
    std::string out, err;
    bool over_limit = false; // stopped for taking longer or more memory than the limits allow
    long peak_rss_kb = 0;    // the most memory it held at once
    double milliseconds = 0; // wall time from its start to its end
};

// What a run may take before it is stopped. Memory is counted as resident memory, since the
// sanitizers' reservations make address-space limits useless.
struct QmhostLimits {
    // The processor time a run may take, all its threads together. A run is stopped once that
    // and as much wall time have passed, so a machine whose processors are shared with other
    // work does not stop it early; and at four times as much wall time whatever its processor
    // time, as a run that waits for nothing would never stop.
    int seconds = 60;
    long rss_kb = 0; // 0: no limit
    // Called with qmhost's process id every few milliseconds while it runs, when set.
    std::function<void(pid_t)> watch{};
    // The largest file qmhost may write, in bytes, as a full disk would stop it; 0: no limit.
    long file_bytes = 0;
};

// The build's qmhost.
const char* QmhostProgram();

// Runs the build's qmhost with args (no shell), within the limits.
QmhostResult RunQmhost(const std::vector<std::string>& args, const QmhostLimits& limits = {});

// Runs command (no shell; its program looked up on PATH unless it names a path) within the limits.
QmhostResult RunCommand(std::vector<std::string> command, const QmhostLimits& limits = {});

// The counted calls of a --log-calls file's text, in order: their positions and "SUITE\tFUNCTION".
struct CountedCall {
    long position;
    std::string function;
};
std::vector<CountedCall> CountedCalls(const std::string& log);

// The status a run ends with when every step ran: 1 when a command reported an error (and
// qmhost said so), else 0.
int StatusOfCompleteRun(const QmhostResult& run);

// What the tests that run qmhost on files they make share.
namespace qmrun {

// A folder of its own under /tmp for one test, removed with what it holds; its path is empty
// when none could be made.
struct Folder {
    std::filesystem::path path;
    explicit Folder(const char* prefix = "qmhost-run");
    ~Folder();
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    std::string operator/(const std::string& name) const { return (path / name).string(); }
};

// The names of the files in folder, sorted.
std::vector<std::string> FileNames(const std::filesystem::path& folder);

std::string Read(const std::string& path);
void Write(const std::string& path, const std::string& bytes);
bool Has(const std::string& text, const std::string& part);

// Runs qmhost without plug-ins (an empty folder of folder's) and with folder's preference file.
QmhostResult RunWithoutPlugins(const Folder& folder, std::vector<std::string> args,
                               const QmhostLimits& limits = {});

} // namespace qmrun
