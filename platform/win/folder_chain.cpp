#include "folder_chain.h"

#include <cerrno>
#include <sys/stat.h>

namespace {

int MakeOne(const std::string& path) {
    if (mkdir(path.c_str(), 0777) == 0) return 0;
    int err = errno;
    struct stat st;
    if (err == EEXIST)
        return (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) ? EEXIST : ENOTDIR;
    return err;
}

} // namespace

int CreateFolderChain(const std::string& path) {
    std::string whole = path;
    while (whole.size() > 1 && whole.back() == '/')
        whole.pop_back();
    if (whole.empty()) return ENOENT;
    // Make each parent in turn; only the last step tells whether the folder was new.
    for (size_t pos = whole.find('/', 1); pos != std::string::npos;
         pos = whole.find('/', pos + 1)) {
        if (whole[pos - 1] == '/') continue;
        int err = MakeOne(whole.substr(0, pos));
        if (err != 0 && err != EEXIST) return err;
    }
    return MakeOne(whole);
}
