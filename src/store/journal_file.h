// VUROZURI.DAT, the repair journal in the data directory. A packer writes it
// before it touches the first file of a base and deletes it after the last
// backup is gone; while it exists the program refuses to run, and the repair
// program reads it to finish or undo the work.
//
// Layout: byte 0 the kind (1 user base, 2 file base, 3 message base), bytes
// 1-2 the base number, byte 3 the stage (1 or 2). The user base packer writes
// its stage 2 as a 2-byte integer, so its stage-2 journal is the five bytes
// 1, 0, 0, 2, 0.
#pragma once

#include <cstdint>
#include <string>

#include "platform/file_system.h"

namespace voziza {

enum class JournalKind : std::uint8_t { kUserBase = 1, kFileBase = 2, kMessageBase = 3 };

constexpr const char* kJournalName = "VUROZURI.DAT";
// The longest journal: the user base packer's stage 2.
constexpr std::uint64_t kLongestJournal = 5;

// Creates the journal anew (replacing an older one) with the given fields,
// and flushes it and the data directory to disk.
// `stageWidth` is 2 only for the user base packer's stage 2.
void writeJournal(FileSystem& files, const std::string& dataDirectory, JournalKind kind,
                  std::uint16_t baseNumber, std::uint8_t stage, int stageWidth = 1);
void deleteJournal(FileSystem& files, const std::string& dataDirectory);
// Whether an entry of that name (a directory too) exists in the data directory.
bool journalExists(FileSystem& files, const std::string& dataDirectory);

}  // namespace voziza
