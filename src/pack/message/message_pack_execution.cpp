#include "pack/message/message_pack_execution.h"

#include <utility>
#include <vector>

#include "pack/archive/kept_backups.h"
#include "pack/file_owners.h"
#include "pack/first_journal.h"
#include "pack/message/mail_table.h"
#include "pack/room_to_write.h"
#include "pack/stop.h"
#include "store/board_files.h"
#include "store/file_operations.h"
#include "store/journal_file.h"
#include "store/mail_index.h"
#include "store/message_files.h"
#include "store/record_file.h"

namespace voziza {
namespace {

using Step = MessagePackProgress::Step;

// How much new text the copy writes before it has the disk start on it.
constexpr std::uint64_t kTextsFlushedAtATime = 4 * 1024 * 1024;

// The files of the copying pass: the backups read, the new files written.
struct CopyingFiles {
  RecordFile oldHeaders;
  RecordFile oldTexts;
  RecordFile newHeaders;
  RecordFile newTexts;
};

class Execution {
 public:
  Execution(PackContext& context, const MessageBasePlan& plan, MessagePackProgress& progress)
      : context_(context), files_(context.files()), plan_(plan), progress_(progress) {}

  void run() {
    writeJournalBeforeChange(context_, JournalKind::kMessageBase, base(), 1);
    progress_.stepBegins(Step::kCheckingFreeSpace);
    checkFreeSpace();
    backUp();
    writeStage(2);
    showIndexRead();
    CopyingFiles copying = openCopyingFiles();
    copyMessages(copying);
    finishCopying(copying);
    showNewMail();
    writeMailIndex();
    deleteBackups();
    progress_.finished();
  }

 private:
  std::uint16_t base() const { return static_cast<std::uint16_t>(plan_.base); }
  std::string path(std::string_view name) const { return context_.board.dataFile(name); }

  void writeStage(std::uint8_t stage) {
    writeJournal(files_, context_.board.dataDirectory, JournalKind::kMessageBase, base(), stage);
    context_.run.journalActive = true;
  }

  // The board's own test, on the free space of the data directory's disk
  // as it is now.
  void checkFreeSpace() {
    const std::int64_t needed = plan_.figures->boardFigure();
    if (dataDirectoryFreeSpace(context_) < needed) stopPack(messagePackSpaceStop(needed));
  }

  void backUp() {
    progress_.stepBegins(Step::kBackingUp);
    renameFile(files_, path(plan_.files.headers), path(kHeaderBackupName));
    renameFile(files_, path(plan_.files.texts), path(kTextBackupName));
    renameFile(files_, path(plan_.files.index), path(kIndexBackupName));
  }

  // The mail pointers as they were loaded from the old index.
  void showIndexRead() {
    progress_.stepBegins(Step::kReadingIndex);
    progress_.totalIs(static_cast<std::uint32_t>(plan_.mailEntries.size()));
    for (std::size_t i = 1; i <= plan_.mailEntries.size(); ++i) {
      progress_.mailPointerLoaded(
          static_cast<std::uint32_t>(i),
          loadedMailPointer(plan_.mailEntries[i - 1].pointerBefore, plan_.oldMessageCount));
    }
  }

  // The new files get the owners of the files they replace before they take
  // their names.
  CopyingFiles openCopyingFiles() {
    RecordFile oldHeaders = RecordFile::open(files_, path(kHeaderBackupName), OpenMode::kReadOnly);
    RecordFile oldTexts = RecordFile::open(files_, path(kTextBackupName), OpenMode::kReadOnly);
    RecordFile newHeaders = RecordFile::create(files_, path(kNewHeadersName));
    giveOwnerOf(context_, path(kHeaderBackupName), path(kNewHeadersName),
                path(plan_.files.headers));
    RecordFile newTexts = RecordFile::create(files_, path(kNewTextsName));
    giveOwnerOf(context_, path(kTextBackupName), path(kNewTextsName), path(plan_.files.texts));
    return CopyingFiles{std::move(oldHeaders), std::move(oldTexts), std::move(newHeaders),
                        std::move(newTexts)};
  }

  // Every message as the plan decided it: the text of a copied one goes to
  // the end of the new text file, back to back with the one before; its
  // header follows it there and keeps every other field.
  void copyMessages(CopyingFiles& copying) {
    progress_.stepBegins(Step::kPackingMessages);
    progress_.totalIs(plan_.oldMessageCount);
    // Record 0 stays zero but for the count written at the end.
    writeMessageHeader(copying.newHeaders, MessageHeaderRecord{}, 0);
    std::uint32_t copied = 0;
    std::vector<std::uint8_t> text;
    std::uint64_t textsStartedTo = 0;
    // Only the text range of a header is decoded; the rest is carried as read.
    MessageHeaderRecord range;
    for (std::uint32_t i = 1; i <= plan_.oldMessageCount; ++i) {
      progress_.messageBegins(i);
      const MessageHeaderToCopy header = readMessageHeaderToCopy(copying.oldHeaders, i);
      progress_.messageRead(header.from, header.to);
      const PlannedMessage& message = plan_.messages[i - 1];
      if (message.isCopied()) ++copied;
      progress_.messageDecided(message.decision, message.hasText, copied);
      if (message.isCopied()) {
        range.textStart = header.textStart;
        range.textEnd = header.textEnd;
        copyMessageText(copying.oldTexts, copying.newTexts, range,
                        static_cast<std::uint32_t>(copying.newTexts.size()), text);
        // The disk takes the texts a stretch at a time while the copy goes on.
        if (copying.newTexts.size() >= textsStartedTo + kTextsFlushedAtATime) {
          copying.newTexts.startFlushToDisk();
          textsStartedTo = copying.newTexts.size();
        }
        // The header's bytes still lie where they were read: nothing has
        // been read from the old header file since.
        writeMessageHeaderAsRead(copying.newHeaders, copied, header.bytes, range.textStart,
                                 range.textEnd);
      }
      progress_.messageDone();
    }
  }

  // The new header and text files reach the disk before they take the
  // base's names, so that the names never stand for files still in the
  // cache.
  void finishCopying(CopyingFiles& copying) {
    copying.newHeaders.writeRecordCount(plan_.newMessageCount());
    copying.newHeaders.startFlushToDisk();
    copying.newTexts.startFlushToDisk();
    copying.newHeaders.flushToDisk();
    copying.newTexts.flushToDisk();
    copying.oldHeaders.close();
    copying.newHeaders.close();
    copying.oldTexts.close();
    copying.newTexts.close();
    renameFile(files_, path(kNewHeadersName), path(plan_.files.headers));
    renameFile(files_, path(kNewTextsName), path(plan_.files.texts));
  }

  // The new mail was counted by the plan; the mail panel shows it counted
  // message by message.
  void showNewMail() {
    progress_.stepBegins(Step::kUpdatingPointers);
    progress_.totalIs(plan_.newMessageCount());
    for (std::size_t k = 1; k <= plan_.copied.size(); ++k)
      progress_.newMailCounted(static_cast<std::uint32_t>(k), plan_.copied[k - 1].to);
  }

  // Entry i for user i, 3 x (n + 1) bytes, flushed to disk before it is
  // closed.
  void writeMailIndex() {
    const std::string index = path(plan_.files.index);
    RecordFile file = RecordFile::create(files_, index);
    giveOwnerOf(context_, path(kIndexBackupName), index, index);
    // The last file created: no name is looked up from here to the end (the
    // backups and the journal are there as named), so what the file system
    // keeps for lookups can go now, while the last flushes and deletions
    // take their time.
    files_.letGoOfKeptNames();
    progress_.stepBegins(Step::kWritingIndex);
    const std::size_t userCount = plan_.mailEntries.size();
    writeMailIndexCount(file, static_cast<std::uint32_t>(userCount));
    progress_.totalIs(static_cast<std::uint32_t>(userCount));
    for (std::size_t i = 1; i <= userCount; ++i) {
      const PlannedMailEntry& entry = plan_.mailEntries[i - 1];
      progress_.mailEntryBegins(static_cast<std::uint32_t>(i));
      writeMailPointer(file, i, entry.pointer);
      writeNewMail(file, i, entry.newMail);
      progress_.mailEntryWritten(entry.pointer);
    }
    file.flushToDisk();
    file.close();
  }

  // The backups go (into the archive, when there is one) only once the new
  // files and their names are on the disk: a power cut never leaves a base
  // with neither.
  void deleteBackups() {
    progress_.stepBegins(Step::kDeletingBackups);
    flushDirectory(files_, context_.board.dataDirectory);
    context_.run.journalActive = false;
    const MessageBaseNames& names = plan_.files;
    keepOrDeleteBackups(context_, "message base " + std::to_string(plan_.base),
                        {{kHeaderBackupName, names.headers},
                         {kTextBackupName, names.texts},
                         {kIndexBackupName, names.index}},
                        {names.headers, names.texts, names.index});
    deleteJournal(files_, context_.board.dataDirectory);
  }

  PackContext& context_;
  FileSystem& files_;
  const MessageBasePlan& plan_;
  MessagePackProgress& progress_;
};

}  // namespace

void executeMessageBase(PackContext& context, const MessageBasePlan& plan,
                        MessagePackProgress& progress) {
  Execution(context, plan, progress).run();
}

}  // namespace voziza
