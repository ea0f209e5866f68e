/*
 * Turns the argument list into one command and the settings that command reads. The first argument
 * picks the command by the first table letter it contains, and a switch then hands the list to the
 * reader of that command, if it has one. Options are substring tests on the same upper-cased,
 * shortened arguments. A setting that no option names keeps its value, except the selected base,
 * which F, M, A and X first set to 0.
 */
#include "app/command_line.h"

#include "platform/kit_text.h"

namespace voziza {
namespace {

constexpr std::size_t kArgumentLength = 10;
constexpr std::size_t kNumberLength = 5;

struct Letter {
  const char* text;
  Command command;
};

// The order decides when an argument holds several letters: DU contains both D and U, but U stands
// earlier, so it packs the user base. Moving a row changes what such arguments do.
constexpr Letter kCommandLetters[] = {
    {"?", Command::kHelp},
    {"F", Command::kPackFileBases},
    {"U", Command::kPackUserBase},
    {"B", Command::kPackBulletinList},
    {"D", Command::kPackDoorList},
    {"K", Command::kPackFileBaseList},
    {"L", Command::kPackMessageBaseList},
    {"H", Command::kIndexCommandH},
    {"M", Command::kPackMessageBases},
    {"A", Command::kIndexCommandA},
    {"X", Command::kIndexCommandX},
};

bool contains(std::string_view argument, std::string_view text) {
  return argument.find(text) != std::string_view::npos;
}

// Numbers outside 0 to 65,535 are kept modulo 65,536, as the 16-bit settings take them.
std::uint16_t sixteenBits(std::int32_t number) {
  // 70000 becomes 70000 - 65536 = 4464.
  return static_cast<std::uint16_t>(number);
}

// Reads argument i into currentItem and returns it.
std::string readArgument(const std::vector<std::string>& arguments, std::size_t i,
                         Settings& settings) {
  // Set even when there is no argument i; the text is then empty and no option test matches it.
  settings.currentItem = static_cast<std::int16_t>(i);
  return commandArgument(arguments, i);
}

// Starts at argument 1, so options may be joined to the command letter: FDR sorts by date in
// reverse. The flags are only set here, never cleared, and of several B: options in separate
// arguments the last one wins.
void readFileOptions(const std::vector<std::string>& arguments, Settings& settings) {
  settings.selectedFileBase = 0;
  for (std::size_t i = 1; i <= arguments.size(); ++i) {
    std::string argument = readArgument(arguments, i, settings);
    if (contains(argument, "D")) settings.sortByDate = 1;
    if (contains(argument, "K")) settings.killMissingFiles = 1;
    if (contains(argument, "R")) settings.sortDirection = 2;
    if (contains(argument, "B:"))
      settings.selectedFileBase = sixteenBits(optionNumber(argument, "B:"));
  }
}

// Looks at the second argument only: U D:30 sets a limit of 30 days, and U alone leaves dayLimit
// as it was.
void readUserOptions(const std::vector<std::string>& arguments, Settings& settings) {
  if (arguments.size() < 2) return;
  std::string argument = readArgument(arguments, 2, settings);
  if (contains(argument, "D:")) settings.dayLimit = sixteenBits(optionNumber(argument, "D:"));
}

// Scans every argument, the first included: MK D:30 B:2 sets killPrivateRead to 1, dayLimit to 30
// and the base to 2.
void readMessageOptions(const std::vector<std::string>& arguments, Settings& settings) {
  settings.selectedMessageBase = 0;
  for (std::size_t i = 1; i <= arguments.size(); ++i) {
    std::string argument = readArgument(arguments, i, settings);
    if (contains(argument, "K")) settings.killPrivateRead = 1;
    if (contains(argument, "D:")) settings.dayLimit = sixteenBits(optionNumber(argument, "D:"));
    if (contains(argument, "B:")) {
      settings.selectedMessageBase = sixteenBits(optionNumber(argument, "B:"));
    }
  }
}

// Needs no length check, as a missing second argument reads as empty and leaves the base at 0.
void readBaseOption(const std::vector<std::string>& arguments, Settings& settings) {
  settings.selectedMessageBase = 0;
  std::string argument = readArgument(arguments, 2, settings);
  if (contains(argument, "B:")) {
    settings.selectedMessageBase = sixteenBits(optionNumber(argument, "B:"));
  }
}

// The place is fixed: in X B:2 D:100 the limit is found because it is the third argument.
void readLimitOption(const std::vector<std::string>& arguments, Settings& settings) {
  std::string argument = readArgument(arguments, 3, settings);
  if (contains(argument, "D:")) {
    // A signed 16-bit value: 40000 is -25,536 and no count is lowered.
    settings.messageNumberLimit =
        static_cast<std::int16_t>(sixteenBits(optionNumber(argument, "D:")));
  }
}

}  // namespace

std::string commandArgument(const std::vector<std::string>& arguments, std::size_t i) {
  // Also keeps i - 1 from wrapping round when i is 0.
  if (i < 1 || i > arguments.size()) return {};
  std::string argument = upperCase(arguments[i - 1]);
  if (argument.size() > kArgumentLength) argument.resize(kArgumentLength);
  return argument;
}

std::int32_t optionNumber(std::string_view currentArgument, std::string_view key) {
  std::size_t at = currentArgument.find(key);
  if (at == std::string_view::npos) return 0;
  // The key was found, so at + key.size() is at most the length and substr cannot throw; B:1234567
  // gives 12345.
  std::string_view number = currentArgument.substr(at + key.size()).substr(0, kNumberLength);
  return parseDecimal(number).value_or(0);
}

Command commandOf(const std::vector<std::string>& arguments) {
  const std::string first = commandArgument(arguments, 1);
  for (const Letter& letter : kCommandLetters) {
    if (contains(first, letter.text)) return letter.command;
  }
  return Command::kHelp;
}

Command readCommandLine(const std::vector<std::string>& arguments, Settings& settings) {
  settings.batchMode = 1;
  // Called for currentItem alone; commandOf reads the text again by itself.
  readArgument(arguments, 1, settings);
  Command command = commandOf(arguments);
  switch (command) {
    case Command::kPackFileBases:
      readFileOptions(arguments, settings);
      break;
    case Command::kPackUserBase:
      readUserOptions(arguments, settings);
      break;
    case Command::kPackMessageBases:
      readMessageOptions(arguments, settings);
      break;
    case Command::kIndexCommandA:
      readBaseOption(arguments, settings);
      break;
    case Command::kIndexCommandX:
      readBaseOption(arguments, settings);
      readLimitOption(arguments, settings);
      break;
    default:
      break;
  }
  return command;
}

}  // namespace voziza
