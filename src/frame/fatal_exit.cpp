#include "frame/fatal_exit.h"

#include "platform/kit_text.h"

namespace voziza {

void reportFatalError(Platform& platform, const RunState& run, const RuntimeError& error) {
  Console& console = platform.console;
  platform.screen.clearScreen();
  console.writeLine();
  // The address names no place in a program of ours; its form is the board's.
  console.writeLine("Runtime error " + numberText(error.errorNumber) + " at address 0000:0000");
  if (!error.detail.empty()) console.diagnostic("voziza: " + error.detail);
  if (run.journalActive || run.oldListKept) {
    console.writeLine();
    console.writeLine("Please run VUROZURI.EXE to repair your damaged data files.");
  }
  if (!run.batchMode) {
    console.writeLine();
    console.write("Press any key to continue...");
    platform.screen.setCursorShape(CursorShape::kNormal);
    platform.keyboard.readKey();
  }
  console.writeLine();
}

}  // namespace voziza
