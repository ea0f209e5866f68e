#include "frame/startup.h"

#include "platform/termination.h"
#include "store/board_files.h"
#include "store/record_file.h"

namespace voziza {
namespace {

// The five colours of the colour set, each in the first byte of two.
constexpr std::size_t kColourBytes = 10;
constexpr std::uint64_t kColourOffset = kBoardConfigurationLength - kColourBytes;

void readColourSet(Platform& platform, Settings& settings) {
  RecordFile configuration = RecordFile::open(
      platform.files, settings.dataFile(kBoardConfigurationName), OpenMode::kReadOnly);
  std::uint8_t bytes[kColourBytes];
  configuration.read(kColourOffset, bytes, kColourBytes);
  configuration.close();
  if (platform.screen.monochrome()) {
    settings.colours = ColourSet{7, 7, 7, 15, 7, 0};
    return;
  }
  auto foreground = [&](int i) { return static_cast<std::uint8_t>(bytes[2 * i] & 0x0F); };
  settings.colours =
      ColourSet{foreground(0), foreground(1), foreground(2), foreground(3), foreground(4), 0};
}

std::uint16_t recordCountOf(Platform& platform, const std::string& path) {
  RecordFile file = RecordFile::open(platform.files, path, OpenMode::kReadOnly);
  std::uint16_t count = file.readRecordCount();
  file.close();
  return count;
}

}  // namespace

void refreshFirstBaseCounts(Platform& platform, Settings& settings) {
  settings.selectedFileBase = 1;
  settings.fileEntryCount = recordCountOf(platform, settings.dataFile(fileEntriesName(1)));
  settings.selectedMessageBase = 1;
  settings.messageCount = recordCountOf(platform, settings.dataFile(MessageBaseNames(1).headers));
}

void startUp(Platform& platform, Settings& settings,
             const std::function<void(const std::string& dataDirectory)>& beforeDataFiles) {
  settings.journalActive = 0;
  settings.batchMode = 0;
  platform.screen.setCursorShape(CursorShape::kNormal);

  BoardDirectories directories = locateBoard(platform);
  settings.terminalDirectory = directories.terminal;
  settings.scriptDirectory = directories.script;
  settings.dataDirectory = directories.data;
  if (beforeDataFiles) beforeDataFiles(settings.dataDirectory);

  readColourSet(platform, settings);
  settings.userCount = recordCountOf(platform, settings.dataFile(kUserFileName));
  settings.fileBaseCount = recordCountOf(platform, settings.dataFile(kFileBaseListName));
  settings.messageBaseCount = recordCountOf(platform, settings.dataFile(kMessageBaseListName));
  refreshFirstBaseCounts(platform, settings);
  settings.dayLimit = 30;
  settings.killPrivateRead = 0;
  settings.sortDirection = 1;
  settings.sortByDate = 0;
}

}  // namespace voziza
