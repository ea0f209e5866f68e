/*
 * Holds the tables of boards and packs that drive the benchmark, and derives from a board's size
 * the sample program's arguments, the record counts and the names of the rewritten files. A
 * PackCase holds function pointers, so one entry serves boards of each size. Both tables are
 * static and constant, so the driver may keep pointers to their elements.
 */
#include "pack_cases.h"

namespace voziza::bench {
namespace {

constexpr int kOtherBaseMessages = 20;
constexpr int kOtherBaseEntries = 4;
// Deleted bases give K and L both kinds of work: their own files are erased, and live bases after
// them move down to lower numbers.
constexpr int kDeletedBaseInterval = 4;

int recordsOf(const BoardSize& size) {
  return size.records;
}

int fileBasesOf(const BoardSize& size) {
  return size.fileBases;
}

// The count is the same on each board, so L's row does not grow with the size; the unused
// parameter keeps the signature that PackCase::records asks for.
int messageBasesOf(const BoardSize&) {
  return kMessageBases;
}

// Gives 21 names: ZPUSER.DAT and ZPINDEX.1 to ZPINDEX.20.
std::vector<std::string> userBaseFiles(const BoardSize&) {
  std::vector<std::string> files{"ZPUSER.DAT"};
  for (int base = 1; base <= kMessageBases; ++base)
    files.push_back("ZPINDEX." + std::to_string(base));
  return files;
}

std::vector<std::string> messageBaseFiles(const BoardSize&) {
  return {"ZPHEADER.1", "ZPMSG.1", "ZPINDEX.1"};
}

std::vector<std::string> fileBaseFiles(const BoardSize&) {
  return {"ZPFILES.1"};
}

// The list packs rewrite their list; the base files of K and L are renamed
// or erased, not copied.
std::vector<std::string> bulletinListFiles(const BoardSize&) {
  return {"ZPBLTS.DAT"};
}
std::vector<std::string> doorListFiles(const BoardSize&) {
  return {"ZPDOORS.DAT"};
}
std::vector<std::string> fileBaseListFiles(const BoardSize&) {
  return {"ZPFBASE.DAT"};
}
std::vector<std::string> messageBaseListFiles(const BoardSize&) {
  return {"ZPMBASE.DAT"};
}

}  // namespace

const std::vector<BoardSize>& boardSizes() {
  // The last step falls just short of doubling: 32767 records and not 32768, 999 file bases and
  // not 1000.
  static const std::vector<BoardSize> sizes = {
      {"small", 8192, 250},
      {"medium", 16384, 500},
      {kLimitsSize, 32767, 999},
  };
  return sizes;
}

// A pair gives base 1 first, then the other bases: the small board gets "8192,20" for messages and
// "8192,4" for entries.
std::vector<std::string> sampleArguments(const BoardSize& size) {
  const std::string records = std::to_string(size.records);
  const std::string interval = std::to_string(kDeletedBaseInterval);
  return {"--users",
          records,
          "--message-bases",
          std::to_string(kMessageBases),
          "--messages",
          records + "," + std::to_string(kOtherBaseMessages),
          "--file-bases",
          std::to_string(size.fileBases),
          "--entries",
          records + "," + std::to_string(kOtherBaseEntries),
          "--deleted-file-bases",
          interval,
          "--deleted-message-bases",
          interval,
          "--bulletins",
          records,
          "--doors",
          records,
          "--seed",
          "1"};
}

// The name is both the word passed to voziza-bench-plan and the ending of the list's file name, so
// it must match what that program compares with; an unknown word makes it exit with 64.
std::string planName(ExtraWork work) {
  switch (work) {
    case ExtraWork::kNone:
      return {};
    case ExtraWork::kEntryPaths:
      return "entry-paths";
    case ExtraWork::kFileBaseMoves:
      return "file-base-moves";
    case ExtraWork::kMessageBaseMoves:
      return "message-base-moves";
  }
  return {};
}

const std::vector<PackCase>& packCases() {
  // Entries without a last value keep ExtraWork::kNone. F K B:1 copies the same file as F B:1, so
  // their limits differ in the stat() calls alone.
  static const std::vector<PackCase> cases = {
      {"U", {"U"}, "users", recordsOf, userBaseFiles},
      {"M B:1", {"M", "B:1"}, "messages", recordsOf, messageBaseFiles},
      {"F B:1", {"F", "B:1"}, "entries", recordsOf, fileBaseFiles},
      {"B", {"B"}, "bulletins", recordsOf, bulletinListFiles},
      {"D", {"D"}, "doors", recordsOf, doorListFiles},
      {"F K B:1", {"F", "K", "B:1"}, "entries", recordsOf, fileBaseFiles, ExtraWork::kEntryPaths},
      {"K", {"K"}, "file bases", fileBasesOf, fileBaseListFiles, ExtraWork::kFileBaseMoves},
      {"L",
       {"L"},
       "message bases",
       messageBasesOf,
       messageBaseListFiles,
       ExtraWork::kMessageBaseMoves},
  };
  return cases;
}

}  // namespace voziza::bench
