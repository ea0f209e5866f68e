#include "report.h"

#include <algorithm>
#include <cstdio>

namespace voziza::bench {
namespace {

// 32767 -> "32,767"
std::string grouped(long number) {
  std::string digits = std::to_string(number);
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

}  // namespace

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void printTable(std::ostream& out, const std::vector<Row>& rows) {
  out << "| pack | board | records | pack ms | of it CPU | copy ms | pack / copy | peak memory | "
         "growth |\n";
  out << "|---|---|---:|---:|---:|---:|---:|---:|---|\n";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    const double pack = packSeconds(row);
    const double cpu = medianOf(row, [](const RunPair& run) { return run.packCpuSeconds; });
    const double copy = medianOf(row, [](const RunPair& run) { return run.copySeconds; });
    const double ratio =
        medianOf(row, [](const RunPair& run) { return run.packSeconds / run.copySeconds; });
    const double peakKb =
        medianOf(row, [](const RunPair& run) { return static_cast<double>(run.packPeakKb); });
    std::string growth;
    if (i > 0 && rows[i - 1].pack == row.pack) {
      const Row& before = rows[i - 1];
      growth = fixed(pack / packSeconds(before), 2) + "x for " +
               fixed(static_cast<double>(row.records) / before.records, 2) + "x records";
    }
    out << "| " << row.pack << " | " << row.size << " | " << grouped(row.records) << " " << row.unit
        << " | " << fixed(pack * 1000, 1) << " | " << fixed(cpu * 1000, 1) << " | "
        << fixed(copy * 1000, 1) << " | " << fixed(ratio, 2) << " | " << fixed(peakKb / 1024, 1)
        << " MB | " << growth << " |\n";
  }
}

}  // namespace voziza::bench
