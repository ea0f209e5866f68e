// A pack with the archive on, then vurozuri --undo: the data directory byte
// for byte as before the pack. And the undo refused when the board has
// written since, and the undo failed or crashed at every one of its file
// operations: vurozuri then ends it undone, or leaves it packed when it had
// not begun.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "failure_reports.h"
#include "fault_file_system.h"
#include "pack/archive/archive_folders.h"
#include "platform/dos_error.h"
#include "platform/forwarding_file_system.h"
#include "repair_board.h"
#include "test_board.h"

namespace voziza {
namespace {

using testing::DirectorySnapshot;
using testing::FaultFileSystem;
using testing::RunResult;
using testing::TestBoard;

struct Pack {
  const char* label;
  std::vector<std::string> arguments;
  const char* written;  // a file the pack writes anew
};

std::ostream& operator<<(std::ostream& out, const Pack& pack) {
  return out << pack.label;
}

const Pack kPacks[] = {
    {"U", {"U"}, "ZPUSER.DAT"},
    {"M_one_base", {"M", "B:1"}, "ZPMSG.1"},
    {"M_all_bases", {"M", "K"}, "ZPHEADER.2"},
    {"F_one_base", {"F", "B:3"}, "ZPFILES.3"},
    {"F_all_bases", {"F"}, "ZPFILES.1"},
    {"B", {"B"}, "ZPBLTS.DAT"},
    {"D", {"D"}, "ZPDOORS.DAT"},
    {"K", {"K"}, "ZPFBASE.DAT"},
    {"L", {"L"}, "ZPMBASE.DAT"},
};

std::string archiveOf(const TestBoard& board) {
  return board.root() + "/archive";
}

// A work board with an archive beside it.
void writeBoard(TestBoard& board) {
  testing::writeWorkBoard(board);
  std::filesystem::create_directory(archiveOf(board));
  board.environment().set("VOZIZA_ARCHIVE", archiveOf(board));
}

std::vector<ArchiveFolder> foldersOf(TestBoard& board) {
  auto files = board.makeFileSystem();
  return readArchiveFolders(*files, ArchiveSettings{archiveOf(board), 7});
}

// Every file of the archive, by its path there.
DirectorySnapshot archiveSnapshot(const TestBoard& board) {
  DirectorySnapshot files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(archiveOf(board))) {
    const std::string name = std::filesystem::relative(entry.path(), archiveOf(board)).string();
    files[entry.is_regular_file() ? name : name + "/"] =
        entry.is_regular_file() ? board::readHostFile(entry.path().string()) : board::Bytes{};
  }
  return files;
}

class ArchiveRoundTripTest : public ::testing::TestWithParam<Pack> {
 protected:
  void SetUp() override {
    writeBoard(board_);
    before_ = board_.snapshot();
    RunResult pack = board_.run(GetParam().arguments);
    ASSERT_EQ(pack.exitCode, 0) << pack.output << pack.diagnostics;
    packed_ = board_.snapshot();
    ASSERT_NE(packed_, before_) << "the pack has no work to do";
  }

  TestBoard board_;
  DirectorySnapshot before_;
  DirectorySnapshot packed_;
};

TEST_P(ArchiveRoundTripTest, AnUndoPutsBackEveryByteOfThePack) {
  std::vector<ArchiveFolder> folders = foldersOf(board_);
  ASSERT_EQ(folders.size(), 1u);
  EXPECT_EQ(folders[0].state, ArchiveFolder::State::kComplete) << folders[0].reading.problem;
  EXPECT_EQ(folders[0].name.substr(20, 1), GetParam().arguments[0]);
  EXPECT_EQ(folders[0].manifest()->commandLine, GetParam().arguments);

  RunResult list = testing::runRepair(board_, {"--list-archive"});
  EXPECT_EQ(list.exitCode, 0) << list.diagnostics;
  EXPECT_NE(list.output.find(folders[0].name), std::string::npos) << list.output;
  EXPECT_NE(list.output.find("1 folder of this board"), std::string::npos) << list.output;
  std::size_t kept = 0;
  for (const ArchiveSection& section : folders[0].manifest()->sections)
    kept += section.kept.size();
  const std::string keptText = std::to_string(kept) + (kept == 1 ? " file, " : " files, ");
  EXPECT_NE(list.output.find("  " + keptText), std::string::npos) << list.output;

  RunResult dryRun = testing::runRepair(board_, {"--undo", "--dry-run"});
  EXPECT_EQ(dryRun.exitCode, 0) << dryRun.output;
  EXPECT_EQ(board_.snapshot(), packed_);

  RunResult undo = testing::runRepair(board_, {"--undo"});
  EXPECT_EQ(undo.exitCode, 0) << undo.output << undo.diagnostics;
  EXPECT_EQ(board_.snapshot(), before_) << undo.output;
  EXPECT_EQ(foldersOf(board_)[0].state, ArchiveFolder::State::kUndone);

  RunResult again = testing::runRepair(board_, {"--undo"});
  EXPECT_EQ(again.exitCode, 1);
  EXPECT_NE(again.output.find("no folder of this board that is not undone"), std::string::npos)
      << again.output;
  // The board packs again as the first time.
  ASSERT_EQ(board_.run(GetParam().arguments).exitCode, 0);
  EXPECT_EQ(board_.snapshot(), packed_);
  EXPECT_EQ(foldersOf(board_).size(), 2u);
}

TEST_P(ArchiveRoundTripTest, AnUndoIsRefusedWhenTheBoardWroteSince) {
  board::Bytes changed = board_.readData(GetParam().written);
  changed.push_back(0);
  board_.writeData(GetParam().written, changed);
  const DirectorySnapshot now = board_.snapshot();
  RunResult undo = testing::runRepair(board_, {"--undo"});
  EXPECT_EQ(undo.exitCode, 1);
  EXPECT_NE(undo.output.find(std::string(GetParam().written) + " has changed since the pack"),
            std::string::npos)
      << undo.output;
  EXPECT_NE(undo.output.find("Nothing was changed."), std::string::npos) << undo.output;
  EXPECT_EQ(board_.snapshot(), now);
}

// Every operation of the undo failed, then the machine crashed at it, and
// vurozuri run: the board is as before the pack, or as packed when the undo
// had not written its work file; no work file is left, and a second
// vurozuri finds nothing to do.
TEST_P(ArchiveRoundTripTest, AnUndoFailedOrCrashedAnywhereEndsUndoneOrPacked) {
  std::filesystem::path saved = board_.root() + "-saved";
  std::filesystem::remove_all(saved);
  std::filesystem::copy(board_.root(), saved, std::filesystem::copy_options::recursive);
  auto restore = [&] {
    std::filesystem::remove_all(board_.root());
    std::filesystem::copy(saved, board_.root(), std::filesystem::copy_options::recursive);
  };
  auto files = board_.makeFileSystem();
  FaultFileSystem counting(*files);
  ASSERT_EQ(testing::runRepair(board_, counting, {"--undo"}).exitCode, 0);
  const std::vector<std::string> log = counting.log();
  int undone = 0;
  int packed = 0;
  for (bool crash : {false, true}) {
    for (int k = 1; k <= static_cast<int>(log.size()); ++k) {
      const std::string& operation = log[static_cast<std::size_t>(k) - 1];
      SCOPED_TRACE((crash ? "crash at " : "failing ") + operation);
      restore();
      auto real = board_.makeFileSystem();
      FaultFileSystem faults(*real);
      if (crash) {
        faults.crashAt(k);
      } else if (testing::operationKind(operation) == "write") {
        faults.shortWriteAt(k);
      } else {
        faults.failAt(k, testing::injectedError(k));
      }
      RunResult run = testing::runRepair(board_, faults, {"--undo"});
      // A look-up that fails reads as "no such file"; every other failure ends the run.
      if (!crash && testing::operationKind(operation) != "exists") {
        EXPECT_NE(run.exitCode, 0);
      }
      RunResult repair = testing::runRepair(board_);
      EXPECT_EQ(repair.exitCode, 0) << run.output << repair.output;
      const DirectorySnapshot now = board_.snapshot();
      EXPECT_TRUE(now == before_ || now == packed_) << run.output << repair.output;
      undone += now == before_;
      packed += now == packed_;
      RunResult again = testing::runRepair(board_);
      EXPECT_NE(again.output.find("Nothing to repair"), std::string::npos) << again.output;
    }
  }
  std::filesystem::remove_all(saved);
  std::cout << GetParam().label << ", the undo failed or crashed at each of " << log.size()
            << " operations: " << undone << " undone, " << packed << " packed\n";
}

// The archive on another file system: every rename into it fails as a
// rename across file systems does, and the pack copies instead.
class OtherDisk final : public ForwardingFileSystem {
 public:
  OtherDisk(FileSystem& inner, std::string archive)
      : ForwardingFileSystem(inner), archive_(std::move(archive)) {}
  Status rename(const std::string& from, const std::string& to) override {
    if (from.starts_with(archive_) != to.starts_with(archive_))
      return Status::error(dos::kNotSameDevice, "cannot rename " + from + ": cross-device link");
    return ForwardingFileSystem::rename(from, to);
  }

 private:
  std::string archive_;
};

TEST(ArchiveOnAnotherDiskTest, EveryPackCopiesItsBackupsAndIsUndone) {
  for (const Pack& pack : kPacks) {
    SCOPED_TRACE(pack.label);
    TestBoard board;
    writeBoard(board);
    const DirectorySnapshot before = board.snapshot();
    auto real = board.makeFileSystem();
    OtherDisk other(*real, archiveOf(board));
    ASSERT_EQ(board.run(pack.arguments, other).exitCode, 0);
    const DirectorySnapshot packed = board.snapshot();
    for (const char* backup : {"USER.REP", "HEADER.REP", "MSG.REP", "INDEX.REP", "FILES.REP"})
      EXPECT_FALSE(board.dataExists(backup)) << backup;
    std::vector<ArchiveFolder> folders = foldersOf(board);
    ASSERT_EQ(folders.size(), 1u);
    EXPECT_EQ(folders[0].state, ArchiveFolder::State::kComplete);
    RunResult undo = testing::runRepair(board, other, {"--undo"});
    EXPECT_EQ(undo.exitCode, 0) << undo.output;
    EXPECT_EQ(board.snapshot(), before);
    EXPECT_NE(packed, before);
  }
}

// A pack killed while it moved the last base's backups into its folder (the
// old headers in, the texts and the index not yet), then a repair without
// the archive, which cannot see the folder and goes forward, deleting the
// backups left. The folder holds the only copy of the old headers: a repair
// with the archive, its dry run and a second one leave it as it is, and say
// why.
TEST(ArchiveStrandedFolderTest, AFolderWhoseBackupsARepairDeletedIsLeftAsItIs) {
  const std::vector<std::string> packs[] = {{"M", "B:1"}, {"M"}};
  for (const std::vector<std::string>& arguments : packs) {
    SCOPED_TRACE(arguments.size() == 1 ? "M" : "M B:1");
    std::vector<std::string> log;
    {
      TestBoard counted;
      writeBoard(counted);
      auto files = counted.makeFileSystem();
      FaultFileSystem counting(*files);
      ASSERT_EQ(counted.run(arguments, counting).exitCode, 0);
      log = counting.log();
    }
    int stop = 0;  // the move of the last base's texts into the folder
    for (int k = testing::firstOperation(log, "MSG.REP /"); k != 0;
         k = testing::firstOperation(log, "MSG.REP /", k))
      stop = k;
    ASSERT_NE(stop, 0);
    TestBoard board;
    writeBoard(board);
    auto real = board.makeFileSystem();
    FaultFileSystem faults(*real);
    faults.stopAt(stop);
    EXPECT_TRUE(board.run(arguments, faults).stopped);
    ASSERT_TRUE(board.dataExists("MSG.REP"));
    board.environment().unset("VOZIZA_ARCHIVE");
    RunResult plain = testing::runRepair(board);
    ASSERT_EQ(plain.exitCode, 0) << plain.output;
    ASSERT_FALSE(board.dataExists("MSG.REP"));
    board.environment().set("VOZIZA_ARCHIVE", archiveOf(board));

    std::vector<ArchiveFolder> folders = foldersOf(board);
    ASSERT_EQ(folders.size(), 1u);
    const std::string line = "The archive folder " + folders[0].name +
                             " holds a part of what the pack kept (" +
                             folders[0].manifest()->sections.back().what +
                             "): the rest of its backups are no longer in the data directory (a "
                             "repair ran without VOZIZA_ARCHIVE?), so it cannot be finished or "
                             "undone; it is left as it is.";
    const DirectorySnapshot data = board.snapshot();
    const DirectorySnapshot archive = archiveSnapshot(board);
    for (const std::vector<std::string>& repair :
         {std::vector<std::string>{"--dry-run"}, std::vector<std::string>{},
          std::vector<std::string>{}}) {
      RunResult run = testing::runRepair(board, repair);
      EXPECT_EQ(run.exitCode, 0) << run.output;
      EXPECT_NE(run.output.find(line), std::string::npos) << run.output;
      EXPECT_EQ(board.snapshot(), data);
      EXPECT_EQ(archiveSnapshot(board), archive);
    }

    // It cannot be undone, and it stands in the way of no later undo.
    RunResult named = testing::runRepair(board, {"--undo", folders[0].name});
    EXPECT_EQ(named.exitCode, 1) << named.output;
    EXPECT_NE(
        named.output.find("Cannot repair: the archive folder " + folders[0].name +
                          " holds only a part of what its pack kept (" +
                          folders[0].manifest()->sections.back().what + "), and cannot be undone."),
        std::string::npos)
        << named.output;
    ASSERT_EQ(board.run({"U"}).exitCode, 0);
    RunResult undo = testing::runRepair(board, {"--undo"});
    EXPECT_EQ(undo.exitCode, 0) << undo.output;
    EXPECT_EQ(board.snapshot(), data);
  }
}

std::string ownerOf(const std::string& path) {
  struct stat info = {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  char mode[8];
  std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
  return std::to_string(info.st_uid) + ":" + std::to_string(info.st_gid) + " " + mode;
}

// Run by root, on the data directory's file system and on another: the
// folder gets the data directory's owner, group and bits, its manifest and
// the undo's marker those of the first file kept, and every kept file keeps
// its own, which the undo gives back.
TEST(ArchiveOwnersTest, TheArchiveKeepsTheBoardsOwners) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root makes files another user's";
  for (bool other : {false, true}) {
    SCOPED_TRACE(other ? "another file system" : "the same file system");
    TestBoard board;
    writeBoard(board);
    const std::string data = std::filesystem::path(board.dataPath("x")).parent_path().string();
    ASSERT_EQ(::chown(data.c_str(), 4242, 4343), 0);
    ASSERT_EQ(::chmod(data.c_str(), 0750), 0);
    for (const auto& [name, bytes] : board.snapshot()) {
      ASSERT_EQ(::chown(board.dataPath(name).c_str(), 4242, 4343), 0);
      ASSERT_EQ(::chmod(board.dataPath(name).c_str(), name == "ZPMSG.1" ? 0600 : 0640), 0);
    }
    std::map<std::string, std::string> before;
    for (const auto& [name, bytes] : board.snapshot())
      before[name] = ownerOf(board.dataPath(name));
    auto real = board.makeFileSystem();
    OtherDisk otherDisk(*real, archiveOf(board));
    FileSystem& files = other ? static_cast<FileSystem&>(otherDisk) : *real;
    ASSERT_EQ(board.run({"M", "B:1"}, files).exitCode, 0);
    const std::string folder = foldersOf(board)[0].path;
    EXPECT_EQ(ownerOf(folder), ownerOf(data));
    EXPECT_EQ(ownerOf(folder + "/MANIFEST"), before["ZPHEADER.1"]);
    for (const char* kept : {"ZPHEADER.1", "ZPMSG.1", "ZPINDEX.1"})
      EXPECT_EQ(ownerOf(folder + "/" + kept), before[kept]) << kept;
    RunResult undo = testing::runRepair(board, files, {"--undo"});
    ASSERT_EQ(undo.exitCode, 0) << undo.output << undo.diagnostics;
    EXPECT_EQ(ownerOf(folder + "/UNDONE"), ownerOf(folder + "/MANIFEST"));
    for (const auto& [name, bytes] : board.snapshot())
      EXPECT_EQ(ownerOf(board.dataPath(name)), before[name]) << name;
  }
}

TEST(ArchiveCommandLineTest, TheArchiveCommandsNeedTheArchive) {
  TestBoard board;
  testing::writeWorkBoard(board);
  for (const char* option : {"--undo", "--list-archive"}) {
    RunResult run = testing::runRepair(board, {option});
    EXPECT_EQ(run.exitCode, 64);
    EXPECT_NE(run.diagnostics.find(std::string("vurozuri: ") + option +
                                   " needs VOZIZA_ARCHIVE, the host directory of the archive"),
              std::string::npos)
        << run.diagnostics;
  }
  // An archive that is not there holds nothing to repair.
  board.environment().set("VOZIZA_ARCHIVE", board.root() + "/no-archive");
  RunResult repair = testing::runRepair(board);
  EXPECT_EQ(repair.exitCode, 0) << repair.output << repair.diagnostics;
  EXPECT_NE(repair.output.find("Nothing to repair"), std::string::npos) << repair.output;
  board.environment().set("VOZIZA_ARCHIVE_KEEP", "0");
  RunResult run = testing::runRepair(board);
  EXPECT_EQ(run.exitCode, 64);
  EXPECT_NE(run.diagnostics.find("VOZIZA_ARCHIVE_KEEP is \"0\""), std::string::npos);
  RunResult both = testing::runRepair(board, {"--undo", "--list-archive"});
  EXPECT_EQ(both.exitCode, 64);
}

INSTANTIATE_TEST_SUITE_P(EveryPack, ArchiveRoundTripTest, ::testing::ValuesIn(kPacks),
                         [](const auto& test) { return std::string(test.param.label); });

}  // namespace
}  // namespace voziza
