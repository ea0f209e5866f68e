// The plan of a message base pack (command M): per base, the pack's own
// message decision and, through its mail pointer table, the pointers and
// new-mail counts it would write.
#include "check/message_plan.h"

#include <string>
#include <utility>
#include <vector>

#include "check/plan_steps.h"
#include "pack/message/mail_table.h"
#include "pack/message/message_checks.h"
#include "pack/message/message_decision.h"
#include "pack/message/message_pack_space.h"
#include "platform/kit_dates.h"
#include "store/board_files.h"
#include "store/mail_index.h"
#include "store/message_files.h"
#include "store/record_file.h"
#include "store/user_file.h"

namespace voziza {
namespace {

// An old mail index entry.
struct StoredEntry {
  std::uint16_t pointer;
  std::uint8_t newMail;
};

// What countNewMail reads of a kept message in the new header file.
struct KeptAddressee {
  std::string readFlag;
  std::string to;
  std::uint16_t number;
};

class MessageBasePlanner {
 public:
  MessageBasePlanner(PackContext& context, unsigned base, std::uint16_t today)
      : context_(context), settings_(context.settings), base_(base), today_(today), files_(base) {}

  BasePlan plan() {
    RecordFile headers = open(files_.headers);
    const std::uint16_t oldCount = headers.readRecordCount();
    loadTable(oldCount);
    copyingPass(headers, oldCount);
    headers.close();
    countNewMail();
    return result(oldCount);
  }

 private:
  RecordFile open(const std::string& name) {
    return RecordFile::open(context_.files(), settings_.dataFile(name), OpenMode::kReadOnly);
  }

  // As loadMailTable builds it from INDEX.REP, here the same ZPINDEX.n.
  void loadTable(std::uint16_t oldCount) {
    RecordFile index = open(files_.index);
    RecordFile users = open(kUserFileName);
    const std::uint16_t userCount = users.readRecordCount();
    stored_.reserve(userCount);
    table_.entries.reserve(userCount);
    for (std::uint32_t i = 1; i <= userCount; ++i) {
      const std::uint16_t pointer = readMailPointer(index, i);
      stored_.push_back({pointer, readNewMail(index, i)});
      table_.entries.push_back(loadedMailEntry(static_cast<std::uint16_t>(i), pointer, oldCount,
                                               readUser(users, i).name));
    }
    users.close();
    index.close();
    sortMailTableByPointer(table_);
  }

  void copyingPass(RecordFile& headers, std::uint16_t oldCount) {
    for (std::uint32_t i = 1; i <= oldCount; ++i) {
      const MessageHeaderRecord header = readMessageHeader(headers, i);
      switch (decideMessage(header, settings_, today_)) {
        case MessageDecision::kDeleted:
          ++deleted_;
          break;
        case MessageDecision::kNotYoungEnough:
          ++expired_;
          break;
        case MessageDecision::kPrivateAndRead:
          ++privateAndRead_;
          break;
        case MessageDecision::kKept:
          if (hasNoText(header)) {
            ++noText_;
          } else {
            ++kept_;
            keptTextBytes_ += static_cast<std::uint64_t>(header.textEnd - header.textStart);
            keptAddressees_.push_back({header.readFlag, header.to, kept_});
          }
          break;
      }
      renumberPointers(table_, static_cast<std::uint16_t>(i), kept_);
    }
  }

  void countNewMail() {
    sortMailTableByName(table_);
    NewMailCounter counter(table_);
    for (const KeptAddressee& message : keptAddressees_)
      counter.count(message.readFlag, message.to, message.number);
    counter.finish();
    sortMailTableByUserNumber(table_);
  }

  BasePlan result(std::uint16_t oldCount) {
    BasePlan base;
    base.what = "message base " + std::to_string(base_);
    base.records = oldCount;
    base.kept = kept_;
    base.dropped = {{DropReason::kDeleted, deleted_},
                    {DropReason::kExpired, expired_},
                    {DropReason::kPrivateAndRead, privateAndRead_},
                    {DropReason::kNoText, noText_}};
    for (const MailPointerEntry& entry : table_.entries) {
      const StoredEntry& before = stored_[entry.userNumber - 1];
      const std::uint16_t pointer = pointerInNewIndex(entry, kept_);
      if (pointer != before.pointer || entry.newMail != before.newMail) {
        base.mailChanges.push_back(
            {entry.userNumber, before.pointer, pointer, before.newMail, entry.newMail});
      }
    }
    base.files = {
        {files_.headers, dataFileSize(context_, files_.headers),
         recordFileLengthWithHeader(kept_, kMessageHeaderSize)},
        {files_.texts, dataFileSize(context_, files_.texts), keptTextBytes_},
        {files_.index, dataFileSize(context_, files_.index), mailIndexLength(stored_.size())},
    };
    return base;
  }

  PackContext& context_;
  const Settings& settings_;
  const unsigned base_;
  const std::uint16_t today_;
  const MessageBaseNames files_;
  MailTable table_;
  std::vector<StoredEntry> stored_;  // by user number
  std::vector<KeptAddressee> keptAddressees_;
  std::uint16_t kept_ = 0;
  std::uint64_t keptTextBytes_ = 0;
  std::uint32_t deleted_ = 0;
  std::uint32_t expired_ = 0;
  std::uint32_t privateAndRead_ = 0;
  std::uint32_t noText_ = 0;
};

// One base as packMessageBase takes it, up to its first change; true when
// the run goes on after it.
bool planMessageBase(PackSandbox& sandbox, Plan& plan, unsigned base, std::uint16_t today) {
  const std::string where = "message base " + std::to_string(base);
  const auto number = static_cast<std::uint16_t>(base);
  plan.stop = sandbox.run(where, false, [&](PackContext&) { checkMessageBaseNumber(number); });
  if (plan.stop) return false;
  std::optional<SpaceNeeded> space;
  plan.stop = sandbox.run(where, false, [&](PackContext& context) {
    space = messagePackSpace(context, number, today, planBlockSize(plan));
  });
  if (plan.stop) return false;
  plan.stop = roomStop(plan, where, space);
  if (plan.stop) return false;
  plan.stop = sandbox.run(
      where, true, [&](PackContext& context) { checkMessageBaseFilesExist(context, number); });
  if (plan.stop) return false;
  MessageBaseSizes sizes;
  plan.stop = sandbox.run(where, true, [&](PackContext& context) {
    sizes = checkMessageBaseBeforeChange(context, number, today);
  });
  if (plan.stop) return false;
  const std::int64_t needed =
      messagePackSpaceNeeded(sizes.headerBytes, sizes.textBytes, sizes.userCount);
  plan.stop = spaceStop(plan, where, needed);
  if (plan.stop) return false;
  plan.stop = sandbox.run(where, true, [&](PackContext& context) {
    BasePlan planned = MessageBasePlanner(context, base, today).plan();
    planned.spaceNeeded = space ? space->larger() : needed;
    plan.bases.push_back(std::move(planned));
  });
  return !plan.stop;
}

}  // namespace

void planMessagePacks(PackSandbox& sandbox, Plan& plan) {
  const Settings& settings = sandbox.settings();
  const std::uint16_t today = dayNumberOf(sandbox.platform().clock.today());
  const unsigned selected = settings.selectedMessageBase;
  plan.stop = sandbox.run(
      selected != 0 ? "message base " + std::to_string(selected) : "every message base", false,
      [&](PackContext& context) { checkMessageBasesBeforeChange(context, today); });
  if (plan.stop) return;
  if (selected != 0) {
    planMessageBase(sandbox, plan, selected, today);
    return;
  }
  for (unsigned base = 1; !plan.stop && base <= settings.messageBaseCount; ++base) {
    if (!planMessageBase(sandbox, plan, base, today)) break;
  }
}

}  // namespace voziza
