#include "single_instance.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr size_t kMaxTitle = 1024;

std::string RuntimeFolder() {
    const char* dir = std::getenv("XDG_RUNTIME_DIR");
    if (dir && *dir) return dir;
    return "/tmp";
}

std::string BasePath(const std::string& name) {
    std::string base = RuntimeFolder() + "/" + name;
    const char* dir = std::getenv("XDG_RUNTIME_DIR");
    if (!dir || !*dir) base += '-' + std::to_string(getuid());
    return base;
}

bool FillAddress(const std::string& path, sockaddr_un& addr) {
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    if (path.size() >= sizeof addr.sun_path) return false;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    return true;
}

bool SameUser(int fd) {
    ucred cred{};
    socklen_t len = sizeof cred;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == getuid();
}

// Reads one request line within a short time; false when none came whole.
bool ReadTitle(int fd, std::string& title) {
    char buf[256];
    while (title.size() <= kMaxTitle) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 200) <= 0) return false;
        ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) return false;
        for (ssize_t i = 0; i < n; ++i) {
            if (buf[i] == '\n') return true;
            title += buf[i];
        }
    }
    return false;
}

int Listen(const std::string& path) {
    sockaddr_un addr;
    if (!FillAddress(path, addr)) return -1;
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    unlink(path.c_str()); // left by an owner that ended; we hold the lock now
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 8) != 0) {
        close(fd);
        return -1;
    }
    chmod(path.c_str(), 0600);
    return fd;
}

} // namespace

int CreateNamedMutex(const std::string& name, NamedMutex& mutex) {
    if (name.empty() || name.find('/') != std::string::npos) return EINVAL;
    std::string base = BasePath(name);
    // In a shared /tmp the name can be taken by someone else first: follow no link and use
    // only a lock file of our own, so nobody else can hold our lock.
    int fd = open((base + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return errno;
    struct stat st;
    if (fstat(fd, &st) != 0 || st.st_uid != getuid() || !S_ISREG(st.st_mode)) {
        close(fd);
        return EACCES;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int err = errno;
        close(fd);
        return err == EWOULDBLOCK ? EEXIST : err;
    }
    mutex.lock_fd = fd;
    mutex.socket_path = base + ".sock";
    // Without the socket the instance still runs alone; it only cannot be raised.
    mutex.listen_fd = Listen(mutex.socket_path);
    return 0;
}

void CloseNamedMutex(NamedMutex& mutex) {
    if (mutex.listen_fd >= 0) {
        close(mutex.listen_fd);
        unlink(mutex.socket_path.c_str());
    }
    if (mutex.lock_fd >= 0) close(mutex.lock_fd);
    mutex = NamedMutex{};
}

bool RaiseOwnerWindow(const std::string& name, const std::string& title, int wait_ms) {
    if (name.empty() || name.find('/') != std::string::npos || title.size() > kMaxTitle ||
        title.find('\n') != std::string::npos)
        return false;
    sockaddr_un addr;
    if (!FillAddress(BasePath(name) + ".sock", addr)) return false;
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    bool raised = false;
    std::string line = title + "\n";
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && SameUser(fd) &&
        send(fd, line.data(), line.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(line.size())) {
        pollfd p{fd, POLLIN, 0};
        char answer = 0;
        raised = poll(&p, 1, wait_ms) > 0 && read(fd, &answer, 1) == 1 && answer == '1';
    }
    close(fd);
    return raised;
}

void AnswerRaiseRequests(NamedMutex& mutex, RaiseWindowProc raise, void* context) {
    if (mutex.listen_fd < 0) return;
    for (;;) {
        int fd = accept4(mutex.listen_fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) return;
        std::string title;
        if (SameUser(fd) && ReadTitle(fd, title)) {
            char answer = raise(context, title) ? '1' : '0';
            send(fd, &answer, 1, MSG_NOSIGNAL);
        }
        close(fd);
    }
}
