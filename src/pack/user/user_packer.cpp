/*
 * Runs a pack from the settings: the request is copied out of them and planned, then the pack is
 * either stopped or executed with the panels watching.
 */
#include "pack/user/user_packer.h"

#include "pack/first_journal.h"
#include "pack/stop.h"
#include "pack/user/user_pack_execution.h"
#include "pack/user/user_pack_panels.h"
#include "platform/kit_dates.h"
#include "store/journal_file.h"

namespace voziza {

UserPackRequest userPackRequest(const Settings& settings, std::uint16_t today) {
  UserPackRequest request;
  request.dataDirectory = settings.dataDirectory;
  request.messageBaseCount = settings.messageBaseCount;
  request.dayLimit = settings.dayLimit;
  request.today = today;
  // Copied now because the panels overwrite selectedMessageBase while the pack runs.
  request.journalBase = settings.selectedMessageBase;
  return request;
}

void packUserBase(PackContext& context) {
  const std::uint16_t today = dayNumberOf(context.platform.clock.today());
  const UserPackPlan plan = planUserPack(context.files(), userPackRequest(context.settings, today));
  if (plan.stop) {
    if (plan.stop->keepsJournal()) {
      writeJournalBeforeChange(context, JournalKind::kUserBase, plan.request.journalBase, 1);
    }
    // This call has to leave the function: executeUserPack takes only a plan without a stop.
    stopPack(*plan.stop);
  }
  UserPackPanels panels(context);
  executeUserPack(context, plan, panels);
  // The panels restart userCount from 0 when reading begins; this sets the final number whatever
  // they left.
  context.settings.userCount = plan.keptCount();
}

}  // namespace voziza
