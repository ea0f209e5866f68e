// The byte format the fuzzers read their boards from, and its writer for the
// seed corpus.
//
// An input is a fixed number of option bytes (each target says how many
// and what they mean; those beyond the end read as 0), then chunks: a tag
// byte, a 2-byte little-endian length and that many bytes. A chunk cut short
// by the end of the input takes what there is. The low five bits of the tag
// pick an entry from the target's table of names; the high three say what
// the entry becomes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "testing/memory_file_system.h"

namespace voziza::fuzz {

using Bytes = std::vector<std::uint8_t>;

constexpr int kNamesPerTable = 32;

enum class EntryForm : std::uint8_t {
  kFile = 0,
  kDirectory = 1,  // a directory where a file is wanted; the bytes are ignored
  kAbsent = 2,     // the entry is removed
  kReadOnly = 3,   // a file that cannot be opened for writing
  kUnreadable = 4  // a file that cannot be opened at all
  // 5 to 7 are files, as 0.
};

struct Chunk {
  int name = 0;  // 0 to 31, an index into the target's table
  EntryForm form = EntryForm::kFile;
  Bytes bytes;
};

class InputReader {
 public:
  InputReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  // The next option byte; 0 past the end.
  std::uint8_t option();
  bool atEnd() const { return at_ >= size_; }
  // The next chunk; nothing at the end of the input.
  std::optional<Chunk> chunk();

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

void appendChunk(Bytes& input, const Chunk& chunk);

// Lays the chunk's entry out at a tree path.
void placeEntry(MemoryFileSystem& files, const std::string& treePath, const Chunk& chunk);

// Ends the fuzz run as a finding: prints what went wrong and aborts.
[[noreturn]] void fail(const std::string& what);
inline void require(bool holds, const std::string& what) {
  if (!holds) fail(what);
}

}  // namespace voziza::fuzz
