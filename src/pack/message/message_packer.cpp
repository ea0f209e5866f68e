#include "pack/message/message_packer.h"

#include "pack/first_journal.h"
#include "pack/message/message_pack_execution.h"
#include "pack/message/message_pack_plan.h"
#include "pack/message/message_panels.h"
#include "pack/room_to_write.h"
#include "pack/stop.h"
#include "platform/kit_dates.h"
#include "store/journal_file.h"

namespace voziza {
namespace {

// The disk of the data directory as it is when a base's pack begins.
DataDirectoryDisk dataDirectoryDisk(PackContext& context) {
  DataDirectoryDisk disk;
  disk.blockSize = dataDirectoryBlockSize(context);
  disk.freeSpace = dataDirectoryFreeSpace(context);
  return disk;
}

void packMessageBase(PackContext& context, unsigned base, const MessagePackOptions& options,
                     std::uint16_t today, MessagePackProgress& progress) {
  progress.baseBegins(base);
  const MessageBasePlan plan = planMessageBase(context.files(), context.board.dataDirectory, base,
                                               options, today, dataDirectoryDisk(context));
  if (plan.stop) {
    // The board's missing-file stop comes after its stage-1 journal, which
    // stays so that the repair program runs first.
    if (plan.stop->keepsJournal()) {
      writeJournalBeforeChange(context, JournalKind::kMessageBase, static_cast<std::uint16_t>(base),
                               1);
    }
    stopPack(*plan.stop);
  }
  executeMessageBase(context, plan, progress);
}

}  // namespace

MessagePackOptions messagePackOptions(const Settings& settings) {
  MessagePackOptions options;
  options.dayLimit = settings.dayLimit;
  options.dropPrivateRead = settings.killPrivateRead;
  return options;
}

void packMessageBases(PackContext& context, unsigned selectedBase,
                      const MessagePackOptions& options) {
  const BoardFacts& board = context.board;
  const std::uint16_t today = dayNumberOf(context.platform.clock.today());
  const unsigned selected = selectedBase;
  const std::uint16_t baseCount = board.messageBaseCount;
  if (std::optional<Stop> stop = checkMessagePackRun(context.files(), board.dataDirectory, selected,
                                                     baseCount, options, today)) {
    stopPack(*stop);
  }
  auto packWith = [&](MessagePackProgress& progress) {
    if (selected != 0) {
      packMessageBase(context, selected, options, today, progress);
    } else {
      for (unsigned base = 1; base <= baseCount; ++base)
        packMessageBase(context, base, options, today, progress);
    }
    progress.finished();
  };
  // Nobody sees a screen without a terminal (a pack from cron): its panels
  // are not drawn.
  if (context.screen().shown()) {
    MessagePackPanels panels(context);
    packWith(panels);
  } else {
    SilentMessagePackProgress silent;
    packWith(silent);
  }
}

}  // namespace voziza
