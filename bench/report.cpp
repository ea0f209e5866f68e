/*
 * Turns the timed runs of each row into a Markdown table and a list of verdicts. medianOf takes
 * one number from every run of a row and reduces them with median, and the small helpers put the
 * results into words. Both printers get the ratio from ratioToLimit, so a pack shows the same
 * figure in both. The order of the rows matters to printTable, which compares a row with the one
 * before it.
 */
#include "report.h"

#include <algorithm>
#include <cstdio>

namespace voziza::bench {
namespace {

// 32767 -> "32,767"
std::string grouped(long number) {
  std::string digits = std::to_string(number);
  // Works from the right, so earlier insertions do not shift later places: "1234567" gets a comma
  // at 4, then at 1. Stopping at 0 keeps "123" from becoming ",123".
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
    digits.insert(static_cast<std::size_t>(at), ",");
  return digits;
}

std::string fixed(double value, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

template <typename Field>
double medianOf(const Row& row, Field field) {
  std::vector<double> values;
  for (const RunPair& run : row.runs)
    values.push_back(field(run));
  return median(values);
}

double packSeconds(const Row& row) {
  return medianOf(row, [](const RunPair& run) { return run.packSeconds; });
}

std::string plural(std::size_t count, const char* one, const char* many) {
  return grouped(static_cast<long>(count)) + " " + (count == 1 ? one : many);
}

// "copying and flushing ZPFILES.1 and the directory, and 30,151 stat() calls"
std::string describe(const LimitWork& work) {
  std::string text = "copying and flushing ";
  // Up to three files are named; from four on only their number is given, to keep the line short.
  if (work.files.size() <= 3) {
    for (std::size_t i = 0; i < work.files.size(); ++i)
      text += (i == 0 ? "" : ", ") + work.files[i];
  } else {
    text += plural(work.files.size(), "file", "files");
  }
  text += " and the directory";
  if (work.stats > 0) text += ", and " + plural(work.stats, "stat() call", "stat() calls");
  // One of the two counts may be 0 and is still printed: "3 renames and 0 erasures".
  if (work.renames + work.erasures > 0) {
    text += ", and " + plural(work.renames, "rename", "renames") + " and " +
            plural(work.erasures, "erasure", "erasures");
  }
  return text;
}

double ratioToLimit(const Row& row) {
  // Divides within each run before taking the median. Runs of 2/1, 3/3 and 10/4 seconds give 2, 1
  // and 2.5, so 2, where the medians 3 and 3 would give 1.
  return medianOf(row, [](const RunPair& run) { return run.packSeconds / run.limitSeconds; });
}

}  // namespace

// Sorts its own copy, so the caller's order stays. No values give 0; an even count gives the mean
// of the middle two: 1, 2, 4, 9 gives 3.
double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void printTable(std::ostream& out, const std::vector<Row>& rows) {
  out << "| pack | board | records | pack ms | of it CPU | limit ms | pack / limit | peak memory | "
         "growth |\n";
  out << "|---|---|---:|---:|---:|---:|---:|---:|---|\n";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    const double pack = packSeconds(row);
    const double cpu = medianOf(row, [](const RunPair& run) { return run.packCpuSeconds; });
    const double limit = medianOf(row, [](const RunPair& run) { return run.limitSeconds; });
    const double ratio = ratioToLimit(row);
    const double peakKb =
        medianOf(row, [](const RunPair& run) { return static_cast<double>(run.packPeakKb); });
    std::string growth;
    if (i > 0 && rows[i - 1].pack == row.pack) {
      const Row& before = rows[i - 1];
      // The cast keeps the division from being one of integers: 3000 records after 2000 read
      // 1.50x, not 1.
      growth = fixed(pack / packSeconds(before), 2) + "x for " +
               fixed(static_cast<double>(row.records) / before.records, 2) + "x records";
    }
    out << "| " << row.pack << " | " << row.size << " | " << grouped(row.records) << " " << row.unit
        << " | " << fixed(pack * 1000, 1) << " | " << fixed(cpu * 1000, 1) << " | "
        << fixed(limit * 1000, 1) << " | " << fixed(ratio, 2) << " | " << fixed(peakKb / 1024, 1)
        << " MB | " << growth << " |\n";
  }
}

void printVerdicts(std::ostream& out, const std::vector<Row>& rows, const std::string& goalSize) {
  bool first = true;
  for (const Row& row : rows) {
    if (row.size != goalSize) continue;
    if (first) {
      out << "\nOn the " << goalSize << " board, each pack against " << fixed(kGoalRatio, 1)
          << " times its limit:\n\n";
      first = false;
    }
    const double ratio = ratioToLimit(row);
    // Judges the unrounded ratio: 1.504 is printed as 1.50 and still is "not within".
    out << "- " << row.pack << ": " << fixed(ratio, 2) << " times its limit, "
        << (ratio <= kGoalRatio ? "within " : "not within ") << fixed(kGoalRatio, 1)
        << " (the limit: " << describe(row.limitWork) << ")\n";
  }
}

}  // namespace voziza::bench
