// The entry of vurozuri: builds the real seams and runs the repair on them.
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/posix_file_system.h"
#include "platform/screen.h"
#include "platform/terminal.h"
#include "repair/repair_program.h"

int main(int argc, char** argv) {
  using namespace voziza;
  ProcessEnvironment environment;
  PosixFileSystem files(environment);
  Screen screen;
  Terminal terminal(screen);
  TerminalConsole console(terminal);
  TerminalKeyboard keyboard(terminal);
  SystemClock clock(environment);
  Platform platform{files, screen, keyboard, console, clock, environment};
  std::vector<std::string> arguments(argv + 1, argv + argc);
  return repair::runRepair(platform, arguments);
}
