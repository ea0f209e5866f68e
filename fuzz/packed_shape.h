// What the files of a successful pack must look like, read from their bytes
// alone: the lengths their counts give, no record marked deleted, the order
// the pack sorts in, mail indexes with one entry per user, texts back to
// back. The pack fuzzers hold every run that ends with exit code 0 to it.
#pragma once

#include <string>
#include <vector>

#include "pack_board.h"
#include "testing/memory_file_system.h"

namespace voziza::fuzz {

// The files of the data directory by name, after the run.
using DataDirectory = std::map<std::string, Bytes>;

DataDirectory dataDirectoryOf(const MemoryFileSystem::Snapshot& snapshot);

// `bases` are the message or file bases the run packed (for M and F).
void checkPackedShape(char command, const PackOptions& options, const std::vector<unsigned>& bases,
                      const DataDirectory& files);

}  // namespace voziza::fuzz
