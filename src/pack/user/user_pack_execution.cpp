#include "pack/user/user_pack_execution.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "pack/archive/kept_backups.h"
#include "pack/file_owners.h"
#include "pack/first_journal.h"
#include "pack/room_to_write.h"
#include "pack/stop.h"
#include "platform/dos_error.h"
#include "platform/termination.h"
#include "store/board_files.h"
#include "store/file_operations.h"
#include "store/journal_file.h"
#include "store/mail_index.h"
#include "store/record_file.h"
#include "store/user_file.h"

namespace voziza {
namespace {

using Step = UserPackProgress::Step;

// How many users the copy writes before it has the disk start on them
// (about four megabytes).
constexpr std::size_t kUsersFlushedAtATime = 16384;

class UserPackExecution {
 public:
  UserPackExecution(PackContext& context, const UserPackPlan& plan, UserPackProgress& progress)
      : context_(context),
        files_(context.files()),
        plan_(plan),
        progress_(progress),
        bases_(plan.request.messageBaseCount) {}

  void execute() {
    writeJournalBeforeChange(context_, JournalKind::kUserBase, plan_.request.journalBase, 1);
    progress_.stepBegins(Step::kCheckingFreeSpace);
    checkFreeSpace();
    backUp();
    writeJournal(files_, plan_.request.dataDirectory, JournalKind::kUserBase, 0, 2,
                 JournalFlush::kToDisk, 2);
    context_.run.journalActive = true;
    // The backup stays open from the stage-2 journal to the last user written.
    RecordFile backup = RecordFile::open(files_, path(kUserBackupName), OpenMode::kReadOnly);
    showJudgedUsers();
    progress_.stepBegins(Step::kSorting);
    writeUsers(backup);
    backup.close();
    writeMailIndexes();
    deleteBackups();
  }

 private:
  std::string path(const std::string& name) const { return plan_.request.dataDirectory + name; }

  // The plan measured the free space before the journal; the board measures
  // it after.
  void checkFreeSpace() {
    if (dataDirectoryFreeSpace(files_, plan_.request.dataDirectory) < plan_.spaceNeeded)
      stopPack(Stop::notEnoughSpace(plan_.spaceNeeded, "the user base"));
  }

  void backUp() {
    progress_.stepBegins(Step::kBackingUp);
    progress_.totalIs(bases_);
    renameFile(files_, path(kUserFileName), path(kUserBackupName));
    for (unsigned base = 1; base <= bases_; ++base) {
      progress_.messageBaseIs(base);
      renameFile(files_, path(mailIndexName(base)), path(mailIndexBackupName(base)));
    }
  }

  // What the board shows while it reads the users: the plan has judged them.
  void showJudgedUsers() {
    progress_.stepBegins(Step::kReading);
    progress_.totalIs(plan_.recordCount());
    std::uint16_t kept = 0;
    for (std::uint32_t record = 1; record <= plan_.users.size(); ++record) {
      const JudgedUser& user = plan_.users[record - 1];
      progress_.userRead(record, user.shownName());
      if (user.decision == UserDecision::kKept) ++kept;
      progress_.userDecided(user.decision, kept);
    }
  }

  void writeUsers(RecordFile& backup) {
    RecordFile users = RecordFile::create(files_, path(kUserFileName));
    giveOwnerOf(context_, path(kUserBackupName), path(kUserFileName), path(kUserFileName));
    progress_.stepBegins(Step::kWritingUsers);
    progress_.totalIs(plan_.recordCount());
    // The table is in name order: the backup is read ahead in its own.
    std::vector<std::uint64_t> records;
    records.reserve(plan_.kept.size());
    for (const KeptUser& user : plan_.kept)
      records.push_back(user.recordNumber);
    backup.readAhead(std::move(records), kUserRecordSize);
    RecordBuffer user;
    for (std::size_t i = 1; i <= plan_.kept.size(); ++i) {
      progress_.userToWrite(static_cast<std::uint32_t>(i));
      backup.readRecord(plan_.kept[i - 1].recordNumber, kUserRecordSize, user);
      progress_.userWritten(userNameOf(user));
      writeUserAsRead(users, i, user);
      // The disk takes the users a stretch at a time while the copy goes on.
      if (i % kUsersFlushedAtATime == 0) users.startFlushToDisk();
    }
    writeHeader(users);
    if (bases_ == 0) lastFileCreated();
    users.flushToDisk();
    users.close();
  }

  // Record 0 from zero bytes: the count, the letter index and count + 1.
  void writeHeader(RecordFile& users) {
    writeUser(users, 0, UserRecord{});
    for (std::size_t k = 1; k <= plan_.letters.size(); ++k)
      users.writeInteger(plan_.letters[k - 1], kLetterIndexSlotSize * k, 2);
    const std::int32_t count = plan_.keptCount();
    users.writeInteger(count + 1, kUserCountPlusOneOffset, 2);
    users.writeRecordCount(count);
  }

  void writeMailIndexes() {
    for (const KeptUser& user : plan_.kept)
      lastRecord_ = std::max(lastRecord_, user.recordNumber);
    progress_.stepBegins(Step::kWritingIndexes);
    progress_.totalIs(plan_.recordCount());
    for (unsigned base = 1; base <= bases_; ++base) {
      progress_.messageBaseIs(base);
      writeMailIndex(base);
    }
  }

  // Entry i of the new index is the old entry of the user who became record
  // i; the old entry count is not consulted. The old index is read in one
  // piece, up to the last kept user's entry, and the new one is made in
  // memory and written in one piece: both are a table of three bytes a user.
  void writeMailIndex(unsigned base) {
    RecordFile backup =
        RecordFile::open(files_, path(mailIndexBackupName(base)), OpenMode::kReadOnly);
    const std::size_t oldLength =
        plan_.kept.empty() ? 0 : static_cast<std::size_t>(mailIndexLength(lastRecord_));
    if (backup.size() < oldLength) failOnShortIndex(backup);
    oldEntries_.resize(oldLength);
    backup.read(0, oldEntries_.data(), oldLength);
    backup.close();
    const std::size_t count = plan_.kept.size();
    newEntries_.assign(static_cast<std::size_t>(mailIndexLength(count)), 0);
    for (std::size_t i = 1; i <= count; ++i) {
      std::copy_n(oldEntries_.data() + mailPointerPosition(plan_.kept[i - 1].recordNumber),
                  kMailIndexSlotSize, newEntries_.data() + mailPointerPosition(i));
    }
    // The count, three bytes wide.
    for (std::size_t k = 0; k < kMailIndexSlotSize; ++k)
      newEntries_[k] = static_cast<std::uint8_t>(count >> (8 * k));
    RecordFile index = RecordFile::create(files_, path(mailIndexName(base)));
    giveOwnerOf(context_, path(mailIndexBackupName(base)), path(mailIndexName(base)),
                path(mailIndexName(base)));
    if (base == bases_) lastFileCreated();
    for (std::size_t i = 1; i <= count; ++i) {
      const std::uint8_t* entry = newEntries_.data() + mailPointerPosition(i);
      progress_.mailEntryWritten(static_cast<std::uint32_t>(i),
                                 static_cast<std::uint16_t>(entry[0] | (entry[1] << 8)));
    }
    index.write(0, newEntries_.data(), newEntries_.size());
    written(std::move(index));
  }

  // A new mail index written whole: the disk starts on it now, and it is
  // flushed with the others once all are written (flushWritten), so that
  // their flushes overlap with the work and with each other.
  void written(RecordFile file) {
    file.startFlushToDisk();
    written_.push_back(std::move(file));
  }

  // The new mail indexes on the disk, before their names are.
  void flushWritten() {
    for (RecordFile& file : written_) {
      file.flushToDisk();
      file.close();
    }
    written_.clear();
  }

  // An old index too short for a kept user's entry (it changed since the
  // checks before change): the read of the first entry missing, in the order
  // of the old record numbers, fails as reading the entries one by one does.
  [[noreturn]] void failOnShortIndex(RecordFile& backup) {
    std::uint16_t first = lastRecord_;
    for (const KeptUser& user : plan_.kept) {
      if (mailIndexLength(user.recordNumber) > backup.size())
        first = std::min(first, user.recordNumber);
    }
    readMailPointer(backup, first);
    readNewMail(backup, first);
    throw RuntimeError{dos::kShortRead, "cannot read " + backup.path()};
  }

  // No name is looked up from here to the end (the backups and the journal
  // are there as named): what the file system keeps for lookups can go now,
  // while the last flushes and deletions take their time.
  void lastFileCreated() { files_.letGoOfKeptNames(); }

  void deleteBackups() {
    // The new files must be on the disk, and their names too, before the
    // old ones go (into the archive, when there is one), or a power cut
    // could leave neither.
    flushWritten();
    flushDirectory(files_, plan_.request.dataDirectory);
    context_.run.journalActive = false;
    progress_.stepBegins(Step::kDeletingBackups);
    progress_.totalIs(bases_);
    std::vector<BackupToKeep> backups = {{kUserBackupName, kUserFileName}};
    std::vector<std::string> written = {kUserFileName};
    for (unsigned base = 1; base <= bases_; ++base) {
      backups.push_back({mailIndexBackupName(base), mailIndexName(base)});
      written.push_back(mailIndexName(base));
    }
    keepOrDeleteBackups(context_, "user base", backups, written, [&](std::size_t i) {
      if (i > 0) progress_.messageBaseIs(static_cast<unsigned>(i));
    });
    deleteJournal(files_, plan_.request.dataDirectory);
    progress_.finished();
  }

  PackContext& context_;
  FileSystem& files_;
  const UserPackPlan& plan_;
  UserPackProgress& progress_;
  const unsigned bases_;
  // The highest old record number of a kept user.
  std::uint16_t lastRecord_ = 0;
  // The bytes of an old mail index and of its new one, reused from base to base.
  std::vector<std::uint8_t> oldEntries_;
  std::vector<std::uint8_t> newEntries_;
  // The new mail indexes written and not yet flushed, in the order of their bases.
  std::vector<RecordFile> written_;
};

}  // namespace

void executeUserPack(PackContext& context, const UserPackPlan& plan, UserPackProgress& progress) {
  UserPackExecution(context, plan, progress).execute();
}

}  // namespace voziza
