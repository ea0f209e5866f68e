// The exit codes that every program of the project shares beyond the
// board's own (0, 1, 2, 3 and the DOS error numbers), from sysexits.h, so
// that a cron job or a service manager can tell them apart.
#pragma once

namespace voziza::exit_code {

// A wrong command line: nothing was read or changed.
constexpr int kUsage = 64;
// Another program is working on the board now: nothing was changed; try
// again later.
constexpr int kTemporaryFailure = 75;
// What the program wrote to standard output was lost (a full disk, a pipe
// nobody reads any more); it did its work otherwise. A run that already
// ends with another non-zero code keeps that one.
constexpr int kOutputFailed = 74;

}  // namespace voziza::exit_code
