#include "frame/stop_report.h"

#include <string>

#include "platform/kit_text.h"
#include "platform/termination.h"
#include "store/journal_file.h"

namespace voziza {
namespace {

// The key wait of an interactive run; a command-line run never waits.
void waitForKeyUnlessBatch(PackContext& context, bool lineEnd) {
  if (context.run.batchMode) return;
  Console& console = context.console();
  console.writeLine();
  console.write("Press any key to continue...");
  if (lineEnd) console.writeLine();
  context.screen().setCursorShape(CursorShape::kNormal);
  context.platform.keyboard.readKey();
}

// Only a journal that this run wrote goes: journalActive is set from a pack's
// first journal write on. A refusal before it (a list pack, a base number
// that no DOS name carries) and a read-only look at a board that still holds
// the journal of an earlier run leave VUROZURI.DAT where it is.
void deleteJournalIfWritten(PackContext& context) {
  if (context.run.journalActive) deleteJournal(context.files(), context.board.dataDirectory);
  context.run.journalActive = false;
}

// The text behind "ERROR: " of a refusal.
std::string problemOf(const Stop& stop) {
  if (stop.kind != Stop::Kind::kNoSuchBase) return stop.problem;
  const char* list = stop.baseList == Stop::BaseList::kMessageBases ? "message" : "file";
  return std::string("there is no ") + list + " base " + numberText(stop.base);
}

void reportMissingFile(PackContext& context, const Stop& stop) {
  context.screen().clearScreen();
  Console& console = context.console();
  console.writeLine("File: " + stop.file + " does not exist!");
  console.writeLine();
  console.writeLine("Please run VUROZURI.EXE to recreate the file!");
  waitForKeyUnlessBatch(context, false);
  console.writeLine();
}

// The stops that changed nothing and leave no journal.
void reportError(PackContext& context, const Stop& stop) {
  context.screen().setCursorShape(CursorShape::kNormal);
  context.screen().clearScreen();
  Console& console = context.console();
  console.writeLine();
  if (stop.kind == Stop::Kind::kNotEnoughSpace) {
    console.writeLine("ERROR: VOZIZA.EXE requires " + numberText(stop.bytesNeeded / 1024 + 1) +
                      "k free disk");
    console.writeLine("space to compress " + stop.what + "!");
  } else {
    console.writeLine("ERROR: " + problemOf(stop) + "; nothing was changed.");
  }
  waitForKeyUnlessBatch(context, true);
  console.writeLine();
  deleteJournalIfWritten(context);
}

}  // namespace

void reportStop(PackContext& context, const Stop& stop) {
  if (stop.keepsJournal()) {
    reportMissingFile(context, stop);
  } else {
    reportError(context, stop);
  }
  throw ExitProgram{1};
}

void reportingStops(PackContext& context, const std::function<void()>& pack) {
  try {
    pack();
  } catch (const PackStopped& stopped) {
    reportStop(context, stopped.stop);
  }
}

}  // namespace voziza
