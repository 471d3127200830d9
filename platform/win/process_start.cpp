#include "process_start.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <vector>

extern char** environ;

namespace {

// Programs started and not yet reaped. The caller keeps no handle to them, so each start reaps
// those that ended meanwhile; no thread is left waiting in code that may be unloaded.
std::vector<pid_t> running;

void ReapEnded() {
    std::erase_if(running, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

int RecordStart(const char* record, const std::string& program,
                const std::vector<std::string>& args, const std::string& folder) {
    nlohmann::json line = {{"program", program}, {"args", args}, {"folder", folder}};
    std::string text;
    try {
        text = line.dump() + "\n";
    } catch (const nlohmann::json::exception&) {
        return EILSEQ; // not UTF-8: nothing a program could be started with here either
    }
    int fd = open(record, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return EIO;
    bool ok = write(fd, text.data(), text.size()) == ssize_t(text.size());
    ok = close(fd) == 0 && ok;
    return ok ? 0 : EIO;
}

int Spawn(const std::string& program, const std::vector<std::string>& args,
          const std::string& folder) {
    if (access(program.c_str(), F_OK) != 0) return ENOENT;
    if (access(program.c_str(), X_OK) != 0) return EACCES;
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = 0;
    int result = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (result != 0) return result;
    running.push_back(pid);
    return 0;
}

} // namespace

int StartProgram(const std::string& program, const std::vector<std::string>& args,
                 const std::string& folder) {
    const char* record = std::getenv(kProcessStartRecordVariable);
    if (record && *record) return RecordStart(record, program, args, folder);
    if (program.empty()) return ENOENT;
    ReapEnded();
    return Spawn(program, args, folder);
}

bool ReadProgramStarts(const std::string& path, std::vector<StartedProgram>* starts,
                       std::string* error) {
    starts->clear();
    std::ifstream in(path);
    if (!in) return true;
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) {
        auto line = nlohmann::json::parse(text, nullptr, false);
        try {
            if (line.is_discarded()) throw std::runtime_error("not JSON");
            starts->push_back({line.at("program").get<std::string>(),
                               line.at("args").get<std::vector<std::string>>(),
                               line.value("folder", std::string())});
        } catch (const std::exception&) {
            if (error) *error = path + ":" + std::to_string(number) + ": not a program start";
            return false;
        }
    }
    return true;
}
