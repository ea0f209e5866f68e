// The entry of voziza-check: builds the real seams, with a file system
// through which nothing can be changed, and runs the check on them.
#include <string>
#include <vector>

#include "check/check_program.h"
#include "check/read_only_file_system.h"
#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/null_keyboard.h"
#include "platform/posix_file_system.h"
#include "platform/screen.h"
#include "platform/standard_output.h"
#include "platform/stream_console.h"

int main(int argc, char** argv) {
  using namespace voziza;
  standard_output::prepare();
  ProcessEnvironment environment;
  PosixFileSystem disk(environment);
  ReadOnlyFileSystem files(disk);
  Screen screen;          // never drawn: the check writes plain lines only
  NullKeyboard keyboard;  // nothing waits for a key
  StreamConsole console;
  SystemClock clock(environment);
  Platform platform{files, screen, keyboard, console, clock, environment, "voziza-check"};
  std::vector<std::string> arguments(argv + 1, argv + argc);
  return standard_output::finish(platform.programName, runCheck(platform, arguments));
}
