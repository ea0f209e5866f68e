// What a run knows of its board and what the sysop chose for it.
//
// Start-up fills the board's facts (BoardFacts: its directories, colours and
// record counts) and the options' defaults; the command line or the menu's
// dialogs then set the options. A pack never reads this record: where a pack
// is started (the command line's dispatch, the menu) its options are taken
// from here once and handed to it as arguments, with the base it packs. It
// lives for the whole run and is never stored.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "pack/file/file_pack_options.h"

namespace voziza {

// Five foreground colours (0 to 15), always on background 0.
struct ColourSet {
  std::uint8_t frame = 7;
  std::uint8_t title = 7;
  std::uint8_t label = 7;
  std::uint8_t spare = 15;  // read and kept; nothing is drawn in it
  std::uint8_t value = 7;
  std::uint8_t background = 0;
  bool operator==(const ColourSet&) const = default;
};

// The record counts of file base 1 and message base 1 (ZPFILES.1 and
// ZPHEADER.1), which the totals panel shows between packs.
struct FirstBaseCounts {
  std::uint16_t fileEntries = 0;
  std::uint16_t messages = 0;
};

// What start-up finds of the board; nothing changes it during the run.
struct BoardFacts {
  // Each ends in "\"; a data file's name is the data directory and its name.
  std::string terminalDirectory;
  std::string scriptDirectory;
  std::string dataDirectory;
  ColourSet colours;

  std::uint16_t userCount = 0;         // of ZPUSER.DAT
  std::uint16_t fileBaseCount = 0;     // of ZPFBASE.DAT
  std::uint16_t messageBaseCount = 0;  // of ZPMBASE.DAT
  FirstBaseCounts firstBases;

  std::string dataFile(std::string_view name) const { return dataDirectory + std::string(name); }
};

enum class SortDirection : std::uint8_t { kNormal, kReverse };

// The board's facts and, beside them, what the sysop chose.
struct Settings : BoardFacts {
  std::uint16_t selectedFileBase = 1;     // 0 = all file bases
  std::uint16_t selectedMessageBase = 1;  // 0 = all message bases

  std::uint16_t dayLimit = 30;
  bool killPrivateRead = false;  // drop private messages that were read
  SortDirection sortDirection = SortDirection::kNormal;
  // Nothing until the command line or the menu's dialog chose: the pack then
  // sorts by name, and the dialog starts on Date.
  std::optional<FilePackOptions::SortKey> sortKey;
  bool killMissingFiles = false;  // drop entries whose file is gone
  std::int16_t messageNumberLimit = 0;
};

}  // namespace voziza
