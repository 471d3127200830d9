/*
 * Maps errno values from file operations to the program's error codes; any unlisted value becomes
 * kErrInvalidParameter.
 */
#include "news_errors.h"

#include <cerrno>

int32_t NewsErrorFromErrno(int err) {
    switch (err) {
    case 0:
        return kNewsOk;
    case ENOENT:
        return kErrFileNotFound;
    case ENOTDIR:
        return kErrPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
        return kErrAccessDenied;
    case ENAMETOOLONG:
        return kErrFilenameTooLong;
    case ENOSPC:
    case EIO:
        return kErrWriteFault;
    default:
        return kErrInvalidParameter;
    }
}
