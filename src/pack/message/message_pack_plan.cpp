/*
 * Works out what the pack of a base will do while only reading its files. BasePlanner fills a
 * MessageBasePlan it holds by reference, and its public methods build on each other: readFiles
 * leaves measurements and decisions, refusal judges them, and planMailEntries may run only when no
 * stop was found. Two lists tie the numberings together: messages has an entry for each old
 * number, copied one for each new number. planMessageBase takes a base through all of this, while
 * checkMessagePackRun uses just the reading and the refusals to look over the complete bases
 * before a run.
 */
#include "pack/message/message_pack_plan.h"

#include <iterator>

#include "pack/message/mail_pointer_renumbering.h"
#include "pack/message/mail_table.h"
#include "pack/message/message_checks.h"
#include "pack/message/new_mail_count.h"
#include "pack/twin_names.h"
#include "store/file_operations.h"
#include "store/mail_index.h"
#include "store/message_files.h"
#include "store/record_file.h"
#include "store/user_file.h"

namespace voziza {
namespace {

// The first message to copy whose text range is damaged.
struct DamagedMessage {
  std::uint32_t number = 0;
  MessageHeaderRecord header;
};

// One base's plan as it is made: first the files are read and every message
// decided, then the check before change judges what was read, then the mail
// pointers and counts follow.
class BasePlanner {
 public:
  // Everything but today is kept by reference, so the directory string, the plan and the options
  // must outlive the planner.
  BasePlanner(FileSystem& files, const std::string& dataDirectory, MessageBasePlan& plan,
              const MessagePackOptions& options, std::uint16_t today)
      : files_(files),
        dataDirectory_(dataDirectory),
        plan_(plan),
        options_(options),
        today_(today) {}

  // Reads the files the checks and the figures need, and decides every
  // message when the header file holds the messages it counts.
  void readFiles() {
    users_ = measure(kUserFileName);
    RecordFile headers = open(plan_.files.headers);
    headerFile_ = measure(headers);
    plan_.headerBytes = headerFile_.bytes;
    // Must be known before decideMessages, which tests the text ranges against it.
    plan_.textBytes = fileSize(files_, path(plan_.files.texts));
    // Skipped for a header file too short for its count, so that no record past its end is asked
    // for; refusal then stops the base before planMailEntries would need the decisions.
    if (headerFile_.holdsItsRecords(kMessageHeaderSize)) decideMessages(headers);
    headers.close();
    plan_.indexBytes = fileSize(files_, path(plan_.files.index));
    // The figures need both counts and the full sum of text bytes, which a damaged range leaves
    // incomplete. A short mail index or a leftover work file does not hold them back.
    if (users_.holdsItsRecords(kUserRecordSize) &&
        headerFile_.holdsItsRecords(kMessageHeaderSize) && !damaged_ &&
        !checkKeptTextBytes(plan_.copiedTextBytes, plan_.files.texts)) {
      plan_.figures = MessagePackFigures{headerFile_.bytes, headerFile_.count, plan_.textBytes,
                                         plan_.copiedTextBytes, users_.count};
    }
  }

  // The refusals of the check before change, in its order.
  std::optional<Stop> refusal() const {
    const MessageBaseNames& base = plan_.files;
    if (auto stop = checkNoWorkFileInTheWay(files_, dataDirectory_)) return stop;
    if (auto stop = twinNamesStop(files_, dataDirectory_, {base.headers, base.texts, base.index}))
      return stop;
    if (auto stop = checkRecordFile(kUserFileName, users_, kUserRecordSize, "user")) return stop;
    // Follows the user file's own check because it measures the index by that file's count.
    if (auto stop = checkMailIndexLength(base.index, plan_.indexBytes, users_.count)) return stop;
    if (auto stop = checkRecordFile(base.headers, headerFile_, kMessageHeaderSize, "message"))
      return stop;
    // Comes before the sum is judged, since the sum stops growing at the first damaged message.
    if (damaged_)
      return damagedTextRangeStop(damaged_->number, damaged_->header, base, plan_.textBytes);
    return checkKeptTextBytes(plan_.copiedTextBytes, base.texts);
  }

  // Every user's pointer and new-mail count in the new ZPINDEX.n.
  void planMailEntries() {
    MailTable table = loadMailTable();
    renumber(table);
    countNewMail(table);
    sortMailTableByUserNumber(table);
    for (const MailPointerEntry& entry : table.entries) {
      // User numbers start at 1, so user 1 has place 0.
      PlannedMailEntry& planned = plan_.mailEntries[entry.userNumber - 1];
      planned.pointer = pointerInNewIndex(entry, plan_.newMessageCount());
      planned.newMail = entry.newMail;
    }
  }

 private:
  std::string path(const std::string& name) const { return dataDirectory_ + name; }
  RecordFile open(const std::string& name) const {
    return RecordFile::open(files_, path(name), OpenMode::kReadOnly);
  }
  // Leaves the file open, so that readFiles can go on to the messages through it.
  static MeasuredRecordFile measure(RecordFile& file) {
    MeasuredRecordFile measured;
    measured.bytes = file.size();
    if (measured.bytes >= 2) measured.count = file.readRecordCount();
    return measured;
  }
  MeasuredRecordFile measure(const std::string& name) const {
    RecordFile file = open(name);
    const MeasuredRecordFile measured = measure(file);
    file.close();
    return measured;
  }

  // The decision table for messages 1 to the count, and what the pack
  // copies; the text ranges are checked, not read.
  void decideMessages(RecordFile& headers) {
    plan_.oldMessageCount = headerFile_.count;
    plan_.messages.reserve(headerFile_.count);
    plan_.copied.reserve(headerFile_.count);
    // One record serves every turn, so whatever must outlast a turn is copied out of it: the name
    // and unread mark into copied, the whole header into damaged_.
    MessageHeaderRecord header;
    for (std::uint32_t i = 1; i <= headerFile_.count; ++i) {
      readMessageHeaderFieldsInto(headers, i,
                                  {&MessageHeaderRecord::status, &MessageHeaderRecord::readFlag,
                                   &MessageHeaderRecord::date, &MessageHeaderRecord::to},
                                  header);
      const PlannedMessage message{decideMessage(header, options_, today_), !hasNoText(header)};
      plan_.messages.push_back(message);
      if (!message.isCopied()) continue;
      // Added in old order, which makes the entry at place k - 1 new message k.
      plan_.copied.push_back({SortName(header.to), isUnread(header.readFlag)});
      // Once one range is damaged no more are tested, or a later message would replace the first.
      // The loop still goes on, so that each message gets its decision.
      if (damaged_) continue;
      if (hasDamagedTextRange(header, plan_.textBytes)) {
        damaged_ = DamagedMessage{i, header};
      } else {
        // The range test has ruled out an end before the start, so the difference cannot be
        // negative: 100 to 350 adds 250.
        plan_.copiedTextBytes += static_cast<std::uint64_t>(header.textEnd - header.textStart);
      }
    }
  }

  // Every user's entry of ZPINDEX.n, with the user's name, sorted by pointer.
  MailTable loadMailTable() {
    RecordFile index = open(plan_.files.index);
    RecordFile users = open(kUserFileName);
    const std::uint16_t userCount = users.readRecordCount();
    MailTable table;
    table.entries.reserve(userCount);
    plan_.mailEntries.resize(userCount);
    for (std::uint32_t i = 1; i <= userCount; ++i) {
      PlannedMailEntry& entry = plan_.mailEntries[i - 1];
      // Keeps the number as stored, while the table gets the limited one: in a base of 5 messages
      // a stored 9 stays 9 here and enters the table as 6.
      entry.pointerBefore = readMailPointer(index, i);
      entry.newMailBefore = readNewMail(index, i);
      table.entries.push_back(loadedMailEntry(static_cast<std::uint16_t>(i), entry.pointerBefore,
                                              plan_.oldMessageCount, readUserName(users, i)));
    }
    index.close();
    users.close();
    return table;
  }

  // The merge of the messages, in their old order, with the pointer-sorted
  // table.
  void renumber(MailTable& table) const {
    // Say 1, 3 and 4 of 5 messages are copied: lastKeptNumber runs 1, 1, 2, 3, 3, so pointer 2
    // becomes 1 and pointer 5 becomes 3. A pointer loaded as 6 meets no message, and
    // pointerInNewIndex makes it 3. Pointer 0 stays 0.
    sortMailTableByPointer(table);
    std::uint16_t lastKeptNumber = 0;
    for (std::uint32_t i = 1; i <= plan_.oldMessageCount; ++i) {
      if (plan_.messages[i - 1].isCopied()) ++lastKeptNumber;
      // Needed for dropped messages too: renumberPointers looks only at the first open entry, and
      // one left unmoved would hold up those behind it.
      renumberPointers(table, static_cast<std::uint16_t>(i), lastKeptNumber);
    }
  }

  void countNewMail(MailTable& table) const {
    // Destroys the pointer order that renumber works on, so it has to come after it.
    sortMailTableByName(table);
    NewMailCounter counter(table);
    for (std::size_t k = 1; k <= plan_.copied.size(); ++k) {
      const CopiedMessage& message = plan_.copied[k - 1];
      // k is the new message number, the same numbering the table's pointers have after renumber.
      counter.count(message.unread, message.to, static_cast<std::uint16_t>(k));
    }
    counter.finish();
  }

  FileSystem& files_;
  const std::string& dataDirectory_;
  MessageBasePlan& plan_;
  const MessagePackOptions& options_;
  const std::uint16_t today_;
  MeasuredRecordFile users_;
  MeasuredRecordFile headerFile_;
  std::optional<DamagedMessage> damaged_;
};

}  // namespace

std::uint64_t MessageBasePlan::newHeaderBytes() const {
  return recordFileLengthWithHeader(copied.size(), kMessageHeaderSize);
}

std::uint64_t MessageBasePlan::newIndexBytes() const {
  // Takes the user count from mailEntries, which loadMailTable sizes, so it holds only once
  // planMailEntries has run.
  return mailIndexLength(mailEntries.size());
}

std::uint32_t MessageBasePlan::messagesDecided(MessageDecision decision, bool hasText) const {
  std::uint32_t count = 0;
  for (const PlannedMessage& message : messages) {
    // hasText matters for kKept alone: kDeleted counts its messages with or without text, while
    // kKept with false counts those dropped for having none.
    const bool textCounts = decision != MessageDecision::kKept || message.hasText == hasText;
    if (message.decision == decision && textCounts) ++count;
  }
  return count;
}

MessageBasePlan planMessageBase(FileSystem& files, const std::string& dataDirectory,
                                unsigned baseNumber, const MessagePackOptions& options,
                                std::uint16_t today, const DataDirectoryDisk& disk) {
  MessageBasePlan plan(baseNumber);
  plan.stop = checkMessageBaseNumber(baseNumber);
  if (!plan.stop) plan.stop = checkMessageBaseFilesExist(files, dataDirectory, baseNumber);
  // Returns before the planner opens files that may not exist.
  if (plan.stop) return plan;
  BasePlanner planner(files, dataDirectory, plan, options, today);
  planner.readFiles();
  // Lack of room is reported ahead of the refusals. Without figures it is not judged, and refusal
  // is then bound to find a stop, because each condition that withholds the figures is among its
  // tests.
  if (plan.figures) plan.stop = messagePackRoomStop(*plan.figures, disk);
  if (!plan.stop) plan.stop = planner.refusal();
  if (!plan.stop) planner.planMailEntries();
  return plan;
}

std::optional<Stop> checkMessagePackRun(FileSystem& files, const std::string& dataDirectory,
                                        unsigned selectedBase, std::uint16_t messageBaseCount,
                                        const MessagePackOptions& options, std::uint16_t today) {
  if (selectedBase != 0) {
    if (auto stop = checkMessageBaseNumber(selectedBase)) return stop;
    // A base with only some of its files passes here; planMessageBase then names the missing one.
    if (existingMessageBaseFiles(files, dataDirectory, selectedBase) == 0)
      return Stop::noSuchBase(Stop::BaseList::kMessageBases, selectedBase);
    return std::nullopt;
  }
  if (messageBaseCount == 0) return std::nullopt;
  if (auto stop = checkMessageBaseCount(messageBaseCount)) return stop;
  for (unsigned base = 1; base <= messageBaseCount; ++base) {
    if (existingMessageBaseFiles(files, dataDirectory, base) != std::size(kMessageBaseWords))
      continue;
    // A fresh plan for each base, used for its refusals and dropped; neither room nor mail entries
    // are worked out here.
    MessageBasePlan plan(base);
    BasePlanner planner(files, dataDirectory, plan, options, today);
    planner.readFiles();
    if (auto stop = planner.refusal()) return stop;
  }
  return std::nullopt;
}

}  // namespace voziza
