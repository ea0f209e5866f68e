// vurozuri on a data directory that the fuzzer's bytes make (repair_board.h):
// random files where the board's data files, backups, work files, journal
// and old list go, and perhaps a command of voziza's interrupted at one of
// its file operations first. What every run must keep:
//
//  - it ends with 0 (consistent), 1 (refused) or 4 (a file operation
//    failed), and leaves no file open;
//  - a refusal changes nothing and says so; a failure says whether it
//    changed anything, and when it did not, it did not;
//  - a repair leaves no backup, work file, journal or old list behind, and a
//    second vurozuri finds nothing to repair and changes nothing;
//  - a dry run changes nothing and ends as the repair does, with the same
//    steps;
//  - where the board was consistent and the command went through on it, its
//    interruption is repaired to the board before the command or after it,
//    byte for byte (with --list naming the command's list, when the files
//    cannot tell which list the old list was).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "board/memory_board.h"
#include "fuzz_input.h"
#include "interrupting_file_system.h"
#include "memory_run.h"
#include "repair_board.h"
#include "testing/map_environment.h"
#include "testing/memory_file_system.h"
#include "work_files.h"

namespace voziza::fuzz {
namespace {

using Snapshot = MemoryFileSystem::Snapshot;

const std::string kDataPrefix = "ZEPH/DATA/";

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

std::string describe(const RunOutcome& outcome) {
  return "exit code " + std::to_string(outcome.exitCode) + "\n" + outcome.output +
         outcome.diagnostics;
}

// The lines of a repair's output that are its steps ("  rename A to B").
std::vector<std::string> stepLines(const std::string& output) {
  std::vector<std::string> steps;
  std::size_t start = 0;
  while (start < output.size()) {
    std::size_t end = output.find('\n', start);
    if (end == std::string::npos) end = output.size();
    if (output.compare(start, 2, "  ") == 0) steps.push_back(output.substr(start, end - start));
    start = end + 1;
  }
  return steps;
}

struct Board {
  MapEnvironment environment = boardEnvironment();
  MemoryFileSystem files{environment};
};

RunOutcome repair(Board& board, const std::vector<std::string>& arguments) {
  const RunOutcome outcome = runRepairOnMemory(board.files, board.environment, arguments);
  require(board.files.openFiles() == 0, "vurozuri left a file open: " + describe(outcome));
  return outcome;
}

// The end of every run of vurozuri, from the directory it found.
void checkEnding(const RunOutcome& outcome, const Snapshot& before, const Snapshot& after) {
  switch (outcome.exitCode) {
    case 0:
      break;
    case 1:
      require(contains(outcome.output, "Cannot repair: ") &&
                  contains(outcome.output, "\nNothing was changed.\n"),
              "a refusal without its lines: " + describe(outcome));
      require(before == after, "a refusal changed files: " + describe(outcome));
      break;
    case 4:
      require(contains(outcome.output, "A file operation failed: DOS error "),
              "exit code 4 without its line: " + describe(outcome));
      if (contains(outcome.output, "\nNothing was changed.\n")) {
        require(before == after,
                "a failure that changed nothing changed files: " + describe(outcome));
      } else {
        require(contains(outcome.output, "Run vurozuri again once the cause is fixed"),
                "a failure after changes without its advice: " + describe(outcome));
      }
      break;
    default:
      fail("unexpected exit code: " + describe(outcome));
  }
}

// A repaired directory holds no backup, work file, journal or old list, and
// a second vurozuri finds nothing to do.
void checkRepaired(Board& board, const RunOutcome& outcome) {
  const Snapshot repaired = board.files.snapshot();
  for (const auto& [path, bytes] : repaired) {
    if (path.compare(0, kDataPrefix.size(), kDataPrefix) == 0 &&
        isWorkFile(path.substr(kDataPrefix.size())))
      fail("a repair left " + path + ": " + describe(outcome));
  }
  const RunOutcome again = repair(board, {});
  require(again.exitCode == 0 && contains(again.output, "Nothing to repair"),
          "a second vurozuri found work: " + describe(again) + "after: " + describe(outcome));
  require(board.files.snapshot() == repaired, "a second vurozuri changed files");
}

// The board before the command and after a clean run of it, when vurozuri
// finds it consistent to begin with and the command goes through.
struct CleanRun {
  Snapshot original;
  Snapshot done;
  bool wentThrough = false;
  int operations = 0;
};

CleanRun runCleanly(const RepairInput& input, const std::vector<std::string>& command) {
  Board board;
  writeRepairBoard(board.files, input);
  CleanRun clean;
  clean.original = board.files.snapshot();
  const RunOutcome before = repair(board, {});
  const bool consistent = before.exitCode == 0 && contains(before.output, "Nothing to repair");
  InterruptingFileSystem counting(board.files, 0, false);
  const RunOutcome run = runOnMemory(counting, board.environment, command);
  clean.operations = counting.operations();
  clean.done = board.files.snapshot();
  clean.wentThrough = consistent && run.exitCode == 0;
  return clean;
}

// Files of every chunk, or none: a directory, a file that cannot be read or
// written may stop a repair that the command did not need.
bool onlyPlainFiles(const RepairInput& input) {
  for (const Chunk& chunk : input.chunks) {
    if (chunk.form != EntryForm::kFile && chunk.form != EntryForm::kAbsent &&
        static_cast<int>(chunk.form) <= 4)
      return false;
  }
  return true;
}

}  // namespace
}  // namespace voziza::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace voziza::fuzz;
  using voziza::board::memoryDataPath;
  const RepairInput input = readRepairInput(data, size);
  Board board;
  writeRepairBoard(board.files, input);

  const std::optional<std::vector<std::string>> command = interruptedCommand(input);
  std::optional<CleanRun> clean;
  if (command) {
    clean = runCleanly(input, *command);
    const int at = 1 + input.operation % (clean->operations > 0 ? clean->operations : 1);
    InterruptingFileSystem interrupting(board.files, at, input.flags & repair_flag::kCutOff);
    runOnMemory(interrupting, board.environment, *command);
    require(board.files.openFiles() == 0, "an interrupted run left a file open");
  }
  if (input.flags & repair_flag::kDamageAfter) layOutChunks(board.files, input.chunks);
  if (input.flags & repair_flag::kReadOnly)
    board.files.setWritable(memoryDataPath(board.files, ""), false);
  const Snapshot before = board.files.snapshot();

  std::optional<RunOutcome> dry;
  if (input.flags & repair_flag::kDryRunFirst) {
    dry = repair(board, repairArguments(input, true));
    require(board.files.snapshot() == before, "a dry run changed files: " + describe(*dry));
  }
  const RunOutcome outcome = repair(board, repairArguments(input, false));
  checkEnding(outcome, before, board.files.snapshot());
  if (dry && outcome.exitCode != 4) {
    require(dry->exitCode == outcome.exitCode,
            "a dry run ended otherwise than the repair: " + describe(*dry) + describe(outcome));
    if (outcome.exitCode == 0) {
      require(stepLines(dry->output) == stepLines(outcome.output),
              "a dry run showed other steps than the repair did: " + describe(*dry) +
                  describe(outcome));
    }
  }
  // Whether the board was consistent, the command went through on it and
  // nothing but its interruption changed it: then vurozuri must repair it.
  const bool strong = clean && clean->wentThrough && onlyPlainFiles(input) &&
                      !(input.flags & (repair_flag::kDamageAfter | repair_flag::kReadOnly));
  const std::optional<std::string> list = listOfCommand(input);
  // --list naming another list than the one the command packed: a refusal
  // is the right answer, and any repair is the sysop's word against the files.
  const bool wrongList =
      (input.flags & repair_flag::kListOption) && list && repairArguments(input, false)[1] != *list;
  if (outcome.exitCode != 0) {
    if (!strong || wrongList) return 0;
    // Where the files cannot tell which list the old list was, the command's
    // own list settles it.
    require(outcome.exitCode == 1 && list && contains(outcome.output, "say which with --list") &&
                !(input.flags & repair_flag::kListOption),
            "vurozuri did not repair an interrupted " + (*command)[0] + ": " + describe(outcome));
    const RunOutcome settled = repair(board, {"--list", *list});
    require(settled.exitCode == 0, "vurozuri --list " + *list + " did not repair an interrupted " +
                                       (*command)[0] + ": " + describe(settled));
    checkRepaired(board, settled);
  } else {
    checkRepaired(board, outcome);
  }
  if (strong) {
    const Snapshot now = board.files.snapshot();
    require(wrongList || now == clean->original || now == clean->done,
            "an interrupted " + (*command)[0] +
                " was repaired to neither the board before it nor after it: " + describe(outcome));
  }
  return 0;
}
