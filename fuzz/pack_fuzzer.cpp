// A whole run of one command (VOZIZA_FUZZ_COMMAND) on a board built from the
// fuzzer's bytes in memory (pack_board.h), and what every run must keep:
//
//  - it ends with an exit code the program documents, and one that is not 0
//    comes with its report: a stop or refusal text for 1, the "Runtime
//    error" line and a line on standard error that names the file for an
//    error number;
//  - no file is left open;
//  - a run that fails changes no file. The packers that keep a journal (U, M
//    and F) may leave a stage-1 journal and nothing else, a small disk
//    included: they measure what they will write before they write it, so
//    the disk never fills up half way. A run over all bases leaves the bases
//    before the failing one packed, which the comparison with each base in
//    turn below holds it to;
//  - a run that succeeds leaves no backup or work file behind (H, A and X
//    none of their MAILUNDO.DAT), and running
//    the same command again succeeds too and, where a pack is its own fixed
//    point, changes nothing;
//  - packing all bases does to the files what packing each base in turn does,
//    up to the first base that fails;
//  - U does what its plan, made on the board before the run, says
//    (user_plan_property.h);
//  - every pack (U, M, F, B, D, K and L) ends as voziza-check's plan of it,
//    made on the board before the run, says (check_plan_property.h).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "board/memory_board.h"
#include "check_plan_property.h"
#include "fuzz_input.h"
#include "memory_run.h"
#include "pack_board.h"
#include "packed_shape.h"
#include "store/board_files.h"
#include "store/journal_file.h"
#include "testing/map_environment.h"
#include "user_plan_property.h"
#include "work_files.h"

#ifndef VOZIZA_FUZZ_COMMAND
#error "VOZIZA_FUZZ_COMMAND names the command letter this target runs"
#endif

namespace voziza::fuzz {
namespace {

constexpr char kCommand = VOZIZA_FUZZ_COMMAND;
const std::string kDataPrefix = "ZEPH/DATA/";
const std::string kJournal = kDataPrefix + kJournalName;

bool keepsJournal() {
  return kCommand == 'U' || kCommand == 'M' || kCommand == 'F';
}

// A board from the input, with its environment.
struct FuzzBoard {
  FuzzBoard(const std::uint8_t* data, std::size_t size)
      : options(buildPackBoard(data, size, kCommand, files)) {}
  MapEnvironment environment = boardEnvironment();
  MemoryFileSystem files{environment};
  PackOptions options;
};

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

MemoryFileSystem::Snapshot withoutJournal(MemoryFileSystem::Snapshot snapshot) {
  snapshot.erase(kJournal);
  return snapshot;
}

void checkReport(const RunOutcome& outcome) {
  const int code = outcome.exitCode;
  if (code == 0) return;
  if (code == 64) {
    // A number the command cannot take (B:70000), refused before any file.
    require(outcome.output.empty() && contains(outcome.diagnostics, "; nothing was changed."),
            "exit code 64 without its one line: " + outcome.output + outcome.diagnostics);
    return;
  }
  if (code == 1) {
    require(contains(outcome.output, "; nothing was changed.") ||
                contains(outcome.output, "VUROZURI.EXE must be run before VOZIZA.EXE") ||
                contains(outcome.output, "k free disk") ||
                contains(outcome.output, " does not exist!"),
            "exit code 1 without a stop report: " + outcome.output);
    return;
  }
  require(
      code == 2 || code == 3 || code == 5 || code == 100 || code == 101,
      "unexpected exit code " + std::to_string(code) + ": " + outcome.output + outcome.diagnostics);
  require(
      contains(outcome.output, "Runtime error " + std::to_string(code) + " at address 0000:0000"),
      "error " + std::to_string(code) + " without its report: " + outcome.output);
  require(
      contains(outcome.diagnostics, "voziza: ") && contains(outcome.diagnostics, "C:\\"),
      "error " + std::to_string(code) + " without a line naming the file: " + outcome.diagnostics);
}

// A stage-1 journal of this command's kind: what a stop before the first
// change leaves.
bool isStageOneJournal(const MemoryFileSystem::Bytes& journal) {
  const JournalKind kind = kCommand == 'U'   ? JournalKind::kUserBase
                           : kCommand == 'F' ? JournalKind::kFileBase
                                             : JournalKind::kMessageBase;
  const JournalReading reading = decodeJournal(journal, journal.size());
  return reading.isReadable() && reading.kind == kind && reading.stage == 1;
}

// The entries that differ, and what the run said, for a finding's message.
std::string changes(const MemoryFileSystem::Snapshot& before,
                    const MemoryFileSystem::Snapshot& after, const RunOutcome& outcome) {
  std::string text = "exit code " + std::to_string(outcome.exitCode) + "\n" + outcome.output +
                     outcome.diagnostics + "changed:";
  for (const auto& [path, bytes] : after) {
    auto old = before.find(path);
    if (old == before.end()) {
      text += " +" + path;
    } else if (old->second != bytes) {
      text += " ~" + path;
    }
  }
  for (const auto& entry : before) {
    if (!after.count(entry.first)) text += " -" + entry.first;
  }
  return text;
}

void checkFailureChangedNothing(const MemoryFileSystem::Snapshot& before,
                                const MemoryFileSystem::Snapshot& after,
                                const RunOutcome& outcome) {
  if (!keepsJournal()) {
    require(before == after, "a failed run changed the files: " + changes(before, after, outcome));
    return;
  }
  const bool journalAfter = after.count(kJournal) > 0;
  require(withoutJournal(before) == withoutJournal(after),
          "a failed pack changed files: " + changes(before, after, outcome));
  if (journalAfter && !before.count(kJournal)) {
    require(isStageOneJournal(after.at(kJournal)),
            "a failed pack left a journal past stage 1: " + changes(before, after, outcome));
  }
}

bool isWorkFileAt(const std::string& path) {
  return path.compare(0, kDataPrefix.size(), kDataPrefix) == 0 &&
         isWorkFile(path.substr(kDataPrefix.size()));
}

void checkNoLeftovers(const MemoryFileSystem::Snapshot& before,
                      const MemoryFileSystem::Snapshot& after) {
  for (const auto& entry : after) {
    if (isWorkFileAt(entry.first) && !before.count(entry.first))
      fail("a successful run left " + entry.first);
  }
}

// With VOZIZA_FUZZ_TRACE set, a line per run on standard error: what a
// corpus reaches.
void traceRun(const std::vector<std::string>& arguments, const RunOutcome& outcome) {
  static const bool tracing = std::getenv("VOZIZA_FUZZ_TRACE") != nullptr;
  if (!tracing) return;
  std::string line;
  for (const std::string& argument : arguments)
    line += argument + " ";
  const std::size_t start = outcome.output.find_first_not_of('\n');
  std::string report = start == std::string::npos
                           ? std::string()
                           : outcome.output.substr(start, outcome.output.find('\n', start) - start);
  std::fprintf(stderr, "trace: %s-> %d %s\n", line.c_str(), outcome.exitCode, report.c_str());
}

// `overAllBases`: the run may leave the bases before a failing one packed.
RunOutcome runChecked(FuzzBoard& board, const std::vector<std::string>& arguments,
                      bool overAllBases = false) {
  const MemoryFileSystem::Snapshot before = board.files.snapshot();
  const RunOutcome outcome = runOnMemory(board.files, board.environment, arguments);
  traceRun(arguments, outcome);
  const MemoryFileSystem::Snapshot after = board.files.snapshot();
  require(board.files.openFiles() == 0, "a run left a file open");
  checkReport(outcome);
  if (outcome.exitCode == 64) {
    require(before == after,
            "a refused command line changed the files: " + changes(before, after, outcome));
  } else if (outcome.exitCode != 0) {
    if (!overAllBases) checkFailureChangedNothing(before, after, outcome);
  } else if (before.count(kJournal)) {
    fail("a run went on while a journal exists: " + changes(before, after, outcome));
  } else {
    checkNoLeftovers(before, after);
  }
  return outcome;
}

// A pack of a packed board keeps it as it is, where the pack decides the
// same again: not M (a kept empty text at the start of the new text file
// reads as no text), not F with K (an entry's file may be a file the pack
// itself moved), not A and X (they count).
bool isFixedPoint(const PackOptions& options) {
  if (kCommand == 'A' || kCommand == 'X' || kCommand == 'M') return false;
  return !(kCommand == 'F' && (options.flags & flag::kKill));
}

void checkPackingAgain(FuzzBoard& board, const std::vector<std::string>& arguments) {
  const MemoryFileSystem::Snapshot packed = board.files.snapshot();
  const RunOutcome again = runChecked(board, arguments);
  require(again.exitCode == 0, "packing a packed board failed: " + again.output);
  if (isFixedPoint(board.options))
    require(board.files.snapshot() == packed, "packing a packed board changed it");
}

// The number of bases a list file counts, when start-up can read it.
std::optional<unsigned> listCount(FuzzBoard& board, const char* listName) {
  std::optional<MemoryFileSystem::Bytes> list =
      board.files.readFile(board::memoryDataPath(board.files, listName));
  if (!list || list->size() < 2) return std::nullopt;
  return (*list)[0] | (*list)[1] << 8;
}

// The bases a run over all bases packs one after the other, when there are
// any and there are not more than DOS names allow (a run refuses them whole).
std::optional<unsigned> basesPackedInTurn(FuzzBoard& board) {
  if ((kCommand != 'M' && kCommand != 'F') || selectedBase(board.options) != 0) return std::nullopt;
  std::optional<unsigned> count =
      listCount(board, kCommand == 'M' ? kMessageBaseListName : kFileBaseListName);
  if (!count || *count == 0 || *count > kMostBases) return std::nullopt;
  return count;
}

// All bases against each base in turn, on a second board from the same bytes.
// A run over every base checks them all before it changes the first: where
// it stops before any change, each base in turn may pack some bases first
// and stop later, never pack them all.
void checkAllBasesAsEachInTurn(const std::uint8_t* data, std::size_t size, unsigned count,
                               FuzzBoard& all, const RunOutcome& allOutcome) {
  FuzzBoard each(data, size);
  const MemoryFileSystem::Snapshot untouched = each.files.snapshot();
  int lastExit = 0;
  std::string lastOutput;
  for (unsigned base = 1; base <= count && lastExit == 0; ++base) {
    const RunOutcome outcome =
        runChecked(each, commandLine(kCommand, each.options, "B:" + std::to_string(base)));
    lastExit = outcome.exitCode;
    lastOutput = outcome.output;
  }
  if (contains(allOutcome.output, "; nothing was changed.")) {
    require(all.files.snapshot() == untouched,
            "a run over every base said nothing was changed after it changed files: " +
                changes(untouched, all.files.snapshot(), allOutcome));
  }
  if (allOutcome.exitCode != 0 && all.files.snapshot() == untouched) {
    require(lastExit != 0, "a run over every base stopped on what each base in turn packs: " +
                               allOutcome.output + allOutcome.diagnostics);
    return;
  }
  if (contains(lastOutput, "ERROR: there is no ")) {
    // A base none of whose files exists: selected alone it is refused, while
    // a run over every base takes the board's missing-file stop there and
    // keeps its stage-1 journal.
    require(allOutcome.exitCode == 1 && contains(allOutcome.output, " does not exist!"),
            "a run over every base went past a base without files: " + allOutcome.output);
    require(withoutJournal(all.files.snapshot()) == each.files.snapshot(),
            "packing all bases differs from packing each base in turn");
    return;
  }
  require(all.files.snapshot() == each.files.snapshot(),
          "packing all bases differs from packing each base in turn");
  require(allOutcome.exitCode == lastExit,
          "packing all bases ended with " + std::to_string(allOutcome.exitCode) +
              ", each base in turn with " + std::to_string(lastExit));
}

}  // namespace
}  // namespace voziza::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace voziza::fuzz;
  FuzzBoard board(data, size);
  const bool journalAtStart = board.files.kindAt("/" + kJournal) != voziza::EntryKind::kNone;
  const std::optional<std::string> base = baseOption(board.options);
  const std::vector<std::string> arguments = commandLine(kCommand, board.options, base);
  const std::optional<unsigned> inTurn = basesPackedInTurn(board);
  const voziza::MemoryFileSystem::Snapshot beforeRun = board.files.snapshot();
  const std::optional<UserPlanBeforeRun> userPlan =
      kCommand == 'U' ? planBeforeRun(board.files, board.environment, arguments) : std::nullopt;
  const std::optional<voziza::Plan> checkPlan =
      checkPlanBeforeRun(board.files, board.environment, arguments);
  const RunOutcome outcome = runChecked(board, arguments, inTurn.has_value());
  if (userPlan) checkRunAgainstPlan(*userPlan, beforeRun, board.files.snapshot(), outcome);
  if (checkPlan) {
    checkRunAgainstCheckPlan(*checkPlan, !(board.options.flags & flag::kReadOnly), beforeRun,
                             board.files.snapshot(), outcome);
  }
  if (inTurn) checkAllBasesAsEachInTurn(data, size, *inTurn, board, outcome);
  if (outcome.exitCode == 0 && !journalAtStart) {
    std::vector<unsigned> bases;
    if (inTurn) {
      for (unsigned b = 1; b <= *inTurn; ++b)
        bases.push_back(b);
    } else if (selectedBase(board.options) != 0) {
      bases.push_back(selectedBase(board.options));
    }
    checkPackedShape(kCommand, board.options, bases, dataDirectoryOf(board.files.snapshot()));
  }
  if (outcome.exitCode == 0 && !journalAtStart && !(board.options.flags & flag::kLimitDisk))
    checkPackingAgain(board, arguments);
  return 0;
}
