#include "pack_board.h"

#include "board/memory_board.h"

namespace voziza::fuzz {

const PackEntry kPackEntries[kNamesPerTable] = {
    {"ZPUSER.DAT", true},
    {"ZPFBASE.DAT", true},
    {"ZPMBASE.DAT", true},
    {"ZPBLTS.DAT", true},
    {"ZPDOORS.DAT", true},
    {"ZPFILES.1", true},
    {"ZPFILES.2", true},
    {"ZPFILES.3", true},
    {"ZPHEADER.1", true},
    {"ZPMSG.1", true},
    {"ZPINDEX.1", true},
    {"ZPHEADER.2", true},
    {"ZPMSG.2", true},
    {"ZPINDEX.2", true},
    {"ZPHEADER.3", true},
    {"ZPMSG.3", true},
    {"ZPINDEX.3", true},
    {"ZEPHRANE.CFG", true},
    {"USER.REP", true},
    {"INDEX1.REP", true},
    {"HEADER.REP", true},
    {"MSG.REP", true},
    {"INDEX.REP", true},
    {"HEADER.DAT", true},
    {"MSG.DAT", true},
    {"FILES.REP", true},
    {"ZPFILESN.1", true},
    {"ZPOLD.DAT", true},
    {"VUROZURI.DAT", true},
    {"zpfiles.2", true},
    {"C:\\FILES\\GAME.ZIP", false},
    {"ZPINDEX.0", true},
};

int packEntryIndex(const std::string& name) {
  for (int i = 0; i < kNamesPerTable; ++i) {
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
  options.freeSpace = static_cast<std::uint16_t>(options.freeSpace | input.option() << 8);
  while (std::optional<Chunk> chunk = input.chunk()) {
    const PackEntry& entry = kPackEntries[chunk->name];
    std::string path = entry.inDataDirectory ? board::memoryDataPath(files, entry.name)
                                             : files.hostPath(entry.name);
    placeEntry(files, path, *chunk);
  }
  if (options.flags & flag::kReadOnly) files.setWritable(board::memoryDataPath(files, ""), false);
  const bool measuresFreeSpace = command == 'U' || command == 'M' || command == 'F';
  if (!measuresFreeSpace) options.flags &= static_cast<std::uint8_t>(~flag::kLimitDisk);
  if (options.flags & flag::kLimitDisk)
    files.setCapacity(files.usedBytes() + 16u * options.freeSpace);
  if (options.flags & flag::kBlocks) files.setBlockSize(512);
  return options;
}

std::optional<std::string> baseOption(const PackOptions& options) {
  static const char* const kBases[8] = {nullptr, "B:1", "B:2",    "B:3",
                                        "B:0",   "B:4", "B:1000", "B:70000"};
  const char* base = kBases[options.base % 8];
  if (base == nullptr) return std::nullopt;
  return std::string(base);
}

unsigned selectedBase(const PackOptions& options) {
  std::optional<std::string> base = baseOption(options);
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
      add(base.has_value(), base.value_or(""));
      break;
    case 'F':
      add(options.flags & flag::kByDate, "D");
      add(options.flags & flag::kReverse, "R");
      add(options.flags & flag::kKill, "K");
      add(base.has_value(), base.value_or(""));
      break;
    case 'A':
      arguments.push_back(base.value_or(""));
      break;
    case 'X':
      arguments.push_back(base.value_or(""));
      add(days, "D:" + std::to_string(static_cast<std::int8_t>(options.days)));
      break;
    default:
      break;
  }
  return arguments;
}

Bytes encodePackInput(const PackOptions& options, const std::vector<Chunk>& chunks) {
  Bytes input{options.base, options.days, options.flags,
              static_cast<std::uint8_t>(options.freeSpace & 0xFF),
              static_cast<std::uint8_t>(options.freeSpace >> 8)};
  for (const Chunk& chunk : chunks)
    appendChunk(input, chunk);
  return input;
}

}  // namespace voziza::fuzz
