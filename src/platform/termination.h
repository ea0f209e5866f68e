// The two ways a run ends early, as DOS programs end: by exit code (DOS's
// Halt) or by a runtime error with an error number (DOS's RunError).
//
// Both are exceptions that unwind to the main sequence, which runs the
// fatal-exit handling and turns them into the process's exit code, so that
// a test can call any operation and look at the outcome afterwards.
#pragma once

#include <string>

namespace voziza {

// An orderly end with this exit code: 0 normal, 1 a packer stopped,
// 2 QUARN.CNF not found, 3 the compiled board script not found.
struct ExitProgram {
  int exitCode;
};

// A fatal error. errorNumber is the DOS error number, also the exit code;
// detail is one line for standard error that names the file and the cause.
struct RuntimeError {
  int errorNumber;
  std::string detail;
};

}  // namespace voziza
