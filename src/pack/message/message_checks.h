// The checks before change of a message base pack: everything that would
// stop the pack half way and that the files' sizes and counts show in
// advance is looked at before the first rename. Each check gives its stop
// (pack/stop.h) as a value, or nothing: a refusal that names the file (and
// the message), or the board's missing-file stop. The plan
// (message_pack_plan.h) measures the files and asks these checks in the
// pack's order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "pack/stop.h"
#include "platform/file_system.h"
#include "store/board_files.h"
#include "store/message_files.h"

namespace voziza {

// A record file as the checks measured it: its length, and the count in its
// first two bytes when it has them.
struct MeasuredRecordFile {
  std::uint64_t bytes = 0;
  std::uint16_t count = 0;  // 0 when the file is shorter than 2 bytes

  // Whether the file is long enough for its count and the records it claims.
  bool holdsItsRecords(std::size_t recordSize) const {
    return bytes >= 2 && !isShorterThanItsCount(bytes, count, recordSize);
  }
};

// Refuses a base number that no DOS name can carry.
std::optional<Stop> checkMessageBaseNumber(unsigned baseNumber);
// Refuses a run over every base when ZPMBASE.DAT lists more bases than DOS
// names allow, before any base is packed.
std::optional<Stop> checkMessageBaseCount(std::uint16_t messageBaseCount);

// How many of ZPHEADER.n, ZPMSG.n and ZPINDEX.n exist in `dataDirectory`.
std::size_t existingMessageBaseFiles(FileSystem& files, const std::string& dataDirectory,
                                     unsigned baseNumber);
// The board's missing-file stop for the first of ZPHEADER.n, ZPMSG.n and
// ZPINDEX.n (tested in that order) that does not exist.
std::optional<Stop> checkMessageBaseFilesExist(FileSystem& files, const std::string& dataDirectory,
                                               unsigned baseNumber);
// Refuses when a backup or work file of the pack (HEADER.REP, MSG.REP,
// INDEX.REP, HEADER.DAT, MSG.DAT) is in the way.
std::optional<Stop> checkNoWorkFileInTheWay(FileSystem& files, const std::string& dataDirectory);

// Refuses a record file whose count the pack reads and then records 1 to
// the count (`records` names one record: "user", "message"): one too short
// for its count, counting more than 32,767 records, or shorter than they are.
std::optional<Stop> checkRecordFile(const std::string& name, const MeasuredRecordFile& file,
                                    std::size_t recordSize, const std::string& records);
// Refuses a mail index of `indexBytes` bytes without an entry for each of the
// `userCount` users of ZPUSER.DAT.
std::optional<Stop> checkMailIndexLength(const std::string& name, std::uint64_t indexBytes,
                                         std::uint16_t userCount);

// Whether the pack could not read a message's text from a ZPMSG.n of
// `textBytes` bytes: a negative offset, the end before the start, or a text
// that runs past the end of the file. An empty text is never read, wherever
// it points.
bool hasDamagedTextRange(const MessageHeaderRecord& header, std::uint64_t textBytes);
// The refusal of message `number`, one the pack would copy, whose text range
// is damaged (hasDamagedTextRange).
Stop damagedTextRangeStop(std::uint32_t number, const MessageHeaderRecord& header,
                          const MessageBaseNames& base, std::uint64_t textBytes);
// Refuses texts to keep that a new ZPMSG.n cannot hold: their offsets are
// signed 32-bit.
std::optional<Stop> checkKeptTextBytes(std::uint64_t keptTextBytes, const std::string& textName);

}  // namespace voziza
