// Writes a board onto the host: a terminal directory with QUARN.CNF, a
// script directory with ZEPHRANE.KRC and a data directory with ZEPHRANE.CFG
// and the data files. The board's root is drive C: (VOZIZA_DRIVE_C=root);
// the standard places are C:\QUARN, C:\QUARN\SCRIPTS and C:\ZEPH\DATA.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "board/board_records.h"

namespace voziza::board {

constexpr const char* kTerminalDirectory = "C:\\QUARN";
constexpr const char* kScriptDirectory = "C:\\QUARN\\SCRIPTS";
constexpr const char* kDataDirectory = "C:\\ZEPH\\DATA";
constexpr std::array<std::uint8_t, 5> kBoardColours = {9, 14, 11, 15, 15};

// A QUARN.CNF as the terminal program writes it, naming the script directory.
std::string quarnConfiguration(std::string_view scriptDirectory = kScriptDirectory);

class BoardWriter {
 public:
  explicit BoardWriter(std::string root) : root_(std::move(root)) {}

  const std::string& root() const { return root_; }
  // The host path of a DOS path on drive C: (C:\ZEPH\DATA -> root/ZEPH/DATA).
  std::string hostPath(std::string_view dosPath) const;
  std::string dataPath(std::string_view name) const;

  // The three start-up files at the standard places (or as given).
  void writeTerminal(const std::string& quarnCnf = quarnConfiguration());
  void writeScript(std::string_view dataDirectory = kDataDirectory,
                   std::string_view scriptDirectory = kScriptDirectory);
  void writeConfiguration(const std::array<std::uint8_t, 5>& colours = kBoardColours);

  void writeDataFile(std::string_view name, const Bytes& bytes) const;
  // Any file on drive C:, for the files a file base lists.
  void writeFile(std::string_view dosPath, const Bytes& bytes) const;

 private:
  std::string root_;
};

// Writes a host file, creating its directories. A failure is a
// std::runtime_error whose text names the path and the reason.
void writeHostFile(const std::string& path, const Bytes& bytes);
Bytes readHostFile(const std::string& path);

}  // namespace voziza::board
