// What VUROZURI.DAT says. A packer writes it before the first change of a
// base (stage 1) and writes it anew once the base's files carry their backup
// names (stage 2). Writing it anew empties the file first, so a crash at
// that moment leaves it empty or short: then it names no pack, and the files
// on disk must tell which one it was.
#pragma once

#include <cstdint>

#include "repair/data_directory.h"
#include "store/journal_file.h"

namespace voziza::repair {

struct JournalReading {
  enum class State {
    kAbsent,
    kDirectory,   // an entry of the journal's name that is no file
    kReadable,    // kind, base and stage below
    kUnreadable,  // shorter than four bytes: written anew when the run stopped
    kForeign,     // four bytes or more that no packer writes
  };
  State state = State::kAbsent;
  JournalKind kind = JournalKind::kUserBase;
  std::uint16_t base = 0;
  std::uint8_t stage = 0;
};

JournalReading readJournal(DataDirectory& directory);

// "user base", "file base", "message base".
const char* packName(JournalKind kind);

}  // namespace voziza::repair
