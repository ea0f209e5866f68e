#include "repair/repair_program.h"

#include <optional>

#include "frame/board_location.h"
#include "frame/data_directory_lock.h"
#include "platform/kit_text.h"
#include "platform/termination.h"
#include "repair/base_pack_repair.h"
#include "repair/data_directory.h"
#include "repair/list_pack_repair.h"
#include "repair/mail_index_repair.h"
#include "repair/plan_execution.h"
#include "repair/repair_options.h"
#include "store/board_files.h"
#include "store/journal_file.h"
#include "store/mail_index_undo.h"

namespace voziza::repair {
namespace {

constexpr JournalKind kKinds[] = {JournalKind::kUserBase, JournalKind::kFileBase,
                                  JournalKind::kMessageBase};

// The line for a pack's backup or work file of a base that no list names.
std::string leftAlone(const std::string& name) {
  const std::optional<BoardFileName> parsed = parseBoardFileName(name);
  const bool mailIndex = parsed && parsed->file == BoardFile::kMailIndexBackup;
  return name + ", of " + (mailIndex ? "a message base that " : "a file base that ") +
         (mailIndex ? kMessageBaseListName : kFileBaseListName) +
         " does not list: no pack uses it.";
}

// The journal. Whether it is there, the directory's listing says
// (data_directory.h); one that cannot be read ends the run here.
JournalReading journalOf(DataDirectory& directory) {
  if (directory.kindOf(kJournalName) == EntryKind::kNone) return {};
  JournalReading journal = readJournal(directory.files(), directory.dosDirectory());
  if (journal.state == JournalReading::State::kCannotBeRead)
    throw RuntimeError{journal.failure.dosError(), journal.failure.detail()};
  return journal;
}

// One run: the mail indexes of an interrupted H, A or X first, then an
// interrupted base pack, then a list pack. All three are planned before
// anything changes, so that a refusal changes nothing: the list repair on
// the names that the repairs before it leave (the mail index repair writes
// bytes and renames nothing; a base repair gives base files their names
// back, which tell how far a list pack's renumbering got).
class RepairRun {
 public:
  RepairRun(Platform& platform, const RepairOptions& options, DataDirectory& directory)
      : console_(platform.console), options_(options), directory_(directory) {}

  int run() {
    // Read before any step renames or deletes a file.
    const std::vector<std::string> unlisted = directory_.unlistedWorkFiles();
    JournalReading journal = journalOf(directory_);
    if (journal.state == JournalReading::State::kDirectory) {
      throw Refusal{std::string(kJournalName) + " is a directory, which no pack leaves"};
    }
    std::optional<RepairPlan> indexes;
    std::optional<RepairPlan> base;
    if (hasMailIndexWorkFile(directory_)) {
      refuseJournalBesideWorkFile(journal);
      indexes = planMailIndexRepair(directory_);
    }
    if (journal.state != JournalReading::State::kAbsent) {
      base = planBasePackRepair(directory_, journal);
    } else {
      refuseBackupsWithoutJournal();
    }
    std::optional<RepairPlan> list;
    if (directory_.exists(kOldListName)) {
      std::vector<RepairStep> before;
      for (const std::optional<RepairPlan>* plan : {&indexes, &base}) {
        if (*plan) before.insert(before.end(), (*plan)->steps.begin(), (*plan)->steps.end());
      }
      DataDirectory after = directory_.afterSteps(before);
      list = planListPackRepair(after, options_.listName);
    }
    for (const std::optional<RepairPlan>* plan : {&indexes, &base, &list}) {
      if (*plan) carryOut(**plan);
    }
    if (!indexes && !base && !list) {
      console_.writeLine(std::string("Nothing to repair: none of ") + kJournalName + ", " +
                         kMailIndexUndoName + " and " + kOldListName + " is there.");
    }
    for (const std::string& name : unlisted)
      console_.writeLine("Left alone: " + leftAlone(name));
    return kRepairedExitCode;
  }

  bool changedSomething() const { return changed_; }

 private:
  // voziza starts no command while either file is there, so both together
  // mean two runs overlapped. A file base pack touches no mail index, and
  // both repairs can go their own way; a user or message base pack renames
  // and rewrites mail indexes, and which index the command changed, the
  // original or the new one, cannot be told.
  void refuseJournalBesideWorkFile(const JournalReading& journal) {
    if (journal.state == JournalReading::State::kAbsent) return;
    if (journal.state == JournalReading::State::kReadable && journal.kind == JournalKind::kFileBase)
      return;
    const std::string pack = journal.state == JournalReading::State::kReadable
                                 ? std::string("marks a ") + journalKindName(journal.kind) + " pack"
                                 : std::string("names no pack");
    throw Refusal{std::string(kMailIndexUndoName) + " and " + kJournalName +
                  " are both there, which no single run leaves; " + kJournalName + " " + pack +
                  ", which may have renamed or rewritten the mail indexes whose old bytes " +
                  kMailIndexUndoName + " holds"};
  }

  // Backups that no journal marks: a pack deletes its journal only after
  // its backups, so whose data they hold is unknown.
  void refuseBackupsWithoutJournal() {
    for (JournalKind kind : kKinds) {
      std::vector<std::string> strays = workFilesOf(directory_, kind);
      if (!strays.empty()) {
        throw Refusal{listed(strays) + (strays.size() == 1 ? " is" : " are") + " there, but " +
                      kJournalName + " is not, and a " + journalKindName(kind) +
                      " pack deletes its journal only after its backups"};
      }
    }
  }

  void carryOut(const RepairPlan& plan) {
    for (const std::string& line : plan.findings)
      console_.writeLine(line);
    console_.writeLine(plan.way);
    if (options_.dryRun) {
      console_.writeLine("Would do, in this order:");
      for (const RepairStep& step : plan.steps)
        console_.writeLine("  " + step.text());
      console_.writeLine("Then: " + plan.outcome);
      console_.writeLine("Dry run: nothing was changed.");
      return;
    }
    for (const RepairStep& step : plan.steps) {
      console_.writeLine("  " + step.text());
      changed_ = true;
      if (std::optional<std::string> note = executeStep(directory_, step))
        console_.diagnostic("vurozuri: " + *note);
    }
    console_.writeLine("Done: " + plan.outcome);
  }

  Console& console_;
  const RepairOptions& options_;
  DataDirectory& directory_;
  bool changed_ = false;
};

}  // namespace

int runRepair(Platform& platform, const std::vector<std::string>& arguments) {
  RepairOptions options;
  if (std::optional<int> exit = readRepairOptions(arguments, options, platform.console))
    return *exit;
  Console& console = platform.console;
  std::optional<RepairRun> run;
  try {
    BoardDirectories board = locateBoard(platform);
    // Never a repair under a pack that is still running; a dry run only reads.
    std::unique_ptr<DirectoryLock> lock = lockDataDirectory(
        platform, board.data, options.dryRun ? LockMode::kShared : LockMode::kExclusive);
    console.writeLine("Data directory " + board.data);
    DataDirectory directory(platform.files, board.data);
    run.emplace(platform, options, directory);
    return run->run();
  } catch (const ExitProgram& exit) {
    return exit.exitCode;
  } catch (const Refusal& refusal) {
    console.writeLine("Cannot repair: " + refusal.reason + ".");
    console.writeLine(run && run->changedSomething() ? "Nothing more was changed."
                                                     : "Nothing was changed.");
    return kRefusedExitCode;
  } catch (const RuntimeError& error) {
    console.writeLine("A file operation failed: DOS error " + numberText(error.errorNumber) + ".");
    console.diagnostic("vurozuri: " + error.detail);
    if (run && run->changedSomething()) {
      console.writeLine("Run vurozuri again once the cause is fixed: it goes on from here.");
    } else {
      console.writeLine("Nothing was changed.");
    }
    return kFailedExitCode;
  }
}

}  // namespace voziza::repair
