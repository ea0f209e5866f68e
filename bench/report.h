// The figures of the benchmark and the table it prints.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

namespace voziza::bench {

// One timed run: the pack, and the limit of the same work, one after the
// other on the same fresh board.
struct RunPair {
  double packSeconds = 0;
  double limitSeconds = 0;    // the copy, and the limit program where there is one
  double packCpuSeconds = 0;  // of packSeconds, the time the pack computed
  long packPeakKb = 0;
};

// What a pack's limit does on one board, for the line that judges the pack.
struct LimitWork {
  std::vector<std::string> files;  // copied and flushed, then their directory
  std::size_t stats = 0;
  std::size_t renames = 0;
  std::size_t erasures = 0;
};

// A row of the table: one pack on one size of board.
struct Row {
  std::string pack;
  std::string size;
  int records = 0;
  std::string unit;
  LimitWork limitWork;
  std::vector<RunPair> runs;
};

// A pack meets its goal when it takes at most this many times its limit.
constexpr double kGoalRatio = 1.5;

double median(std::vector<double> values);

// Prints the rows as a Markdown table: the median pack time and the median
// CPU time within it, the median limit time, the median of the ratios taken
// run by run, the median peak memory of the pack, and how the pack's median
// time grew from the row before it (when that row is the same pack on the
// next smaller board).
void printTable(std::ostream& out, const std::vector<Row>& rows);

// A heading and one line for every pack measured on the board of size
// `goalSize`: its ratio there, whether that is within kGoalRatio, and what
// its limit does. Nothing when no pack was measured on that board.
void printVerdicts(std::ostream& out, const std::vector<Row>& rows, const std::string& goalSize);

}  // namespace voziza::bench
