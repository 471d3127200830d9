#include "bounded_file.h"

#include "news_errors.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int32_t ReadBoundedFile(const std::string& path, size_t max_size, std::string& bytes) {
    bytes.clear();
    // Non-blocking, so that opening a pipe cannot stall; it is refused below.
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return NewsErrorFromErrno(errno);
    struct stat st;
    int32_t err = kNewsOk;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        err = kErrInvalidData;
    } else if (static_cast<size_t>(st.st_size) > max_size) {
        err = kErrFileTooLarge;
    } else {
        // The size is checked again while reading: the file may grow meanwhile.
        char buf[65536];
        ssize_t n;
        while ((n = read(fd, buf, sizeof buf)) > 0 && bytes.size() <= max_size)
            bytes.append(buf, n);
        if (n < 0) err = kErrReadFault;
        if (bytes.size() > max_size) err = kErrFileTooLarge;
    }
    close(fd);
    if (err != kNewsOk) bytes.clear();
    return err;
}
