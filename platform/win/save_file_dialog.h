// The save-file dialog (GetSaveFileNameW): a toolkit file dialog, or in batch runs and tests
// the next answer of the save-file queue (save_file_queue.h). No dialog is ever shown without
// a display, or without the toolkit running: that is a Cancel.
#pragma once

#include <cstddef>

struct SaveFileDialog {
    void* owner = nullptr;                     // the owning native window (a GdkWindow*), or none
    wchar_t* file = nullptr;                   // in: the initial name; out: the name chosen
    size_t fileCapacity = 0;                   // in wide characters, terminator included
    const wchar_t* filterName = nullptr;       // the one file type offered
    const wchar_t* filterPattern = nullptr;    // its pattern; null or empty: every file
    const wchar_t* title = nullptr;            // null: the toolkit's own title
    const wchar_t* defaultExtension = nullptr; // without the dot; added to a name without one
    bool overwritePrompt = false;              // ask before an existing file is chosen
};

// Returns true when a name was chosen and written to dialog.file. False on Cancel or failure,
// with dialog.file unchanged and *error (when not null) set: 0 for Cancel, ENOBUFS when the
// chosen name does not fit the buffer, EILSEQ when it is not valid text, EIO when the queue
// cannot be read or rewritten, EINVAL for a dialog without a buffer.
bool ShowSaveFileDialog(SaveFileDialog& dialog, int* error = nullptr);
