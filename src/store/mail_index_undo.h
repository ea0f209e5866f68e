// MAILUNDO.DAT, the work file of the mail index commands H, A and X in the
// data directory. These commands change the mail indexes in place (the
// board may hold them open, so they are never replaced); the work file
// keeps what a command is about to overwrite, so that the command is done
// in every index it changes or in none.
//
// The command writes the work file whole and flushes it with the data
// directory before its first write to an index, and deletes it once every
// index it changed is flushed. While it exists voziza refuses to run, and
// the repair program puts the old bytes back. A crash while it is being
// written leaves it short or torn; no index was touched yet then. Its last
// eight bytes tell a complete one from such a one: the length of what comes
// before them, and the CRC-32 of those bytes.
//
// Layout (integers little-endian, unsigned unless said otherwise):
//   0   8  "MAILUNDO"
//   8   1  the command: 'H', 'A' or 'X'
//   9   2  the message base of A and X (0 for H)
//  11   2  the message number limit of X, signed (0 for H and A)
//  13   2  the number of mail indexes, and for each:
//          2  the base number n of ZPINDEX.n
//          4  the index's length before the command
//          2  the number of stretches of old bytes, and for each:
//             4  its position, 4  its count c, then its c bytes
//  then    4  the length of everything before this field
//          4  the CRC-32 of everything before the length field
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/status.h"
#include "store/board_files.h"

namespace voziza {

// Bytes of a mail index as they were, at their place.
struct OldBytes {
  std::uint32_t position = 0;
  std::vector<std::uint8_t> bytes;
  bool operator==(const OldBytes&) const = default;
};

// A mail index as it was before the command: its length, and the bytes
// within that length that the command overwrites. What the command adds
// beyond the length goes again when the index is cut back to it.
struct OldMailIndex {
  std::uint16_t base = 0;
  std::uint32_t length = 0;
  std::vector<OldBytes> stretches;
  bool operator==(const OldMailIndex&) const = default;
};

struct MailIndexUndo {
  char command = 'H';      // 'H', 'A' or 'X'
  std::uint16_t base = 0;  // A and X: the message base they change
  std::int16_t limit = 0;  // X: the message number limit
  std::vector<OldMailIndex> indexes;
  bool operator==(const MailIndexUndo&) const = default;
};

// The command line the work file's command ran as: "voziza H", "voziza A
// B:2", "voziza X B:1 D:5".
std::string commandLineOf(const MailIndexUndo& undo);

// What the work file says.
struct MailIndexUndoReading {
  enum class State {
    kAbsent,
    kDirectory,     // an entry of the work file's name that is no file
    kCannotBeRead,  // it cannot be looked up or read: `failure` says why
    kComplete,      // written whole: `undo` holds it
    kIncomplete,    // short or torn: the command stopped while writing it
    kForeign,       // bytes that no command writes
  };
  State state = State::kForeign;
  MailIndexUndo undo;
  std::uint64_t length = 0;  // of the file
  Status failure;            // kCannotBeRead
};

// The work file's bytes, and what a file's bytes are (kComplete, kIncomplete
// or kForeign).
std::vector<std::uint8_t> encodeMailIndexUndo(const MailIndexUndo& undo);
MailIndexUndoReading decodeMailIndexUndo(const std::vector<std::uint8_t>& bytes);

// Looks the work file up in the data directory and reads it whole, read-only.
MailIndexUndoReading readMailIndexUndo(FileSystem& files, const std::string& dataDirectory);

// Creates the work file with these contents, and flushes it and the data
// directory to disk.
void writeMailIndexUndo(FileSystem& files, const std::string& dataDirectory,
                        const MailIndexUndo& undo);
void deleteMailIndexUndo(FileSystem& files, const std::string& dataDirectory);
// Whether an entry of that name (a directory too) exists in the data directory.
bool mailIndexUndoExists(FileSystem& files, const std::string& dataDirectory);

}  // namespace voziza
