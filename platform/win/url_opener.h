// Opening a document or URL with the desktop's opener (ShellExecuteW with "open").
#pragma once

#include <string>

// Starts the desktop opener ("xdg-open", found on PATH) with the target as its only
// argument; no shell is involved. Returns 0 when the opener started and did not report
// a failure within a short wait, else an errno value (ENOENT: no opener; EIO: the opener
// reported that it could not open the target). While program starts are recorded
// (process_start.h), the opener's start is recorded instead.
int OpenWithDesktop(const std::string& target);
