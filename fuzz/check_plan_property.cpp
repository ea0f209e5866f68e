#include "check_plan_property.h"

#include <map>

#include "check/read_only_file_system.h"
#include "fuzz_input.h"
#include "packed_shape.h"
#include "platform/clock.h"
#include "platform/dos_error.h"
#include "platform/kit_text.h"
#include "platform/screen.h"
#include "store/board_files.h"
#include "store/mail_index.h"
#include "testing/capturing_console.h"
#include "testing/scripted_keyboard.h"

namespace voziza::fuzz {
namespace {

// The file DOS finds under `name`: the exact spelling first, else the first
// in byte order that is equal with a-z folded to A-Z.
const Bytes* fileNamed(const DataDirectory& files, const std::string& name) {
  if (auto exact = files.find(name); exact != files.end()) return &exact->second;
  for (const auto& [entry, bytes] : files) {
    if (upperCase(entry) == name) return &bytes;
  }
  return nullptr;
}

// The lines a run wrote, without its empty ones: as a plan quotes them.
std::vector<std::string> writtenLines(const std::string& output) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < output.size()) {
    std::size_t end = output.find('\n', at);
    if (end == std::string::npos) end = output.size();
    if (end > at) lines.push_back(output.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines)
    text += line + "|";
  return text;
}

void checkStopped(const PackStop& stop, const DataDirectory& old, const DataDirectory& now,
                  const RunOutcome& outcome, const std::string& said) {
  const std::string where = placeWords(stop.where);
  if (stop.journalLeft && outcome.exitCode != stop.exitCode) {
    // The stage-1 journal comes first, and may not be written (a full
    // disk): the run then ends with a runtime error, and only when what it
    // wrote of the journal could not be taken away again does a journal stay,
    // with the repair advice after the error's line.
    const std::vector<std::string> lines = writtenLines(outcome.output);
    require(!lines.empty() && lines[0].rfind("Runtime error ", 0) == 0,
            "the plan stops for a missing file at " + where + ", the run ends with " + said);
    if (!fileNamed(old, kJournalName)) {
      require((fileNamed(now, kJournalName) != nullptr) == (lines.size() > 1),
              "the journal the run could not write stays only with the repair advice, the run "
              "ended with " +
                  said);
    }
    return;
  }
  require(outcome.exitCode == stop.exitCode, "the plan stops at " + where + " with exit code " +
                                                 std::to_string(stop.exitCode) + " (" +
                                                 stop.reason + "), the run ends with " + said);
  if (!stop.lines.empty()) {
    require(writtenLines(outcome.output) == stop.lines,
            "the plan quotes " + joined(stop.lines) + " at " + where + ", the run wrote " + said);
  }
  // A journal that was there before stays (voziza refuses to run after it).
  const bool journalAfter = fileNamed(now, kJournalName) != nullptr;
  if (!fileNamed(old, kJournalName)) {
    require(journalAfter == stop.journalLeft,
            std::string("the plan says the run ") + (stop.journalLeft ? "keeps" : "leaves no") +
                " journal at " + where + ", the run " + (journalAfter ? "kept one" : "left none"));
  }
}

// A board file's bytes by its DOS name, or nothing.
std::optional<Bytes> bytesNamed(const DataDirectory& files, const std::string& name) {
  const Bytes* bytes = fileNamed(files, name);
  return bytes ? std::optional<Bytes>(*bytes) : std::nullopt;
}

// The files the plan rewrites are as long as it says; those it erases and
// renames are where the plan's erasures, then its renames in their order,
// take the old files.
void checkFiles(const BasePlan& base, const DataDirectory& old, const DataDirectory& now) {
  const std::string where = placeWords(base.place);
  std::map<std::string, std::optional<Bytes>> moved;
  for (const FileChange& change : base.files) {
    if (change.erased) {
      moved[change.file] = std::nullopt;
      continue;
    }
    const Bytes* after = fileNamed(now, change.file);
    require(after != nullptr, where + ": " + change.file + " is gone, its plan rewrites it");
    require(after->size() == change.bytesAfter,
            where + ": " + change.file + " is " + std::to_string(after->size()) +
                " bytes long, its plan says " + std::to_string(change.bytesAfter));
  }
  for (const RenamedFile& renamed : base.renamedFiles) {
    auto from = moved.find(renamed.from);
    moved[renamed.to] = from != moved.end() ? from->second : bytesNamed(old, renamed.from);
    moved[renamed.from] = std::nullopt;
  }
  for (const auto& [name, bytes] : moved) {
    require(bytesNamed(now, name) == bytes,
            where + ": " + name + " is not what the plan's erasures and renames leave there");
  }
}

void checkMailChanges(const BasePlan& base, const DataDirectory& now) {
  if (base.place.kind != PlanPlace::Kind::kMessageBase) return;
  const std::string name = mailIndexName(base.place.base);
  const Bytes* index = fileNamed(now, name);
  for (const MailChange& change : base.mailChanges) {
    const std::size_t at = mailPointerPosition(change.user);
    require(index && index->size() >= newMailPosition(change.user) + 1,
            name + " has no entry for user " + std::to_string(change.user));
    const auto pointer = static_cast<unsigned>((*index)[at] | (*index)[at + 1] << 8);
    require(pointer == change.pointerAfter && (*index)[at + 2] == change.newMailAfter,
            name + ": user " + std::to_string(change.user) + " has not the mail entry planned");
  }
}

}  // namespace

std::optional<Plan> checkPlanBeforeRun(MemoryFileSystem& files, const Environment& environment,
                                       const std::vector<std::string>& arguments) {
  if (planCommandProblem(arguments)) return std::nullopt;
  const MemoryFileSystem::Snapshot before = files.snapshot();
  ReadOnlyFileSystem readOnly(files);
  Screen screen;
  ScriptedKeyboard keyboard;
  keyboard.setCanAnswer(false);
  CapturingConsole console;
  SystemClock clock(environment);
  Platform platform{readOnly, screen, keyboard, console, clock, environment, "voziza-check"};
  Plan plan = makePlan(platform, arguments);
  require(files.snapshot() == before, "making the plan changed the files");
  require(files.openFiles() == 0, "making the plan left a file open");
  if (plan.refusedForJournal || plan.refusedForIndexCommand) return std::nullopt;
  return plan;
}

void checkRunAgainstCheckPlan(const Plan& plan, bool dataDirectoryWritable,
                              const MemoryFileSystem::Snapshot& before,
                              const MemoryFileSystem::Snapshot& after, const RunOutcome& outcome) {
  const std::string said = "exit code " + std::to_string(outcome.exitCode) + ": " +
                           joined(writtenLines(outcome.output)) + outcome.diagnostics;
  if (!dataDirectoryWritable && outcome.exitCode == dos::kAccessDenied) {
    // The plan only reads: the run's first write fails first.
    require(writtenLines(outcome.output).at(0) ==
                "Runtime error " + std::to_string(dos::kAccessDenied) + " at address 0000:0000",
            "a write refused without its report: " + said);
    return;
  }
  const DataDirectory old = dataDirectoryOf(before);
  const DataDirectory now = dataDirectoryOf(after);
  if (plan.stop) {
    checkStopped(*plan.stop, old, now, outcome, said);
    return;
  }
  require(outcome.exitCode == 0, "the run failed where its plan goes through: " + said);
  for (const BasePlan& base : plan.bases) {
    checkFiles(base, old, now);
    checkMailChanges(base, now);
  }
}

}  // namespace voziza::fuzz
