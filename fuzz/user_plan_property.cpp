/*
 * Checks a run of the user pack against the plan made for it beforehand. planBeforeRun starts up
 * on the same files, makes the plan and hands it back, or the fatal error that planning met; it
 * must be called before the run, while the old files are still there. checkRunAgainstPlan then
 * takes that result with the snapshots from before and after the run. It compares the exit code
 * with what the plan foretells and, for a run that ended with 0, compares the packed files with
 * the old ones record by record.
 */
#include "user_plan_property.h"

#include <algorithm>
#include <map>

#include "frame/command_line.h"
#include "frame/startup.h"
#include "fuzz_input.h"
#include "pack/user/user_packer.h"
#include "packed_shape.h"
#include "platform/clock.h"
#include "platform/kit_dates.h"
#include "platform/kit_text.h"
#include "platform/screen.h"
#include "platform/termination.h"
#include "store/board_files.h"
#include "store/journal_file.h"
#include "store/mail_index.h"
#include "store/mail_index_undo.h"
#include "store/record_layout.h"
#include "store/user_file.h"
#include "testing/capturing_console.h"
#include "testing/scripted_keyboard.h"

namespace voziza::fuzz {
namespace {

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The file DOS finds under `name`: the exact spelling first, else the first
// in byte order that is equal with a-z folded to A-Z.
const Bytes* fileNamed(const DataDirectory& files, const std::string& name) {
  // Only the directory's entry is folded below, so the name must be passed in upper case;
  // otherwise nothing but its exact spelling can match.
  if (auto exact = files.find(name); exact != files.end()) return &exact->second;
  for (const auto& [entry, bytes] : files) {
    if (upperCase(entry) == name) return &bytes;
  }
  return nullptr;
}

// Reads a little-endian number by starting at its highest byte: 0x34 0x12 with width 2 gives 0x12,
// then 0x1234. The caller must make sure that at + width lies within the bytes, as nothing here
// checks it.
std::uint32_t unsignedAt(const Bytes& bytes, std::size_t at, int width) {
  std::uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i)
    value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
  return value;
}

// User i of the new file is the old user of the plan's record number,
// rewritten as the pack rewrites records; record 0 holds the plan's count
// and letter index.
void checkUserFile(const UserPackPlan& plan, const Bytes& old, const Bytes& now) {
  const std::string name = kUserFileName;
  // The length comes first because the reads and comparisons below index the new file without a
  // bounds check.
  require(now.size() == plan.newUserFileBytes(), name + " is not as long as its plan says");
  require(unsignedAt(now, 0, 2) == plan.keptCount(), name + " counts other users than planned");
  // Slot 0 is the count checked above, so letters[0] is compared with slot 1.
  for (std::size_t k = 1; k <= plan.letters.size(); ++k) {
    require(unsignedAt(now, kLetterIndexSlotSize * k, 2) == plan.letters[k - 1],
            "the letter index differs from its plan");
  }
  for (std::size_t i = 1; i <= plan.kept.size(); ++i) {
    // The plan's vector counts from 0 and records from 1. If kept[0].recordNumber is 3, record 1
    // of the new file must come from record 3 of the old one.
    const std::size_t from = std::size_t{plan.kept[i - 1].recordNumber} * kUserRecordSize;
    RecordBuffer read;
    std::copy_n(old.begin() + static_cast<std::ptrdiff_t>(from), kUserRecordSize,
                read.bytes.begin());
    RecordBuffer written;
    rewrittenRecord(read, userLayout(), written);
    require(std::equal(written.bytes.begin(), written.bytes.begin() + kUserRecordSize,
                       now.begin() + static_cast<std::ptrdiff_t>(i * kUserRecordSize)),
            "user " + std::to_string(i) + " is not the user its plan put there");
  }
}

// Entry i of the new index is the old entry of the plan's record number.
void checkMailIndex(const UserPackPlan& plan, const std::string& name, const Bytes& old,
                    const Bytes& now) {
  require(now.size() == plan.newMailIndexBytes(), name + " is not as long as its plan says");
  for (std::size_t i = 1; i <= plan.kept.size(); ++i) {
    // Index entries are compared byte for byte, without the rewriting that user records go
    // through. They follow the same kept list, which keeps each user's entry at that user's new
    // number.
    const std::size_t from = kMailIndexSlotSize * plan.kept[i - 1].recordNumber;
    require(std::equal(old.begin() + static_cast<std::ptrdiff_t>(from),
                       old.begin() + static_cast<std::ptrdiff_t>(from + kMailIndexSlotSize),
                       now.begin() + static_cast<std::ptrdiff_t>(kMailIndexSlotSize * i)),
            name + ": entry " + std::to_string(i) + " is not the one its plan put there");
  }
}

void checkPackedAsPlanned(const UserPackPlan& plan, const MemoryFileSystem::Snapshot& before,
                          const MemoryFileSystem::Snapshot& after) {
  const DataDirectory old = dataDirectoryOf(before);
  const DataDirectory now = dataDirectoryOf(after);
  const Bytes* oldUsers = fileNamed(old, kUserFileName);
  const Bytes* newUsers = fileNamed(now, kUserFileName);
  require(oldUsers && newUsers, "a packed board without its user file");
  checkUserFile(plan, *oldUsers, *newUsers);
  // Message bases count from 1, and a count of 0 leaves just the user file to check.
  for (unsigned base = 1; base <= plan.request.messageBaseCount; ++base) {
    const std::string name = mailIndexName(base);
    const Bytes* oldIndex = fileNamed(old, name);
    const Bytes* newIndex = fileNamed(now, name);
    require(oldIndex && newIndex, "a packed board without " + name);
    checkMailIndex(plan, name, *oldIndex, *newIndex);
  }
}

}  // namespace

// Returns nothing where there is no user pack to plan: bad option numbers, a start-up that ends
// early, a journal or undo file present, or another command. A fatal error while planning is still
// a result, with an empty plan and the error's number.
std::optional<UserPlanBeforeRun> planBeforeRun(MemoryFileSystem& files,
                                               const Environment& environment,
                                               const std::vector<std::string>& arguments) {
  if (optionNumberProblem(arguments)) return std::nullopt;
  Screen screen;
  ScriptedKeyboard keyboard;
  keyboard.setCanAnswer(false);
  CapturingConsole console;
  SystemClock clock(environment);
  Platform platform{files, screen, keyboard, console, clock, environment};
  Settings settings;
  try {
    startUp(platform, settings);
  } catch (const ExitProgram&) {
    return std::nullopt;
  } catch (const RuntimeError&) {
    return std::nullopt;
  }
  if (journalExists(files, settings.dataDirectory) ||
      mailIndexUndoExists(files, settings.dataDirectory))
    return std::nullopt;
  // This needs the settings that startUp filled, and the request below is built from them
  // afterwards.
  if (readCommandLine(arguments, settings) != Command::kPackUserBase) return std::nullopt;
  // Taken after start-up, so the comparison below holds planning alone to leaving the files as
  // they were.
  const MemoryFileSystem::Snapshot before = files.snapshot();
  UserPlanBeforeRun planned;
  try {
    planned.plan = planUserPack(files, userPackRequest(settings, dayNumberOf(clock.today())));
  } catch (const RuntimeError& error) {
    // The plan stays empty, which is how checkRunAgainstPlan knows to expect this number as the
    // exit code.
    planned.fatalError = error.errorNumber;
  }
  require(files.snapshot() == before, "making the plan changed the files");
  require(files.openFiles() == 0, "making the plan left a file open");
  return planned;
}

// The before snapshot must show the files as the plan saw them, since the plan's record numbers
// refer to those old files.
void checkRunAgainstPlan(const UserPlanBeforeRun& planned, const MemoryFileSystem::Snapshot& before,
                         const MemoryFileSystem::Snapshot& after, const RunOutcome& outcome) {
  const std::string said = "exit code " + std::to_string(outcome.exitCode) + ": " + outcome.output;
  if (!planned.plan) {
    require(outcome.exitCode == planned.fatalError,
            "the plan met fatal error " + std::to_string(planned.fatalError) + ", the run " + said);
    return;
  }
  const UserPackPlan& plan = *planned.plan;
  // Either ending is accepted: exit code 1 with the missing-file message, or a runtime error in
  // the output whatever the exit code.
  if (plan.stop && plan.stop->keepsJournal()) {
    // The stage-1 journal comes first, and may not be written.
    require((outcome.exitCode == 1 && contains(outcome.output, " does not exist!")) ||
                contains(outcome.output, "Runtime error "),
            "the plan stops for a missing file, the run ends with " + said);
  } else if (plan.stop) {
    require(outcome.exitCode == 1, "the plan stops, the run ends with " + said);
  } else {
    // Exit code 1 is reserved for a planned stop. Other nonzero codes pass, but the files are
    // compared only after 0, because a run that failed partway need not match its plan.
    require(outcome.exitCode != 1, "the run stopped where its plan goes on: " + said);
    if (outcome.exitCode == 0) checkPackedAsPlanned(plan, before, after);
  }
}

}  // namespace voziza::fuzz
