// voziza-sample: writes a sample board to try the packer on.
//
//   voziza-sample [options] DIR
//   voziza-sample -h | --help | -V | --version
//
// DIR becomes the board's drive C:. It is created when it does not exist;
// one that holds anything (a board, somebody's files) is refused unless
// --force is given, which writes the sample's files over those of the same
// names and leaves every other file as it is.
//
// Exit codes: 0 the board is written; 1 it is not, or only in part (one
// line on standard error names the path and the reason); 64 a wrong
// command line; 74 what it wrote to standard output was lost.
#include <exception>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "board/sample_board.h"
#include "companion/command_options.h"
#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/exit_codes.h"
#include "platform/standard_output.h"
#include "platform/stream_console.h"

namespace voziza {
namespace {

constexpr const char* kProgramName = "voziza-sample";
constexpr int kFailed = 1;

struct SampleCommand {
  std::string directory;
  bool force = false;
  board::SampleOptions options;
};

// Reads the command line into `command`; the exit code when the run ends here.
std::optional<int> readCommand(const std::vector<std::string>& arguments, Console& console,
                               SampleCommand& command) {
  CLI::App app{"Writes a sample board (terminal, script and data directories) below DIR.",
               kProgramName};
  app.footer(
      "DIR must be empty or not exist yet, unless --force is given.\n"
      "Exit codes: 0 written; 1 not written, or only in part (standard error says why);\n"
      "64 a wrong command line; 74 what voziza-sample wrote to standard output was lost.");
  board::SampleOptions& options = command.options;
  app.add_option("DIR", command.directory, "The board's root, which becomes drive C:")->required();
  app.add_flag("--force", command.force,
               "Write into a DIR that holds files already: the sample's files replace those "
               "of the same names, every other file stays");
  app.add_option("--users", options.users, "Users in ZPUSER.DAT")->check(CLI::Range(0, 32767));
  app.add_option("--message-bases", options.messageBases, "Message bases")
      ->check(CLI::Range(1, 999));
  std::vector<int> messages{options.messages};
  app.add_option("--messages", messages,
                 "Messages per message base; N,M,... gives base 1 N messages, base 2 M, ...,"
                 " and the bases after the list the last number")
      ->delimiter(',')
      ->check(CLI::Range(0, 32767));
  app.add_option("--file-bases", options.fileBases, "File bases")->check(CLI::Range(1, 999));
  std::vector<int> entries{options.entries};
  app.add_option("--entries", entries, "Entries per file base; N,M,... as for --messages")
      ->delimiter(',')
      ->check(CLI::Range(0, 32767));
  app.add_option("--deleted-file-bases", options.deletedFileBaseInterval,
                 "Mark every N-th file base of ZPFBASE.DAT deleted (0: none)")
      ->check(CLI::Range(0, 999));
  app.add_option("--deleted-message-bases", options.deletedMessageBaseInterval,
                 "Mark every N-th message base of ZPMBASE.DAT deleted (0: none)")
      ->check(CLI::Range(0, 999));
  app.add_option("--bulletins", options.bulletins,
                 "Bulletins in ZPBLTS.DAT, every fourth marked deleted")
      ->check(CLI::Range(0, 32767));
  app.add_option("--doors", options.doors, "Doors in ZPDOORS.DAT, every fourth marked deleted")
      ->check(CLI::Range(0, 32767));
  app.add_option("--seed", options.seed, "Seed of the generator; the same seed, the same board");
  if (std::optional<int> exit = companion::readCommandLine(app, arguments, console, kProgramName))
    return exit;
  // The last number holds for every base after the list.
  options.messages = messages.back();
  options.leadingMessages.assign(messages.begin(), messages.end() - 1);
  options.entries = entries.back();
  options.leadingEntries.assign(entries.begin(), entries.end() - 1);
  return std::nullopt;
}

// A failure that ends the run: one line, naming the path and the reason.
struct Failure {
  std::string line;
};

bool holdsAnything(const std::filesystem::path& directory) {
  std::error_code error;
  std::filesystem::directory_iterator entries(directory, error);
  if (error)
    throw Failure{"cannot read the directory " + directory.string() + ": " + error.message()};
  return entries != std::filesystem::directory_iterator();
}

// What a failure half way left: nothing at all, or a board that lacks files.
std::string whatIsLeft(const std::string& root, bool wasEmpty) {
  try {
    if (wasEmpty && !holdsAnything(root)) return "nothing was written";
  } catch (const Failure&) {
  }
  return "the sample board below " + root + " is incomplete";
}

// The board's root as a full path: DIR, created when it does not exist,
// and refused when it holds anything and `force` is not given.
std::string boardRoot(const std::string& directory, bool force) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(directory, error);
  if (std::filesystem::exists(status)) {
    if (!std::filesystem::is_directory(status)) throw Failure{directory + " is not a directory"};
    if (!force && holdsAnything(directory)) {
      throw Failure{directory +
                    " holds files already; give --force to write the sample board over them "
                    "(files of the same names are replaced, the others stay)"};
    }
  } else if (!std::filesystem::create_directories(directory, error) && error) {
    throw Failure{"cannot create the directory " + directory + ": " + error.message()};
  }
  const std::filesystem::path root = std::filesystem::canonical(directory, error);
  if (error) throw Failure{"cannot find the directory " + directory + ": " + error.message()};
  return root.string();
}

int writeSample(const SampleCommand& command, Console& console) {
  const std::string root = boardRoot(command.directory, command.force);
  board::SampleOptions options = command.options;
  ProcessEnvironment environment;
  options.today = SystemClock(environment).today();
  const bool wasEmpty = !holdsAnything(root);
  try {
    board::writeSampleBoard(root, options);
  } catch (const std::exception& error) {
    throw Failure{std::string(error.what()) + "; " + whatIsLeft(root, wasEmpty)};
  }
  console.writeLine("Wrote a sample board below " + root + ". To run voziza on it:");
  console.writeLine("  export VOZIZA_DRIVE_C=" + root);
  console.writeLine("  export QUARN='C:\\QUARN'");
  return 0;
}

int runSample(const std::vector<std::string>& arguments, Console& console) {
  SampleCommand command;
  if (std::optional<int> exit = readCommand(arguments, console, command)) return *exit;
  // The board's dates lie around today: a wrong today would misplace them all.
  ProcessEnvironment environment;
  if (std::optional<std::string> problem = SystemClock(environment).settingProblem()) {
    console.diagnostic(std::string(kProgramName) + ": " + *problem + "; nothing was written.");
    return exit_code::kUsage;
  }
  try {
    return writeSample(command, console);
  } catch (const Failure& failure) {
    console.diagnostic(std::string(kProgramName) + ": " + failure.line);
  } catch (const std::exception& error) {
    console.diagnostic(std::string(kProgramName) + ": " + error.what());
  } catch (...) {
    console.diagnostic(std::string(kProgramName) + ": the sample board could not be written");
  }
  return kFailed;
}

}  // namespace
}  // namespace voziza

int main(int argc, char** argv) {
  using namespace voziza;
  standard_output::prepare();
  StreamConsole console;
  const int exitCode = runSample(std::vector<std::string>(argv + 1, argv + argc), console);
  return standard_output::finish(kProgramName, exitCode);
}
