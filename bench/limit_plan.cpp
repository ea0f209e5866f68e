// voziza-bench-plan: writes the lists of work that the limit programs do,
// reading the board through voziza's own record layer, so that the limits
// take each record as the packs take it.
//
//   voziza-bench-plan entry-paths DATA LIST          (F K B:1)
//   voziza-bench-plan file-base-moves DATA LIST      (K)
//   voziza-bench-plan message-base-moves DATA LIST   (L)
//
// DATA is the host path of a data directory. entry-paths lists the host
// path of the file of every entry of file base 1 that the test for missing
// files asks about (those not marked deleted), found as voziza finds it
// through the VOZIZA_DRIVE_<L> of the environment. The moves list each base
// file that the list pack renames or erases, in the order it does so.
#include <cstdint>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "plan_files.h"
#include "platform/environment.h"
#include "platform/posix_file_system.h"
#include "platform/termination.h"
#include "store/file_entry_file.h"
#include "store/list_files.h"
#include "store/record_file.h"

namespace {

using namespace voziza;
using bench::BaseFileMove;

std::vector<std::string> entryPaths(FileSystem& files, const std::string& data) {
  RecordFile entries = RecordFile::open(files, data + "/ZPFILES.1", OpenMode::kReadOnly);
  const std::uint16_t count = entries.readRecordCount();
  std::vector<std::string> paths;
  for (std::uint64_t i = 1; i <= count; ++i) {
    const FileEntryRecord entry = readFileEntrySummary(entries, i);
    if (!isDeleted(entry)) paths.push_back(files.hostPath(entry.filePath));
  }
  return paths;
}

// The name the host gives a data file (the name as written when there is none).
std::string hostName(FileSystem& files, const std::string& data, const std::string& name) {
  return std::filesystem::path(files.hostPath(data + "/" + name)).filename().string();
}

// A list pack's loop: a live base that keeps its number is not touched; one
// that moves down takes the next free number; a deleted one's files go.
template <typename ListRecord>
std::vector<BaseFileMove> baseMoves(FileSystem& files, const std::string& data,
                                    const std::string& list,
                                    ListRecord (*readRecord)(RecordFile&, std::uint64_t),
                                    const std::vector<std::string>& words) {
  RecordFile records = RecordFile::open(files, data + "/" + list, OpenMode::kReadOnly);
  const std::uint16_t count = records.readRecordCount();
  std::vector<BaseFileMove> moves;
  int newCount = 0;
  for (int i = 1; i <= count; ++i) {
    const bool live = !isDeleted(readRecord(records, static_cast<std::uint64_t>(i)));
    if (live) ++newCount;
    if (live && newCount == i) continue;
    for (const std::string& word : words) {
      moves.push_back({hostName(files, data, word + "." + std::to_string(i)),
                       live ? word + "." + std::to_string(newCount) : std::string()});
    }
  }
  return moves;
}

int plan(const std::string& what, const std::string& data, const std::string& list) {
  ProcessEnvironment environment;
  PosixFileSystem files(environment);
  if (what == "entry-paths") {
    bench::writePathList(list, entryPaths(files, data));
  } else if (what == "file-base-moves") {
    bench::writeMoveList(list,
                         baseMoves(files, data, "ZPFBASE.DAT", readFileBaseRecord, {"ZPFILES"}));
  } else if (what == "message-base-moves") {
    bench::writeMoveList(list, baseMoves(files, data, "ZPMBASE.DAT", readMessageBaseRecord,
                                         {"ZPHEADER", "ZPMSG", "ZPINDEX"}));
  } else {
    std::cerr << "voziza-bench-plan: no plan called " << what << "\n";
    return 64;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: voziza-bench-plan entry-paths|file-base-moves|message-base-moves DATA "
                 "LIST\n";
    return 64;
  }
  try {
    return plan(argv[1], argv[2], argv[3]);
  } catch (const RuntimeError& error) {
    std::cerr << "voziza-bench-plan: error " << error.errorNumber << ": " << error.detail << "\n";
    return 1;
  } catch (const std::exception& error) {
    std::cerr << "voziza-bench-plan: " << error.what() << "\n";
    return 1;
  }
}
