/*
 * Lays out a board in a MemoryFileSystem, using the same record builders as the host writer. DOS
 * paths go through the file system's own hostPath before a write. The start-up files are fixed,
 * while the data files come from the caller's map, for which minimalDataFiles gives a small
 * working set.
 */
#include "board/memory_board.h"

#include "board/board_writer.h"

namespace voziza::board {
namespace {

void writeAt(MemoryFileSystem& files, const std::string& dosPath, const Bytes& bytes) {
  files.writeFile(files.hostPath(dosPath), bytes);
}

}  // namespace

DataFiles minimalDataFiles() {
  MessageBaseFiles messages = messageBase({});
  // The two lists name one base each, so the numbered files of base 1 are here too, with a count
  // of 0 or no bytes at all.
  return {
      {"ZEPHRANE.CFG", boardConfiguration(kBoardColours)},
      {"ZPUSER.DAT", userFile({})},
      {"ZPFBASE.DAT", recordFile(kListRecordSize, {fileBaseRecord("", "Area 1")})},
      {"ZPMBASE.DAT", recordFile(kListRecordSize, {messageBaseRecord("", "", "Base 1")})},
      {"ZPFILES.1", fileEntries({})},
      {"ZPHEADER.1", messages.headers},
      {"ZPMSG.1", messages.texts},
      {"ZPINDEX.1", mailIndex({})},
  };
}

void writeMemoryBoard(MemoryFileSystem& files, const DataFiles& dataFiles) {
  const std::string terminal = kTerminalDirectory;
  const std::string configuration = quarnConfiguration();
  writeAt(files, terminal + "\\QUARN.CNF", Bytes(configuration.begin(), configuration.end()));
  writeAt(files, terminal + "\\QUARN.EXE", Bytes{'M', 'Z'});
  writeAt(files, std::string(kScriptDirectory) + "\\ZEPHRANE.KRC", compiledScript(kDataDirectory));
  // Made on its own so that the directory exists even when dataFiles is empty.
  files.makeDirectory(files.hostPath(kDataDirectory));
  for (const auto& [name, bytes] : dataFiles)
    files.writeFile(memoryDataPath(files, name), bytes);
}

std::string memoryDataPath(MemoryFileSystem& files, const std::string& name) {
  // The name as it stands, so that a test can lay out twins that differ in letter case.
  return files.hostPath(kDataDirectory) + "/" + name;
}

}  // namespace voziza::board
