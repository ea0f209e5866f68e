// VUROZURI.DAT, the repair journal in the data directory: its writer and its
// reader. A packer writes it before it touches the first file of a base and
// deletes it after the last backup is gone; while it exists the program
// refuses to run, and the repair program reads it to finish or undo the
// work.
//
// Layout: byte 0 the kind (1 user base, 2 file base, 3 message base), bytes
// 1-2 the base number, byte 3 the stage (1 or 2). The user base packer writes
// its stage 2 as a 2-byte integer, so its stage-2 journal is the five bytes
// 1, 0, 0, 2, 0. A journal is written anew by emptying the file first, so a
// run that stops while it writes one leaves it empty or cut short.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/status.h"
#include "store/board_files.h"

namespace voziza {

enum class JournalKind : std::uint8_t { kUserBase = 1, kFileBase = 2, kMessageBase = 3 };

// The pack that a journal of this kind marks: "user base", "file base",
// "message base".
const char* journalKindName(JournalKind kind);

// The longest journal: the user base packer's stage 2.
constexpr std::uint64_t kLongestJournal = 5;

// Whether a journal must reach the disk before the work goes on: one that
// marks a change to come must; one that a later journal replaces before the
// first change (the file base packer's stage 1, whose steps only test) need
// not, as a crash before that change leaves nothing to repair.
enum class JournalFlush { kToDisk, kNotNeeded };

// Writes the journal with the given fields, and, with kToDisk, flushes it
// and the data directory to disk. Stage 1 creates it anew (replacing an
// older one); a later stage is written over the journal of the stage before
// it, which this run wrote, so that a crash leaves the one or the other.
// Every later stage is as long as the one before it or longer.
// `stageWidth` is 2 only for the user base packer's stage 2.
void writeJournal(FileSystem& files, const std::string& dataDirectory, JournalKind kind,
                  std::uint16_t baseNumber, std::uint8_t stage,
                  JournalFlush flush = JournalFlush::kToDisk, int stageWidth = 1);
void deleteJournal(FileSystem& files, const std::string& dataDirectory);
// Whether an entry of that name (a directory too) exists in the data directory.
bool journalExists(FileSystem& files, const std::string& dataDirectory);

// What the journal says.
struct JournalReading {
  enum class State {
    kAbsent,
    kDirectory,     // an entry of the journal's name that is no file
    kCannotBeRead,  // it cannot be looked up or read: `failure` says why
    kShort,         // empty, or the first part of a journal: being written when the run stopped
    kForeign,       // bytes that no packer writes
    kReadable,      // kind, base and stage below
  };
  State state = State::kAbsent;
  JournalKind kind = JournalKind::kUserBase;
  std::uint16_t base = 0;
  std::uint8_t stage = 0;
  std::uint64_t length = 0;              // of the file
  std::vector<std::uint8_t> firstBytes;  // its first kLongestJournal bytes at most
  Status failure;                        // kCannotBeRead

  bool isReadable() const { return state == State::kReadable; }
};

// What a journal of `length` bytes that begins with `firstBytes` (its first
// kLongestJournal bytes at most) says: one of kShort, kForeign and kReadable.
// The packers write four bytes, or the user base packer's five of stage 2;
// fewer than four bytes, or the first four of those five, are short.
JournalReading decodeJournal(const std::vector<std::uint8_t>& firstBytes, std::uint64_t length);

// Looks the journal up in the data directory and reads it, read-only.
JournalReading readJournal(FileSystem& files, const std::string& dataDirectory);

}  // namespace voziza
