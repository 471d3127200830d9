/*
 * Runs qmhost or any command as a child process with posix_spawnp. Its standard output and error
 * are captured through two pipes, polled until both reach end of file. A limit trips the run early
 * and the child is then killed. The limits are wall time, processor time and resident memory, with
 * an optional file size cap inherited at spawn. The result carries the exit status, the peak
 * resident memory from wait4 and the elapsed milliseconds. The other helpers parse call logs,
 * check standard error, and give the qmrun tests a temporary folder, file input and output, and a
 * run with no plug-ins.
 */
#include "QmhostRun.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>

#include "process_start.h"

extern char** environ;

namespace {

// The environment for qmhost. Programs the plug-ins start (the news program at the first
// document) are recorded nowhere rather than run, unless the test chose a record file, or chose
// real starts with an empty value.
std::vector<std::string> ChildEnvironment() {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        env.emplace_back(*e);
    // The record file is set only when the variable is unset; if the test set any value, including
    // an empty one, it passes through unchanged.
    if (!std::getenv(kProcessStartRecordVariable))
        env.push_back(std::string(kProcessStartRecordVariable) + "=/dev/null");
    return env;
}

// The resident memory of a running process, from /proc; 0 when it cannot be read.
long ResidentKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with("VmRSS:")) return std::atol(line.c_str() + 6);
    return 0;
}

// The processor time a running process and all its threads took so far, in seconds, from
// /proc; 0 when it cannot be read.
double ProcessorSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The fields after the name, which may hold spaces and parentheses itself: state is the
    // third field, user and system time the 14th and 15th.
    const size_t name_end = text.rfind(')');
    if (name_end == std::string::npos) return 0;
    std::istringstream fields(text.substr(name_end + 1));
    std::string field;
    // The stream starts at field 3, the state. This loop reads fields 3 through 13, so the next
    // two reads are fields 14 and 15.
    for (int i = 3; i < 14 && fields >> field; ++i) {
    }
    unsigned long long user = 0, system = 0;
    if (!(fields >> user >> system)) return 0;
    // Clock ticks are divided by ticks per second: 250 ticks at 100 per second gives 2.5 seconds.
    return double(user + system) / double(sysconf(_SC_CLK_TCK));
}

} // namespace

const char* QmhostProgram() {
    return QM_QMHOST;
}

QmhostResult RunQmhost(const std::vector<std::string>& args, const QmhostLimits& limits) {
    std::vector<std::string> command = {QM_QMHOST};
    command.insert(command.end(), args.begin(), args.end());
    return RunCommand(std::move(command), limits);
}

QmhostResult RunCommand(std::vector<std::string> command, const QmhostLimits& limits) {
    QmhostResult result;
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0) return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, err[0]);
    std::vector<char*> argv;
    for (std::string& a : command)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    std::vector<std::string> env = ChildEnvironment();
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    // A file size limit is inherited from this process while qmhost is started, with the
    // signal that would end it at the limit ignored, so its writes fail as on a full disk.
    rlimit files{}, kept_files{};
    struct sigaction ignore{}, kept_signal{};
    // Only the soft limit changes; the hard limit is kept, so the old limit can be restored
    // afterwards.
    if (limits.file_bytes > 0) {
        getrlimit(RLIMIT_FSIZE, &kept_files);
        files = {rlim_t(limits.file_bytes), kept_files.rlim_max};
        setrlimit(RLIMIT_FSIZE, &files);
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGXFSZ, &ignore, &kept_signal);
    }
    const auto start = std::chrono::steady_clock::now();
    int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    // The limit and the signal handler are restored right after the spawn, so only the child runs
    // under them.
    if (limits.file_bytes > 0) {
        setrlimit(RLIMIT_FSIZE, &kept_files);
        sigaction(SIGXFSZ, &kept_signal, nullptr);
    }
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes its write ends, so its reads see end of file once the child's copies
    // close.
    close(out[1]);
    close(err[1]);
    if (spawned != 0) {
        close(out[0]);
        close(err[0]);
        return result;
    }
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    const time_t started = time(nullptr);
    int open = 2;
    // The loop ends when both pipes have reached end of file, or when a limit has tripped.
    while (open > 0 && !result.over_limit) {
        const time_t wall = time(nullptr) - started;
        // With a 10-second limit, the run trips at 40 seconds of wall time in any case. It trips
        // at 10 seconds if processor time has also reached 10. Memory is checked only when rss_kb
        // is above 0.
        result.over_limit =
            wall >= 4 * limits.seconds ||
            (wall >= limits.seconds && ProcessorSeconds(pid) >= limits.seconds) ||
            (limits.rss_kb > 0 && ResidentKb(pid) > limits.rss_kb);
        if (limits.watch) limits.watch(pid);
        // The poll waits 2 ms when a watch callback runs, 50 ms when memory is watched, and 1 s
        // otherwise. A timeout or error just loops back to recheck the limits.
        if (poll(fds, 2, limits.watch ? 2 : limits.rss_kb > 0 ? 50 : 1000) <= 0) continue;
        for (int i = 0; i < 2; ++i) {
            // POLLHUP is included so that end of file is read and the pipe gets closed.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
            char buffer[4096];
            ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, n);
            } else {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    // Pipes are still open only when a limit stopped the loop, so the child is killed before it is
    // reaped.
    if (open > 0) kill(pid, SIGKILL);
    for (pollfd& fd : fds)
        if (fd.fd >= 0) close(fd.fd);
    int status = 0;
    rusage usage{};
    // wait4 reaps the child and fills usage; ru_maxrss is in kilobytes on Linux.
    wait4(pid, &status, 0, &usage);
    // A child ended by a signal leaves status at its default value.
    if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
    result.peak_rss_kb = usage.ru_maxrss;
    result.milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return result;
}

int StatusOfCompleteRun(const QmhostResult& run) {
    // Gives 1 when standard error contains the error-report phrase, and 0 otherwise.
    return run.err.find(" reported an error: ") == std::string::npos ? 0 : 1;
}

// Each counted line starts with a number read by stol, followed by the call text between the first
// and last tabs: "3\tFoo\t0" gives {3, "Foo"}. Empty lines and lines starting with '-' are
// skipped.
std::vector<CountedCall> CountedCalls(const std::string& log) {
    std::vector<CountedCall> calls;
    for (size_t at = 0; at < log.size();) {
        size_t end = log.find('\n', at);
        std::string line = log.substr(at, end - at);
        at = end == std::string::npos ? log.size() : end + 1;
        if (line.empty() || line[0] == '-') continue; // calls not counted
        size_t tab = line.find('\t'), result = line.rfind('\t');
        calls.push_back({std::stol(line), line.substr(tab + 1, result - tab - 1)});
    }
    return calls;
}

namespace qmrun {

Folder::Folder(const char* prefix) {
    std::string pattern = std::string("/tmp/") + prefix + "-XXXXXX";
    // If the folder cannot be created, path stays empty and the destructor does nothing.
    if (mkdtemp(pattern.data()) != nullptr) path = pattern;
}

Folder::~Folder() {
    if (path.empty()) return;
    std::error_code ignored;
    // The error_code form of remove_all reports failures there instead of throwing from the
    // destructor.
    std::filesystem::remove_all(path, ignored);
}

std::vector<std::string> FileNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // The names are sorted because directory iteration order is unspecified.
    std::sort(names.begin(), names.end());
    return names;
}

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

QmhostResult RunWithoutPlugins(const Folder& folder, std::vector<std::string> args,
                               const QmhostLimits& limits) {
    // An empty plugins folder is created, so qmhost loads no plug-ins, and the preferences file
    // lives inside the temporary folder.
    std::filesystem::create_directories(folder.path / "plugins");
    args.insert(args.begin(), {"--plugins", folder / "plugins", "--prefs", folder / "p.json"});
    return RunQmhost(args, limits);
}

} // namespace qmrun
