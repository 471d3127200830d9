// Scripted answers for the save-file dialog, for batch runs and tests.
//
// While the environment variable QM_SAVE_FILE_QUEUE names a file, every save-file dialog takes
// the first answer of that file, in order, and shows nothing; an empty or missing file is a
// Cancel. The file holds one answer a line, each a JSON string (so any name can be written).
// A file (rather than memory) is shared by the host and by plug-ins that carry their own copy
// of this code; qmhost --save-file writes it.
#pragma once

#include <string>
#include <vector>

inline constexpr const char* kSaveFileQueueVariable = "QM_SAVE_FILE_QUEUE";

// Writes answers as the queue file, replacing what it held. False, with a reason, when it
// cannot be written or an answer is not UTF-8.
bool WriteSaveFileQueue(const std::string& path, const std::vector<std::string>& answers,
                        std::string* error);

enum class QueuedAnswer {
    NoQueue,   // the variable is not set: answer as the user would
    Taken,     // the first answer, now removed from the queue
    Empty,     // nothing queued: Cancel
    Unreadable // the file is malformed or cannot be rewritten: taken as Cancel, queue unchanged
};
QueuedAnswer TakeSaveFileAnswer(std::string* answer);
