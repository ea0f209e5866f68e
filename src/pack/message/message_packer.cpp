#include "pack/message/message_packer.h"

#include <string>
#include <utility>
#include <vector>

#include "pack/file_owners.h"
#include "pack/first_journal.h"
#include "pack/message/mail_table.h"
#include "pack/message/message_checks.h"
#include "pack/message/message_decision.h"
#include "pack/message/message_pack_space.h"
#include "pack/message/message_panels.h"
#include "pack/panels.h"
#include "pack/room_to_write.h"
#include "pack/stop.h"
#include "platform/kit_dates.h"
#include "store/board_files.h"
#include "store/file_operations.h"
#include "store/journal_file.h"
#include "store/mail_index.h"
#include "store/message_files.h"
#include "store/record_file.h"

namespace voziza {
namespace {

// Each but the last is 24 characters long, so that it covers the one before.
constexpr const char* kCheckingFreeSpace = "Checking Free Disk Space";
constexpr const char* kBackingUp = "Backing up Message Base ";
constexpr const char* kReadingIndex = "Reading Index File      ";
constexpr const char* kPackingMessages = "Packing Messages        ";
constexpr const char* kUpdatingPointers = "Updating Mail Pointers  ";
constexpr const char* kWritingIndex = "Writing Index File      ";
constexpr const char* kDeletingBackups = "Deleting Backup Files";

// "Ok     " is padded to cover "Deleted".
constexpr const char* kStatusKept = "Ok     ";
constexpr const char* kStatusDeleted = "Deleted";

void writeStage(PackContext& context, std::uint16_t base, std::uint8_t stage) {
  writeJournal(context.files(), context.settings.dataDirectory, JournalKind::kMessageBase, base,
               stage);
  context.settings.journalActive = 1;
}

// Room on the file system that holds the data directory, where the new
// files are written.
void checkFreeSpace(PackContext& context, const MessageBaseSizes& sizes) {
  const std::int64_t needed =
      messagePackSpaceNeeded(sizes.headerBytes, sizes.textBytes, sizes.userCount);
  if (dataDirectoryFreeSpace(context) < needed)
    stopPack(Stop::notEnoughSpace(needed, "this message base"));
}

void backUp(PackContext& context, const MessageBaseNames& files) {
  showOperation(context, kBackingUp);
  const Settings& settings = context.settings;
  renameFile(context.files(), settings.dataFile(files.headers),
             settings.dataFile(kHeaderBackupName));
  renameFile(context.files(), settings.dataFile(files.texts), settings.dataFile(kTextBackupName));
  renameFile(context.files(), settings.dataFile(files.index), settings.dataFile(kIndexBackupName));
}

// The files of the copying pass: the backups read, the new files written.
struct CopyingFiles {
  RecordFile oldHeaders;
  RecordFile oldTexts;
  RecordFile newHeaders;
  RecordFile newTexts;
};

// The new files get the owners of the files they replace before they take
// their names.
CopyingFiles openCopyingFiles(PackContext& context, const MessageBaseNames& base) {
  FileSystem& files = context.files();
  const Settings& settings = context.settings;
  RecordFile oldHeaders =
      RecordFile::open(files, settings.dataFile(kHeaderBackupName), OpenMode::kReadOnly);
  RecordFile oldTexts =
      RecordFile::open(files, settings.dataFile(kTextBackupName), OpenMode::kReadOnly);
  RecordFile newHeaders = RecordFile::create(files, settings.dataFile(kNewHeadersName));
  giveOwnerOf(context, settings.dataFile(kHeaderBackupName), settings.dataFile(kNewHeadersName),
              settings.dataFile(base.headers));
  RecordFile newTexts = RecordFile::create(files, settings.dataFile(kNewTextsName));
  giveOwnerOf(context, settings.dataFile(kTextBackupName), settings.dataFile(kNewTextsName),
              settings.dataFile(base.texts));
  return CopyingFiles{std::move(oldHeaders), std::move(oldTexts), std::move(newHeaders),
                      std::move(newTexts)};
}

class CopyingPass {
 public:
  CopyingPass(PackContext& context, CopyingFiles& files, MailTable& table, std::uint16_t today)
      : context_(context), files_(files), table_(table), today_(today) {}

  void run(std::uint16_t oldMessageCount) {
    // Record 0 stays zero but for the count written at the end.
    writeMessageHeader(files_.newHeaders, MessageHeaderRecord{}, 0);
    for (std::uint32_t i = 1; i <= oldMessageCount; ++i) {
      context_.settings.currentItem = static_cast<std::int16_t>(i);
      showMessageNumber(context_, i);
      decideAndCopy(i);
      renumberPointers(table_, static_cast<std::uint16_t>(i), lastKeptNumber_);
    }
  }

 private:
  void decideAndCopy(std::uint32_t number) {
    MessageHeaderRecord header = readMessageHeader(files_.oldHeaders, number);
    showMessageFromAndTo(context_, header.from, header.to);
    if (decideMessage(header, context_.settings, today_) != MessageDecision::kKept) {
      showMessageStatus(context_, kStatusDeleted);
    } else if (!hasNoText(header)) {
      keep(header);
    }
    context_.totals.showTotals();
  }

  // The text goes to the end of the new text file, back to back with the
  // one before; the header follows it there and keeps every other field.
  void keep(MessageHeaderRecord& header) {
    Settings& settings = context_.settings;
    ++settings.messageCount;
    showMessageStatus(context_, kStatusKept);
    readMessageText(files_.oldTexts, header, text_);
    writeMessageText(files_.newTexts, header, text_,
                     static_cast<std::uint32_t>(files_.newTexts.size()));
    writeMessageHeader(files_.newHeaders, header,
                       static_cast<std::uint64_t>(settings.messageCount));
    lastKeptNumber_ = static_cast<std::uint16_t>(settings.messageCount);
  }

  PackContext& context_;
  CopyingFiles& files_;
  MailTable& table_;
  const std::uint16_t today_;
  std::uint16_t lastKeptNumber_ = 0;
  std::vector<std::uint8_t> text_;
};

// The new header and text files reach the disk before they take the base's
// names, so that the names never stand for files still in the cache.
void finishCopying(PackContext& context, CopyingFiles& copying, const MessageBaseNames& files) {
  const Settings& settings = context.settings;
  copying.newHeaders.writeRecordCount(settings.messageCount);
  copying.newHeaders.flushToDisk();
  copying.newTexts.flushToDisk();
  copying.oldHeaders.close();
  copying.newHeaders.close();
  copying.oldTexts.close();
  copying.newTexts.close();
  renameFile(context.files(), settings.dataFile(kNewHeadersName), settings.dataFile(files.headers));
  renameFile(context.files(), settings.dataFile(kNewTextsName), settings.dataFile(files.texts));
}

// The backups go only once the new files and their names are on the disk: a
// power cut never leaves a base with neither.
void deleteBackups(PackContext& context) {
  Settings& settings = context.settings;
  flushDirectory(context.files(), settings.dataDirectory);
  settings.journalActive = 0;
  deleteFile(context.files(), settings.dataFile(kHeaderBackupName));
  deleteFile(context.files(), settings.dataFile(kTextBackupName));
  deleteFile(context.files(), settings.dataFile(kIndexBackupName));
  deleteJournal(context.files(), settings.dataDirectory);
}

}  // namespace

void packMessageBases(PackContext& context) {
  Settings& settings = context.settings;
  checkMessageBasesBeforeChange(context, dayNumberOf(context.platform.clock.today()));
  if (settings.selectedMessageBase != 0) {
    packMessageBase(context);
  } else {
    for (std::uint32_t base = 1; base <= settings.messageBaseCount; ++base) {
      settings.selectedMessageBase = static_cast<std::uint16_t>(base);
      packMessageBase(context);
    }
  }
  clearProgressArea(context);
}

void packMessageBase(PackContext& context) {
  Settings& settings = context.settings;
  const std::uint16_t base = settings.selectedMessageBase;
  const MessageBaseNames files(base);
  checkMessageBaseNumber(base);
  const std::uint16_t today = dayNumberOf(context.platform.clock.today());
  checkRoomToWrite(context, "this message base", [&](std::int64_t blockSize) {
    return messagePackSpace(context, base, today, blockSize);
  });

  writeJournalBeforeChange(context, JournalKind::kMessageBase, base, 1);
  checkMessageBaseFilesExist(context, base);
  drawMessagePanel(context);
  showOperation(context, kCheckingFreeSpace);
  const MessageBaseSizes sizes = checkMessageBaseBeforeChange(context, base, today);
  checkFreeSpace(context, sizes);
  backUp(context, files);
  writeStage(context, base, 2);

  CopyingFiles copying = openCopyingFiles(context, files);
  const std::uint16_t oldMessageCount = copying.oldHeaders.readRecordCount();
  settings.messageCount = 0;

  drawUserPanel(context);
  showOperation(context, kReadingIndex);
  MailTable table = loadMailTable(context, oldMessageCount);

  drawMessagePanel(context);
  showMessageTotal(context, oldMessageCount);
  showOperation(context, kPackingMessages);
  CopyingPass(context, copying, table, today).run(oldMessageCount);
  finishCopying(context, copying, files);
  const auto newMessageCount = static_cast<std::uint16_t>(settings.messageCount);

  drawMailPanel(context);
  sortMailTableByName(table);
  showMessageTotal(context, newMessageCount);
  showOperation(context, kUpdatingPointers);
  countNewMail(context, table, newMessageCount);

  drawUserPanel(context);
  showOperation(context, kWritingIndex);
  writeMailIndex(context, table, newMessageCount);

  drawMessagePanel(context);
  showOperation(context, kDeletingBackups);
  deleteBackups(context);

  clearProgressArea(context);
  releaseMailTable(table);
}

}  // namespace voziza
