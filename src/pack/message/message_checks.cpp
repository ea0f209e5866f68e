/*
 * Turns what is wrong with a base's number, names, lengths or counts into a Stop that names the
 * file or message at fault. The functions change no file: they either ask whether a name exists or
 * compare numbers the caller has measured. BasePlanner puts most of them in sequence, and some
 * rely on that, because a count taken from one file is the measure for another.
 */
#include "pack/message/message_checks.h"

#include <string_view>

#include "platform/kit_text.h"
#include "store/file_operations.h"
#include "store/mail_index.h"
#include "store/user_file.h"

namespace voziza {
namespace {

// Starts with a space so that it can follow a file name directly: size 1 reads " is 1 byte long",
// size 0 " is 0 bytes long".
std::string bytesLong(std::uint64_t size) {
  return " is " + numberText(static_cast<std::int64_t>(size)) + (size == 1 ? " byte" : " bytes") +
         " long";
}

}  // namespace

// Tests the upper limit only, so 0 passes; checkMessagePackRun takes 0 as every base before it
// asks here.
std::optional<Stop> checkMessageBaseNumber(unsigned baseNumber) {
  if (baseNumber <= kMostBases) return std::nullopt;
  return Stop::refused("message base " + numberText(baseNumber) + " cannot have DOS names (" +
                       MessageBaseNames(baseNumber).headers + ")");
}

std::optional<Stop> checkMessageBaseCount(std::uint16_t messageBaseCount) {
  if (messageBaseCount <= kMostBases) return std::nullopt;
  return Stop::refused(std::string(kMessageBaseListName) + " lists " +
                       numberText(messageBaseCount) + " message bases, more than the " +
                       numberText(kMostBases) + " that DOS names allow");
}

// Gives a count because checkMessagePackRun needs two answers: 0 for no such base, and the full
// number for a base it can examine.
std::size_t existingMessageBaseFiles(FileSystem& files, const std::string& dataDirectory,
                                     unsigned baseNumber) {
  std::size_t existing = 0;
  for (std::string_view word : kMessageBaseWords) {
    if (fileExists(files, dataDirectory + baseFileName(word, baseNumber))) ++existing;
  }
  return existing;
}

std::optional<Stop> checkMessageBaseFilesExist(FileSystem& files, const std::string& dataDirectory,
                                               unsigned baseNumber) {
  for (std::string_view word : kMessageBaseWords) {
    const std::string name = baseFileName(word, baseNumber);
    if (!fileExists(files, dataDirectory + name)) return Stop::missingFile(name);
  }
  return std::nullopt;
}

std::optional<Stop> checkNoWorkFileInTheWay(FileSystem& files, const std::string& dataDirectory) {
  for (const char* name : kMessageWorkFileNames) {
    if (fileExists(files, dataDirectory + name))
      return Stop::refused(std::string(name) + " is left from an earlier pack and is in the way");
  }
  return std::nullopt;
}

std::optional<Stop> checkRecordFile(const std::string& name, const MeasuredRecordFile& file,
                                    std::size_t recordSize, const std::string& records) {
  // The length is judged before the count, since a file under 2 bytes has no count to read and its
  // field just stays 0.
  if (file.bytes < 2) {
    return Stop::refused(name + bytesLong(file.bytes) + ", too short to hold its " + records +
                         " count");
  }
  if (file.count > kMostRecords) {
    return Stop::refused(name + " holds " + numberText(file.count) + " " + records +
                         "s, more than the " + numberText(kMostRecords) + " it can hold");
  }
  if (isShorterThanItsCount(file.bytes, file.count, recordSize)) {
    return Stop::refused(name + bytesLong(file.bytes) + ", too short for its " +
                         numberText(file.count) + " " + records + "s");
  }
  return std::nullopt;
}

std::optional<Stop> checkMailIndexLength(const std::string& name, std::uint64_t indexBytes,
                                         std::uint16_t userCount) {
  // A longer index passes. With 3 bytes an entry and one entry ahead of user 1, 10 users need 33
  // bytes: 33 is enough, 32 is refused.
  if (indexBytes >= mailIndexLength(userCount)) return std::nullopt;
  return Stop::refused(name + bytesLong(indexBytes) + ", too short for the " +
                       numberText(userCount) + " users of " + kUserFileName);
}

bool hasDamagedTextRange(const MessageHeaderRecord& header, std::uint64_t textBytes) {
  const std::int64_t start = header.textStart;
  const std::int64_t end = header.textEnd;
  // Only a text with bytes in it can run outside. In a file of 100 bytes, 40 to 100 passes, 40 to
  // 101 is damaged, and the empty 500 to 500 passes.
  const bool outside = end > start && static_cast<std::uint64_t>(end) > textBytes;
  return start < 0 || end < start || outside;
}

Stop damagedTextRangeStop(std::uint32_t number, const MessageHeaderRecord& header,
                          const MessageBaseNames& base, std::uint64_t textBytes) {
  return Stop::refused("message " + numberText(number) + " of " + base.headers +
                       " has a damaged text range: bytes " + numberText(header.textStart) + " to " +
                       numberText(header.textEnd) + " of " + base.texts + ", which" +
                       bytesLong(textBytes));
}

std::optional<Stop> checkKeptTextBytes(std::uint64_t keptTextBytes, const std::string& textName) {
  // The sum is 64 bits wide, so it can go past the limit without wrapping and still be compared
  // and shown.
  if (keptTextBytes <= kMostTextBytes) return std::nullopt;
  return Stop::refused("the texts to keep of " + textName + " come to " +
                       numberText(static_cast<std::int64_t>(keptTextBytes)) +
                       " bytes, more than its headers can point into");
}

}  // namespace voziza
