// Crash safety you can prove: every command that changes files, failed and
// crashed at each of its file operations in turn, and then repaired. The
// packs run on a small board with work for each of them; H, A and X on mail
// indexes larger than the record layer's buffer, so that a command reaches
// the disk in several writes.
//
// For every k from 1 to the number of file operations of a clean run:
//  - operation k fails (a write is cut short, as on a full disk; anything
//    else fails with a DOS error): the run ends with the report and exit
//    code of that failure;
//  - the machine crashes at operation k: what was not flushed is lost.
// Either way vurozuri then leaves the data directory consistent, and a
// second vurozuri changes nothing. Consistent means byte for byte the
// original or the packed (done) directory; for a run over all bases, every
// base its original or its packed files, those before the interrupted one
// packed, and nothing else changed or left over. For H, A and X that is
// all-or-nothing across every mail index the command changes.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "failure_reports.h"
#include "fault_file_system.h"
#include "pack/archive/archive_folders.h"
#include "repair_board.h"
#include "test_board.h"

namespace voziza {
namespace {

using testing::DirectorySnapshot;
using testing::expectFailureReport;
using testing::FaultFileSystem;
using testing::injectedError;
using testing::operationKind;
using testing::RunResult;
using testing::TestBoard;

struct Command {
  const char* label;
  std::vector<std::string> arguments;
  // For a run over all bases, the words of a base's data files (ZPFILES for
  // ZPFILES.n); none when the whole directory is one unit.
  std::vector<std::string> baseWords;
  void (*writeBoard)(testing::TestBoard&) = testing::writeWorkBoard;
  const char* finished = "packed";  // the state of the directory after a clean run
  // The disk refuses no-replace renames: every rename of voziza and vurozuri
  // takes the fallback.
  bool plainRenames = false;
  // VOZIZA_ARCHIVE names an archive beside the board: the pack keeps what
  // it replaces there, and vurozuri finishes or drops its folder.
  bool archive = false;
};

std::ostream& operator<<(std::ostream& out, const Command& command) {
  return out << command.label;
}

const Command kCommands[] = {
    {"U", {"U"}, {}},
    {"M_one_base", {"M", "B:1"}, {}},
    {"M_all_bases", {"M"}, {"ZPHEADER", "ZPMSG", "ZPINDEX"}},
    {"F_one_base", {"F", "B:3"}, {}},
    {"F_all_bases", {"F"}, {"ZPFILES"}},
    {"B", {"B"}, {}},
    {"D", {"D"}, {}},
    {"K", {"K"}, {}},
    {"L", {"L"}, {}},
    {"H", {"H"}, {}, testing::writeLargeIndexBoard, "done"},
    {"A", {"A", "B:2"}, {}, testing::writeLargeIndexBoard, "done"},
    {"X", {"X", "B:1", "D:50"}, {}, testing::writeLargeIndexBoard, "done"},
};

// The same, on a disk that refuses no-replace renames.
std::vector<Command> withPlainRenames() {
  std::vector<Command> commands(std::begin(kCommands), std::end(kCommands));
  for (Command& command : commands)
    command.plainRenames = true;
  return commands;
}

// The same packs with the archive on.
std::vector<Command> withTheArchive() {
  std::vector<Command> commands;
  for (const Command& command : kCommands) {
    if (command.writeBoard != testing::writeWorkBoard) continue;  // H, A and X keep none
    commands.push_back(command);
    commands.back().archive = true;
  }
  return commands;
}

std::string archiveOf(const TestBoard& board) {
  return board.root() + "/archive";
}

// The command's board, with its archive when it has one.
void prepare(TestBoard& board, const Command& command) {
  command.writeBoard(board);
  if (!command.archive) return;
  std::filesystem::create_directory(archiveOf(board));
  board.environment().set("VOZIZA_ARCHIVE", archiveOf(board));
}

// The number n of a base data file word.n, or nothing.
std::optional<unsigned> baseOf(const Command& command, const std::string& name) {
  for (const std::string& word : command.baseWords) {
    const std::string prefix = word + ".";
    if (name.rfind(prefix, 0) == 0 && name.size() > prefix.size() &&
        name.find_first_not_of("0123456789", prefix.size()) == std::string::npos) {
      return static_cast<unsigned>(std::stoul(name.substr(prefix.size())));
    }
  }
  return std::nullopt;
}

// The files of one base, or every other file (base nothing), as they are.
DirectorySnapshot part(const Command& command, const DirectorySnapshot& files,
                       std::optional<unsigned> base) {
  DirectorySnapshot kept;
  for (const auto& [name, bytes] : files) {
    if (baseOf(command, name) == base) kept[name] = bytes;
  }
  return kept;
}

enum class Outcome { kOriginal, kPacked, kBasesPacked, kInconsistent };

// Where a directory stands between the original and the packed one.
Outcome judge(const Command& command, const DirectorySnapshot& original,
              const DirectorySnapshot& packed, const DirectorySnapshot& now) {
  if (now == original) return Outcome::kOriginal;
  if (now == packed) return Outcome::kPacked;
  if (command.baseWords.empty()) return Outcome::kInconsistent;
  if (part(command, now, std::nullopt) != part(command, original, std::nullopt))
    return Outcome::kInconsistent;
  std::set<unsigned> bases;
  for (const DirectorySnapshot* files : {&original, &packed, &now}) {
    for (const auto& entry : *files) {
      if (std::optional<unsigned> base = baseOf(command, entry.first)) bases.insert(*base);
    }
  }
  bool stillPacked = true;  // the bases before the interrupted one are packed
  for (unsigned base : bases) {
    DirectorySnapshot files = part(command, now, base);
    if (stillPacked && files == part(command, packed, base)) continue;
    stillPacked = false;
    if (files != part(command, original, base)) return Outcome::kInconsistent;
  }
  return Outcome::kBasesPacked;
}

struct Tally {
  int points = 0;
  int original = 0;
  int packed = 0;
  int basesPacked = 0;
  void add(Outcome outcome) {
    ++points;
    original += outcome == Outcome::kOriginal;
    packed += outcome == Outcome::kPacked;
    basesPacked += outcome == Outcome::kBasesPacked;
  }
  std::string text(const std::string& finished) const {
    std::string line = std::to_string(points) + " points: " + std::to_string(original) +
                       " ended in the original state, " + std::to_string(packed) + " in the " +
                       finished + " state";
    if (basesPacked > 0)
      line += ", " + std::to_string(basesPacked) + " with the first bases packed";
    return line;
  }
};

class CrashSafetyTest : public ::testing::TestWithParam<Command> {
 protected:
  void SetUp() override {
    TestBoard board;
    prepare(board, GetParam());
    original_ = board.snapshot();
    auto files = makeFileSystem(board);
    FaultFileSystem counting(*files);
    RunResult clean = board.run(GetParam().arguments, counting);
    ASSERT_EQ(clean.exitCode, 0) << clean.output;
    packed_ = board.snapshot();
    ASSERT_NE(packed_, original_) << "the command has no work to do";
    log_ = counting.log();
  }

  std::unique_ptr<PosixFileSystem> makeFileSystem(TestBoard& board) {
    std::unique_ptr<PosixFileSystem> files = board.makeFileSystem();
    if (GetParam().plainRenames) files->takeRenameFallback();
    return files;
  }

  // vurozuri after the interrupted run: the directory is consistent, and a
  // second vurozuri finds nothing to do.
  Outcome repairAndJudge(TestBoard& board) {
    auto files = makeFileSystem(board);
    RunResult repair = testing::runRepair(board, *files);
    EXPECT_EQ(repair.exitCode, 0) << repair.output;
    DirectorySnapshot repaired = board.snapshot();
    Outcome outcome = judge(GetParam(), original_, packed_, repaired);
    EXPECT_NE(outcome, Outcome::kInconsistent) << repair.output;
    RunResult again = testing::runRepair(board, *files);
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_NE(again.output.find("Nothing to repair"), std::string::npos) << again.output;
    EXPECT_EQ(board.snapshot(), repaired);
    if (GetParam().archive) expectArchiveFinished(board, outcome);
    return outcome;
  }

  // No folder is left half-written: a pack that left the board as it was
  // kept nothing, and one that packed it (or its first bases) has its folder.
  void expectArchiveFinished(TestBoard& board, Outcome outcome) {
    auto files = board.makeFileSystem();
    std::vector<ArchiveFolder> folders =
        readArchiveFolders(*files, ArchiveSettings{archiveOf(board), 7});
    if (outcome == Outcome::kOriginal) {
      EXPECT_TRUE(folders.empty()) << folders.front().name;
      return;
    }
    ASSERT_EQ(folders.size(), 1u);
    EXPECT_EQ(folders[0].state, ArchiveFolder::State::kComplete) << folders[0].reading.problem;
  }

  DirectorySnapshot original_;
  DirectorySnapshot packed_;
  std::vector<std::string> log_;
};

TEST_P(CrashSafetyTest, EveryFailingOperationIsReportedAndRepaired) {
  Tally tally;
  for (int k = 1; k <= static_cast<int>(log_.size()); ++k) {
    const std::string& operation = log_[static_cast<std::size_t>(k) - 1];
    SCOPED_TRACE("failing operation " + operation);
    TestBoard board;
    prepare(board, GetParam());
    auto files = makeFileSystem(board);
    FaultFileSystem faults(*files);
    const int error = injectedError(k);
    if (operationKind(operation) == "write") {
      faults.shortWriteAt(k);
    } else {
      faults.failAt(k, error);
    }
    board.keyboard().push(' ');  // a fatal error of start-up waits for a key
    RunResult run = board.run(GetParam().arguments, faults);
    expectFailureReport(run, operation, error);
    // The advice to run vurozuri comes exactly when there is work for it: a
    // journal that marks unfinished work, or the old list of a list pack.
    const bool advised = run.output.find("Please run VUROZURI.EXE to repair") != std::string::npos;
    if (advised) {
      EXPECT_TRUE(board.dataExists("VUROZURI.DAT") || board.dataExists("MAILUNDO.DAT") ||
                  board.dataExists("ZPOLD.DAT"));
    }
    if (board.dataExists("ZPOLD.DAT")) {
      EXPECT_TRUE(advised) << run.output;
    }
    tally.add(repairAndJudge(board));
  }
  std::cout << GetParam().label << (GetParam().plainRenames ? " (plain renames)" : "")
            << (GetParam().archive ? " (archive on)" : "")
            << ", failing operations: " << tally.text(GetParam().finished) << "\n";
}

TEST_P(CrashSafetyTest, EveryCrashIsRepaired) {
  Tally tally;
  for (int k = 1; k <= static_cast<int>(log_.size()); ++k) {
    const std::string& operation = log_[static_cast<std::size_t>(k) - 1];
    SCOPED_TRACE("crash at operation " + operation);
    TestBoard board;
    prepare(board, GetParam());
    auto files = makeFileSystem(board);
    FaultFileSystem faults(*files);
    faults.crashAt(k);
    RunResult run = board.run(GetParam().arguments, faults);
    EXPECT_TRUE(run.stopped);
    tally.add(repairAndJudge(board));
  }
  std::cout << GetParam().label << (GetParam().plainRenames ? " (plain renames)" : "")
            << (GetParam().archive ? " (archive on)" : "")
            << ", crashes: " << tally.text(GetParam().finished) << "\n";
}

INSTANTIATE_TEST_SUITE_P(EveryCommandThatChangesFiles, CrashSafetyTest,
                         ::testing::ValuesIn(kCommands),
                         [](const auto& test) { return std::string(test.param.label); });
INSTANTIATE_TEST_SUITE_P(WithTheArchive, CrashSafetyTest, ::testing::ValuesIn(withTheArchive()),
                         [](const auto& test) { return std::string(test.param.label); });
INSTANTIATE_TEST_SUITE_P(OnADiskWithoutNoReplaceRenames, CrashSafetyTest,
                         ::testing::ValuesIn(withPlainRenames()),
                         [](const auto& test) { return std::string(test.param.label); });

}  // namespace
}  // namespace voziza
