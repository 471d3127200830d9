#include "RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qmio {

namespace {

// Reads up to limit + 1 bytes (so a file that grew past the limit shows it), or at most
// head bytes when head is set.
std::string Read(const std::string& path, uint64_t limit, bool head, std::string* bytes) {
    bytes->clear();
    // Non-blocking, so that opening a pipe cannot stall; it is refused below.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::strerror(errno);
    struct stat st;
    std::string reason;
    if (::fstat(fd, &st) != 0) {
        reason = std::strerror(errno);
    } else if (!S_ISREG(st.st_mode)) {
        reason = "not a regular file";
    } else if (!head && uint64_t(st.st_size) > limit) {
        reason = "larger than " + std::to_string(limit) + " bytes";
    } else {
        uint64_t want = head ? limit : uint64_t(st.st_size);
        bytes->reserve(size_t(want));
        char buffer[65536];
        while (reason.empty() && bytes->size() < limit + (head ? 0 : 1)) {
            size_t ask = size_t(std::min<uint64_t>(sizeof buffer, limit + 1 - bytes->size()));
            ssize_t n = ::read(fd, buffer, ask);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) reason = std::strerror(errno);
            if (n <= 0) break;
            bytes->append(buffer, size_t(n));
        }
        if (reason.empty() && bytes->size() > limit) {
            if (head)
                bytes->resize(size_t(limit));
            else
                reason = "larger than " + std::to_string(limit) + " bytes";
        }
    }
    ::close(fd);
    if (!reason.empty()) bytes->clear();
    return reason;
}

} // namespace

std::string ReadRegularFile(const std::string& path, uint64_t max_bytes, std::string* bytes) {
    return Read(path, max_bytes, false, bytes);
}

std::string ReadRegularFileHead(const std::string& path, size_t count, std::string* bytes) {
    return Read(path, count, true, bytes);
}

} // namespace qmio
