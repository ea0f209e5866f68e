#include "pack/user/user_packer.h"

#include "pack/first_journal.h"
#include "pack/stop.h"
#include "pack/user/user_pack_execution.h"
#include "pack/user/user_pack_panels.h"
#include "platform/kit_dates.h"
#include "store/journal_file.h"

namespace voziza {

UserPackRequest userPackRequest(const BoardFacts& board, std::uint16_t dayLimit,
                                std::uint16_t journalBase, std::uint16_t today) {
  UserPackRequest request;
  request.dataDirectory = board.dataDirectory;
  request.messageBaseCount = board.messageBaseCount;
  request.dayLimit = dayLimit;
  request.today = today;
  request.journalBase = journalBase;
  return request;
}

UserPackRequest userPackRequest(const Settings& settings, std::uint16_t today) {
  return userPackRequest(settings, settings.dayLimit, settings.selectedMessageBase, today);
}

void packUserBase(PackContext& context, std::uint16_t dayLimit, std::uint16_t journalBase) {
  const std::uint16_t today = dayNumberOf(context.platform.clock.today());
  const UserPackPlan plan =
      planUserPack(context.files(), userPackRequest(context.board, dayLimit, journalBase, today));
  if (plan.stop) {
    if (plan.stop->keepsJournal()) {
      writeJournalBeforeChange(context, JournalKind::kUserBase, plan.request.journalBase, 1);
    }
    stopPack(*plan.stop);
  }
  // Nobody sees a screen without a terminal (a pack from cron): its panels
  // are not drawn.
  if (context.screen().shown()) {
    UserPackPanels panels(context);
    executeUserPack(context, plan, panels);
  } else {
    SilentUserPackProgress silent;
    executeUserPack(context, plan, silent);
  }
}

}  // namespace voziza
