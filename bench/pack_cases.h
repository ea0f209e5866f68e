// What the benchmark measures: three sizes of sample board and the packs
// timed on each, with the physical limit of each pack's work: the files it
// rewrites (what the copy it is measured against copies) and what it must
// ask of the file system besides.
#pragma once

#include <string>
#include <vector>

namespace voziza::bench {

// Every board has 20 message bases. Base 1 of the message and file bases
// holds `records` messages and entries, the others a few; the user base,
// the bulletin list and the door list hold `records` items; every fourth
// file base, message base, bulletin and door is marked deleted. The sizes
// double from one to the next, up to the formats' limits.
struct BoardSize {
  std::string name;
  int records;
  int fileBases;
};

const std::vector<BoardSize>& boardSizes();
// The size whose figures say whether a pack meets its goal.
constexpr const char* kLimitsSize = "limits";

constexpr int kMessageBases = 20;
// The date the boards are written around and packed on.
constexpr const char* kToday = "07-14-93";

// voziza-sample's arguments (after the directory) for a board of that size.
std::vector<std::string> sampleArguments(const BoardSize& size);

// What a pack's limit asks of the file system beyond copying and flushing
// the files the pack rewrites and their directory; voziza-bench-plan lists
// it for each board.
enum class ExtraWork {
  kNone,
  kEntryPaths,        // one stat() of the file of each live entry of file base 1
  kFileBaseMoves,     // one rename or erasure per ZPFILES.n that K moves or erases
  kMessageBaseMoves,  // the same for L's ZPHEADER.n, ZPMSG.n and ZPINDEX.n
};

// voziza-bench-plan's name of that work ("entry-paths", ...); empty for none.
std::string planName(ExtraWork work);

struct PackCase {
  std::string name;                    // as the table shows it
  std::vector<std::string> arguments;  // voziza's command line
  std::string unit;                    // what the records column counts
  int (*records)(const BoardSize&);
  std::vector<std::string> (*rewrittenFiles)(const BoardSize&);
  ExtraWork extraWork = ExtraWork::kNone;
};

const std::vector<PackCase>& packCases();

}  // namespace voziza::bench
