#include "pack/user/user_packer.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "pack/file_owners.h"
#include "pack/first_journal.h"
#include "pack/panels.h"
#include "pack/room_to_write.h"
#include "pack/stop.h"
#include "pack/user/kept_users.h"
#include "pack/user/user_decision.h"
#include "pack/user/user_pack_checks.h"
#include "pack/user/user_pack_panels.h"
#include "pack/user/user_pack_space.h"
#include "platform/kit_dates.h"
#include "platform/kit_text.h"
#include "store/board_files.h"
#include "store/file_operations.h"
#include "store/journal_file.h"
#include "store/mail_index.h"
#include "store/record_file.h"
#include "store/user_file.h"

namespace voziza {
namespace {

namespace panel = user_panels;

// One user's entry in a mail index.
struct MailEntry {
  std::uint16_t pointer;
  std::uint8_t newMail;
};

class UserBasePacker {
 public:
  explicit UserBasePacker(PackContext& context)
      : context_(context), settings_(context.settings), files_(context.files()) {}

  void pack() {
    checkRoomToWrite(context_, "the user base",
                     [&](std::int64_t blockSize) { return userPackSpace(context_, blockSize); });
    writeJournalBeforeChange(context_, JournalKind::kUserBase, settings_.selectedMessageBase, 1);
    panel::showFilePanel(context_);
    panel::showOperation(context_, panel::kCheckingFreeDiskSpace);
    std::uint16_t userCount = readUserCount();
    checkFreeSpace(userCount);
    checkUserBaseBeforeChange(context_, userCount);
    backUp();
    settings_.selectedMessageBase = 0;
    writeJournal(files_, settings_.dataDirectory, JournalKind::kUserBase, 0, 2, 2);
    settings_.journalActive = 1;
    // The backup stays open from the first read of its users to the last.
    RecordFile backup = RecordFile::open(files_, path(kUserBackupName), OpenMode::kReadOnly);
    readUsers(backup);
    panel::showOperation(context_, panel::kSorting);
    sortKeptUsers(kept_);
    writeUsers(backup);
    backup.close();
    writeMailIndexes();
    deleteBackups();
  }

 private:
  std::string path(const std::string& name) const { return settings_.dataFile(name); }

  std::uint16_t readUserCount() {
    RecordFile users = RecordFile::open(files_, path(kUserFileName), OpenMode::kReadOnly);
    std::uint16_t count = users.readRecordCount();
    users.close();
    return count;
  }

  void checkFreeSpace(std::uint16_t userCount) {
    const std::int64_t needed = userPackSpaceNeeded(userCount, settings_.messageBaseCount);
    if (dataDirectoryFreeSpace(context_) < needed)
      stopPack(Stop::notEnoughSpace(needed, "the user base"));
  }

  void showBaseNumber(unsigned base) {
    settings_.selectedMessageBase = static_cast<std::uint16_t>(base);
    context_.totals.showTotals();
    panel::showCurrent(context_, base, 3);
  }

  void backUp() {
    panel::showOperation(context_, panel::kBackingUp);
    panel::showTotal(context_, settings_.messageBaseCount, 0);
    renameFile(files_, path(kUserFileName), path(kUserBackupName));
    for (unsigned base = 1; base <= settings_.messageBaseCount; ++base) {
      showBaseNumber(base);
      renameFile(files_, path(mailIndexName(base)), path(mailIndexBackupName(base)));
    }
  }

  void readUsers(RecordFile& backup) {
    panel::showUserStatusPanel(context_);
    settings_.userCount = 0;
    recordCount_ = backup.readRecordCount();
    panel::showTotal(context_, recordCount_, 2);
    panel::showOperation(context_, panel::kReading);
    kept_.reserve(recordCount_);
    const std::uint16_t today = dayNumberOf(context_.platform.clock.today());
    for (unsigned record = 1; record <= recordCount_; ++record) {
      panel::showCurrent(context_, record, 2);
      // The rest of the record is read again when it is written.
      UserRecord user = readUserSummary(backup, record);
      panel::showUserName(context_, user.name, 20);
      UserDecision decision = decideUser(user, settings_.dayLimit, today);
      // An expired user goes without a status line, deleted or not.
      if (decision == UserDecision::kExpired) continue;
      if (decision == UserDecision::kDeleted) {
        panel::showStatus(context_, "Deleted");
      } else {
        ++settings_.userCount;
        kept_.push_back(
            KeptUser{SortName(upperCase(user.name)), static_cast<std::uint16_t>(record)});
        panel::showStatus(context_, "Ok     ");
      }
      context_.totals.showTotals();
    }
  }

  void writeUsers(RecordFile& backup) {
    RecordFile users = RecordFile::create(files_, path(kUserFileName));
    giveOwnerOf(context_, path(kUserBackupName), path(kUserFileName), path(kUserFileName));
    panel::showOperation(context_, panel::kWritingUsers);
    panel::showTotal(context_, recordCount_, 2);
    // The table is in name order: the backup is read ahead in its own.
    std::vector<std::uint64_t> records;
    records.reserve(kept_.size());
    for (const KeptUser& user : kept_)
      records.push_back(user.recordNumber);
    backup.readAhead(std::move(records), kUserRecordSize);
    RecordBuffer user;
    for (std::size_t i = 1; i <= kept_.size(); ++i) {
      panel::showCurrent(context_, static_cast<std::int64_t>(i), 2);
      backup.readRecord(kept_[i - 1].recordNumber, kUserRecordSize, user);
      panel::showUserName(context_, userNameOf(user), 18);
      writeUserAsRead(users, i, user);
    }
    writeHeader(users);
    users.flushToDisk();
    users.close();
  }

  // Record 0 from zero bytes: the count, the letter index and count + 1.
  void writeHeader(RecordFile& users) {
    writeUser(users, 0, UserRecord{});
    const std::array<std::uint16_t, 26> slots = letterIndex(kept_);
    for (std::size_t k = 1; k <= slots.size(); ++k)
      users.writeInteger(slots[k - 1], kLetterIndexSlotSize * k, 2);
    const auto count = static_cast<std::int32_t>(kept_.size());
    users.writeInteger(count + 1, kUserCountPlusOneOffset, 2);
    users.writeRecordCount(count);
  }

  void writeMailIndexes() {
    inRecordOrder_.clear();
    inRecordOrder_.reserve(kept_.size());
    for (std::size_t position = 0; position < kept_.size(); ++position)
      inRecordOrder_.push_back({kept_[position].recordNumber, position});
    std::sort(inRecordOrder_.begin(), inRecordOrder_.end());
    panel::showUserPanel(context_);
    panel::showOperation(context_, panel::kWritingIndexes);
    panel::showTotal(context_, recordCount_, 3);
    for (unsigned base = 1; base <= settings_.messageBaseCount; ++base) {
      settings_.selectedMessageBase = static_cast<std::uint16_t>(base);
      context_.totals.showTotals();
      writeMailIndex(base);
    }
  }

  // Entry i of the new index is the old entry of the user who became record
  // i; the old entry count is not consulted. The old entries are read in the
  // order of the old record numbers, so that the reads run through the
  // backup front to back instead of jumping about it in name order.
  void writeMailIndex(unsigned base) {
    RecordFile backup =
        RecordFile::open(files_, path(mailIndexBackupName(base)), OpenMode::kReadOnly);
    std::vector<MailEntry> entries(kept_.size());
    for (const auto& [record, position] : inRecordOrder_)
      entries[position] = MailEntry{readMailPointer(backup, record), readNewMail(backup, record)};
    backup.close();
    RecordFile index = RecordFile::create(files_, path(mailIndexName(base)));
    giveOwnerOf(context_, path(mailIndexBackupName(base)), path(mailIndexName(base)),
                path(mailIndexName(base)));
    for (std::size_t i = 1; i <= entries.size(); ++i) {
      panel::showCurrent(context_, static_cast<std::int64_t>(i), 3);
      panel::showMailPointer(context_, entries[i - 1].pointer);
      writeMailPointer(index, i, entries[i - 1].pointer);
      writeNewMail(index, i, entries[i - 1].newMail);
    }
    writeMailIndexCount(index, static_cast<std::uint32_t>(entries.size()));
    index.flushToDisk();
    index.close();
  }

  void deleteBackups() {
    // The new files are on the disk; their names must be too before the
    // old ones go, or a power cut could leave neither.
    flushDirectory(files_, settings_.dataDirectory);
    settings_.journalActive = 0;
    panel::showFilePanel(context_);
    panel::showOperation(context_, panel::kDeletingBackups);
    panel::showTotal(context_, settings_.messageBaseCount, 0);
    deleteFile(files_, path(kUserBackupName));
    for (unsigned base = 1; base <= settings_.messageBaseCount; ++base) {
      showBaseNumber(base);
      deleteFile(files_, path(mailIndexBackupName(base)));
    }
    deleteJournal(files_, settings_.dataDirectory);
    clearProgressArea(context_);
  }

  PackContext& context_;
  Settings& settings_;
  FileSystem& files_;
  std::uint16_t recordCount_ = 0;  // users in the backup
  KeptUserTable kept_;
  // The old record numbers of the sorted table, in ascending order, with
  // their positions in the table.
  std::vector<std::pair<std::uint16_t, std::size_t>> inRecordOrder_;
};

}  // namespace

void packUserBase(PackContext& context) {
  UserBasePacker(context).pack();
}

}  // namespace voziza
