/*
 * Writes a pack's first journal and sets run.journalActive to match whether one remains on disk,
 * after success and failure alike.
 */
#include "pack/first_journal.h"

#include "platform/termination.h"

namespace voziza {

void writeJournalBeforeChange(PackContext& context, JournalKind kind, std::uint16_t baseNumber,
                              std::uint8_t stage, JournalFlush flush) {
  try {
    writeJournal(context.files(), context.board.dataDirectory, kind, baseNumber, stage, flush);
  } catch (const RuntimeError&) {
    const std::string journal = context.board.dataFile(kJournalName);
    // True only when a journal exists and cannot be removed; the removal is not tried when there
    // is none.
    const bool left = context.files().entryKind(journal) != EntryKind::kNone &&
                      !context.files().remove(journal).isOk();
    context.run.journalActive = left;
    throw;
  }
  context.run.journalActive = true;
}

}  // namespace voziza
