#include "check/plan.h"

#include "check/file_plan.h"
#include "check/list_plan.h"
#include "check/message_plan.h"
#include "check/pack_sandbox.h"
#include "check/plan_steps.h"
#include "check/user_plan.h"
#include "frame/startup.h"
#include "pack/room_to_write.h"
#include "platform/kit_text.h"
#include "store/journal_file.h"
#include "store/mail_index_undo.h"
#include "store/record_file.h"

namespace voziza {

const char* dropReasonKey(DropReason reason) {
  switch (reason) {
    case DropReason::kDeleted:
      return "deleted";
    case DropReason::kExpired:
      return "expired";
    case DropReason::kPrivateAndRead:
      return "privateAndRead";
    case DropReason::kNoText:
      return "noText";
    case DropReason::kNotFound:
      return "notFound";
  }
  return "";
}

const char* dropReasonText(DropReason reason) {
  switch (reason) {
    case DropReason::kDeleted:
      return "deleted";
    case DropReason::kExpired:
      return "expired";
    case DropReason::kPrivateAndRead:
      return "private and read";
    case DropReason::kNoText:
      return "no text";
    case DropReason::kNotFound:
      return "file not found";
  }
  return "";
}

std::uint32_t BasePlan::droppedTotal() const {
  std::uint32_t total = 0;
  for (const auto& [reason, count] : dropped)
    total += count;
  return total;
}

std::int64_t BasePlan::bytesReclaimed() const {
  std::int64_t bytes = 0;
  for (const FileChange& file : files) {
    bytes +=
        static_cast<std::int64_t>(file.bytesBefore) - static_cast<std::int64_t>(file.bytesAfter);
  }
  return bytes;
}

std::optional<std::string> planCommandProblem(const std::vector<std::string>& arguments) {
  // voziza refuses such a command line before it looks at the board.
  if (std::optional<std::string> problem = optionNumberProblem(arguments))
    return "is refused by voziza: " + *problem;
  Settings scratch;
  switch (readCommandLine(arguments, scratch)) {
    case Command::kHelp:
      return "names no pack: voziza would show its help screen";
    case Command::kIndexCommandH:
    case Command::kIndexCommandA:
    case Command::kIndexCommandX:
      return "names a mail index command (H, A or X), which changes counts in place and "
             "packs nothing";
    default:
      return std::nullopt;
  }
}

Plan makePlan(Platform& platform, const std::vector<std::string>& arguments) {
  Plan plan;
  plan.arguments = arguments;
  PackSandbox sandbox(platform);
  Settings& settings = sandbox.settings();
  // voziza's own start-up fills the settings, as a run of the command would.
  if (auto stop = sandbox.run("start-up", false,
                              [&](PackContext&) { startUp(sandbox.platform(), settings); })) {
    plan.stop = stop;
    plan.stop->reason = "voziza cannot start on this board: " + plan.stop->reason;
    plan.settings = settings;
    return plan;
  }
  plan.refusedForJournal = journalExists(platform.files, settings.dataDirectory);
  plan.refusedForIndexCommand = mailIndexUndoExists(platform.files, settings.dataDirectory);
  plan.command = readCommandLine(arguments, settings);
  sandbox.runState().batchMode = true;  // as voziza's own command-line run
  plan.settings = settings;
  plan.freeSpace = dataDirectoryFreeSpace(sandbox.context());
  plan.blockSize = dataDirectoryBlockSize(sandbox.context()).value_or(-1);
  switch (plan.command) {
    case Command::kPackUserBase:
      planUserPack(sandbox, plan);
      break;
    case Command::kPackMessageBases:
      planMessagePacks(sandbox, plan);
      break;
    case Command::kPackFileBases:
      planFilePacks(sandbox, plan);
      break;
    case Command::kPackBulletinList:
    case Command::kPackDoorList:
    case Command::kPackFileBaseList:
    case Command::kPackMessageBaseList:
      planListPack(sandbox, plan);
      break;
    default:
      break;
  }
  return plan;
}

}  // namespace voziza
