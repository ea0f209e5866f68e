#include "check/check_program.h"

#include <optional>
#include <variant>

#include "check/data_directory.h"
#include "check/findings.h"
#include "check/integrity.h"
#include "check/plan.h"
#include "check/report.h"
#include "check/wording.h"
#include "companion/command_options.h"
#include "frame/data_directory_lock.h"
#include "frame/startup.h"
#include "platform/buffered_console.h"
#include "platform/exit_codes.h"
#include "platform/screen.h"
#include "platform/termination.h"
#include "platform/visible_text.h"
#include "store/board_files.h"

namespace voziza {
namespace {

struct Options {
  bool json = false;
  std::optional<std::vector<std::string>> plan;  // voziza's arguments, one a word
};

// The words of --plan's values: "U D:60" given as one argument is the two
// arguments U and D:60 that a shell would have made of it unquoted (split at
// blanks, tabs and line ends), so that the plan is of what `voziza U D:60`
// does.
std::vector<std::string> planWords(const std::vector<std::string>& values) {
  constexpr const char* kBlanks = " \t\n";
  std::vector<std::string> words;
  for (const std::string& value : values) {
    std::size_t at = 0;
    while ((at = value.find_first_not_of(kBlanks, at)) != std::string::npos) {
      const std::size_t end = value.find_first_of(kBlanks, at);
      words.push_back(value.substr(at, end - at));
      at = end;
    }
  }
  return words;
}

// The options, or the exit code of a command line that ends the run here.
std::variant<Options, int> parseOptions(Console& console,
                                        const std::vector<std::string>& arguments) {
  CLI::App app{
      "A read-only look at a Zephrane board: what is damaged or inconsistent in its "
      "data files, and with --plan what one of voziza's packs would do. Nothing is "
      "changed.",
      "voziza-check"};
  app.footer(
      "Exit codes: 0 nothing damaged or inconsistent; 1 something inconsistent, nothing damaged;\n"
      "2 something damaged; 3 the board or its start-up files cannot be read; 64 a wrong\n"
      "command line; 74 what voziza-check wrote to standard output was lost.");
  Options options;
  std::vector<std::string> planValues;
  app.add_flag("--json", options.json, "Write the report as one JSON document");
  CLI::Option* plan =
      app.add_option("--plan", planValues,
                     "What voziza would do with these arguments (a pack: U, M, F, B, D, K or L, "
                     "with its options, as in --plan M K D:30 or --plan \"M K D:30\")")
          ->expected(1, -1);
  if (std::optional<int> exit = companion::readCommandLine(app, arguments, console, "voziza-check"))
    return *exit;
  if (plan->count() == 0) return options;
  options.plan = planWords(planValues);
  if (std::optional<std::string> problem = planCommandProblem(*options.plan)) {
    std::string given;
    for (const std::string& argument : *options.plan)
      given += " " + visibleText(argument);
    console.diagnostic("voziza-check: --plan" + given + " " + *problem);
    return check_exit::kUsage;
  }
  return options;
}

// Ends a run that cannot check the board: its lines on standard output, or
// inside the JSON document.
int cannotCheck(Platform& platform, const Options& options, const std::vector<std::string>& lines) {
  if (options.json) {
    platform.console.write(jsonFailure(check_exit::kNoBoard, lines));
  } else {
    for (const std::string& l : lines)
      platform.console.writeLine(l);
  }
  return check_exit::kNoBoard;
}

// Another program holds the data directory's lock: whatever it is doing may
// be half done, so nothing is judged.
int packOrRepairRunning(Platform& platform, const Options& options,
                        const BoardDirectories& directories) {
  const std::string line = "voziza-check: a pack or repair is running now on " + directories.data +
                           "; its files may be half written, so nothing was checked. Run "
                           "voziza-check again when it has finished.";
  if (options.json) {
    platform.console.write(jsonBusy(directories, exit_code::kTemporaryFailure, line));
  } else {
    platform.console.writeLine(line);
  }
  return exit_code::kTemporaryFailure;
}

// The board's colours are read at start-up: without them voziza cannot start.
std::optional<std::string> configurationProblem(DataDirectory& data) {
  const std::string where = data.dosPath(kBoardConfigurationName);
  if (data.kind(kBoardConfigurationName) != EntryKind::kFile)
    return where + " does not exist; voziza cannot start";
  const std::uint64_t size = data.size(kBoardConfigurationName);
  if (size < kBoardConfigurationLength) {
    return where + " is " + counted(size, "byte") + " long, too short for the board's colours (" +
           counted(kBoardConfigurationLength, "byte") + "); voziza cannot start";
  }
  return std::nullopt;
}

int checkBoard(Platform& platform, const Options& options) {
  // Start-up's messages are kept, so that a JSON document can carry them.
  Screen scratch;
  BufferedConsole startUpConsole;
  Platform finding{platform.files,      scratch,        platform.keyboard,
                   startUpConsole,      platform.clock, platform.environment,
                   platform.programName};
  CheckReport report;
  try {
    report.directories = locateBoard(finding);
  } catch (const ExitProgram&) {
    for (const std::string& l : startUpConsole.diagnosticLines())
      platform.console.diagnostic(l);
    return cannotCheck(platform, options, startUpConsole.outputLines());
  } catch (const RuntimeError& error) {
    return cannotCheck(
        platform, options,
        {"voziza-check: the board's start-up files cannot be read: " + error.detail});
  }

  // Held to the end: no pack or repair starts while the files are read, and
  // files that one is rewriting now are not judged at all.
  Result<std::unique_ptr<DirectoryLock>> lock =
      platform.files.lockDirectory(report.directories.data, LockMode::kShared);
  if (!lock.isOk() && heldByAnotherProgram(lock.status()))
    return packOrRepairRunning(platform, options, report.directories);
  if (!lock.isOk()) {
    return cannotCheck(platform, options,
                       {"voziza-check: the data directory " + report.directories.data + " that " +
                        kBoardScriptName + " names cannot be read: " + lock.status().detail()});
  }

  std::optional<DataDirectory> data;
  try {
    data.emplace(platform.files, report.directories.data);
    if (std::optional<std::string> problem = configurationProblem(*data))
      return cannotCheck(platform, options, {"voziza-check: " + *problem});
  } catch (const RuntimeError& error) {
    return cannotCheck(platform, options,
                       {"voziza-check: the data directory " + report.directories.data + " that " +
                        kBoardScriptName + " names cannot be read: " + error.detail});
  }

  report.today = platform.clock.today();
  report.integrity = checkIntegrity(*data);
  report.dataDirectoryHostPath = platform.files.hostPath(report.directories.data);
  std::vector<std::pair<std::string, std::string>> archivePaths;
  report.archive = checkArchive(platform.files, platform.environment, report.directories.data,
                                report.integrity.findings, archivePaths);
  report.hostPaths.insert(archivePaths.begin(), archivePaths.end());
  for (const Finding& found : report.integrity.findings.all())
    report.hostPaths.emplace(found.file, platform.files.hostPath(data->dosPath(found.file)));
  if (options.plan) report.plan = makePlan(platform, *options.plan);
  platform.console.write(options.json ? jsonReport(report) : textReport(report));
  return report.exitCode();
}

}  // namespace

int runCheck(Platform& platform, const std::vector<std::string>& arguments) {
  std::variant<Options, int> parsed = parseOptions(platform.console, arguments);
  if (const int* exitCode = std::get_if<int>(&parsed)) return *exitCode;
  // Every plan is made as of today: a wrong date would judge every record wrongly.
  if (std::optional<std::string> problem = platform.clock.settingProblem()) {
    platform.console.diagnostic("voziza-check: " + *problem + "; nothing was checked.");
    return exit_code::kUsage;
  }
  return checkBoard(platform, std::get<Options>(parsed));
}

}  // namespace voziza
