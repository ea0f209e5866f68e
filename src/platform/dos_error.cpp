/*
 * Turns a failed host call's errno into a DOS error number with one switch; several host errors
 * share a number, and an errno not listed becomes access denied, so the result is never 0.
 */
#include "platform/dos_error.h"

#include <cerrno>

namespace voziza {

int dosErrorFromErrno(int hostErrno) {
  switch (hostErrno) {
    case ENOENT:
      return dos::kFileNotFound;
    case ENOTDIR:
      return dos::kPathNotFound;
    case EMFILE:
    case ENFILE:
      return dos::kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EEXIST:
    case EISDIR:
    case EROFS:
      return dos::kAccessDenied;
    case EBADF:
      return dos::kInvalidHandle;
    case ENOMEM:
      return dos::kOutOfMemory;
    case EXDEV:
      return dos::kNotSameDevice;
    case ENOSPC:
    case EDQUOT:
      return dos::kShortWrite;
    default:
      return dos::kAccessDenied;
  }
}

}  // namespace voziza
