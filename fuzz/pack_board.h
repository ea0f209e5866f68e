// The board of the pack fuzzers: the smallest board that starts, changed by
// the fuzzer's bytes, and the command line the options ask for.
//
// Option bytes, in order:
//   0  the base: by its value modulo 8, no "B:" option (0), B:1 to B:3
//      (1 to 3), B:0, B:4 (a base the lists do not count), B:1000 (no DOS
//      name) or B:70000 (kept modulo 65,536);
//   1  the number behind "D:", when flag kDays is set (command X reads it
//      as a signed byte, so that it can be negative);
//   2  flags (below);
//   3-4  with kLimitDisk, the free space of the disk in units of 16 bytes
//        (for U, M and F, which measure it first; the other commands check
//        no free space, and a disk that fills up under them is left to the
//        tests of failing operations and the repair program).
// Then chunks (fuzz_input.h) whose names are those of kPackEntries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "testing/memory_file_system.h"

namespace voziza::fuzz {

namespace flag {
constexpr std::uint8_t kKill = 1;       // "K": kill read private messages, files not found
constexpr std::uint8_t kByDate = 2;     // "D" of command F
constexpr std::uint8_t kReverse = 4;    // "R" of command F
constexpr std::uint8_t kDays = 8;       // a "D:" option
constexpr std::uint8_t kReadOnly = 16;  // the data directory is read-only
constexpr std::uint8_t kLimitDisk = 32;
constexpr std::uint8_t kBlocks = 64;  // the disk reports 512-byte blocks (else it counts bytes)
}  // namespace flag

constexpr int kPackOptionBytes = 5;

struct PackOptions {
  std::uint8_t base = 0;
  std::uint8_t days = 0;
  std::uint8_t flags = 0;
  std::uint16_t freeSpace = 0;  // units of 16 bytes
};

// The entries a chunk can name: data files, leftover work files, a twin in
// other letter case and a file that file entries can point at.
struct PackEntry {
  std::string name;
  bool inDataDirectory;  // else a DOS path of its own
};
extern const PackEntry kPackEntries[kNamesPerTable];
// The name with A-Z as a-z: a name that DOS cannot tell from it.
std::string inLowerCase(std::string name);
// The index of a name in kPackEntries.
int packEntryIndex(const std::string& name);

// Writes the board for `command` into the memory file system and returns
// the options.
PackOptions buildPackBoard(const std::uint8_t* data, std::size_t size, char command,
                           MemoryFileSystem& files);

// The "B:" option the base byte asks for, if any.
std::optional<std::string> baseOption(const PackOptions& options);
// The base number that option gives the settings, modulo 65,536; 0 without
// one (for M and F: every base).
unsigned selectedBase(const PackOptions& options);
// The command line of `command` (U, M, F, B, D, K, L, H, A or X) with the
// options; `base` replaces the option's "B:" argument when given.
std::vector<std::string> commandLine(char command, const PackOptions& options,
                                     const std::optional<std::string>& base);

Bytes encodePackInput(const PackOptions& options, const std::vector<Chunk>& chunks);

}  // namespace voziza::fuzz
