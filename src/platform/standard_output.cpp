#include "platform/standard_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/exit_codes.h"

namespace voziza::standard_output {
namespace {

// The errno of the first failed write, 0 while none failed.
int firstFailure = 0;

void noteFailure() {
  if (firstFailure == 0) firstFailure = errno != 0 ? errno : EIO;
}

// Input is opened for reading, output and error only for reading too: a
// write to them fails (EBADF) as it would on the closed descriptor.
void fillIfClosed(int descriptor, int flags) {
  if (::fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) return;
  int opened = ::open("/dev/null", flags);
  if (opened >= 0 && opened != descriptor) {
    ::dup2(opened, descriptor);
    ::close(opened);
  }
}

}  // namespace

void prepare() {
  fillIfClosed(STDIN_FILENO, O_RDONLY);
  fillIfClosed(STDOUT_FILENO, O_RDONLY);
  fillIfClosed(STDERR_FILENO, O_RDONLY);
  std::signal(SIGPIPE, SIG_IGN);
}

void write(std::string_view text) {
  errno = 0;
  // An empty view may have no data at all, which fwrite must not be given.
  if (!text.empty() && std::fwrite(text.data(), 1, text.size(), stdout) != text.size())
    noteFailure();
  errno = 0;
  if (std::fflush(stdout) != 0) noteFailure();
  // A failed flush leaves the stream in error; clear it so that the next
  // write is tried on its own.
  std::clearerr(stdout);
}

int finish(std::string_view programName, int exitCode) {
  errno = 0;
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) noteFailure();
  errno = 0;
  if (std::fclose(stdout) != 0) noteFailure();
  if (firstFailure == 0) return exitCode;
  std::string line = std::string(programName) +
                     ": writing to standard output failed: " + std::strerror(firstFailure) + "\n";
  (void)!::write(STDERR_FILENO, line.data(), line.size());
  return exitCode != 0 ? exitCode : exit_code::kOutputFailed;
}

}  // namespace voziza::standard_output
