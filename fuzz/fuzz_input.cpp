/*
 * Reads fuzzer input bytes as options and chunks, writes chunks back in the same format, and lays
 * them out as entries of a memory file system. The reader moves one position forward and never
 * fails: input that ends early gives zeros or shorter chunks.
 */
#include "fuzz_input.h"

#include <cstdio>
#include <cstdlib>

namespace voziza::fuzz {

std::uint8_t InputReader::option() {
  return at_ < size_ ? data_[at_++] : std::uint8_t{0};
}

std::optional<Chunk> InputReader::chunk() {
  if (at_ >= size_) return std::nullopt;
  Chunk chunk;
  const std::uint8_t tag = data_[at_++];
  // A tag of 0x65 is 011 00101 in bits: form 3, name 5.
  chunk.name = tag & (kNamesPerTable - 1);
  const int form = tag >> 5;
  chunk.form = form <= 4 ? static_cast<EntryForm>(form) : EntryForm::kFile;
  std::size_t length = option();
  length |= std::size_t{option()} << 8;
  if (length > size_ - at_) length = size_ - at_;
  chunk.bytes.assign(data_ + at_, data_ + at_ + length);
  at_ += length;
  return chunk;
}

void appendChunk(Bytes& input, const Chunk& chunk) {
  // The inverse of chunk(): name must be below 32 and the length at most 65535 to be read back
  // unchanged.
  input.push_back(static_cast<std::uint8_t>((static_cast<int>(chunk.form) << 5) | chunk.name));
  input.push_back(static_cast<std::uint8_t>(chunk.bytes.size() & 0xFF));
  input.push_back(static_cast<std::uint8_t>(chunk.bytes.size() >> 8));
  input.insert(input.end(), chunk.bytes.begin(), chunk.bytes.end());
}

void placeEntry(MemoryFileSystem& files, const std::string& treePath, const Chunk& chunk) {
  // Clears the path first, so a later chunk for the same name replaces an earlier one.
  files.removeEntry(treePath);
  switch (chunk.form) {
    case EntryForm::kAbsent:
      return;
    case EntryForm::kDirectory:
      files.makeDirectory(treePath);
      return;
    default:
      files.writeFile(treePath, chunk.bytes);
      files.setWritable(treePath, chunk.form != EntryForm::kReadOnly);
      files.setReadable(treePath, chunk.form != EntryForm::kUnreadable);
  }
}

void fail(const std::string& what) {
  std::fprintf(stderr, "voziza fuzz finding: %s\n", what.c_str());
  std::abort();
}

}  // namespace voziza::fuzz
