// The work of the limit programs, planned beforehand by voziza-bench-plan so
// that reading the board is not part of what is timed: a list of host paths
// to stat, or a list of base files to rename or erase. Both are text files
// of one item a line.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace voziza::bench {

// One base file that a list pack moves to a new number (`to` set) or erases
// (`to` empty). Names are relative to the data directory.
struct BaseFileMove {
  std::string from;
  std::string to;
};

// Each throws std::runtime_error when the file cannot be written or read, or
// holds a line it does not understand.
void writePathList(const std::filesystem::path& file, const std::vector<std::string>& paths);
std::vector<std::string> readPathList(const std::filesystem::path& file);
void writeMoveList(const std::filesystem::path& file, const std::vector<BaseFileMove>& moves);
std::vector<BaseFileMove> readMoveList(const std::filesystem::path& file);

// What a list holds, counted a line at a time without keeping it: the
// driver stays small, since a child's peak memory starts from its parent's.
std::size_t countPaths(const std::filesystem::path& file);
struct MoveCounts {
  std::size_t renames = 0;
  std::size_t erasures = 0;
};
MoveCounts countMoves(const std::filesystem::path& file);

}  // namespace voziza::bench
