/*
 * Fills the settings record at the start of a run. The directories come first, because the path of
 * each data file is built from the data directory stored in the record. Then the caller's hook
 * runs, then the colours and record counts are read from files opened read-only and closed again
 * at once, and last the options get their defaults.
 */
#include "frame/startup.h"

#include "platform/termination.h"
#include "store/board_files.h"
#include "store/record_file.h"

namespace voziza {
namespace {

// The five colours of the colour set, each in the first byte of two.
constexpr std::size_t kColourBytes = 10;
constexpr std::uint64_t kColourOffset = kBoardConfigurationLength - kColourBytes;

void readColourSet(Platform& platform, BoardFacts& board) {
  RecordFile configuration = RecordFile::open(
      platform.files, board.dataFile(kBoardConfigurationName), OpenMode::kReadOnly);
  std::uint8_t bytes[kColourBytes];
  configuration.read(kColourOffset, bytes, kColourBytes);
  configuration.close();
  // The configuration has been read by now on either kind of screen; a monochrome one just puts
  // fixed values in place of what was read.
  if (platform.screen.monochrome()) {
    board.colours = ColourSet{7, 7, 7, 15, 7, 0};
    return;
  }
  // Colour i lies in byte 2 * i of the ten, so the five come from file bytes 197, 199, 201, 203
  // and 205. The mask keeps the low four bits: 0x1E gives 14.
  auto foreground = [&](int i) { return static_cast<std::uint8_t>(bytes[2 * i] & 0x0F); };
  board.colours =
      ColourSet{foreground(0), foreground(1), foreground(2), foreground(3), foreground(4), 0};
}

std::uint16_t recordCountOf(Platform& platform, const std::string& path) {
  RecordFile file = RecordFile::open(platform.files, path, OpenMode::kReadOnly);
  std::uint16_t count = file.readRecordCount();
  file.close();
  return count;
}

}  // namespace

FirstBaseCounts readFirstBaseCounts(Platform& platform, const BoardFacts& board) {
  FirstBaseCounts counts;
  counts.fileEntries = recordCountOf(platform, board.dataFile(fileEntriesName(1)));
  counts.messages = recordCountOf(platform, board.dataFile(MessageBaseNames(1).headers));
  return counts;
}

void startUp(Platform& platform, Settings& settings,
             const std::function<void(const std::string& dataDirectory)>& beforeDataFiles) {
  platform.screen.setCursorShape(CursorShape::kNormal);

  BoardDirectories directories = locateBoard(platform);
  settings.terminalDirectory = directories.terminal;
  settings.scriptDirectory = directories.script;
  settings.dataDirectory = directories.data;
  // A hook that throws, as lockDataDirectory does when another program holds the lock, leaves here
  // before a data file is opened. The test is needed because calling an empty std::function
  // throws.
  if (beforeDataFiles) beforeDataFiles(settings.dataDirectory);

  readColourSet(platform, settings);
  settings.userCount = recordCountOf(platform, settings.dataFile(kUserFileName));
  settings.fileBaseCount = recordCountOf(platform, settings.dataFile(kFileBaseListName));
  settings.messageBaseCount = recordCountOf(platform, settings.dataFile(kMessageBaseListName));
  settings.firstBases = readFirstBaseCounts(platform, settings);
  // Base 1 is also the base whose counts were just read into firstBases. These defaults have to be
  // in place before readCommandLine stores its options, or they would overwrite them.
  settings.selectedFileBase = 1;
  settings.selectedMessageBase = 1;
  settings.dayLimit = 30;
  settings.killPrivateRead = false;
  settings.sortDirection = SortDirection::kNormal;
  settings.sortKey.reset();
}

}  // namespace voziza
