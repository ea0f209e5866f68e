// Finding a board: the terminal program's directory, the script directory
// and the board's data directory, as the board itself finds them.
//
// The chain: QUARN (or QUARN.EXE on PATH, or the current directory) gives the
// terminal directory; its QUARN.CNF names the script directory; the compiled
// board script ZEPHRANE.KRC there holds the data directory. Every program of
// the project that works on a board finds it here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace voziza {

// The three directories of a board, each ending in "\".
struct BoardDirectories {
  std::string terminal;
  std::string script;
  std::string data;
};

// Follows the chain from QUARN to the data directory. Ends the run with exit
// code 2 when QUARN.CNF cannot be found and 3 when ZEPHRANE.KRC cannot be
// found, after their messages; any other failure is a RuntimeError.
BoardDirectories locateBoard(Platform& platform);

// The steps of the chain, each on its own, for tests.
std::string findTerminalDirectory(Platform& platform);
// The lines of QUARN.CNF: a line ends at LF or CR LF, Ctrl-Z ends the file.
std::vector<std::string> configurationLines(std::string_view contents);
// The script directory named by QUARN.CNF's lines (ends in "\").
std::string scriptDirectoryFrom(const std::vector<std::string>& lines,
                                const std::string& terminalDirectory);
// The data directory held in bytes 15 to 79 of ZEPHRANE.KRC (ends in "\").
std::string dataDirectoryFrom(const std::uint8_t* bytes, std::size_t count);

}  // namespace voziza
