#include "pack/first_journal.h"

#include "platform/termination.h"

namespace voziza {

void writeJournalBeforeChange(PackContext& context, JournalKind kind, std::uint16_t baseNumber,
                              std::uint8_t stage) {
  Settings& settings = context.settings;
  try {
    writeJournal(context.files(), settings.dataDirectory, kind, baseNumber, stage);
  } catch (const RuntimeError&) {
    const std::string journal = settings.dataFile(kJournalName);
    const bool left = context.files().entryKind(journal) != EntryKind::kNone &&
                      !context.files().remove(journal).isOk();
    settings.journalActive = left ? 1 : 0;
    throw;
  }
  settings.journalActive = 1;
}

}  // namespace voziza
