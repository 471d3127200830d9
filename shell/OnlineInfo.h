// Starting the online-information program (the maker's product news).
#pragma once

#include <cstdint>

// notify non-zero: the quiet check at the first document opening ("-N"). Returns 0, or the
// code raised: a data folder or command line too long for its buffer gives
// kFileNameTooLongError, a missing application-data folder an errno code.
int32_t LaunchOnlineInfo(int32_t notify);

// Starts file with parameters, a command line split by the system's rules. A failed start is
// shown with the system's text for its error and returns 0; without such a text it raises
// kUnknownError.
int32_t OpenWithShell(const char* file, const char* parameters);
