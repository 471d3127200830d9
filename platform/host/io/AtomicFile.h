// Files written whole or not at all: into a hidden temporary file beside the target, renamed
// over it only when complete. On any failure the target is untouched and nothing is left.
#pragma once

#include <string>
#include <string_view>

namespace qmio {

// A new hidden file beside path, made by open so it gets the usual permissions, or those of
// the file it replaces; its name is short, whatever path's is. Temporary files that processes
// now gone left there are removed first. -1 with errno set when none can be made.
int OpenTemporaryBeside(const std::string& path, std::string* temp);
// Ends a write begun with OpenTemporaryBeside: syncs and closes fd and renames temp over path,
// unless reason (what went wrong while writing) is already set; on any failure removes temp.
// Returns the reason, empty when path now holds the new file.
std::string FinishTemporary(int fd, const std::string& temp, const std::string& path,
                            std::string reason);
// Removes the temporary files being written; safe to call from a signal handler, which should
// then end the process.
void RemoveTemporaryFilesOnSignal();
// Writes bytes to path through a temporary file. Returns the reason it failed, empty if not.
std::string WriteFileAtomically(const std::string& path, std::string_view bytes);

} // namespace qmio
