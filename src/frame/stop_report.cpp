#include "frame/stop_report.h"

#include <string>

#include "platform/kit_text.h"
#include "platform/termination.h"
#include "store/journal_file.h"

namespace voziza {
namespace {

bool interactive(const Settings& settings) {
  return settings.batchMode != 1;
}

// Writes the report's lines and a line end; in an interactive run the last
// line is the key wait's prompt, and the key is waited for behind it or, with
// `lineEnd`, on the next line. A command-line run never waits.
void writeReport(PackContext& context, const std::vector<std::string>& lines, bool lineEnd) {
  Console& console = context.console();
  const bool waits = interactive(context.settings);
  for (std::size_t i = 0; i + (waits ? 1 : 0) < lines.size(); ++i)
    console.writeLine(lines[i]);
  if (waits) {
    console.write(lines.back());
    if (lineEnd) console.writeLine();
    context.screen().setCursorShape(CursorShape::kNormal);
    context.platform.keyboard.readKey();
  }
  console.writeLine();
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

// The text behind "ERROR: " of a refusal.
std::string problemOf(const Stop& stop) {
  if (stop.kind != Stop::Kind::kNoSuchBase) return stop.problem;
  const char* list = stop.baseList == Stop::BaseList::kMessageBases ? "message" : "file";
  return std::string("there is no ") + list + " base " + numberText(stop.base);
}

// The board's missing-file stop: the cursor is shown only for its key wait.
void reportMissingFile(PackContext& context, const Stop& stop) {
  context.screen().clearScreen();
  writeReport(context, stopLines(stop, context.settings), false);
}

// The stops that changed nothing and leave no journal.
void reportError(PackContext& context, const Stop& stop) {
  context.screen().setCursorShape(CursorShape::kNormal);
  context.screen().clearScreen();
  writeReport(context, stopLines(stop, context.settings), true);
  deleteJournalIfWritten(context);
}

}  // namespace

std::vector<std::string> stopLines(const Stop& stop, const Settings& settings) {
  std::vector<std::string> lines;
  switch (stop.kind) {
    case Stop::Kind::kMissingFile:
      lines = {"File: " + stop.file + " does not exist!", "",
               "Please run VUROZURI.EXE to recreate the file!"};
      break;
    case Stop::Kind::kNotEnoughSpace:
      lines = {
          "",
          "ERROR: VOZIZA.EXE requires " + numberText(stop.bytesNeeded / 1024 + 1) + "k free disk",
          "space to compress " + stop.what + "!"};
      break;
    default:
      lines = {"", "ERROR: " + problemOf(stop) + "; nothing was changed."};
      break;
  }
  if (interactive(settings)) lines.insert(lines.end(), {"", "Press any key to continue..."});
  return lines;
}

void reportStop(PackContext& context, const Stop& stop) {
  if (stop.keepsJournal()) {
    reportMissingFile(context, stop);
  } else {
    reportError(context, stop);
  }
  throw ExitProgram{kStopExitCode};
}

void reportingStops(PackContext& context, const std::function<void()>& pack) {
  try {
    pack();
  } catch (const PackStopped& stopped) {
    reportStop(context, stopped.stop);
  }
}

}  // namespace voziza
