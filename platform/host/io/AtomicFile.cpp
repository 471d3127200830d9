#include "AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace qmio {

namespace {

// Our temporary files are ".qm-PID-NUMBER.tmp": short whatever the target's name, and known
// as ours (with the process that made them) when one is left behind.
constexpr char kTempPrefix[] = ".qm-";
constexpr char kTempSuffix[] = ".tmp";

// The temporary files being written, for a signal handler to remove: fixed slots of plain
// bytes, since a handler may neither allocate nor lock.
constexpr int kSlots = 4;
char g_temp_paths[kSlots][PATH_MAX];
enum : int { kFree, kClaimed, kReady };
std::atomic<int> g_temp_state[kSlots];

void Track(const std::string& temp) {
    if (temp.size() >= PATH_MAX) return;
    for (int i = 0; i < kSlots; ++i) {
        int free = kFree;
        if (!g_temp_state[i].compare_exchange_strong(free, kClaimed)) continue;
        std::memcpy(g_temp_paths[i], temp.c_str(), temp.size() + 1);
        g_temp_state[i] = kReady;
        return;
    }
}

void Untrack(const std::string& temp) {
    for (int i = 0; i < kSlots; ++i)
        if (g_temp_state[i].load() == kReady && temp == g_temp_paths[i]) g_temp_state[i] = kFree;
}

// Removes temporary files of ours beside a target that processes gone before us left (a
// crash, a power cut, a kill no handler sees). Files of running processes are theirs.
void RemoveLeftovers(const std::filesystem::path& folder) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (!name.starts_with(kTempPrefix) || !name.ends_with(kTempSuffix)) continue;
        long pid = std::atol(name.c_str() + sizeof kTempPrefix - 1);
        if (pid <= 0 || pid == getpid() || ::kill(pid_t(pid), 0) == 0 || errno != ESRCH)
            continue;
        std::error_code ignored;
        if (it->is_regular_file(ignored)) std::filesystem::remove(it->path(), ignored);
    }
}

} // namespace

void RemoveTemporaryFilesOnSignal() {
    for (int i = 0; i < kSlots; ++i)
        if (g_temp_state[i].load() == kReady) ::unlink(g_temp_paths[i]);
}

int OpenTemporaryBeside(const std::string& path, std::string* temp) {
    std::filesystem::path target(path);
    std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
    RemoveLeftovers(folder);
    std::random_device random;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 16; ++attempt) {
        std::string name = kTempPrefix + std::to_string(getpid()) + "-" +
                           std::to_string(random()) + kTempSuffix;
        *temp = (folder / name).string();
        // Known to the signal handler before it exists: a signal between its making and its
        // tracking would leave it behind. A name taken already is ours too (our process id),
        // left by a process gone before us.
        Track(*temp);
        fd = ::open(temp->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) break;
        const int error = errno; // the callers report it
        Untrack(*temp);
        errno = error;
        if (error != EEXIST) break;
    }
    struct stat existing;
    if (fd >= 0 && ::stat(path.c_str(), &existing) == 0) ::fchmod(fd, existing.st_mode & 07777);
    return fd;
}

std::string FinishTemporary(int fd, const std::string& temp, const std::string& path,
                            std::string reason) {
    if (reason.empty() && ::fsync(fd) != 0) reason = std::strerror(errno);
    if (::close(fd) != 0 && reason.empty()) reason = std::strerror(errno);
    if (reason.empty() && ::rename(temp.c_str(), path.c_str()) != 0) reason = std::strerror(errno);
    if (!reason.empty()) ::unlink(temp.c_str());
    Untrack(temp);
    return reason;
}

std::string WriteFileAtomically(const std::string& path, std::string_view bytes) {
    std::string temp;
    int fd = OpenTemporaryBeside(path, &temp);
    if (fd < 0) return std::strerror(errno);
    std::string reason;
    while (!bytes.empty() && reason.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            reason = std::strerror(n < 0 ? errno : EIO);
        else
            bytes.remove_prefix(size_t(n));
    }
    return FinishTemporary(fd, temp, path, reason);
}

} // namespace qmio
