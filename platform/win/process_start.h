// Starting a program with an argument vector, as ShellExecuteA "open" starts a program file:
// posix_spawn, never a shell, and no waiting for it.
//
// For tests, starts can be recorded instead of run: while the environment variable
// QM_PROCESS_START_RECORD names a file, each start appends one JSON line
// {"program": ..., "args": [...], "folder": ...} to it and nothing runs. A file (rather than
// memory) lets a host see the starts of plug-ins that carry their own copy of this code, and a
// test see the starts of a qmhost it ran.
#pragma once

#include <string>
#include <vector>

inline constexpr const char* kProcessStartRecordVariable = "QM_PROCESS_START_RECORD";

struct StartedProgram {
    std::string program;
    std::vector<std::string> args; // without the program itself
    std::string folder;            // the working folder asked for; empty: the caller's
};

// Returns 0 once the program runs (or the start was recorded), else an errno value: ENOENT
// when there is no such program, EACCES when it is not executable, EIO when the record file
// cannot be written. The program is reaped when it ends.
int StartProgram(const std::string& program, const std::vector<std::string>& args,
                 const std::string& folder = "");

// Reads a record file. A missing file holds no starts; a malformed line is an error.
bool ReadProgramStarts(const std::string& path, std::vector<StartedProgram>* starts,
                       std::string* error);
