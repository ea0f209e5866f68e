#include "pack/message/message_pack_space.h"

#include <string>

#include "pack/message/message_checks.h"
#include "pack/message/message_decision.h"
#include "pack/space_needed.h"
#include "store/board_files.h"
#include "store/file_operations.h"
#include "store/mail_index.h"
#include "store/message_files.h"
#include "store/record_file.h"
#include "store/user_file.h"

namespace voziza {
namespace {

// The bytes of the texts that the copying pass copies, as it decides on
// `today`, or nothing when one of them has a damaged text range or they
// come to more than a text file can hold: the check before change refuses
// those.
std::optional<std::uint64_t> keptTextBytes(PackContext& context, const std::string& headerName,
                                           std::uint16_t count, std::uint64_t textBytes,
                                           std::uint16_t today) {
  RecordFile headers =
      RecordFile::open(context.files(), context.settings.dataFile(headerName), OpenMode::kReadOnly);
  std::uint64_t kept = 0;
  for (std::uint32_t i = 1; i <= count; ++i) {
    const MessageHeaderRecord header = readMessageHeaderFields(
        headers, i,
        {&MessageHeaderRecord::status, &MessageHeaderRecord::readFlag, &MessageHeaderRecord::date});
    if (decideMessage(header, context.settings, today) != MessageDecision::kKept ||
        hasNoText(header))
      continue;
    if (hasDamagedTextRange(header, textBytes)) return std::nullopt;
    kept += static_cast<std::uint64_t>(std::int64_t{header.textEnd} - header.textStart);
  }
  headers.close();
  if (kept > kMostTextBytes) return std::nullopt;
  return kept;
}

}  // namespace

std::int64_t messagePackSpaceNeeded(std::uint64_t headerBytes, std::uint64_t textBytes,
                                    std::uint16_t userCount) {
  return static_cast<std::int64_t>(textBytes + headerBytes + mailIndexLength(userCount));
}

std::int64_t messagePackRoom(std::uint16_t headerCount, std::uint64_t keptTextBytes,
                             std::uint16_t userCount, std::int64_t blockSize) {
  return bytesOnDisk(recordFileLengthWithHeader(headerCount, kMessageHeaderSize), blockSize) +
         bytesOnDisk(keptTextBytes, blockSize) +
         bytesOnDisk(mailIndexLength(userCount), blockSize) + journalAndDirectoryRoom(blockSize);
}

std::optional<SpaceNeeded> messagePackSpace(PackContext& context, std::uint16_t baseNumber,
                                            std::uint16_t today, std::int64_t blockSize) {
  const MessageBaseNames base(baseNumber);
  // The pack tests for its three files first.
  for (const std::string* name : {&base.headers, &base.texts, &base.index}) {
    if (!fileExists(context.files(), context.settings.dataFile(*name))) return std::nullopt;
  }
  const std::optional<CountedFile> users = countedDataFile(context, kUserFileName, kUserRecordSize);
  const std::optional<CountedFile> headers =
      countedDataFile(context, base.headers, kMessageHeaderSize);
  if (!users || !headers) return std::nullopt;
  const std::string textPath = context.settings.dataFile(base.texts);
  if (context.files().entryKind(textPath) != EntryKind::kFile) return std::nullopt;
  const std::uint64_t textBytes = fileSize(context.files(), textPath);
  const std::optional<std::uint64_t> kept =
      keptTextBytes(context, base.headers, headers->count, textBytes, today);
  if (!kept) return std::nullopt;
  return SpaceNeeded{messagePackSpaceNeeded(headers->bytes, textBytes, users->count),
                     messagePackRoom(headers->count, *kept, users->count, blockSize)};
}

}  // namespace voziza
