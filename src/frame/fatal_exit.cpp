#include "frame/fatal_exit.h"

#include "platform/kit_text.h"

namespace voziza {

void reportFatalError(Platform& platform, const Settings& settings, const RuntimeError& error) {
  Console& console = platform.console;
  platform.screen.clearScreen();
  console.writeLine();
  // The address names no place in a program of ours; its form is the board's.
  console.writeLine("Runtime error " + numberText(error.errorNumber) + " at address 0000:0000");
  if (!error.detail.empty()) console.diagnostic("voziza: " + error.detail);
  if (settings.journalActive == 1 || settings.oldListKept == 1) {
    console.writeLine();
    console.writeLine("Please run VUROZURI.EXE to repair your damaged data files.");
  }
  if (settings.batchMode == 0) {
    console.writeLine();
    console.write("Press any key to continue...");
    platform.screen.setCursorShape(CursorShape::kNormal);
    platform.keyboard.readKey();
  }
  console.writeLine();
}

}  // namespace voziza
