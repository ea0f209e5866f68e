/*
 * Builds the plan of one command without changing the board. makePlan runs start-up first, because
 * it fills the settings that the later steps read, then notes journals and disk figures, and hands
 * the Plan to the planner of the command. Where a run would end, the Plan carries a stop instead
 * of an exception. The small functions beside it put reasons and places into words and add up a
 * base's figures for whoever shows the plan.
 */
#include "check/plan.h"

#include "check/file_plan.h"
#include "check/list_plan.h"
#include "check/message_plan.h"
#include "check/plan_steps.h"
#include "check/user_plan.h"
#include "frame/startup.h"
#include "pack/room_to_write.h"
#include "platform/buffered_console.h"
#include "platform/kit_dates.h"
#include "platform/kit_text.h"
#include "platform/screen.h"
#include "platform/termination.h"
#include "store/board_files.h"
#include "store/journal_file.h"
#include "store/mail_index_undo.h"
#include "store/record_file.h"

namespace voziza {

// A new reason needs a case here and in dropReasonText; without one, both fall through to an empty
// string.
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

// Base 0 stands for all bases: it gives "every message base", while 3 gives "message base 3". The
// kinds without numbered bases ignore it.
std::string placeWords(const PlanPlace& place) {
  auto numbered = [&](const char* kind) {
    return place.base == 0 ? std::string("every ") + kind
                           : std::string(kind) + " " + numberText(place.base);
  };
  switch (place.kind) {
    case PlanPlace::Kind::kStartUp:
      return "start-up";
    case PlanPlace::Kind::kUserBase:
      return "the user base";
    case PlanPlace::Kind::kMessageBase:
      return numbered("message base");
    case PlanPlace::Kind::kFileBase:
      return numbered("file base");
    case PlanPlace::Kind::kBulletinList:
      return kBulletinListName;
    case PlanPlace::Kind::kDoorList:
      return kDoorListName;
    case PlanPlace::Kind::kFileBaseList:
      return kFileBaseListName;
    case PlanPlace::Kind::kMessageBaseList:
      return kMessageBaseListName;
  }
  return "";
}

std::uint32_t BasePlan::droppedTotal() const {
  std::uint32_t total = 0;
  for (const auto& [reason, count] : dropped)
    total += count;
  return total;
}

// Both lengths are made signed before subtracting, so a file that grows from 100 to 120 bytes
// counts as -20 and the total may be negative. Renamed files are not in this list.
std::int64_t BasePlan::bytesReclaimed() const {
  std::int64_t bytes = 0;
  for (const FileChange& file : files) {
    bytes +=
        static_cast<std::int64_t>(file.bytesBefore) - static_cast<std::int64_t>(file.bytesAfter);
  }
  return bytes;
}

// The text returned lacks its subject, which the caller puts in front. Bad option numbers are
// looked for first, and the settings read here are thrown away, so no board is needed.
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

namespace {

// voziza's own start-up fills the settings, as a run of the command would;
// nothing when it goes through, else where the run ends: the lines that
// start-up writes before it ends the run, or a fatal error.
std::optional<PackStop> startUpStop(Platform& platform, Plan& plan) {
  const PlanPlace where{PlanPlace::Kind::kStartUp};
  // Start-up draws and writes into these local objects, so nothing reaches the real screen and its
  // lines can be collected if it ends the run.
  Screen scratch;
  BufferedConsole console;
  // voziza's start-up, under voziza's name.
  Platform startingUp{platform.files, scratch,        platform.keyboard,
                      console,        platform.clock, platform.environment};
  try {
    startUp(startingUp, plan.settings);
    return std::nullopt;
  } catch (const ExitProgram& exit) {
    std::vector<std::string> lines;
    for (std::string& line : console.outputLines()) {
      if (!line.empty()) lines.push_back(std::move(line));
    }
    return PackStop{where, "a check before change refuses", lines, exit.exitCode, false};
  } catch (const RuntimeError& error) {
    return fatalStopOf(where, plan.settings, error);
  }
}

}  // namespace

Plan makePlan(Platform& platform, const std::vector<std::string>& arguments) {
  Plan plan;
  plan.arguments = arguments;
  // Assigns and tests at once. After a stop here the command, disk figures and journal flags keep
  // their initial values.
  if ((plan.stop = startUpStop(platform, plan))) {
    plan.stop->reason = "voziza cannot start on this board: " + plan.stop->reason;
    return plan;
  }
  FileSystem& files = platform.files;
  const std::string& dataDirectory = plan.settings.dataDirectory;
  // These two flags are only recorded; planning goes on, so the Plan can show both the refusal and
  // what the pack would do.
  plan.refusedForJournal = journalExists(files, dataDirectory);
  plan.refusedForIndexCommand = mailIndexUndoExists(files, dataDirectory);
  plan.command = readCommandLine(arguments, plan.settings);
  plan.freeSpace = dataDirectoryFreeSpace(files, dataDirectory);
  // -1 marks an unknown block size; the message planner passes the size on only when it is above
  // 0.
  plan.blockSize = dataDirectoryBlockSize(files, dataDirectory).value_or(-1);
  // Read once, so every base of the run is judged by the same day even if midnight passes.
  const std::uint16_t today = dayNumberOf(platform.clock.today());
  switch (plan.command) {
    case Command::kPackUserBase:
      planUserPack(files, today, plan);
      break;
    case Command::kPackMessageBases:
      planMessagePacks(files, today, plan);
      break;
    case Command::kPackFileBases:
      planFilePacks(files, plan);
      break;
    case Command::kPackBulletinList:
    case Command::kPackDoorList:
    case Command::kPackFileBaseList:
    case Command::kPackMessageBaseList:
      planListPack(files, plan);
      break;
    // Other commands get a Plan without bases; planCommandProblem has the words for help and the
    // mail index commands.
    default:
      break;
  }
  return plan;
}

}  // namespace voziza
