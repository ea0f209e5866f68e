// DOS error numbers, the one table that turns host errors into them.
//
// The board's programs and scripts know DOS's numbers, and the packer's exit
// code after a fatal error is such a number, so every host errno is mapped
// here and nowhere else.
#pragma once

namespace voziza {

namespace dos {
constexpr int kFileNotFound = 2;
constexpr int kPathNotFound = 3;
constexpr int kTooManyOpenFiles = 4;
constexpr int kAccessDenied = 5;
constexpr int kInvalidHandle = 6;
constexpr int kOutOfMemory = 8;
constexpr int kNotSameDevice = 17;
constexpr int kLockViolation = 33;  // another program holds the lock
constexpr int kShortRead = 100;     // a read returned fewer bytes than asked for
constexpr int kShortWrite = 101;    // a write wrote fewer bytes than asked for (disk full)
constexpr int kHeapOverflow = 203;  // memory for a table cannot be had
}  // namespace dos

// The DOS error number of a failed host call's errno. ENOENT maps to 2 here;
// the file system gives 3 itself when a directory on the way is missing.
// ENOSPC maps to 101 because DOS reports a full disk as a short write.
int dosErrorFromErrno(int hostErrno);

}  // namespace voziza
