/*
 * Runs the pack over one base or all of them: the options and the day are fixed first, the whole
 * run is checked, then each base is planned and executed in turn. Planning a base only when its
 * turn comes lets the plan see the disk as the earlier bases left it. A plan with a stop never
 * reaches execution, and one panels object follows the whole run.
 */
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
  // Announced before planning, so that the base number is already set if the plan stops.
  progress.baseBegins(base);
  const MessageBasePlan plan = planMessageBase(context.files(), context.settings.dataDirectory,
                                               base, options, today, dataDirectoryDisk(context));
  if (plan.stop) {
    // The board's missing-file stop comes after its stage-1 journal, which
    // stays so that the repair program runs first.
    if (plan.stop->keepsJournal()) {
      writeJournalBeforeChange(context, JournalKind::kMessageBase, static_cast<std::uint16_t>(base),
                               1);
    }
    // The execution below expects a plan without a stop, so this call must not return.
    stopPack(*plan.stop);
  }
  executeMessageBase(context, plan, progress);
}

}  // namespace

MessagePackOptions messagePackOptions(const Settings& settings) {
  MessagePackOptions options;
  options.dayLimit = settings.dayLimit;
  // Only the value 1 turns this on; any other setting keeps read private messages.
  options.dropPrivateRead = settings.killPrivateRead == 1;
  return options;
}

void packMessageBases(PackContext& context) {
  const Settings& settings = context.settings;
  const MessagePackOptions options = messagePackOptions(settings);
  // Read once, so that a run passing midnight judges every base by the same day.
  const std::uint16_t today = dayNumberOf(context.platform.clock.today());
  const unsigned selected = settings.selectedMessageBase;
  const std::uint16_t baseCount = settings.messageBaseCount;
  if (std::optional<Stop> stop = checkMessagePackRun(context.files(), settings.dataDirectory,
                                                     selected, baseCount, options, today)) {
    stopPack(*stop);
  }
  MessagePackPanels panels(context);
  if (selected != 0) {
    packMessageBase(context, selected, options, today, panels);
  } else {
    // The counter is wider than baseCount, so the loop ends even at 65535; a count of 0 packs
    // nothing.
    for (unsigned base = 1; base <= baseCount; ++base)
      packMessageBase(context, base, options, today, panels);
  }
  panels.finished();
}

}  // namespace voziza
