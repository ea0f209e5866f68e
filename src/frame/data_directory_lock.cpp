/*
 * Asks the platform's file system for the data directory's lock and turns a failure into an
 * exception. A lock violation becomes a console line and an ExitProgram, so whatever the caller
 * does next with the data files does not happen. The caller owns the lock it gets back.
 */
#include "frame/data_directory_lock.h"

#include "platform/dos_error.h"
#include "platform/termination.h"

namespace voziza {

std::string lockHeldLine(std::string_view programName, const std::string& dataDirectory) {
  return std::string(programName) + ": another program is working on " + dataDirectory +
         " now (a pack, a repair or a check); nothing was changed. Try again when it has "
         "finished.";
}

bool heldByAnotherProgram(const Status& failure) {
  return failure.dosError() == dos::kLockViolation;
}

std::unique_ptr<DirectoryLock> lockDataDirectory(Platform& platform,
                                                 const std::string& dataDirectory, LockMode mode) {
  Result<std::unique_ptr<DirectoryLock>> locked = platform.files.lockDirectory(dataDirectory, mode);
  if (locked.isOk()) return std::move(locked.value());
  const Status failure = locked.status();
  if (heldByAnotherProgram(failure)) {
    platform.console.writeLine(lockHeldLine(platform.programName, dataDirectory));
    throw ExitProgram{exit_code::kTemporaryFailure};
  }
  // The detail travels with the number because reportFatalError writes the two to different
  // places: the number to the console, the detail to standard error.
  throw RuntimeError{failure.dosError(), failure.detail()};
}

}  // namespace voziza
