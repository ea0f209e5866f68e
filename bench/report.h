// The figures of the benchmark and the table it prints.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace voziza::bench {

// One timed run: the pack and the copy of the same files, one after the other
// on the same fresh board.
struct RunPair {
  double packSeconds = 0;
  double copySeconds = 0;
  double packCpuSeconds = 0;  // of packSeconds, the time the pack computed
  long packPeakKb = 0;
};

// A row of the table: one pack on one size of board.
struct Row {
  std::string pack;
  std::string size;
  int records = 0;
  std::string unit;
  std::vector<RunPair> runs;
};

double median(std::vector<double> values);

// Prints the rows as a Markdown table: the median pack time and the median
// CPU time within it, the median copy time, the median of the ratios taken
// run by run, the median peak memory of the pack, and how the pack's median
// time grew from the row before it (when that row is the same pack on the
// next smaller board).
void printTable(std::ostream& out, const std::vector<Row>& rows);

}  // namespace voziza::bench
