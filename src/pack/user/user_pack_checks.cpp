#include "pack/user/user_pack_checks.h"

#include <string>
#include <vector>

#include "pack/stop.h"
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

// A backup left by an earlier pack may be the only copy of its data.
void refuseLeftover(PackContext& context, const std::string& name, const char* copyOf) {
  if (fileExists(context.files(), context.settings.dataFile(name))) {
    stopPack(Stop::refused(name + " already exists and may hold the only copy of " + copyOf));
  }
}

void checkUserFile(PackContext& context, std::uint16_t userCount) {
  if (userCount > kMostRecords) {
    stopPack(Stop::refused(std::string(kUserFileName) + " counts " + counted(userCount, "user") +
                           ", more than the " + numberText(kMostRecords) +
                           " a user base can hold"));
  }
  std::uint64_t length = fileSize(context.files(), context.settings.dataFile(kUserFileName));
  if (length < recordFileLengthWithHeader(userCount, kUserRecordSize)) {
    stopPack(Stop::refused(std::string(kUserFileName) + " is " + counted(length, "byte") +
                           " long, too short for its " + counted(userCount, "user")));
  }
}

// The mail index is there and is a file; what it holds is checked later.
void checkMailIndexExists(PackContext& context, const std::string& name) {
  EntryKind kind = context.files().entryKind(context.settings.dataFile(name));
  if (kind == EntryKind::kNone) stopPack(Stop::missingFile(name));
  if (kind == EntryKind::kDirectory)
    stopPack(Stop::refused(name + " is a directory, not a mail index"));
}

void checkMailIndexLength(PackContext& context, const std::string& name, std::uint16_t userCount) {
  std::uint64_t length = fileSize(context.files(), context.settings.dataFile(name));
  if (length < mailIndexLength(userCount)) {
    stopPack(Stop::refused(name + " is " + counted(length, "byte") +
                           " long, too short for the entries of " + counted(userCount, "user")));
  }
}

}  // namespace

void checkUserBaseBeforeChange(PackContext& context, std::uint16_t userCount) {
  const unsigned bases = context.settings.messageBaseCount;
  if (bases > kMostBases) {
    stopPack(Stop::refused(std::string(kMessageBaseListName) + " counts " + numberText(bases) +
                           " message bases, more than the " + numberText(kMostBases) +
                           " that DOS file names allow"));
  }
  // In the order the pack would meet them: its renames first, then its reads.
  refuseLeftover(context, kUserBackupName, "the user base");
  std::vector<std::string> renamed{kUserFileName};
  for (unsigned base = 1; base <= bases; ++base) {
    checkMailIndexExists(context, mailIndexName(base));
    refuseLeftover(context, mailIndexBackupName(base), "a mail index");
    renamed.push_back(mailIndexName(base));
  }
  refuseTwinNames(context, renamed);
  checkUserFile(context, userCount);
  for (unsigned base = 1; base <= bases; ++base)
    checkMailIndexLength(context, mailIndexName(base), userCount);
}

}  // namespace voziza
