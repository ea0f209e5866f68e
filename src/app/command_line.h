// The command line: one command letter in the first argument, options behind
// it. An argument is upper-cased and cut to its first 10 characters before it
// is looked at, and a test that it contains a text is true wherever in it the
// text stands (FDR, -F and /F all contain F).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pack/settings.h"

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

// Argument i (1-based) upper-cased and cut to 10 characters; empty beyond the last.
std::string commandArgument(const std::vector<std::string>& arguments, std::size_t i);

// The number written behind the key ("B:" or "D:") in the argument: at most
// five characters read as a decimal number, 0 when they are none.
std::int32_t optionNumber(std::string_view currentArgument, std::string_view key);

// The command that the first argument names; the help request when it
// names none. Reads nothing into the settings record.
Command commandOf(const std::vector<std::string>& arguments);

// Reads the command line into the settings record: batchMode, currentItem
// and the options of the command found. Returns the command; a first
// argument without a command letter is the help request.
Command readCommandLine(const std::vector<std::string>& arguments, Settings& settings);

}  // namespace voziza
