#include "pack/room_to_write.h"

#include <string>

#include "pack/message_checks.h"
#include "pack/message_decision.h"
#include "pack/space_needed.h"
#include "pack/stop_reports.h"
#include "pack/user_base_files.h"
#include "store/file_entry_file.h"
#include "store/file_operations.h"
#include "store/message_files.h"
#include "store/record_file.h"
#include "store/user_file.h"

namespace voziza {
namespace {

// A record file's size and count, when it is a file long enough for them.
struct Counted {
  std::uint64_t bytes = 0;
  std::uint16_t count = 0;
};

std::optional<Counted> countedFile(PackContext& context, const std::string& name,
                                   std::size_t recordSize) {
  const std::string path = context.settings.dataFile(name);
  if (context.files().entryKind(path) != EntryKind::kFile) return std::nullopt;
  RecordFile file = RecordFile::open(context.files(), path, OpenMode::kReadOnly);
  Counted counted;
  counted.bytes = file.size();
  if (counted.bytes < 2) return std::nullopt;
  counted.count = file.readRecordCount();
  file.close();
  if (counted.count > 0 && counted.bytes < std::uint64_t{recordSize} * (counted.count + 1u))
    return std::nullopt;
  return counted;
}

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

std::optional<SpaceNeeded> userPackSpace(PackContext& context, std::int64_t blockSize) {
  const std::optional<Counted> users = countedFile(context, kUserFileName, kUserRecordSize);
  if (!users) return std::nullopt;
  const std::uint16_t bases = context.settings.messageBaseCount;
  return SpaceNeeded{userPackSpaceNeeded(users->count, bases),
                     userPackRoom(users->count, bases, blockSize)};
}

std::optional<SpaceNeeded> messagePackSpace(PackContext& context, std::uint16_t baseNumber,
                                            std::uint16_t today, std::int64_t blockSize) {
  // The pack tests for its three files first.
  for (const char* word : {"ZPHEADER", "ZPMSG", "ZPINDEX"}) {
    if (!fileExists(context.files(), context.settings.dataFile(baseFileName(word, baseNumber))))
      return std::nullopt;
  }
  const std::string headerName = baseFileName("ZPHEADER", baseNumber);
  const std::optional<Counted> users = countedFile(context, kUserFileName, kUserRecordSize);
  const std::optional<Counted> headers = countedFile(context, headerName, kMessageHeaderSize);
  if (!users || !headers) return std::nullopt;
  const std::string textPath = context.settings.dataFile(baseFileName("ZPMSG", baseNumber));
  if (context.files().entryKind(textPath) != EntryKind::kFile) return std::nullopt;
  const std::uint64_t textBytes = fileSize(context.files(), textPath);
  const std::optional<std::uint64_t> kept =
      keptTextBytes(context, headerName, headers->count, textBytes, today);
  if (!kept) return std::nullopt;
  return SpaceNeeded{messagePackSpaceNeeded(headers->bytes, textBytes, users->count),
                     messagePackRoom(headers->count, *kept, users->count, blockSize)};
}

std::optional<SpaceNeeded> filePackSpace(PackContext& context, unsigned base,
                                         std::int64_t blockSize) {
  const std::optional<Counted> entries =
      countedFile(context, baseFileName("ZPFILES", base), kFileEntrySize);
  if (!entries) return std::nullopt;
  return SpaceNeeded{filePackSpaceNeeded(entries->bytes), filePackRoom(entries->count, blockSize)};
}

std::optional<std::int64_t> dataDirectoryBlockSize(PackContext& context) {
  Result<std::int64_t> size = context.files().blockSize(context.settings.dataDirectory);
  if (!size.isOk() || size.value() < 1) return std::nullopt;
  return size.value();
}

void checkRoomToWrite(PackContext& context, std::string_view what,
                      const std::function<std::optional<SpaceNeeded>(std::int64_t)>& measure) {
  const std::optional<std::int64_t> blockSize = dataDirectoryBlockSize(context);
  const std::optional<SpaceNeeded> needed = measure(blockSize.value_or(1));
  if (!needed) return;
  if (!blockSize || dataDirectoryFreeSpace(context) < needed->larger())
    stopForDiskSpace(context, needed->larger(), what);
}

}  // namespace voziza
