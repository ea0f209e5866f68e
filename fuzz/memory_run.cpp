/*
 * Runs the main program or the repair program inside the calling process, on files and an
 * environment the caller owns, and returns the exit code with both captured streams. Each entry
 * point wraps its program in a lambda for one shared helper, which builds the other platform parts
 * afresh for every run. Of what is set up here, only the caller's files and environment outlast a
 * run, so a second run on the same files starts from what the first one left.
 */
#include "memory_run.h"

#include <functional>
#include <string_view>

#include "app/main_sequence.h"
#include "board/board_writer.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/platform.h"
#include "platform/screen.h"
#include "repair/repair_program.h"
#include "testing/capturing_console.h"
#include "testing/map_environment.h"
#include "testing/scripted_keyboard.h"

namespace voziza::fuzz {

MapEnvironment boardEnvironment() {
  MapEnvironment environment;
  environment.set("QUARN", board::kTerminalDirectory);
  // A fixed day keeps the result of a saved input the same whenever it is replayed.
  environment.set("VOZIZA_TODAY", "07-14-93");
  return environment;
}

namespace {

// One program on the seams of a run in memory, under its own name.
RunOutcome runProgramOnMemory(FileSystem& files, const Environment& environment,
                              std::string_view programName,
                              const std::function<int(Platform&)>& program) {
  Screen screen;
  ScriptedKeyboard keyboard;
  keyboard.setCanAnswer(false);
  CapturingConsole console;
  SystemClock clock(environment);
  Platform platform{files, screen, keyboard, console, clock, environment, programName};
  RunOutcome outcome;
  outcome.exitCode = program(platform);
  // Read after the program has returned, so that the outcome holds everything it printed; the
  // strings outlive the local console.
  outcome.output = console.output();
  outcome.diagnostics = console.diagnostics();
  return outcome;
}

}  // namespace

RunOutcome runOnMemory(FileSystem& files, const Environment& environment,
                       const std::vector<std::string>& arguments) {
  // The lambda may capture by reference because the helper calls it before it returns.
  return runProgramOnMemory(files, environment, "voziza",
                            [&](Platform& platform) { return runProgram(platform, arguments); });
}

RunOutcome runRepairOnMemory(FileSystem& files, const Environment& environment,
                             const std::vector<std::string>& arguments) {
  return runProgramOnMemory(files, environment, "vurozuri", [&](Platform& platform) {
    return repair::runRepair(platform, arguments);
  });
}

}  // namespace voziza::fuzz
