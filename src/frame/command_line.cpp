/*
 * Turns the arguments into a command and writes its options into Settings. The same readers serve
 * two passes: optionNumberProblem runs them on scratch settings to learn the first number refused,
 * and readCommandLine runs them on the caller's settings. OptionReader carries the arguments, the
 * settings and that first problem between them. A refused number is stored as 0, so the check has
 * to come before the reading.
 */
#include "frame/command_line.h"

#include "platform/kit_text.h"
#include "platform/visible_text.h"

namespace voziza {
namespace {

// Keys are looked for in the first ten characters of an argument; a key that starts later is not
// seen.
constexpr std::size_t kArgumentLength = 10;
constexpr std::size_t kNumberLength = 5;

struct Letter {
  const char* text;
  Command command;
};

// The order decides when an argument holds several letters: commandOf takes the first entry that
// matches, so "MF" is F and not M.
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

}  // namespace

std::string_view commandLetter(Command command) {
  for (const Letter& letter : kCommandLetters) {
    if (letter.command == command) return letter.text;
  }
  return "";
}

namespace {

bool contains(std::string_view argument, std::string_view text) {
  return argument.find(text) != std::string_view::npos;
}

// One to five decimal digits with a value a 16-bit signed count can hold.
std::optional<std::uint16_t> dayOrBaseNumber(std::string_view digits) {
  // Five digits make at most 99,999, so the sum below cannot overflow 32 bits.
  if (digits.empty() || digits.size() > kNumberLength) return std::nullopt;
  std::uint32_t value = 0;
  for (char c : digits) {
    // Everything behind the key has to be a digit: "30" is taken, "30X" is refused.
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint32_t>(c - '0');
  }
  if (value > kLargestOptionNumber) return std::nullopt;
  return static_cast<std::uint16_t>(value);
}

// Walks the arguments a command reads, keeping the first number it cannot
// take, so that the check before start-up and the reading after it look at
// exactly the same numbers.
class OptionReader {
 public:
  // Both are kept by reference and must outlive the reader.
  OptionReader(const std::vector<std::string>& arguments, Settings& settings)
      : arguments_(arguments), settings_(settings) {}

  const std::vector<std::string>& arguments() const { return arguments_; }
  std::size_t count() const { return arguments_.size(); }

  // Argument i upper-cased and cut.
  std::string read(std::size_t i) const { return commandArgument(arguments_, i); }

  // The number behind the key in argument i, whose first ten characters
  // hold the key. `what` says what it counts ("days", "a base").
  std::uint16_t number(std::size_t i, std::string_view key, std::string_view what) {
    // The caller must have found the key in this argument already; without it, substr below would
    // throw.
    const std::size_t at = commandArgument(arguments_, i).find(key);
    // Upper-casing keeps every byte in its place: the key stands at the same
    // place in the argument as the sysop wrote it.
    const std::string_view written = std::string_view(arguments_[i - 1]).substr(at);
    // The digits come from the uncut argument: "SORTDAYD:30" is cut to "SORTDAYD:3", yet 30 is
    // read.
    if (std::optional<std::uint16_t> value = dayOrBaseNumber(written.substr(key.size())))
      return *value;
    if (!problem_) {
      problem_ = visibleText(written) + " is not a number of " + std::string(what) + " from 0 to " +
                 numberText(kLargestOptionNumber);
    }
    return 0;
  }

  Settings& settings() { return settings_; }
  const std::optional<std::string>& problem() const { return problem_; }

 private:
  const std::vector<std::string>& arguments_;
  Settings& settings_;
  std::optional<std::string> problem_;
};

void readFileOptions(OptionReader& reader) {
  Settings& settings = reader.settings();
  // Set back to 0, all bases, so that a base left in the settings does not limit a command line
  // without "B:". The other options keep their values unless named.
  settings.selectedFileBase = 0;
  // Starts at the command's own argument, so "FR" packs in reverse order. Each key is looked for
  // separately, and one argument can set several options.
  for (std::size_t i = 1; i <= reader.count(); ++i) {
    std::string argument = reader.read(i);
    if (contains(argument, "D")) settings.sortKey = FilePackOptions::SortKey::kDate;
    if (contains(argument, "K")) settings.killMissingFiles = true;
    if (contains(argument, "R")) settings.sortDirection = SortDirection::kReverse;
    if (contains(argument, "B:")) settings.selectedFileBase = reader.number(i, "B:", "a base");
  }
}

void readUserOptions(OptionReader& reader) {
  // The day limit is read from the second argument alone; without one, the settings' value stands.
  if (reader.count() < 2) return;
  std::string argument = reader.read(2);
  if (contains(argument, "D:")) reader.settings().dayLimit = reader.number(2, "D:", "days");
}

void readMessageOptions(OptionReader& reader) {
  Settings& settings = reader.settings();
  settings.selectedMessageBase = 0;
  // As with the file options, "MK" works as "M K" does; when "B:" or "D:" comes twice, the later
  // one counts.
  for (std::size_t i = 1; i <= reader.count(); ++i) {
    std::string argument = reader.read(i);
    if (contains(argument, "K")) settings.killPrivateRead = true;
    if (contains(argument, "D:")) settings.dayLimit = reader.number(i, "D:", "days");
    if (contains(argument, "B:")) settings.selectedMessageBase = reader.number(i, "B:", "a base");
  }
}

void readBaseOption(OptionReader& reader) {
  reader.settings().selectedMessageBase = 0;
  // A missing second argument reads as empty text, which leaves the base at 0.
  std::string argument = reader.read(2);
  if (contains(argument, "B:"))
    reader.settings().selectedMessageBase = reader.number(2, "B:", "a base");
}

void readLimitOption(OptionReader& reader) {
  // This number goes through optionNumber, not reader.number, so it never becomes a problem that
  // optionNumberProblem reports.
  std::string argument = reader.read(3);
  if (contains(argument, "D:")) {
    // A signed 16-bit value: 40000 is -25,536 and no count is lowered.
    reader.settings().messageNumberLimit =
        static_cast<std::int16_t>(static_cast<std::uint16_t>(optionNumber(argument, "D:")));
  }
}

Command readCommand(OptionReader& reader) {
  const Command command = commandOf(reader.arguments());
  switch (command) {
    case Command::kPackFileBases:
      readFileOptions(reader);
      break;
    case Command::kPackUserBase:
      readUserOptions(reader);
      break;
    case Command::kPackMessageBases:
      readMessageOptions(reader);
      break;
    case Command::kIndexCommandA:
      readBaseOption(reader);
      break;
    case Command::kIndexCommandX:
      readBaseOption(reader);
      readLimitOption(reader);
      break;
    default:
      break;
  }
  return command;
}

}  // namespace

std::string commandArgument(const std::vector<std::string>& arguments, std::size_t i) {
  // Arguments count from 1, and a place outside the list gives empty text, so callers can ask
  // without testing the count.
  if (i < 1 || i > arguments.size()) return {};
  std::string argument = upperCase(arguments[i - 1]);
  if (argument.size() > kArgumentLength) argument.resize(kArgumentLength);
  return argument;
}

std::int32_t optionNumber(std::string_view currentArgument, std::string_view key) {
  std::size_t at = currentArgument.find(key);
  if (at == std::string_view::npos) return 0;
  // At most five characters behind the key are used: "D:1234567" gives 12345. Text that
  // parseDecimal cannot read counts as 0.
  std::string_view number = currentArgument.substr(at + key.size()).substr(0, kNumberLength);
  return parseDecimal(number).value_or(0);
}

Command commandOf(const std::vector<std::string>& arguments) {
  const std::string first = commandArgument(arguments, 1);
  for (const Letter& letter : kCommandLetters) {
    // The letter may stand anywhere in the argument, so "-m" is M. No arguments, or no known
    // letter, means help.
    if (contains(first, letter.text)) return letter.command;
  }
  return Command::kHelp;
}

std::optional<std::string> optionNumberProblem(const std::vector<std::string>& arguments) {
  // Takes the options of the trial pass, so the caller's settings stay untouched.
  Settings scratch;
  OptionReader reader(arguments, scratch);
  readCommand(reader);
  return reader.problem();
}

Command readCommandLine(const std::vector<std::string>& arguments, Settings& settings) {
  OptionReader reader(arguments, settings);
  // The reader's problem is dropped here; a refused day or base number has already become 0 in the
  // settings.
  return readCommand(reader);
}

}  // namespace voziza
