#include "AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace qmio {

int OpenTemporaryBeside(const std::string& path, std::string* temp) {
    std::filesystem::path target(path);
    std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
    std::random_device random;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 16; ++attempt) {
        std::string name = "." + target.filename().string() + "." + std::to_string(random());
        *temp = (folder / (name + ".tmp")).string();
        fd = ::open(temp->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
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
