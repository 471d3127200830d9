#include "url_opener.h"

#include "process_start.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

int OpenWithDesktop(const std::string& target) {
    std::string opener = "xdg-open";
    // Tests see the start in the process-start record; nothing opens.
    const char* record = std::getenv(kProcessStartRecordVariable);
    if (record && *record) return StartProgram(opener, {target});
    std::string arg = target;
    char* argv[] = {opener.data(), arg.data(), nullptr};
    pid_t pid = 0;
    int err = posix_spawnp(&pid, opener.c_str(), nullptr, nullptr, argv, environ);
    if (err != 0) return err;
    // The opener normally hands over to a browser and ends at once; a failure shows as
    // its exit status. One that keeps running is taken as started.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    for (;;) {
        int status = 0;
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return 0;
            // posix_spawnp reports a missing program through exit status 127.
            if (WIFEXITED(status) && WEXITSTATUS(status) == 127) return ENOENT;
            return EIO;
        }
        if (done < 0) return errno == ECHILD ? 0 : errno;
        if (std::chrono::steady_clock::now() >= until) return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}
