#include "repair/repair_program.h"

#include <initializer_list>
#include <optional>

#include "frame/board_location.h"
#include "frame/data_directory_lock.h"
#include "pack/archive/archive_settings.h"
#include "platform/exit_codes.h"
#include "platform/kit_text.h"
#include "platform/termination.h"
#include "repair/archive_commands.h"
#include "repair/archive_repair.h"
#include "repair/archive_undo.h"
#include "repair/base_pack_repair.h"
#include "repair/data_directory.h"
#include "repair/list_pack_repair.h"
#include "repair/mail_index_repair.h"
#include "repair/plan_execution.h"
#include "repair/repair_options.h"
#include "store/board_files.h"
#include "store/file_operations.h"
#include "store/journal_file.h"
#include "store/mail_index_undo.h"
#include "store/pack_undo_file.h"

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

// One run: an interrupted undo first (it was checked before it began, and
// goes on to its end); then the backups that an interrupted pack's
// half-written archive folder still wants; then the mail indexes of an
// interrupted H, A or X, an interrupted base pack, a list pack; last the
// archive's half-written folders are finished or dropped. The mail index,
// base and list repairs are planned before any of them changes anything, so
// that a refusal changes nothing: the list repair on the names that the
// repairs before it leave (the mail index repair writes bytes and renames
// nothing; a base repair gives base files their names back, which tell how
// far a list pack's renumbering got).
class RepairRun {
 public:
  RepairRun(Platform& platform, const RepairOptions& options, FileSystem& files,
            std::string dosDirectory, std::optional<ArchiveSettings> archive)
      : console_(platform.console),
        options_(options),
        files_(files),
        dosDirectory_(std::move(dosDirectory)),
        archive_(std::move(archive)) {}

  int run() {
    bool anything = takeUpUndo();
    ArchiveRepair archive(files_, archive_, dosDirectory_);
    if (archive.carryForward(console_, options_.dryRun)) changed_ = true;
    directory_.emplace(files_, dosDirectory_);
    anything = repairDataDirectory() || anything || archive.any();
    archive.finish(console_, options_.dryRun);
    if (!anything) {
      console_.writeLine(std::string("Nothing to repair: none of ") + kJournalName + ", " +
                         kMailIndexUndoName + " and " + kOldListName + " is there.");
    }
    for (const std::string& name : unlisted_)
      console_.writeLine("Left alone: " + leftAlone(name));
    return kRepairedExitCode;
  }

  bool changedSomething() const { return changed_; }

 private:
  // An undo that a crash or a failure cut short is taken to its end: the
  // undo checked the board before it wrote its work file, and only going on
  // leaves every file as before the pack.
  bool takeUpUndo() {
    PackUndoReading undo = readPackUndo(files_, dosDirectory_);
    if (undo.state == PackUndoReading::State::kAbsent) return false;
    if (undo.state == PackUndoReading::State::kForeign)
      throw Refusal{std::string(kPackUndoName) + " holds bytes that no undo writes"};
    if (undo.state == PackUndoReading::State::kTorn) {
      console_.writeLine(std::string(kPackUndoName) +
                         " is cut short: the undo stopped before its first change.");
      console_.writeLine(options_.dryRun ? "Would delete it." : "Deleting it.");
      if (!options_.dryRun) {
        changed_ = true;
        deletePackUndo(files_, dosDirectory_);
        flushDirectory(files_, dosDirectory_);
      }
      return true;
    }
    const std::size_t slash = undo.folderPath.rfind('/');
    if (slash == std::string::npos || slash + 1 == undo.folderPath.size())
      throw Refusal{std::string(kPackUndoName) + " names no archive folder"};
    ArchiveSettings folderArchive;
    folderArchive.directory = slash == 0 ? "/" : undo.folderPath.substr(0, slash);
    const std::string name = undo.folderPath.substr(slash + 1);
    if (files_.entryKind(undo.folderPath) != EntryKind::kDirectory) {
      throw Refusal{std::string(kPackUndoName) + " marks an undo from " + undo.folderPath +
                    ", which is gone"};
    }
    ArchiveFolder folder = readArchiveFolder(files_, folderArchive, name);
    if (!folder.manifest() || !folder.reading.complete) {
      throw Refusal{std::string(kPackUndoName) + " marks an undo from " + undo.folderPath +
                    ", whose manifest cannot be read"};
    }
    console_.writeLine(std::string(kPackUndoName) + " marks an undo from the archive folder " +
                       name + " (" + folder.manifest()->commandText() + "): taking it to its end.");
    UndoPlan plan = planUndoInProgress(std::move(folder));
    if (options_.dryRun) {
      console_.writeLine("Would do, in this order:");
      for (const std::string& line : plan.stepLines())
        console_.writeLine("  " + line);
      return true;
    }
    changed_ = true;
    carryOutUndo(files_, dosDirectory_, plan, true, undo.renamesDone, console_);
    console_.writeLine("Done: the data directory is as it was before the pack.");
    return true;
  }

  bool repairDataDirectory() {
    DataDirectory& directory = *directory_;
    JournalReading journal = journalOf(directory);
    if (journal.state == JournalReading::State::kDirectory) {
      throw Refusal{std::string(kJournalName) + " is a directory, which no pack leaves"};
    }
    std::optional<RepairPlan> indexes;
    std::optional<RepairPlan> base;
    std::optional<RepairPlan> list;
    if (hasMailIndexWorkFile(directory)) {
      refuseJournalBesideWorkFile(journal);
      indexes = planMailIndexRepair(directory);
    }
    if (journal.state != JournalReading::State::kAbsent)
      base = planBasePackRepair(directory, journal);
    list = listPackRepairAfter({&indexes, &base});
    if (journal.state == JournalReading::State::kAbsent) {
      // Whose backups lie there depends on the bases a list names, and the
      // list that a list pack's repair gives back or finishes names them:
      // that repair is planned first (its refusal, such as a --list to be
      // given, comes first too).
      if (list) directory.takeOldListAs(list->listRepaired);
      refuseBackupsWithoutJournal();
    }
    // Read before any step renames or deletes a file.
    unlisted_ = directory.unlistedWorkFiles();
    for (const std::optional<RepairPlan>* plan : {&indexes, &base, &list}) {
      if (*plan) carryOut(**plan);
    }
    return indexes || base || list;
  }

  // The repair of an interrupted list pack, when ZPOLD.DAT is there: planned
  // on the names that the plans before it leave.
  std::optional<RepairPlan> listPackRepairAfter(
      std::initializer_list<const std::optional<RepairPlan>*> plansBefore) {
    DataDirectory& directory = *directory_;
    if (!directory.exists(kOldListName)) return std::nullopt;
    std::vector<RepairStep> before;
    for (const std::optional<RepairPlan>* plan : plansBefore) {
      if (*plan) before.insert(before.end(), (*plan)->steps.begin(), (*plan)->steps.end());
    }
    DataDirectory after = directory.afterSteps(before);
    return planListPackRepair(after, options_.listName);
  }

  // voziza starts no command while either file is there, so both together
  // mean two runs overlapped. A file base pack touches no mail index, and
  // both repairs can go their own way; a user or message base pack renames
  // and rewrites mail indexes, and which index the command changed, the
  // original or the new one, cannot be told.
  void refuseJournalBesideWorkFile(const JournalReading& journal) const {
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
    DataDirectory& directory = *directory_;
    for (JournalKind kind : kKinds) {
      std::vector<std::string> strays = workFilesOf(directory, kind);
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
      if (std::optional<std::string> note = executeStep(*directory_, step))
        console_.diagnostic("vurozuri: " + *note);
    }
    console_.writeLine("Done: " + plan.outcome);
  }

  Console& console_;
  const RepairOptions& options_;
  FileSystem& files_;
  std::string dosDirectory_;
  std::optional<ArchiveSettings> archive_;
  std::optional<DataDirectory> directory_;
  std::vector<std::string> unlisted_;  // work files of no listed base, left alone
  bool changed_ = false;
};

// The archive's settings, or the end of the run when they are wrong or
// missing for what the command line asks.
std::optional<ArchiveSettings> archiveFor(Platform& platform, const RepairOptions& options) {
  if (std::optional<std::string> problem = archiveSettingProblem(platform.environment)) {
    platform.console.diagnostic("vurozuri: " + *problem + "; nothing was changed.");
    throw ExitProgram{exit_code::kUsage};
  }
  std::optional<ArchiveSettings> archive = readArchiveSettings(platform.environment);
  if (!archive && (options.undoFolder || options.listArchive)) {
    platform.console.diagnostic(
        std::string("vurozuri: ") + (options.listArchive ? "--list-archive" : "--undo") +
        " needs " + kArchiveVariable + ", the host directory of the archive; nothing was changed.");
    throw ExitProgram{exit_code::kUsage};
  }
  return archive;
}

}  // namespace

int runRepair(Platform& platform, const std::vector<std::string>& arguments) {
  RepairOptions options;
  if (std::optional<int> exit = readRepairOptions(arguments, options, platform.console))
    return *exit;
  Console& console = platform.console;
  std::optional<RepairRun> run;
  bool undoBegun = false;
  std::string dataDirectory;
  try {
    std::optional<ArchiveSettings> archive = archiveFor(platform, options);
    BoardDirectories board = locateBoard(platform);
    // Never a repair under a pack that is still running; a dry run and the
    // list only read.
    const bool reads = options.dryRun || options.listArchive;
    std::unique_ptr<DirectoryLock> lock =
        lockDataDirectory(platform, board.data, reads ? LockMode::kShared : LockMode::kExclusive);
    console.writeLine("Data directory " + board.data);
    dataDirectory = board.data;
    if (options.listArchive) return listArchive(platform.files, *archive, board.data, console);
    if (options.undoFolder) {
      undoBegun = !options.dryRun;
      return undoPack(platform.files, *archive, board.data, options, console);
    }
    run.emplace(platform, options, platform.files, board.data, archive);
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
    if ((run && run->changedSomething()) ||
        (undoBegun && packUndoExists(platform.files, dataDirectory))) {
      console.writeLine("Run vurozuri again once the cause is fixed: it goes on from here.");
    } else {
      console.writeLine("Nothing was changed.");
    }
    return kFailedExitCode;
  }
}

}  // namespace voziza::repair
