// Error codes of the news program. Failures travel up as Windows-style codes, as the
// program's callers and peers expect; 0 is success.
#pragma once

#include <cstdint>

constexpr int32_t kNewsOk = 0;
constexpr int32_t kErrFileNotFound = 2;
constexpr int32_t kErrPathNotFound = 3;
constexpr int32_t kErrAccessDenied = 5;
constexpr int32_t kErrInvalidData = 13;
constexpr int32_t kErrWriteFault = 29;
constexpr int32_t kErrReadFault = 30;
constexpr int32_t kErrHandleEof = 38;
constexpr int32_t kErrInvalidParameter = 87;
constexpr int32_t kErrInsufficientBuffer = 122;
constexpr int32_t kErrFilenameTooLong = 206;
constexpr int32_t kErrFileTooLarge = 223;
constexpr int32_t kErrNoUnicodeTranslation = 1113;
// The settings file leaves the service unusable.
constexpr int32_t kErrBadConfiguration = 1610;
// The service call failed: generic, time-out and no-connection results of the transport.
constexpr int32_t kErrCallFailed = static_cast<int32_t>(0x80004005u);
constexpr int32_t kErrCallTimeout = static_cast<int32_t>(0x80072EE2u);
constexpr int32_t kErrCannotConnect = static_cast<int32_t>(0x80072EFDu);
// The service's own error text was shown.
constexpr int32_t kErrServiceReported = -1;

// Maps an errno value of a file operation to the code reported for it.
int32_t NewsErrorFromErrno(int err);
