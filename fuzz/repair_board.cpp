/*
 * Turns the fuzzer's bytes into a RepairInput and back, and derives from it the board, the command
 * to interrupt and the arguments of the repair. Reading takes five option bytes and then chunks
 * until the reader yields no more; encoding writes the same order, so the two must change
 * together. The chunks reach the board in writeRepairBoard or, with kDamageAfter, through the
 * caller's later call of layOutChunks. Command and list bytes are reduced by a modulo where they
 * are used, so every value selects something.
 */
#include "repair_board.h"

#include "board/memory_board.h"
#include "pack_board.h"
#include "store/board_files.h"

namespace voziza::fuzz {
namespace {

// Indexed by input.list % 4 in repairArguments: a list byte of 6 gives entry 2, the file base
// list. Another order would change what a saved input asks for.
const char* const kLists[] = {kBulletinListName, kDoorListName, kFileBaseListName,
                              kMessageBaseListName};

}  // namespace

// The order of the entries is the fuzzer's input format: an entry keeps its
// place, so that the corpus keeps its meaning.
const std::string kRepairEntries[kNamesPerTable] = {
    kUserFileName,
    kFileBaseListName,
    kMessageBaseListName,
    kBulletinListName,
    kDoorListName,
    kOldListName,
    fileEntriesName(1),
    fileEntriesName(2),
    fileEntriesName(3),
    fileEntriesName(4),
    MessageBaseNames(1).headers,
    MessageBaseNames(1).texts,
    MessageBaseNames(1).index,
    MessageBaseNames(2).headers,
    MessageBaseNames(2).texts,
    MessageBaseNames(2).index,
    MessageBaseNames(3).headers,
    MessageBaseNames(3).texts,
    MessageBaseNames(3).index,
    kJournalName,
    kMailIndexUndoName,
    kUserBackupName,
    mailIndexBackupName(1),
    mailIndexBackupName(2),
    kHeaderBackupName,
    kTextBackupName,
    kIndexBackupName,
    kNewHeadersName,
    kNewTextsName,
    kFileEntriesBackupName,
    newFileEntriesName(1),
    // A twin of ZPFILES.2 in other letter case, which DOS sees as one name.
    inLowerCase(fileEntriesName(2)),
};

int repairEntryIndex(const std::string& name) {
  for (int i = 0; i < kNamesPerTable; ++i) {
    if (name == kRepairEntries[i]) return i;
  }
  fail("no repair entry is named " + name);
}

RepairInput readRepairInput(const std::uint8_t* data, std::size_t size) {
  InputReader reader(data, size);
  RepairInput input;
  input.command = reader.option();
  input.operation = reader.option();
  // The low byte comes first, so 0x34 then 0x12 gives 0x1234. The two reads are separate
  // statements because C++ does not fix the order of two calls within one such expression.
  input.operation = static_cast<std::uint16_t>(input.operation | reader.option() << 8);
  input.flags = reader.option();
  input.list = reader.option();
  while (std::optional<Chunk> chunk = reader.chunk())
    input.chunks.push_back(std::move(*chunk));
  return input;
}

Bytes encodeRepairInput(const RepairInput& input) {
  Bytes bytes{input.command, static_cast<std::uint8_t>(input.operation & 0xFF),
              static_cast<std::uint8_t>(input.operation >> 8), input.flags, input.list};
  for (const Chunk& chunk : input.chunks)
    appendChunk(bytes, chunk);
  return bytes;
}

void layOutChunks(MemoryFileSystem& files, const std::vector<Chunk>& chunks) {
  for (const Chunk& chunk : chunks)
    placeEntry(files, board::memoryDataPath(files, kRepairEntries[chunk.name]), chunk);
}

void writeRepairBoard(MemoryFileSystem& files, const RepairInput& input) {
  board::writeMemoryBoard(files);
  if (!(input.flags & repair_flag::kDamageAfter)) layOutChunks(files, input.chunks);
}

std::optional<std::vector<std::string>> interruptedCommand(const RepairInput& input) {
  // A command byte of 15 gives 15 % 11 = 4, the B command. Positions 4 to 7 must stay in step with
  // the cases of listOfCommand.
  static const std::vector<std::string> kCommands[kInterruptedCommands] = {
      {},    {"U"}, {"M", "B:1"}, {"F", "B:1"},       {"B"}, {"D"}, {"K"},
      {"L"}, {"H"}, {"A", "B:1"}, {"X", "B:1", "D:3"}};
  const std::vector<std::string>& command = kCommands[input.command % kInterruptedCommands];
  if (command.empty()) return std::nullopt;
  return command;
}

std::optional<std::string> listOfCommand(const RepairInput& input) {
  switch (input.command % kInterruptedCommands) {
    case 4:
      return kBulletinListName;
    case 5:
      return kDoorListName;
    case 6:
      return kFileBaseListName;
    case 7:
      return kMessageBaseListName;
    default:
      return std::nullopt;
  }
}

std::vector<std::string> repairArguments(const RepairInput& input, bool dryRun) {
  std::vector<std::string> arguments;
  if (dryRun) arguments.push_back("--dry-run");
  // Without dryRun the list name is element 1, where the fuzz target reads it to compare it with
  // the interrupted command's list.
  if (input.flags & repair_flag::kListOption) {
    arguments.push_back("--list");
    arguments.push_back(kLists[input.list % 4]);
  }
  return arguments;
}

}  // namespace voziza::fuzz
