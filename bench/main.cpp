// voziza-bench: times voziza's packs on sample boards of three sizes against
// the physical limit of the same work, and prints the table of the README's
// performance section.
//
//   voziza-bench [--runs N] [--work DIR] [--programs DIR] [--sizes ...] [--packs ...]
//
// Every run packs a fresh copy of the board's data directory. The limit it
// is compared with is timed on a fresh copy just before, in processes of
// their own, so that it pays for starting a process as the pack does: this
// program started anew copies and flushes the files the pack rewrites
// (`voziza-bench copy DIR NAME...`), and for the packs that ask more of the
// file system, voziza-bench-stat or voziza-bench-move does the least of
// that, from a list that voziza-bench-plan wrote when the board was written.
#include <sys/statfs.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "board_files.h"
#include "child_process.h"
#include "pack_cases.h"
#include "plan_files.h"
#include "report.h"

namespace {

using namespace voziza::bench;
namespace fs = std::filesystem;

struct Options {
  int runs = 7;
  fs::path work;
  fs::path programs;
  std::vector<std::string> sizes;
  std::vector<std::string> packs;
};

// The build tree this program lies in: <build>/bench/voziza-bench.
fs::path buildDirectory() {
  return fs::canonical("/proc/self/exe").parent_path().parent_path();
}

// The benchmark's own programs lie beside this one.
std::string benchProgram(const std::string& name) {
  return (fs::canonical("/proc/self/exe").parent_path() / name).string();
}

std::vector<std::string> environmentFor(const fs::path& board) {
  return {"VOZIZA_DRIVE_C=" + board.string(), "QUARN=C:\\QUARN",
          std::string("VOZIZA_TODAY=") + kToday, "PATH=/usr/bin:/bin"};
}

std::string readAll(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A board of each size lies in work/<size>; its data directory as written
// is kept beside it, in work/<size>.data, for the fresh copy of every run.
fs::path boardOf(const Options& options, const BoardSize& size) {
  return options.work / size.name;
}
fs::path pristineDataOf(const Options& options, const BoardSize& size) {
  return options.work / (size.name + ".data");
}
fs::path dataDirectoryOf(const fs::path& board) {
  return board / "ZEPH" / "DATA";
}
// The list of a limit program's work on that board, beside it.
fs::path planOf(const Options& options, const BoardSize& size, ExtraWork work) {
  return options.work / (size.name + "." + planName(work));
}

// Runs a program to its end and says why when it fails.
ChildRun runOrThrow(const Options& options, const std::string& what, const std::string& program,
                    const std::vector<std::string>& arguments, const fs::path& board) {
  const fs::path errors = options.work / "run.err";
  ChildRun run = runChild(program, arguments, environmentFor(board), errors.string());
  if (run.exitCode != 0) {
    throw std::runtime_error(what + " ended with exit code " + std::to_string(run.exitCode) + ": " +
                             readAll(errors));
  }
  return run;
}

// The limit programs' lists, from the board as written: the entries' files
// are looked up on the board, the base files named as in its data directory.
void writePlans(const Options& options, const BoardSize& size) {
  for (ExtraWork work :
       {ExtraWork::kEntryPaths, ExtraWork::kFileBaseMoves, ExtraWork::kMessageBaseMoves}) {
    runOrThrow(options, "voziza-bench-plan " + planName(work), benchProgram("voziza-bench-plan"),
               {planName(work), pristineDataOf(options, size).string(),
                planOf(options, size, work).string()},
               boardOf(options, size));
  }
}

void writeBoard(const Options& options, const BoardSize& size) {
  std::cerr << "writing the " << size.name << " board\n";
  const fs::path board = boardOf(options, size);
  fs::remove_all(board);
  fs::remove_all(pristineDataOf(options, size));
  std::vector<std::string> arguments{board.string()};
  for (const std::string& argument : sampleArguments(size))
    arguments.push_back(argument);
  runOrThrow(options, "voziza-sample", (options.programs / "tools/voziza-sample").string(),
             arguments, board);
  fs::rename(dataDirectoryOf(board), pristineDataOf(options, size));
  writePlans(options, size);
  flushFileSystem(options.work);
}

LimitWork limitWorkOf(const Options& options, const PackCase& pack, const BoardSize& size) {
  LimitWork work;
  work.files = pack.rewrittenFiles(size);
  if (pack.extraWork == ExtraWork::kEntryPaths) {
    work.stats = countPaths(planOf(options, size, pack.extraWork));
  } else if (pack.extraWork != ExtraWork::kNone) {
    const MoveCounts moves = countMoves(planOf(options, size, pack.extraWork));
    work.renames = moves.renames;
    work.erasures = moves.erasures;
  }
  return work;
}

// The limit's part beyond the copy, on the board as the copy left it, which
// is as fresh as before the copy.
double timeExtraWork(const Options& options, const PackCase& pack, const BoardSize& size) {
  const fs::path board = boardOf(options, size);
  const std::string plan = planOf(options, size, pack.extraWork).string();
  switch (pack.extraWork) {
    case ExtraWork::kNone:
      return 0;
    case ExtraWork::kEntryPaths:
      return runOrThrow(options, "voziza-bench-stat", benchProgram("voziza-bench-stat"), {plan},
                        board)
          .seconds;
    case ExtraWork::kFileBaseMoves:
    case ExtraWork::kMessageBaseMoves: {
      const double seconds =
          runOrThrow(options, "voziza-bench-move", benchProgram("voziza-bench-move"),
                     {dataDirectoryOf(board).string(), plan}, board)
              .seconds;
      // The pack needs the base files where they were.
      writeFreshData(pristineDataOf(options, size), dataDirectoryOf(board));
      return seconds;
    }
  }
  return 0;
}

RunPair timeOnce(const Options& options, const PackCase& pack, const BoardSize& size) {
  const fs::path fresh = boardOf(options, size);
  const fs::path data = dataDirectoryOf(fresh);
  const std::vector<std::string> files = pack.rewrittenFiles(size);
  writeFreshData(pristineDataOf(options, size), data);

  std::vector<std::string> copyArguments{"copy", data.string()};
  copyArguments.insert(copyArguments.end(), files.begin(), files.end());
  const ChildRun copy = runOrThrow(options, "the copy", fs::canonical("/proc/self/exe").string(),
                                   copyArguments, fresh);
  removeCopies(data, files);
  flushFileSystem(fresh);
  const double extra = timeExtraWork(options, pack, size);

  const ChildRun packed =
      runOrThrow(options, "voziza " + pack.name, (options.programs / "src/voziza").string(),
                 pack.arguments, fresh);
  return RunPair{packed.seconds, copy.seconds + extra, packed.cpuSeconds, packed.peakResidentKb};
}

bool chosen(const std::vector<std::string>& wanted, const std::string& name) {
  return wanted.empty() || std::find(wanted.begin(), wanted.end(), name) != wanted.end();
}

std::string fileSystemOf(const fs::path& path) {
  struct statfs info {};
  if (::statfs(path.c_str(), &info) != 0) return "unknown";
  switch (static_cast<unsigned long>(info.f_type)) {
    case 0xEF53:
      return "ext4";
    case 0x58465342:
      return "xfs";
    case 0x9123683E:
      return "btrfs";
    case 0x01021994:
      return "tmpfs";
    case 0x794C7630:
      return "overlay";
    default: {
      std::ostringstream hex;
      hex << "type 0x" << std::hex << info.f_type;
      return hex.str();
    }
  }
}

void printSetting(const Options& options) {
  utsname host{};
  ::uname(&host);
  std::cout << "voziza packs against the physical limits of their work, median of " << options.runs
            << " runs\n"
            << host.sysname << " " << host.release << ", " << std::thread::hardware_concurrency()
            << " CPUs, boards on " << fileSystemOf(options.work) << "\n\n";
}

int measure(Options options) {
  if (options.programs.empty()) options.programs = buildDirectory();
  if (options.work.empty()) options.work = options.programs / "bench-boards";
  fs::create_directories(options.work);
  options.work = fs::canonical(options.work);

  // One row per pack and board, each pack's boards together so that the
  // growth column reads down.
  std::vector<Row> rows;
  std::vector<std::pair<const PackCase*, const BoardSize*>> measured;
  for (const PackCase& pack : packCases()) {
    if (!chosen(options.packs, pack.name)) continue;
    for (const BoardSize& size : boardSizes()) {
      if (!chosen(options.sizes, size.name)) continue;
      rows.push_back(Row{pack.name, size.name, pack.records(size), pack.unit, {}, {}});
      measured.push_back({&pack, &size});
    }
  }
  for (const BoardSize& size : boardSizes()) {
    if (chosen(options.sizes, size.name)) writeBoard(options, size);
  }
  for (std::size_t i = 0; i < rows.size(); ++i)
    rows[i].limitWork = limitWorkOf(options, *measured[i].first, *measured[i].second);
  // Run by run over every row, so that a disk that is slower for a while
  // weighs on all of them alike.
  for (int run = 1; run <= options.runs; ++run) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const PackCase& pack = *measured[i].first;
      const BoardSize& size = *measured[i].second;
      const RunPair pair = timeOnce(options, pack, size);
      std::cerr << "voziza " << pack.name << " on the " << size.name << " board, run " << run
                << " of " << options.runs << ": pack " << pair.packSeconds * 1000 << " ms (CPU "
                << pair.packCpuSeconds * 1000 << " ms), limit " << pair.limitSeconds * 1000
                << " ms\n";
      rows[i].runs.push_back(pair);
    }
  }
  printSetting(options);
  printTable(std::cout, rows);
  printVerdicts(std::cout, rows, kLimitsSize);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Times voziza's packs against the physical limits of their work."};
  Options options;
  app.add_option("--runs", options.runs, "Timed runs of every pack on every board")
      ->check(CLI::Range(1, 1000));
  app.add_option("--work", options.work,
                 "Where the boards are written (default: bench-boards in the build tree)");
  app.add_option("--programs", options.programs,
                 "The build tree of voziza and voziza-sample (default: this program's)");
  app.add_option("--sizes", options.sizes, "Only these boards: small, medium, limits")
      ->delimiter(',');
  app.add_option("--packs", options.packs, "Only these packs, by their names in the table")
      ->delimiter(',');

  // The copy a pack is measured against, run as a program of its own.
  CLI::App* copy = app.add_subcommand("copy", "Copy and flush files of a directory (internal)");
  copy->group("");
  std::string directory;
  std::vector<std::string> names;
  copy->add_option("DIR", directory)->required();
  copy->add_option("NAME", names)->required();
  CLI11_PARSE(app, argc, argv);

  try {
    if (copy->parsed()) {
      copyAndFlush(directory, names);
      return 0;
    }
    return measure(options);
  } catch (const std::exception& error) {
    std::cerr << "voziza-bench: " << error.what() << "\n";
    return 1;
  }
}
