#include "pack_cases.h"

namespace voziza::bench {
namespace {

constexpr int kOtherBaseMessages = 20;
constexpr int kOtherBaseEntries = 4;
constexpr int kDeletedFileBaseInterval = 4;

int recordsOfBase(const BoardSize& size) {
  return size.records;
}

int fileBasesOf(const BoardSize& size) {
  return size.fileBases;
}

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

// The list is rewritten; the base files are renamed or erased, not copied.
std::vector<std::string> fileBaseListFiles(const BoardSize&) {
  return {"ZPFBASE.DAT"};
}

}  // namespace

const std::vector<BoardSize>& boardSizes() {
  static const std::vector<BoardSize> sizes = {
      {"small", 8192, 250},
      {"medium", 16384, 500},
      {"limits", 32767, 999},
  };
  return sizes;
}

std::vector<std::string> sampleArguments(const BoardSize& size) {
  const std::string records = std::to_string(size.records);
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
          std::to_string(kDeletedFileBaseInterval),
          "--seed",
          "1"};
}

const std::vector<PackCase>& packCases() {
  static const std::vector<PackCase> cases = {
      {"U", {"U"}, "users", recordsOfBase, userBaseFiles},
      {"M B:1", {"M", "B:1"}, "messages", recordsOfBase, messageBaseFiles},
      {"F B:1", {"F", "B:1"}, "entries", recordsOfBase, fileBaseFiles},
      {"F K B:1", {"F", "K", "B:1"}, "entries", recordsOfBase, fileBaseFiles},
      {"K", {"K"}, "file bases", fileBasesOf, fileBaseListFiles},
  };
  return cases;
}

}  // namespace voziza::bench
