#include "pack/stop_reports.h"

#include "platform/kit_text.h"
#include "platform/termination.h"
#include "store/file_operations.h"
#include "store/journal_file.h"

namespace voziza {
namespace {

void startReport(PackContext& context) {
  context.screen().setCursorShape(CursorShape::kNormal);
  context.screen().clearScreen();
}

// The key wait of an interactive run; a command-line run never waits.
void waitForKeyUnlessBatch(PackContext& context, bool lineEnd) {
  if (context.settings.batchMode == 1) return;
  Console& console = context.console();
  console.writeLine();
  console.write("Press any key to continue...");
  if (lineEnd) console.writeLine();
  context.screen().setCursorShape(CursorShape::kNormal);
  context.platform.keyboard.readKey();
}

// Only a journal that this run wrote goes: journalActive is 1 from a pack's
// first journal write on. A refusal before it (a list pack, a base number
// that no DOS name carries) and a read-only look at a board that still holds
// the journal of an earlier run leave VUROZURI.DAT where it is.
void deleteJournalIfWritten(PackContext& context) {
  if (context.settings.journalActive == 1) {
    deleteJournal(context.files(), context.settings.dataDirectory);
  }
  context.settings.journalActive = 0;
}

}  // namespace

void stopForDiskSpace(PackContext& context, std::int64_t bytesNeeded, std::string_view what) {
  startReport(context);
  Console& console = context.console();
  console.writeLine();
  console.writeLine("ERROR: VOZIZA.EXE requires " + numberText(bytesNeeded / 1024 + 1) +
                    "k free disk");
  console.writeLine("space to compress " + std::string(what) + "!");
  waitForKeyUnlessBatch(context, true);
  console.writeLine();
  deleteJournalIfWritten(context);
  throw ExitProgram{1};
}

void stopForMissingFile(PackContext& context, std::string_view fileName) {
  context.screen().clearScreen();
  Console& console = context.console();
  console.writeLine("File: " + std::string(fileName) + " does not exist!");
  console.writeLine();
  console.writeLine("Please run VUROZURI.EXE to recreate the file!");
  waitForKeyUnlessBatch(context, false);
  console.writeLine();
  throw ExitProgram{1};
}

void refuseDamagedBase(PackContext& context, std::string_view problem) {
  startReport(context);
  Console& console = context.console();
  console.writeLine();
  console.writeLine("ERROR: " + std::string(problem) + "; nothing was changed.");
  waitForKeyUnlessBatch(context, true);
  console.writeLine();
  deleteJournalIfWritten(context);
  throw ExitProgram{1};
}

std::int64_t dataDirectoryFreeSpace(PackContext& context) {
  Result<std::int64_t> free = context.files().freeSpace(context.settings.dataDirectory);
  return free.isOk() ? free.value() : -1;
}

}  // namespace voziza
