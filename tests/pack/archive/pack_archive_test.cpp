#include "pack/archive/pack_archive.h"

#include <gtest/gtest.h>

#include "pack/archive/archive_folder_name.h"
#include "pack/archive/archive_folders.h"
#include "testing/map_environment.h"
#include "testing/memory_file_system.h"

namespace voziza {
namespace {

using Bytes = MemoryFileSystem::Bytes;
using Owner = MemoryFileSystem::Owner;

const WallTime kTime{{2026, 12, 20}, 3, 15, 0};
const std::string kData = "C:\\ZEPH\\DATA\\";

// A data directory at the end of a user base pack: the backups beside the
// new files, owned by the board's user; an empty archive beside it.
class PackArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    files_.makeDirectory("/ARCHIVE");
    files_.writeFile("/ZEPH/DATA/USER.REP", Bytes(300, 'u'));
    files_.writeFile("/ZEPH/DATA/INDEX1.REP", Bytes{1, 2, 3});
    files_.writeFile("/ZEPH/DATA/ZPUSER.DAT", Bytes(200, 'n'));
    files_.writeFile("/ZEPH/DATA/ZPINDEX.1", Bytes{1, 2});
    files_.setOwner("/ZEPH/DATA", {100, 200, 0750});
    files_.setOwner("/ZEPH/DATA/USER.REP", {100, 200, 0660});
  }

  PackArchive archive(unsigned keep = 7) {
    return PackArchive(files_, ArchiveSettings{"/ARCHIVE", keep}, kTime, "U", {"U", "D:60"}, kData);
  }

  void keepUserBase(PackArchive& archive) {
    archive.keepBackups("user base", {{"USER.REP", "ZPUSER.DAT"}, {"INDEX1.REP", "ZPINDEX.1"}},
                        {"ZPUSER.DAT", "ZPINDEX.1"});
  }

  MapEnvironment environment_;
  MemoryFileSystem files_{environment_};
};

// On the data directory's own disk the backups are renamed into the folder;
// on another disk they are copied, flushed, and only then deleted. Either
// way the folder holds them under their board names, with their owners.
TEST_F(PackArchiveTest, TheBackupsMoveIntoANewFolderWithTheirManifest) {
  for (bool otherDisk : {false, true}) {
    SCOPED_TRACE(otherDisk ? "another disk" : "the same disk");
    SetUp();
    files_.removeEntry("/ARCHIVE");
    files_.makeDirectory("/ARCHIVE");
    if (otherDisk) files_.setOtherDevice("/ARCHIVE");
    PackArchive run = archive();
    keepUserBase(run);
    const std::string folder = "/ARCHIVE/2026-12-20T03-15-00-U";
    EXPECT_EQ(run.folderPath(), folder);
    EXPECT_EQ(files_.kindAt("/ZEPH/DATA/USER.REP"), EntryKind::kNone);
    EXPECT_EQ(files_.kindAt("/ZEPH/DATA/INDEX1.REP"), EntryKind::kNone);
    EXPECT_EQ(files_.readFile(folder + "/ZPUSER.DAT"), Bytes(300, 'u'));
    EXPECT_EQ(files_.readFile(folder + "/ZPINDEX.1"), (Bytes{1, 2, 3}));
    EXPECT_EQ(files_.ownerAt(folder), (Owner{100, 200, 0750}));
    EXPECT_EQ(files_.ownerAt(folder + "/ZPUSER.DAT"), (Owner{100, 200, 0660}));
    EXPECT_EQ(files_.kindAt(folder + "/MANIFEST.NEW"), EntryKind::kFile);
    EXPECT_EQ(files_.kindAt(folder + "/MANIFEST"), EntryKind::kNone);

    run.complete();
    EXPECT_EQ(files_.kindAt(folder + "/MANIFEST.NEW"), EntryKind::kNone);
    ArchiveFolder read = readArchiveFolder(files_, {"/ARCHIVE", 7}, "2026-12-20T03-15-00-U");
    ASSERT_EQ(read.state, ArchiveFolder::State::kComplete) << read.reading.problem;
    EXPECT_EQ(files_.ownerAt(folder + "/MANIFEST"), (Owner{100, 200, 0660}));
    const ArchiveManifest& manifest = *read.manifest();
    EXPECT_EQ(manifest.commandLine, (std::vector<std::string>{"U", "D:60"}));
    EXPECT_TRUE(read.belongsTo(kData));
    ASSERT_EQ(manifest.sections.size(), 1u);
    const ArchiveSection& section = manifest.sections[0];
    ASSERT_EQ(section.kept.size(), 2u);
    EXPECT_EQ(section.kept[0].name, "ZPUSER.DAT");
    EXPECT_EQ(section.kept[0].from, "USER.REP");
    EXPECT_EQ(section.kept[0].summary, summarizeFile(files_, folder + "/ZPUSER.DAT"));
    ASSERT_EQ(section.written.size(), 2u);
    EXPECT_EQ(section.written[0].summary, summarizeFile(files_, kData + "ZPUSER.DAT"));
  }
}

TEST_F(PackArchiveTest, TwoRunsOfOneSecondTakeTwoFolders) {
  PackArchive first = archive();
  keepUserBase(first);
  first.complete();
  SetUp();
  PackArchive second = archive();
  keepUserBase(second);
  second.complete();
  EXPECT_EQ(second.folderPath(), "/ARCHIVE/2026-12-20T03-15-00-U-2");
  EXPECT_EQ(files_.readFile("/ARCHIVE/2026-12-20T03-15-00-U-2/ZPUSER.DAT"), Bytes(300, 'u'));
}

// Folders of one second sort in the order they were made, whatever their
// command letters: a later one takes the next attempt of that second, so
// that the newest (what an undo takes first) is the last pack.
TEST_F(PackArchiveTest, FoldersOfOneSecondSortInTheOrderTheyWereMade) {
  files_.makeDirectory("/ARCHIVE/2026-12-20T03-15-00-M");
  files_.makeDirectory("/ARCHIVE/2026-12-20T03-15-00-L-2");
  files_.makeDirectory("/ARCHIVE/2026-12-20T03-14-59-K-5");
  PackArchive run = archive();
  keepUserBase(run);
  run.complete();
  EXPECT_EQ(run.folderPath(), "/ARCHIVE/2026-12-20T03-15-00-U-3");
  EXPECT_TRUE(archiveFolderBefore("2026-12-20T03-15-00-L-2", "2026-12-20T03-15-00-U-3"));
  EXPECT_EQ(firstFreeAttempt({"2026-12-20T03-15-01-M", "other", "2026-12-20T03-15-00-Z-9x"}, kTime),
            1u);
}

// A run that keeps nothing (a pack that stopped before its first base was
// done) makes no folder.
TEST_F(PackArchiveTest, ARunThatKeepsNothingMakesNoFolder) {
  PackArchive run = archive();
  run.complete();
  EXPECT_TRUE(files_.snapshot("/ARCHIVE").empty());
}

// After each run the board keeps its newest N finished folders; another
// board's and a half-written one stay.
TEST_F(PackArchiveTest, TheOldestFoldersOfTheBoardBeyondKeepAreDeleted) {
  files_.writeFile("/ARCHIVE/2026-01-01T00-00-00-U/MANIFEST", [] {
    ArchiveManifest other{{"U"}, "D:\\OTHER\\", {}};
    std::string text = manifestText(other);
    return Bytes(text.begin(), text.end());
  }());
  files_.writeFile("/ARCHIVE/2026-01-02T00-00-00-U/MANIFEST.NEW", Bytes{'v'});
  for (int second = 0; second < 4; ++second) {
    SetUp();
    PackArchive run(files_, ArchiveSettings{"/ARCHIVE", 2}, WallTime{{2026, 12, 20}, 3, 15, second},
                    "U", {"U"}, kData);
    keepUserBase(run);
    run.complete();
    run.rotate();
  }
  std::vector<std::string> left;
  for (const auto& [path, bytes] : files_.snapshot("/ARCHIVE")) {
    if (path.ends_with("/")) left.push_back(path);
  }
  EXPECT_EQ(left, (std::vector<std::string>{"2026-01-01T00-00-00-U/", "2026-01-02T00-00-00-U/",
                                            "2026-12-20T03-15-02-U/", "2026-12-20T03-15-03-U/"}));
}

// A list pack's list and the base files it will erase are copied before the
// pack changes anything; its new list is summed when the run completes.
TEST_F(PackArchiveTest, AListPackKeepsCopiesBeforeItsFirstChange) {
  files_.writeFile("/ZEPH/DATA/ZPFBASE.DAT", Bytes{2, 0, 'a', 'b'});
  files_.writeFile("/ZEPH/DATA/ZPFILES.1", Bytes{'e'});
  files_.writeFile("/ZEPH/DATA/ZPFILES.2", Bytes{'l', 'i', 'v', 'e'});
  PackArchive run(files_, ArchiveSettings{"/ARCHIVE", 7}, kTime, "K", {"K"}, kData);
  run.keepBeforeListPack("ZPFBASE.DAT", {"ZPFILES.1"}, {{"ZPFILES.2", "ZPFILES.1"}});
  const std::string folder = run.folderPath();
  EXPECT_EQ(files_.readFile(folder + "/ZPFBASE.DAT"), (Bytes{2, 0, 'a', 'b'}));
  EXPECT_EQ(files_.readFile(folder + "/ZPFILES.1"), Bytes{'e'});
  EXPECT_EQ(files_.readFile("/ZEPH/DATA/ZPFILES.1"), Bytes{'e'});
  // The pack: the list anew, base 1 erased, base 2 renumbered 1.
  files_.writeFile("/ZEPH/DATA/ZPFBASE.DAT", Bytes{1, 0, 'b'});
  files_.removeEntry("/ZEPH/DATA/ZPFILES.1");
  files_.rename("C:\\ZEPH\\DATA\\ZPFILES.2", "C:\\ZEPH\\DATA\\ZPFILES.1");
  run.complete();
  ArchiveFolder read = readArchiveFolder(files_, {"/ARCHIVE", 7}, "2026-12-20T03-15-00-K");
  ASSERT_EQ(read.state, ArchiveFolder::State::kComplete) << read.reading.problem;
  const ArchiveSection& section = read.manifest()->sections.at(0);
  EXPECT_EQ(section.what, "list ZPFBASE.DAT");
  ASSERT_EQ(section.written.size(), 1u);
  EXPECT_EQ(section.written[0].summary, summarizeFile(files_, kData + "ZPFBASE.DAT"));
  ASSERT_EQ(section.renamed.size(), 1u);
  EXPECT_EQ(section.renamed[0].summary, summarizeFile(files_, kData + "ZPFILES.1"));
}

}  // namespace
}  // namespace voziza
