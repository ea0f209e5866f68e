// The command line: one command letter in the first argument, options behind
// it. An argument is upper-cased and cut to its first 10 characters before it
// is looked at, and a test that it contains a text is true wherever in it the
// text stands (FDR, -F and /F all contain F).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pack/settings.h"
#include "store/board_files.h"

namespace voziza {

// The commands, in the order their letters are tested.
enum class Command {
  kHelp,                 // ?
  kPackFileBases,        // F
  kPackUserBase,         // U
  kPackBulletinList,     // B
  kPackDoorList,         // D
  kPackFileBaseList,     // K
  kPackMessageBaseList,  // L
  kIndexCommandH,        // H
  kPackMessageBases,     // M
  kIndexCommandA,        // A
  kIndexCommandX,        // X
};

// The command's letter on the command line: "U", "M", "F", "?" ...
std::string_view commandLetter(Command command);

// Argument i (1-based) upper-cased and cut to 10 characters; empty beyond the last.
std::string commandArgument(const std::vector<std::string>& arguments, std::size_t i);

// The number written behind the key ("B:" or "D:") in the argument: at most
// five characters read as a decimal number, 0 when they are none. X reads
// its message number limit so.
std::int32_t optionNumber(std::string_view currentArgument, std::string_view key);

// The command that the first argument names; the help request when it
// names none. Reads nothing into the settings record.
Command commandOf(const std::vector<std::string>& arguments);

// The largest day count or base number a command line can give: record
// numbers and counts are signed 16-bit on the board.
constexpr std::uint16_t kLargestOptionNumber = kMostRecords;

// The first number behind "B:" or "D:" that the command of this command line
// reads and cannot take, as a clause such as "D:60d is not a number of days
// from 0 to 32767"; nothing when every number it reads is good. F, U, M, A
// and X (for its base) read a number as everything behind the key to the end
// of the argument, also past its tenth character, and take it only when that
// is one to five decimal digits from 0 to 32,767: D:60d, D:, B:2x, D:-1 and
// D:99999 are none. The key itself counts only within the first ten
// characters, and options a command does not read are not looked at
// (U X D:abc). X's message number limit keeps its signed 16-bit reading.
std::optional<std::string> optionNumberProblem(const std::vector<std::string>& arguments);

// Reads the options of the command found into the settings record and
// returns the command; a first argument without a command letter is the
// help request. A command line with an optionNumberProblem is refused before
// this; a number it cannot take reads as 0 here.
Command readCommandLine(const std::vector<std::string>& arguments, Settings& settings);

}  // namespace voziza
