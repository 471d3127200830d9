// Fuzz target for the EPS writer: documents read from fuzzed SVG are either refused with one
// line and nothing left in the folder, or written as a complete EPS of printable ASCII. When
// QM_EPS_GHOSTSCRIPT names Ghostscript's program, every EPS written must also render with it
// without an error, as a RIP takes it.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "DocumentFiles.h"
#include "EpsWriter.h"

namespace {

namespace fs = std::filesystem;

void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "eps fuzz: %s\n", what);
    std::abort();
}

// A folder of this process's own, emptied after every input and removed at exit.
struct OwnFolder {
    fs::path path = fs::temp_directory_path() / ("qm-eps-fuzz-" + std::to_string(getpid()));
    OwnFolder() { fs::create_directories(path); }
    ~OwnFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

const fs::path& Folder() {
    static const OwnFolder folder;
    return folder.path;
}

bool Printable(const std::string& bytes) {
    for (char c : bytes)
        if (c != '\n' && (c < 0x20 || c > 0x7e)) return false;
    return true;
}

// Whether Ghostscript renders the file without an error; its messages go to standard error.
bool GhostscriptTakes(const char* gs, const fs::path& eps) {
    std::string file = eps.string();
    const char* argv[] = {gs,      "-q",          "-dNOPAUSE",         "-dBATCH",
                          "-dSAFER", "-dEPSCrop", "-sDEVICE=nullpage", "-r10",
                          file.c_str(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, 2, 1);
    pid_t pid = 0;
    int spawned = posix_spawnp(&pid, gs, &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    Check(spawned == 0, "Ghostscript starts");
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto doc = qmio::ReadSvg({reinterpret_cast<const char*>(data), size}, "/nonexistent", &error);
    if (!doc) return 0;
    fs::path target = Folder() / "out.eps";
    bool written = qmio::WriteEps(*doc, target.string(), &error);
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(Folder()))
        ++files;
    if (!written) {
        Check(!error.empty() && error.find('\n') == std::string::npos, "a refusal of one line");
        Check(files == 0, "a refused write leaves nothing behind");
        return 0;
    }
    Check(files == 1, "a write leaves the file and nothing else");
    std::ifstream in(target, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    std::string eps = bytes.str();
    Check(eps.starts_with("%!PS-Adobe-3.0 EPSF-3.0\n"), "the file starts as EPS");
    Check(eps.ends_with("\n%%Trailer\n%%EOF\n"), "the file is complete");
    Check(Printable(eps), "the file is printable ASCII");
    if (const char* gs = std::getenv("QM_EPS_GHOSTSCRIPT"); gs && *gs)
        Check(GhostscriptTakes(gs, target), "Ghostscript renders the file without an error");
    fs::remove(target);
    return 0;
}
