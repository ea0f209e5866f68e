// What the benchmark measures: three sizes of sample board and the packs
// timed on each, with the files each pack rewrites (what the copy it is
// measured against copies).
#pragma once

#include <string>
#include <vector>

namespace voziza::bench {

// Every board has 20 message bases. Base 1 of the message and file bases
// holds `records` messages and entries, the others a few; the user base
// holds `records` users; every fourth file base is marked deleted. The
// sizes double from one to the next, up to the formats' limits.
struct BoardSize {
  std::string name;
  int records;
  int fileBases;
};

const std::vector<BoardSize>& boardSizes();

constexpr int kMessageBases = 20;
// The date the boards are written around and packed on.
constexpr const char* kToday = "07-14-93";

// voziza-sample's arguments (after the directory) for a board of that size.
std::vector<std::string> sampleArguments(const BoardSize& size);

struct PackCase {
  std::string name;                    // as the table shows it
  std::vector<std::string> arguments;  // voziza's command line
  std::string unit;                    // what the records column counts
  int (*records)(const BoardSize&);
  std::vector<std::string> (*rewrittenFiles)(const BoardSize&);
};

const std::vector<PackCase>& packCases();

}  // namespace voziza::bench
