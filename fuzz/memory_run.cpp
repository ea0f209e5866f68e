#include "memory_run.h"

#include "app/main_sequence.h"
#include "board/board_writer.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/platform.h"
#include "platform/screen.h"
#include "testing/capturing_console.h"
#include "testing/map_environment.h"
#include "testing/scripted_keyboard.h"

namespace voziza::fuzz {

MapEnvironment boardEnvironment() {
  MapEnvironment environment;
  environment.set("QUARN", board::kTerminalDirectory);
  environment.set("VOZIZA_TODAY", "07-14-93");
  return environment;
}

RunOutcome runOnMemory(MemoryFileSystem& files, const Environment& environment,
                       const std::vector<std::string>& arguments) {
  Screen screen;
  ScriptedKeyboard keyboard;
  keyboard.setCanAnswer(false);
  CapturingConsole console;
  SystemClock clock(environment);
  Platform platform{files, screen, keyboard, console, clock, environment};
  RunOutcome outcome;
  outcome.exitCode = runProgram(platform, arguments);
  outcome.output = console.output();
  outcome.diagnostics = console.diagnostics();
  return outcome;
}

}  // namespace voziza::fuzz
