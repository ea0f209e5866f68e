// The board of the repair fuzzer: the smallest board that starts, changed
// by the fuzzer's bytes, and what happens to it before vurozuri runs.
//
// Option bytes, in order:
//   0    the command that is interrupted first, by its value modulo 11:
//        none (0), U, M B:1, F B:1, B, D, K, L, H, A B:1, X B:1 D:3;
//   1-2  the operation at which it is interrupted, modulo the number of
//        file operations of a clean run of it (little-endian);
//   3    flags (below);
//   4    with kListOption, the list that --list names: ZPBLTS.DAT,
//        ZPDOORS.DAT, ZPFBASE.DAT or ZPMBASE.DAT by its value modulo 4.
// Then chunks (fuzz_input.h) whose names are those of kRepairEntries: the
// data files, every backup and work file of the packs, the journal, the old
// list and a twin. They are laid out before the interrupted run, or after
// it with kDamageAfter.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "testing/memory_file_system.h"

namespace voziza::fuzz {

namespace repair_flag {
constexpr std::uint8_t kCutOff =
    1;  // the interruption cuts the run off: every later operation fails too
constexpr std::uint8_t kDamageAfter = 2;  // the chunks are laid out after the interrupted run
constexpr std::uint8_t kDryRunFirst = 4;  // vurozuri --dry-run runs first
constexpr std::uint8_t kListOption = 8;   // vurozuri is given --list
constexpr std::uint8_t kReadOnly = 16;    // then the data directory is read-only
}  // namespace repair_flag

constexpr int kRepairOptionBytes = 5;
constexpr int kInterruptedCommands = 11;

struct RepairInput {
  std::uint8_t command = 0;
  std::uint16_t operation = 0;
  std::uint8_t flags = 0;
  std::uint8_t list = 0;
  std::vector<Chunk> chunks;
};

// The names a chunk can give, all in the data directory.
extern const std::string kRepairEntries[kNamesPerTable];
int repairEntryIndex(const std::string& name);

RepairInput readRepairInput(const std::uint8_t* data, std::size_t size);
Bytes encodeRepairInput(const RepairInput& input);

// The smallest board that starts, with the input's chunks laid out.
void writeRepairBoard(MemoryFileSystem& files, const RepairInput& input);
void layOutChunks(MemoryFileSystem& files, const std::vector<Chunk>& chunks);

// The command line of the interrupted command, and the list it packs (for
// B, D, K and L); nothing for none.
std::optional<std::vector<std::string>> interruptedCommand(const RepairInput& input);
std::optional<std::string> listOfCommand(const RepairInput& input);
// vurozuri's arguments: --list as the options ask.
std::vector<std::string> repairArguments(const RepairInput& input, bool dryRun);

}  // namespace voziza::fuzz
