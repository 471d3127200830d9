// One running instance per user: a named mutex (CreateMutexW) and asking its owner to
// raise a window by title (FindWindowW and SetForegroundWindow across processes).
//
// The mutex is an exclusive lock on "<name>.lock" in the user's runtime folder
// ($XDG_RUNTIME_DIR, else /tmp with the user id in the name); the system frees it when the
// owner ends, however it ends. The owner listens on the Unix socket "<name>.sock" beside it
// for requests to raise a window; only processes of the same user are answered.
#pragma once

#include <string>

struct NamedMutex {
    int lock_fd = -1;
    int listen_fd = -1;
    std::string socket_path;
};

// Returns 0 when this process now owns the mutex, EEXIST when another process owns it,
// else an errno value. The name is used as a file name: a folder part is refused (EINVAL);
// a lock file that is a link, or not the user's own, is refused too.
int CreateNamedMutex(const std::string& name, NamedMutex& mutex);
void CloseNamedMutex(NamedMutex& mutex);

// Asks the owner of the named mutex to raise its top-level window titled `title`. Returns
// true when the owner answered within `wait_ms` that it found and raised such a window.
bool RaiseOwnerWindow(const std::string& name, const std::string& title, int wait_ms);

// Owner side, never blocks: answers every pending request. `raise` is called with the
// requested title and returns whether it found and raised a window with that title.
using RaiseWindowProc = bool (*)(void* context, const std::string& title);
void AnswerRaiseRequests(NamedMutex& mutex, RaiseWindowProc raise, void* context);
