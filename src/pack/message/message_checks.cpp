#include "pack/message/message_checks.h"

#include <iterator>
#include <limits>
#include <string>

#include "pack/message/message_decision.h"
#include "pack/stop.h"
#include "pack/twin_names.h"
#include "platform/kit_text.h"
#include "store/board_files.h"
#include "store/file_operations.h"
#include "store/mail_index.h"
#include "store/message_files.h"
#include "store/record_file.h"
#include "store/user_file.h"

namespace voziza {
namespace {

std::string bytesLong(std::uint64_t size) {
  return " is " + numberText(static_cast<std::int64_t>(size)) + (size == 1 ? " byte" : " bytes") +
         " long";
}

// How many of the base's three files exist.
std::size_t existingBaseFiles(PackContext& context, std::uint16_t baseNumber) {
  std::size_t existing = 0;
  for (std::string_view word : kMessageBaseWords) {
    if (fileExists(context.files(), context.settings.dataFile(baseFileName(word, baseNumber))))
      ++existing;
  }
  return existing;
}

void checkNoWorkFileInTheWay(PackContext& context) {
  for (const char* name : kMessageWorkFileNames) {
    if (fileExists(context.files(), context.settings.dataFile(name)))
      stopPack(
          Stop::refused(std::string(name) + " is left from an earlier pack and is in the way"));
  }
}

// A record file whose count the pack reads, and then records 1 to the count.
std::uint16_t checkRecordFile(RecordFile& file, const std::string& name, std::size_t recordSize,
                              const std::string& records) {
  const std::uint64_t size = file.size();
  if (size < 2)
    stopPack(
        Stop::refused(name + bytesLong(size) + ", too short to hold its " + records + " count"));
  const std::uint16_t count = file.readRecordCount();
  if (count > kMostRecords) {
    stopPack(Stop::refused(name + " holds " + numberText(count) + " " + records +
                           "s, more than the " + numberText(kMostRecords) + " it can hold"));
  }
  if (isShorterThanItsCount(size, count, recordSize)) {
    stopPack(Stop::refused(name + bytesLong(size) + ", too short for its " + numberText(count) +
                           " " + records + "s"));
  }
  return count;
}

std::uint16_t checkUserFile(PackContext& context) {
  RecordFile users = RecordFile::open(context.files(), context.settings.dataFile(kUserFileName),
                                      OpenMode::kReadOnly);
  std::uint16_t count = checkRecordFile(users, kUserFileName, kUserRecordSize, "user");
  users.close();
  return count;
}

void checkMailIndex(PackContext& context, const std::string& name, std::uint16_t userCount) {
  const std::uint64_t size = fileSize(context.files(), context.settings.dataFile(name));
  if (size < mailIndexLength(userCount)) {
    stopPack(Stop::refused(name + bytesLong(size) + ", too short for the " + numberText(userCount) +
                           " users of " + kUserFileName));
  }
}

// The texts that the copying pass will read must lie inside ZPMSG.n, and the
// new ZPMSG.n that holds them back to back must stay within the reach of a
// signed 32-bit textEnd. A message the pack drops is not read, so damage
// there does not stand in the way of packing it out.
void checkTextRanges(PackContext& context, RecordFile& headers, std::uint16_t count,
                     const std::string& headerName, const std::string& textName,
                     std::uint64_t textBytes, std::uint16_t today) {
  std::uint64_t keptBytes = 0;
  for (std::uint32_t i = 1; i <= count; ++i) {
    // What the copying pass decides on: the texts are checked, not shown.
    MessageHeaderRecord header = readMessageHeaderFields(
        headers, i,
        {&MessageHeaderRecord::status, &MessageHeaderRecord::readFlag, &MessageHeaderRecord::date});
    if (decideMessage(header, context.settings, today) != MessageDecision::kKept ||
        hasNoText(header))
      continue;
    const std::int64_t start = header.textStart;
    const std::int64_t end = header.textEnd;
    if (hasDamagedTextRange(header, textBytes)) {
      stopPack(Stop::refused("message " + numberText(i) + " of " + headerName +
                             " has a damaged text range: bytes " + numberText(start) + " to " +
                             numberText(end) + " of " + textName + ", which" +
                             bytesLong(textBytes)));
    }
    keptBytes += static_cast<std::uint64_t>(end - start);
  }
  if (keptBytes > kMostTextBytes) {
    stopPack(Stop::refused("the texts to keep of " + textName + " come to " +
                           numberText(static_cast<std::int64_t>(keptBytes)) +
                           " bytes, more than its headers can point into"));
  }
}

}  // namespace

bool hasDamagedTextRange(const MessageHeaderRecord& header, std::uint64_t textBytes) {
  const std::int64_t start = header.textStart;
  const std::int64_t end = header.textEnd;
  const bool outside = end > start && static_cast<std::uint64_t>(end) > textBytes;
  return start < 0 || end < start || outside;
}

void checkMessageBasesBeforeChange(PackContext& context, std::uint16_t today) {
  const Settings& settings = context.settings;
  const std::uint16_t selected = settings.selectedMessageBase;
  if (selected != 0) {
    checkMessageBaseNumber(selected);
    if (existingBaseFiles(context, selected) == 0)
      stopPack(Stop::noSuchBase(Stop::BaseList::kMessageBases, selected));
    return;
  }
  if (settings.messageBaseCount == 0) return;
  checkMessageBaseCount(context);
  for (std::uint32_t base = 1; base <= settings.messageBaseCount; ++base) {
    const auto number = static_cast<std::uint16_t>(base);
    if (existingBaseFiles(context, number) == std::size(kMessageBaseWords))
      checkMessageBaseBeforeChange(context, number, today);
  }
}

void checkMessageBaseFilesExist(PackContext& context, std::uint16_t baseNumber) {
  for (std::string_view word : kMessageBaseWords) {
    const std::string name = baseFileName(word, baseNumber);
    if (!fileExists(context.files(), context.settings.dataFile(name)))
      stopPack(Stop::missingFile(name));
  }
}

void checkMessageBaseCount(PackContext& context) {
  const std::uint16_t count = context.settings.messageBaseCount;
  if (count > kMostBases) {
    stopPack(Stop::refused(std::string(kMessageBaseListName) + " lists " + numberText(count) +
                           " message bases, more than the " + numberText(kMostBases) +
                           " that DOS names allow"));
  }
}

void checkMessageBaseNumber(std::uint16_t baseNumber) {
  if (baseNumber > kMostBases) {
    stopPack(Stop::refused("message base " + numberText(baseNumber) + " cannot have DOS names (" +
                           MessageBaseNames(baseNumber).headers + ")"));
  }
}

MessageBaseSizes checkMessageBaseBeforeChange(PackContext& context, std::uint16_t baseNumber,
                                              std::uint16_t today) {
  const Settings& settings = context.settings;
  const MessageBaseNames base(baseNumber);
  const std::string& headerName = base.headers;
  const std::string& textName = base.texts;
  checkNoWorkFileInTheWay(context);
  refuseTwinNames(context, {headerName, textName, base.index});

  MessageBaseSizes sizes;
  sizes.userCount = checkUserFile(context);
  checkMailIndex(context, base.index, sizes.userCount);

  sizes.textBytes = fileSize(context.files(), settings.dataFile(textName));
  RecordFile headers =
      RecordFile::open(context.files(), settings.dataFile(headerName), OpenMode::kReadOnly);
  sizes.headerBytes = headers.size();
  std::uint16_t count = checkRecordFile(headers, headerName, kMessageHeaderSize, "message");
  checkTextRanges(context, headers, count, headerName, textName, sizes.textBytes, today);
  headers.close();
  return sizes;
}

}  // namespace voziza
