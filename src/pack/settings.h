// The settings record of a run. Start-up fills it, the command line or the
// menu's dialogs set its options, and the packers read the options and keep
// their counts in it for the totals panel. It lives for the whole run and is
// never stored.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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

struct Settings {
  // Each ends in "\"; a data file's name is the data directory and its name.
  std::string terminalDirectory;
  std::string scriptDirectory;
  std::string dataDirectory;
  ColourSet colours;

  std::uint16_t userCount = 0;
  std::uint16_t fileBaseCount = 0;
  std::uint16_t messageBaseCount = 0;
  std::uint16_t selectedFileBase = 1;     // 0 = all file bases
  std::int32_t fileEntryCount = 0;        // entries of the current file base
  std::uint16_t selectedMessageBase = 1;  // 0 = all message bases
  std::int32_t messageCount = 0;          // messages of the current message base

  std::uint16_t dayLimit = 30;
  std::uint8_t killPrivateRead = 0;   // 1 = drop private messages that were read
  std::uint8_t sortDirection = 1;     // 1 normal, 2 reverse
  std::uint8_t sortByDate = 0;        // 1 = by date, any other value = by name
  std::uint8_t killMissingFiles = 0;  // 1 = drop entries whose file is gone
  std::int16_t messageNumberLimit = 0;

  std::int16_t currentItem = 0;    // the argument, later the record, being handled
  std::uint8_t batchMode = 0;      // 1 = command-line run: nothing waits for a key
  std::uint8_t journalActive = 0;  // 1 = the repair journal marks unfinished work
  // 1 = a list pack has made its list ZPOLD.DAT and not yet deleted it: the
  // repair program finishes or undoes it, as it does for a journal.
  std::uint8_t oldListKept = 0;

  std::string dataFile(std::string_view name) const { return dataDirectory + std::string(name); }
};

}  // namespace voziza
