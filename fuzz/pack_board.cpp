/*
 * Turns a fuzzer's bytes into a board in memory and a set of options, and those options into a
 * command line. The smallest board is written first, then the option bytes are read, then chunks
 * change entries picked by their index in one table, and the disk's limits come last. The base
 * argument and the base number both come from the same option byte, so that checks and the run
 * agree on the base. The encoder writes the layout that the builder reads, so the two must change
 * together.
 */
#include "pack_board.h"

#include "board/memory_board.h"
#include "store/board_files.h"

namespace voziza::fuzz {

std::string inLowerCase(std::string name) {
  for (char& c : name) {
    // Only A-Z change; digits, dots and backslashes stay, so ZPFILES.2 becomes zpfiles.2.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return name;
}

// The order of the entries is the fuzzers' input format: an entry keeps
// its place, so that the corpus keeps its meaning.
const PackEntry kPackEntries[kNamesPerTable] = {
    {kUserFileName, true},
    {kFileBaseListName, true},
    {kMessageBaseListName, true},
    {kBulletinListName, true},
    {kDoorListName, true},
    {fileEntriesName(1), true},
    {fileEntriesName(2), true},
    {fileEntriesName(3), true},
    {MessageBaseNames(1).headers, true},
    {MessageBaseNames(1).texts, true},
    {MessageBaseNames(1).index, true},
    {MessageBaseNames(2).headers, true},
    {MessageBaseNames(2).texts, true},
    {MessageBaseNames(2).index, true},
    {MessageBaseNames(3).headers, true},
    {MessageBaseNames(3).texts, true},
    {MessageBaseNames(3).index, true},
    {kBoardConfigurationName, true},
    {kUserBackupName, true},
    {mailIndexBackupName(1), true},
    {kHeaderBackupName, true},
    {kTextBackupName, true},
    {kIndexBackupName, true},
    {kNewHeadersName, true},
    {kNewTextsName, true},
    {kFileEntriesBackupName, true},
    {newFileEntriesName(1), true},
    {kOldListName, true},
    {kJournalName, true},
    // A twin of ZPFILES.2 in other letter case, which DOS sees as one name.
    {inLowerCase(fileEntriesName(2)), true},
    {"C:\\FILES\\GAME.ZIP", false},
    // A base number that no list reaches and no pack writes.
    {baseFileName(kMailIndexWord, 0), true},
};

int packEntryIndex(const std::string& name) {
  for (int i = 0; i < kNamesPerTable; ++i) {
    // Letter case counts here: ZPFILES.2 is found at index 6, its lower-case twin at 29.
    if (name == kPackEntries[i].name) return i;
  }
  fail("no pack entry is named " + name);
}

PackOptions buildPackBoard(const std::uint8_t* data, std::size_t size, char command,
                           MemoryFileSystem& files) {
  board::writeMemoryBoard(files);
  InputReader input(data, size);
  PackOptions options;
  options.base = input.option();
  options.days = input.option();
  options.flags = input.option();
  options.freeSpace = input.option();
  // Low byte first: 0x34 then 0x12 give 0x1234. Two statements keep the order of the two reads
  // fixed.
  options.freeSpace = static_cast<std::uint16_t>(options.freeSpace | input.option() << 8);
  while (std::optional<Chunk> chunk = input.chunk()) {
    const PackEntry& entry = kPackEntries[chunk->name];
    std::string path = entry.inDataDirectory ? board::memoryDataPath(files, entry.name)
                                             : files.hostPath(entry.name);
    placeEntry(files, path, *chunk);
  }
  // Comes after the loop because the chunks still have to be placed in this directory.
  if (options.flags & flag::kReadOnly) files.setWritable(board::memoryDataPath(files, ""), false);
  const bool measuresFreeSpace = command == 'U' || command == 'M' || command == 'F';
  // The flag is cleared in the returned options too, so a caller that tests it sees whether the
  // disk really was limited.
  if (!measuresFreeSpace) options.flags &= static_cast<std::uint8_t>(~flag::kLimitDisk);
  // Capacity counts from what the finished board already uses, so this must follow the chunks. A
  // freeSpace of 3 leaves 48 bytes.
  if (options.flags & flag::kLimitDisk)
    files.setCapacity(files.usedBytes() + 16u * options.freeSpace);
  if (options.flags & flag::kBlocks) files.setBlockSize(512);
  return options;
}

std::optional<std::string> baseOption(const PackOptions& options) {
  static const char* const kBases[8] = {nullptr, "B:1", "B:2",    "B:3",
                                        "B:0",   "B:4", "B:1000", "B:70000"};
  // Every byte value picks an entry: 10 gives B:2, and 8 gives no option, as 0 does.
  const char* base = kBases[options.base % 8];
  if (base == nullptr) return std::nullopt;
  return std::string(base);
}

unsigned selectedBase(const PackOptions& options) {
  std::optional<std::string> base = baseOption(options);
  // Drops the "B:" before converting. B:70000 becomes 4464, while B:0 gives 0 just as a missing
  // option does.
  return base ? static_cast<unsigned>(std::stoul(base->substr(2)) % 65536) : 0;
}

std::vector<std::string> commandLine(char command, const PackOptions& options,
                                     const std::optional<std::string>& base) {
  const bool days = options.flags & flag::kDays;
  const std::string dayOption = "D:" + std::to_string(options.days);
  std::vector<std::string> arguments{std::string(1, command)};
  auto add = [&](bool wanted, const std::string& argument) {
    if (wanted) arguments.push_back(argument);
  };
  switch (command) {
    case 'U':
      add(days, dayOption);
      break;
    case 'M':
      add(options.flags & flag::kKill, "K");
      add(days, dayOption);
      // The argument is built before add tests its condition, so value_or is needed where there is
      // no base.
      add(base.has_value(), base.value_or(""));
      break;
    case 'F':
      add(options.flags & flag::kByDate, "D");
      add(options.flags & flag::kReverse, "R");
      add(options.flags & flag::kKill, "K");
      add(base.has_value(), base.value_or(""));
      break;
    case 'A':
      // Unlike M and F, A and X get this argument even without a base, so the D: of X stays in
      // third place.
      arguments.push_back(base.value_or(""));
      break;
    case 'X':
      arguments.push_back(base.value_or(""));
      // The same byte read as signed: 255 gives D:-1, where U and M would get D:255.
      add(days, "D:" + std::to_string(static_cast<std::int8_t>(options.days)));
      break;
    // The remaining commands run on their letter alone, whatever the options say.
    default:
      break;
  }
  return arguments;
}

Bytes encodePackInput(const PackOptions& options, const std::vector<Chunk>& chunks) {
  // The base byte goes out whole, not reduced modulo 8, so reading the input back gives the same
  // byte.
  Bytes input{options.base, options.days, options.flags,
              static_cast<std::uint8_t>(options.freeSpace & 0xFF),
              static_cast<std::uint8_t>(options.freeSpace >> 8)};
  for (const Chunk& chunk : chunks)
    appendChunk(input, chunk);
  return input;
}

}  // namespace voziza::fuzz
