/*
 * Tests message bases before a pack changes them, and refuses the pack with a text that names the
 * file and the figure at fault. checkMessageBasesBeforeChange looks over the run's choice of
 * bases, and checkMessageBaseBeforeChange goes through the files of one base. The tests build on
 * each other: the user count gives the least length of the mail index, and the header count and
 * text size bound the walk over the text ranges. Code after a refusal relies on the refusal not
 * returning.
 */
#include "pack/message_checks.h"

#include <iterator>
#include <limits>
#include <string>

#include "pack/message_decision.h"
#include "pack/message_work_files.h"
#include "pack/stop_reports.h"
#include "pack/twin_names.h"
#include "platform/kit_text.h"
#include "store/file_operations.h"
#include "store/mail_index.h"
#include "store/message_files.h"
#include "store/record_file.h"
#include "store/user_file.h"

namespace voziza {
namespace {

// Record numbers are signed 16-bit on the board.
constexpr std::uint32_t kMostRecords = 32767;

// Begins with a blank so that it can follow a file name directly: a size of 1 gives " is 1 byte
// long", and 0 gives " is 0 bytes long".
std::string bytesLong(std::uint64_t size) {
  return " is " + numberText(static_cast<std::int64_t>(size)) + (size == 1 ? " byte" : " bytes") +
         " long";
}

// The files of a base, in the order the pack tests them.
constexpr const char* kBaseFileWords[] = {"ZPHEADER", "ZPMSG", "ZPINDEX"};

// How many of the base's three files exist.
std::size_t existingBaseFiles(PackContext& context, std::uint16_t baseNumber) {
  // A count rather than a yes or no, because one caller asks whether no file exists and another
  // whether all three do.
  std::size_t existing = 0;
  for (const char* word : kBaseFileWords) {
    if (fileExists(context.files(), context.settings.dataFile(baseFileName(word, baseNumber))))
      ++existing;
  }
  return existing;
}

// Refuses at the first leftover name. A work file blocks the pack of whichever base comes next,
// since its name does not tell which base it came from.
void checkNoWorkFileInTheWay(PackContext& context) {
  for (const char* name : kMessageWorkFiles) {
    if (fileExists(context.files(), context.settings.dataFile(name))) {
      refuseDamagedBase(context,
                        std::string(name) + " is left from an earlier pack and is in the way");
    }
  }
}

// A record file whose count the pack reads, and then records 1 to the count.
std::uint16_t checkRecordFile(PackContext& context, RecordFile& file, const std::string& name,
                              std::size_t recordSize, const std::string& records) {
  const std::uint64_t size = file.size();
  // The size is tested before the count is read, since the count itself takes 2 bytes.
  if (size < 2)
    refuseDamagedBase(context,
                      name + bytesLong(size) + ", too short to hold its " + records + " count");
  const std::uint16_t count = file.readRecordCount();
  // The count arrives unsigned, so 32768 to 65535 show up here as large numbers; the board would
  // take them for negative ones.
  if (count > kMostRecords) {
    refuseDamagedBase(context, name + " holds " + numberText(count) + " " + records +
                                   "s, more than the " + numberText(kMostRecords) + " it can hold");
  }
  // Record 0, which holds the count, takes the room of a whole record, hence the one added: 3
  // records of 100 bytes need 400 bytes. An empty file may be shorter than one record, so a count
  // of 0 passes with the 2 bytes alone.
  if (count > 0 && size < std::uint64_t{recordSize} * (count + 1u)) {
    refuseDamagedBase(context, name + bytesLong(size) + ", too short for its " + numberText(count) +
                                   " " + records + "s");
  }
  return count;
}

// Returns the count from the user file itself, not the one in the settings, for the test of the
// mail index.
std::uint16_t checkUserFile(PackContext& context) {
  RecordFile users = RecordFile::open(context.files(), context.settings.dataFile("ZPUSER.DAT"),
                                      OpenMode::kReadOnly);
  std::uint16_t count = checkRecordFile(context, users, "ZPUSER.DAT", kUserRecordSize, "user");
  users.close();
  return count;
}

void checkMailIndex(PackContext& context, const std::string& name, std::uint16_t userCount) {
  const std::uint64_t size = fileSize(context.files(), context.settings.dataFile(name));
  // Only a short index is refused; bytes beyond the length for the user count do no harm to this
  // test.
  if (size < mailIndexLength(userCount)) {
    refuseDamagedBase(context, name + bytesLong(size) + ", too short for the " +
                                   numberText(userCount) + " users of ZPUSER.DAT");
  }
}

// The texts that the copying pass will read must lie inside ZPMSG.n, and the
// new ZPMSG.n that holds them back to back must stay within the reach of a
// signed 32-bit textEnd. A message the pack drops is not read, so damage
// there does not stand in the way of packing it out.
void checkTextRanges(PackContext& context, RecordFile& headers, std::uint16_t count,
                     const std::string& headerName, const std::string& textName,
                     std::uint64_t textBytes, std::uint16_t today) {
  // Summed in 64 bits, because the ranges of different messages may overlap and their sum can
  // exceed both the size of the text file and 32 bits.
  std::uint64_t keptBytes = 0;
  // Records are numbered from 1, as record 0 holds the count. The fields named in the read must
  // cover those that decideMessage looks at; one left out would make this pass decide differently
  // from the copying.
  for (std::uint32_t i = 1; i <= count; ++i) {
    // What the copying pass decides on: the texts are checked, not shown.
    MessageHeaderRecord header = readMessageHeaderFields(
        headers, i,
        {&MessageHeaderRecord::status, &MessageHeaderRecord::readFlag, &MessageHeaderRecord::date});
    // A kept message without text is skipped too: it adds no bytes, and its range is not tested.
    if (decideMessage(header, context.settings, today) != MessageDecision::kKept ||
        hasNoText(header))
      continue;
    const std::int64_t start = header.textStart;
    const std::int64_t end = header.textEnd;
    if (hasDamagedTextRange(header, textBytes)) {
      refuseDamagedBase(context, "message " + numberText(i) + " of " + headerName +
                                     " has a damaged text range: bytes " + numberText(start) +
                                     " to " + numberText(end) + " of " + textName + ", which" +
                                     bytesLong(textBytes));
    }
    // The damage test has already refused an end below the start, so the difference cannot be
    // negative before the cast. The end is exclusive: 100 to 250 adds 150 bytes.
    keptBytes += static_cast<std::uint64_t>(end - start);
  }
  if (keptBytes > kMostTextBytes) {
    refuseDamagedBase(context, "the texts to keep of " + textName + " come to " +
                                   numberText(static_cast<std::int64_t>(keptBytes)) +
                                   " bytes, more than its headers can point into");
  }
}

}  // namespace

// With 400 bytes of text, 100 to 400 is sound and 100 to 401 is damaged. An empty range may lie
// beyond the text, such as 500 to 500, because nothing is read for it. A negative end never slips
// through the unsigned cast: either the start is negative too, or the end lies below it.
bool hasDamagedTextRange(const MessageHeaderRecord& header, std::uint64_t textBytes) {
  const std::int64_t start = header.textStart;
  const std::int64_t end = header.textEnd;
  const bool outside = end > start && static_cast<std::uint64_t>(end) > textBytes;
  return start < 0 || end < start || outside;
}

// For one selected base this tests only its number and that some file of it exists. With 0
// selected, each base that has all three files gets the full check, so damage in a later base is
// found before an earlier one is changed.
void checkMessageBasesBeforeChange(PackContext& context, std::uint16_t today) {
  const Settings& settings = context.settings;
  const std::uint16_t selected = settings.selectedMessageBase;
  if (selected != 0) {
    checkMessageBaseNumber(context, selected);
    // A single file is enough to pass here; the refusal is for a base of which nothing exists.
    if (existingBaseFiles(context, selected) == 0)
      refuseDamagedBase(context, "there is no message base " + numberText(selected));
    return;
  }
  if (settings.messageBaseCount == 0) return;
  // Comes before the loop, so that no file name is built from a base number that DOS names cannot
  // hold.
  checkMessageBaseCount(context);
  for (std::uint32_t base = 1; base <= settings.messageBaseCount; ++base) {
    const auto number = static_cast<std::uint16_t>(base);
    // An incomplete base is passed over without a refusal: if base 2 lacks its ZPMSG file, the
    // loop goes on to base 3.
    if (existingBaseFiles(context, number) == std::size(kBaseFileWords))
      checkMessageBaseBeforeChange(context, number, today);
  }
}

// Stops at the first missing file in the order of kBaseFileWords, so a base without any files is
// reported by its ZPHEADER.
void checkMessageBaseFilesExist(PackContext& context, std::uint16_t baseNumber) {
  for (const char* word : kBaseFileWords) {
    const std::string name = baseFileName(word, baseNumber);
    if (!fileExists(context.files(), context.settings.dataFile(name)))
      stopForMissingFile(context, name);
  }
}

void checkMessageBaseCount(PackContext& context) {
  const std::uint16_t count = context.settings.messageBaseCount;
  if (count > kMostMessageBases) {
    refuseDamagedBase(context, "ZPMBASE.DAT lists " + numberText(count) +
                                   " message bases, more than the " +
                                   numberText(kMostMessageBases) + " that DOS names allow");
  }
}

// Only the upper limit is tested; 0, which stands for all bases in the settings, is not refused
// here.
void checkMessageBaseNumber(PackContext& context, std::uint16_t baseNumber) {
  if (baseNumber > kMostMessageBases) {
    refuseDamagedBase(context, "message base " + numberText(baseNumber) +
                                   " cannot have DOS names (" +
                                   baseFileName("ZPHEADER", baseNumber) + ")");
  }
}

// Opens the files it reads read-only and returns the sizes it found, so that the caller need not
// measure them again. The leftover and twin names are tested first, before any record file is
// opened.
MessageBaseSizes checkMessageBaseBeforeChange(PackContext& context, std::uint16_t baseNumber,
                                              std::uint16_t today) {
  const Settings& settings = context.settings;
  const std::string headerName = baseFileName("ZPHEADER", baseNumber);
  const std::string textName = baseFileName("ZPMSG", baseNumber);
  checkNoWorkFileInTheWay(context);
  refuseTwinNames(context, {headerName, textName, baseFileName("ZPINDEX", baseNumber)});

  MessageBaseSizes sizes;
  sizes.userCount = checkUserFile(context);
  checkMailIndex(context, baseFileName("ZPINDEX", baseNumber), sizes.userCount);

  // Taken before the headers are walked, because each text range is measured against it.
  sizes.textBytes = fileSize(context.files(), settings.dataFile(textName));
  RecordFile headers =
      RecordFile::open(context.files(), settings.dataFile(headerName), OpenMode::kReadOnly);
  sizes.headerBytes = headers.size();
  std::uint16_t count =
      checkRecordFile(context, headers, headerName, kMessageHeaderSize, "message");
  checkTextRanges(context, headers, count, headerName, textName, sizes.textBytes, today);
  headers.close();
  return sizes;
}

}  // namespace voziza
