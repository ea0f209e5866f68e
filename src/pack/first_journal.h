// The journal that a pack writes while none of its files has changed yet:
// the stage-1 journal of every pack, and the file base packer's stage 2,
// which comes before its rename.
#pragma once

#include <cstdint>

#include "pack/pack_context.h"
#include "store/journal_file.h"

namespace voziza {

// Writes the journal (writeJournal) and sets journalActive. When it cannot
// be written whole (a full disk, a read-only directory), what was written of
// it is removed again before the failure ends the run: nothing else has
// changed, and a journal left behind would make the next start refuse until
// the repair program has run. Only a journal that cannot be removed stays,
// and the report then advises the repair program.
void writeJournalBeforeChange(PackContext& context, JournalKind kind, std::uint16_t baseNumber,
                              std::uint8_t stage, JournalFlush flush = JournalFlush::kToDisk);

}  // namespace voziza
