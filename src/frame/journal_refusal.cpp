#include "frame/journal_refusal.h"

#include "platform/termination.h"
#include "store/journal_file.h"
#include "store/mail_index_undo.h"
#include "store/pack_undo_file.h"

namespace voziza {

void refuseWhileJournalExists(Platform& platform, const BoardFacts& board) {
  // The work file of an interrupted H, A or X marks unfinished work as the journal does.
  // So does the work file of an undo from the archive.
  if (!journalExists(platform.files, board.dataDirectory) &&
      !mailIndexUndoExists(platform.files, board.dataDirectory) &&
      !packUndoExists(platform.files, board.dataDirectory)) {
    return;
  }
  Console& console = platform.console;
  console.writeLine();
  console.writeLine("Damaged data files exist, VUROZURI.EXE must be run before VOZIZA.EXE");
  console.writeLine("can be run again.");
  console.writeLine();
  throw ExitProgram{1};
}

}  // namespace voziza
