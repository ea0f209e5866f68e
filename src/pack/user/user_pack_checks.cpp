/*
 * Runs the checks before a user base pack one after another and returns at the first that yields a
 * stop. The names are checked first: leftovers, missing indexes and twins. Only then are the user
 * file and the mail indexes measured against the user count. The lengths found go into the same
 * result as the stop, so the caller need not measure again.
 */
#include "pack/user/user_pack_checks.h"

#include <utility>

#include "pack/twin_names.h"
#include "platform/kit_text.h"
#include "store/board_files.h"
#include "store/file_operations.h"
#include "store/mail_index.h"
#include "store/user_file.h"

namespace voziza {
namespace {

// "1 user", "3 users".
std::string counted(std::uint64_t count, const char* unit) {
  return numberText(static_cast<std::int64_t>(count)) + " " + unit + (count == 1 ? "" : "s");
}

// Each check returns a stop, or nothing when the pack may go on. The object holds references only,
// so the file system and the directory string must outlive it.
class UserBaseChecks {
 public:
  UserBaseChecks(FileSystem& files, const std::string& dataDirectory)
      : files_(files), dataDirectory_(dataDirectory) {}

  std::string path(const std::string& name) const { return dataDirectory_ + name; }

  std::optional<Stop> tooManyBases(unsigned bases) const {
    if (bases <= kMostBases) return std::nullopt;
    return Stop::refused(std::string(kMessageBaseListName) + " counts " + numberText(bases) +
                         " message bases, more than the " + numberText(kMostBases) +
                         " that DOS file names allow");
  }

  // A backup left by an earlier pack may be the only copy of its data.
  std::optional<Stop> leftover(const std::string& name, const char* copyOf) const {
    if (!fileExists(files_, path(name))) return std::nullopt;
    return Stop::refused(name + " already exists and may hold the only copy of " + copyOf);
  }

  // The mail index is there and is a file; what it holds is checked later.
  std::optional<Stop> mailIndexMissing(const std::string& name) const {
    // The two failures differ in kind: a missing index gives kMissingFile, which keeps the
    // journal, while a directory under that name is a refusal, which does not.
    EntryKind kind = files_.entryKind(path(name));
    if (kind == EntryKind::kNone) return Stop::missingFile(name);
    if (kind == EntryKind::kDirectory)
      return Stop::refused(name + " is a directory, not a mail index");
    return std::nullopt;
  }

  std::optional<Stop> tooManyUsers(std::uint16_t userCount) const {
    // The count is 16 bits wide and can say up to 65,535, more than the records allowed.
    if (userCount <= kMostRecords) return std::nullopt;
    return Stop::refused(std::string(kUserFileName) + " counts " + counted(userCount, "user") +
                         ", more than the " + numberText(kMostRecords) + " a user base can hold");
  }

  std::optional<Stop> userFileShort(std::uint64_t length, std::uint16_t userCount) const {
    // Only a file that is too short is refused; extra bytes after the last record pass.
    if (length >= recordFileLengthWithHeader(userCount, kUserRecordSize)) return std::nullopt;
    return Stop::refused(std::string(kUserFileName) + " is " + counted(length, "byte") +
                         " long, too short for its " + counted(userCount, "user"));
  }

  std::optional<Stop> mailIndexShort(const std::string& name, std::uint64_t length,
                                     std::uint16_t userCount) const {
    // For 10 users the index needs 3 x 11 = 33 bytes: 32 are refused, 33 or more pass.
    if (length >= mailIndexLength(userCount)) return std::nullopt;
    return Stop::refused(name + " is " + counted(length, "byte") +
                         " long, too short for the entries of " + counted(userCount, "user"));
  }

  std::uint64_t lengthOf(const std::string& name) const { return fileSize(files_, path(name)); }

 private:
  FileSystem& files_;
  const std::string& dataDirectory_;
};

}  // namespace

UserBaseCheck checkUserBaseBeforeChange(FileSystem& files, const std::string& dataDirectory,
                                        unsigned messageBaseCount, std::uint16_t userCount) {
  const UserBaseChecks checks(files, dataDirectory);
  UserBaseCheck result;
  // Stores the outcome of a check and tells whether to return. A passed check stores an empty
  // stop, so the result handed back at the end has none.
  auto stopped = [&](std::optional<Stop> stop) {
    result.stop = std::move(stop);
    return result.stop.has_value();
  };
  // Comes before the loops below, which make file names from every base number up to this count.
  if (stopped(checks.tooManyBases(messageBaseCount))) return result;
  // In the order the pack would meet them: its renames first, then its reads.
  if (stopped(checks.leftover(kUserBackupName, "the user base"))) return result;
  // Collects the names that the pack renames away and writes anew, so that one directory listing
  // serves the twin check for them all.
  std::vector<std::string> renamed{kUserFileName};
  for (unsigned base = 1; base <= messageBaseCount; ++base) {
    // Both checks of a base run before the next base is looked at: a leftover backup of base 1 is
    // reported ahead of a missing index of base 2.
    if (stopped(checks.mailIndexMissing(mailIndexName(base)))) return result;
    if (stopped(checks.leftover(mailIndexBackupName(base), "a mail index"))) return result;
    renamed.push_back(mailIndexName(base));
  }
  if (stopped(twinNamesStop(files, dataDirectory, renamed))) return result;
  if (stopped(checks.tooManyUsers(userCount))) return result;
  result.userFileBytes = checks.lengthOf(kUserFileName);
  if (stopped(checks.userFileShort(result.userFileBytes, userCount))) return result;
  for (unsigned base = 1; base <= messageBaseCount; ++base) {
    const std::string name = mailIndexName(base);
    // Added before the test, so a stop for a short index still carries its length. Element base -
    // 1 belongs to that base.
    result.mailIndexBytes.push_back(checks.lengthOf(name));
    if (stopped(checks.mailIndexShort(name, result.mailIndexBytes.back(), userCount)))
      return result;
  }
  return result;
}

}  // namespace voziza
