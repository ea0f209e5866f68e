#include "frame/fatal_exit.h"

#include "platform/kit_text.h"

namespace voziza {

std::vector<std::string> fatalErrorLines(const Settings& settings, const RuntimeError& error) {
  // The address names no place in a program of ours; its form is the board's.
  std::vector<std::string> lines{
      "", "Runtime error " + numberText(error.errorNumber) + " at address 0000:0000"};
  if (settings.journalActive == 1 || settings.oldListKept == 1) {
    lines.emplace_back();
    lines.emplace_back("Please run VUROZURI.EXE to repair your damaged data files.");
  }
  if (settings.batchMode == 0) lines.insert(lines.end(), {"", "Press any key to continue..."});
  return lines;
}

void reportFatalError(Platform& platform, const Settings& settings, const RuntimeError& error) {
  Console& console = platform.console;
  platform.screen.clearScreen();
  const std::vector<std::string> lines = fatalErrorLines(settings, error);
  // The detail goes to standard error after the error's own line.
  console.writeLine(lines[0]);
  console.writeLine(lines[1]);
  if (!error.detail.empty()) console.diagnostic("voziza: " + error.detail);
  // In an interactive run the key is waited for behind the last line.
  const bool waits = settings.batchMode == 0;
  for (std::size_t i = 2; i + (waits ? 1 : 0) < lines.size(); ++i)
    console.writeLine(lines[i]);
  if (waits) {
    console.write(lines.back());
    platform.screen.setCursorShape(CursorShape::kNormal);
    platform.keyboard.readKey();
  }
  console.writeLine();
}

}  // namespace voziza
