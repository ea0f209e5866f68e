// A board held in a MemoryFileSystem, for runs that never touch the host
// (the fuzzers and the tests of bad input): the start-up files at the
// standard places of drive C: and the data files given. Where drive C: lies
// in the memory tree is the file system's own drive mapping.
#pragma once

#include <map>
#include <string>

#include "board/board_records.h"
#include "testing/memory_file_system.h"

namespace voziza::board {

// The files of the data directory, by name.
using DataFiles = std::map<std::string, Bytes>;

// The data files of the smallest board that starts: ZEPHRANE.CFG with the
// board's colours, no users, one empty file base and one empty message base.
DataFiles minimalDataFiles();

// Writes QUARN.CNF and QUARN.EXE in C:\QUARN, ZEPHRANE.KRC naming
// C:\ZEPH\DATA in C:\QUARN\SCRIPTS, and the data files in C:\ZEPH\DATA.
void writeMemoryBoard(MemoryFileSystem& files, const DataFiles& dataFiles = minimalDataFiles());

// The tree path of a file of the data directory, the name spelled as given.
std::string memoryDataPath(MemoryFileSystem& files, const std::string& name);

}  // namespace voziza::board
