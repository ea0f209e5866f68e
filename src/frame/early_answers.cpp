/*
 * Settles the command lines that need no board: it answers the help and version requests and turns
 * away arguments that cannot be used. Each answer and each refusal ends by throwing ExitProgram,
 * so a plain return means that the run goes on. Requests go to the console with exit code 0,
 * refusals to the diagnostic output with the usage code.
 */
#include "frame/early_answers.h"

#include <optional>
#include <string_view>

#include "frame/command_line.h"
#include "frame/help.h"
#include "platform/exit_codes.h"
#include "platform/kit_text.h"
#include "platform/termination.h"
#include "platform/version.h"
#include "platform/visible_text.h"

namespace voziza {
namespace {

bool isLongOption(std::string_view argument, std::string_view name) {
  return upperCase(argument) == upperCase(name);
}

[[noreturn]] void refuseCommandLine(Platform& platform, const std::string& problem) {
  platform.console.diagnostic(std::string(platform.programName) + ": " + problem +
                              "; nothing was changed.");
  throw ExitProgram{exit_code::kUsage};
}

[[noreturn]] void refuseUnknownOption(Platform& platform, std::string_view argument) {
  platform.console.diagnostic(
      std::string(platform.programName) + ": " + visibleText(argument) +
      " is not an option of voziza; nothing was changed. \"voziza ?\" lists its commands and "
      "options, and \"voziza-check --plan\" with a command shows what it would do without "
      "changing anything.");
  throw ExitProgram{exit_code::kUsage};
}

}  // namespace

void answerBeforeStartUp(Platform& platform, const std::vector<std::string>& arguments) {
  if (arguments.empty()) return;
  const std::string& first = arguments.front();
  // This and the version test must stand before the loop over "--" arguments, which would
  // otherwise refuse --help and --version themselves. showHelp does not return.
  if (first == "-h" || isLongOption(first, "--help")) showHelp(platform.console);
  if (first == "-V" || isLongOption(first, "--version")) {
    for (const std::string& line : versionLines(platform.programName))
      platform.console.writeLine(line);
    throw ExitProgram{0};
  }
  // Looks at each argument, not just the first: in "M --help" the --help is no request, since only
  // the first argument can be one, and it is refused here.
  for (const std::string& argument : arguments) {
    if (argument.starts_with("--")) refuseUnknownOption(platform, argument);
  }
  if (std::optional<std::string> problem = optionNumberProblem(arguments))
    refuseCommandLine(platform, *problem);
}

void refuseUnusableToday(Platform& platform) {
  if (std::optional<std::string> problem = platform.clock.settingProblem())
    refuseCommandLine(platform, *problem);
}

}  // namespace voziza
