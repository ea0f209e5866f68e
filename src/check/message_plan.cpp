// The plan of a message base pack (command M): per base, the pack's own plan
// (pack/message/message_pack_plan.h), with the pointers and new-mail counts
// it would write.
#include "check/message_plan.h"

#include <string>
#include <utility>

#include "check/plan_steps.h"
#include "pack/message/message_pack_plan.h"
#include "pack/message/message_packer.h"
#include "store/board_files.h"

namespace voziza {
namespace {

PlanPlace baseWhere(unsigned base) {
  return PlanPlace{PlanPlace::Kind::kMessageBase, base};
}

BasePlan basePlanOf(const MessageBasePlan& pack) {
  BasePlan base;
  base.place = baseWhere(pack.base);
  base.records = pack.oldMessageCount;
  base.kept = pack.newMessageCount();
  base.dropped = {
      {DropReason::kDeleted, pack.messagesDecided(MessageDecision::kDeleted)},
      {DropReason::kExpired, pack.messagesDecided(MessageDecision::kNotYoungEnough)},
      {DropReason::kPrivateAndRead, pack.messagesDecided(MessageDecision::kPrivateAndRead)},
      {DropReason::kNoText, pack.messagesDecided(MessageDecision::kKept, false)}};
  for (std::size_t i = 1; i <= pack.mailEntries.size(); ++i) {
    const PlannedMailEntry& entry = pack.mailEntries[i - 1];
    if (entry.pointer != entry.pointerBefore || entry.newMail != entry.newMailBefore) {
      base.mailChanges.push_back({static_cast<std::uint16_t>(i), entry.pointerBefore, entry.pointer,
                                  entry.newMailBefore, entry.newMail});
    }
  }
  base.files = {
      {pack.files.headers, pack.headerBytes, pack.newHeaderBytes()},
      {pack.files.texts, pack.textBytes, pack.newTextBytes()},
      {pack.files.index, pack.indexBytes, pack.newIndexBytes()},
  };
  return base;
}

// The disk as voziza-check measured it, once.
DataDirectoryDisk diskOf(const Plan& plan) {
  DataDirectoryDisk disk;
  if (plan.blockSize > 0) disk.blockSize = plan.blockSize;
  disk.freeSpace = plan.freeSpace;
  return disk;
}

// Plans one base as packMessageBases does; true when the run goes on after
// it.
bool planMessageBase(FileSystem& files, Plan& plan, unsigned base,
                     const MessagePackOptions& options, std::uint16_t today) {
  const PlanPlace where = baseWhere(base);
  std::optional<MessageBasePlan> pack;
  // Nothing has changed while the pack plans: a fatal error leaves no
  // journal.
  plan.stop = planStep(plan, where, [&] {
    pack = planMessageBase(files, plan.settings.dataDirectory, base, options, today, diskOf(plan));
  });
  if (plan.stop) return false;
  if (pack->stop && pack->stop->kind != Stop::Kind::kNotEnoughSpace) {
    // voziza's report of a refusal or of a missing file, in its own lines.
    plan.stop = stopOf(where, plan.settings, *pack->stop);
    return false;
  }
  if (pack->stop) {
    // In voziza-check's words, from the figures of the plan.
    plan.stop = roomStop(plan, where, pack->figures->spaceNeeded(planBlockSize(plan)));
    return false;
  }
  // The board's own test after the journal, on the same free space.
  const SpaceNeeded space = pack->figures->spaceNeeded(planBlockSize(plan));
  plan.stop = spaceStop(plan, where, space.boardFigure);
  if (plan.stop) return false;
  BasePlan planned = basePlanOf(*pack);
  planned.spaceNeeded = space.larger();
  plan.bases.push_back(std::move(planned));
  return true;
}

}  // namespace

void planMessagePacks(FileSystem& files, std::uint16_t today, Plan& plan) {
  const Settings& settings = plan.settings;
  const MessagePackOptions options = messagePackOptions(settings);
  const unsigned selected = settings.selectedMessageBase;
  const PlanPlace where{PlanPlace::Kind::kMessageBase, selected};
  std::optional<Stop> runStop;
  plan.stop = planStep(plan, where, [&] {
    runStop = checkMessagePackRun(files, settings.dataDirectory, selected,
                                  settings.messageBaseCount, options, today);
  });
  if (!plan.stop && runStop) plan.stop = stopOf(where, plan.settings, *runStop);
  if (plan.stop) return;
  if (selected != 0) {
    planMessageBase(files, plan, selected, options, today);
    return;
  }
  for (unsigned base = 1; base <= settings.messageBaseCount; ++base) {
    if (!planMessageBase(files, plan, base, options, today)) break;
  }
}

}  // namespace voziza
