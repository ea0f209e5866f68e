#include "platform/posix_file_system.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <vector>

#include "board/board_writer.h"
#include "test_board.h"

namespace voziza {
namespace {

using board::Bytes;

class PosixFileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    files = board.makeFileSystem();
    board::writeHostFile(board.root() + "/ZEPH/DATA/ZPUSER.DAT", Bytes{1, 2, 3});
  }
  std::string host(const std::string& relative) { return board.root() + "/" + relative; }

  testing::TestBoard board;
  std::unique_ptr<PosixFileSystem> files;
};

TEST_F(PosixFileSystemTest, FindsNamesAsDosDoes) {
  EXPECT_EQ(files->entryKind("C:\\ZEPH\\DATA\\ZPUSER.DAT"), EntryKind::kFile);
  EXPECT_EQ(files->entryKind("c:\\zeph\\data\\zpuser.dat"), EntryKind::kFile);
  EXPECT_EQ(files->entryKind("C:/Zeph/Data"), EntryKind::kDirectory);
  EXPECT_EQ(files->entryKind("C:\\ZEPH\\DATA\\NOPE.DAT"), EntryKind::kNone);
  // Relative to the working directory, which is the board's root.
  EXPECT_EQ(files->entryKind("ZEPH\\DATA\\ZPUSER.DAT"), EntryKind::kFile);
  EXPECT_EQ(files->entryKind("\\ZEPH\\DATA\\ZPUSER.DAT"), EntryKind::kFile);
  // A host path is used as it stands.
  EXPECT_EQ(files->entryKind(host("ZEPH/DATA/ZPUSER.DAT")), EntryKind::kFile);
  EXPECT_EQ(files->currentDirectory(), "C:\\");
}

TEST_F(PosixFileSystemTest, AnExactMatchComesBeforeTheFirstFoldedOne) {
  board::writeHostFile(host("ZEPH/DATA/zpmsg.1"), Bytes{'l'});
  board::writeHostFile(host("ZEPH/DATA/ZpMsg.1"), Bytes{'m'});
  auto contents = [&](const std::string& dosPath) {
    auto opened = files->open(dosPath, OpenMode::kReadOnly);
    EXPECT_TRUE(opened.isOk()) << dosPath;
    std::uint8_t byte = 0;
    opened.value()->readAt(0, &byte, 1);
    return byte;
  };
  EXPECT_EQ(contents("C:\\ZEPH\\DATA\\zpmsg.1"), 'l');
  // "ZpMsg.1" < "zpmsg.1" in byte order.
  EXPECT_EQ(contents("C:\\ZEPH\\DATA\\ZPMSG.1"), 'm');
}

TEST_F(PosixFileSystemTest, CreateKeepsTheSpellingOfAnExistingFile) {
  board::writeHostFile(host("ZEPH/DATA/zpfiles.1"), Bytes{9, 9});
  auto created = files->create("C:\\ZEPH\\DATA\\ZPFILES.1");
  ASSERT_TRUE(created.isOk());
  created.value()->close();
  EXPECT_TRUE(std::filesystem::exists(host("ZEPH/DATA/zpfiles.1")));
  EXPECT_FALSE(std::filesystem::exists(host("ZEPH/DATA/ZPFILES.1")));
  EXPECT_EQ(std::filesystem::file_size(host("ZEPH/DATA/zpfiles.1")), 0u);

  auto fresh = files->create("C:\\ZEPH\\DATA\\NEW.DAT");
  ASSERT_TRUE(fresh.isOk());
  EXPECT_TRUE(std::filesystem::exists(host("ZEPH/DATA/NEW.DAT")));
}

TEST_F(PosixFileSystemTest, RenameNeverReplaces) {
  board::writeHostFile(host("ZEPH/DATA/zpold.dat"), Bytes{7});
  Status refused = files->rename("C:\\ZEPH\\DATA\\ZPUSER.DAT", "C:\\ZEPH\\DATA\\ZPOLD.DAT");
  EXPECT_EQ(refused.dosError(), 5);
  EXPECT_EQ(board::readHostFile(host("ZEPH/DATA/zpold.dat")), Bytes{7});
  EXPECT_EQ(board::readHostFile(host("ZEPH/DATA/ZPUSER.DAT")), (Bytes{1, 2, 3}));

  ASSERT_TRUE(files->rename("C:\\ZEPH\\DATA\\zpuser.dat", "C:\\ZEPH\\DATA\\USER.REP").isOk());
  EXPECT_EQ(board::readHostFile(host("ZEPH/DATA/USER.REP")), (Bytes{1, 2, 3}));
  EXPECT_FALSE(std::filesystem::exists(host("ZEPH/DATA/ZPUSER.DAT")));
}

TEST_F(PosixFileSystemTest, FailuresCarryDosErrorNumbers) {
  struct Case {
    const char* path;
    int dosError;
  };
  const Case cases[] = {
      {"C:\\ZEPH\\DATA\\NOPE.DAT", 2},
      {"C:\\ZEPH\\NOWHERE\\NOPE.DAT", 3},
      {"C:\\ZEPH\\DATA\\ZPUSER.DAT\\X", 3},
      {"Q:\\ZEPH\\DATA\\ZPUSER.DAT", 3},  // drive Q: is not mapped
      {"C:\\ZEPH\\DATA", 5},              // a directory is no file
  };
  for (const Case& c : cases) {
    EXPECT_EQ(files->open(c.path, OpenMode::kReadOnly).status().dosError(), c.dosError) << c.path;
  }
  EXPECT_EQ(files->remove("C:\\ZEPH\\DATA\\NOPE.DAT").dosError(), 2);
  EXPECT_EQ(files->remove("C:\\ZEPH\\DATA").dosError(), 5);
  EXPECT_EQ(files->create("C:\\ZEPH\\NOWHERE\\NEW.DAT").status().dosError(), 3);
  EXPECT_EQ(files->rename("C:\\ZEPH\\DATA\\NOPE.DAT", "C:\\ZEPH\\DATA\\X.DAT").dosError(), 2);
}

// A folded lookup that cannot read its directory cannot tell whether the
// name is there: no descriptor is left for it here (EMFILE, DOS error 4).
TEST_F(PosixFileSystemTest, ALookupThatCannotReadTheDirectoryFails) {
  rlimit limit;
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
  rlimit lowered = limit;
  lowered.rlim_cur = 64;
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
  std::vector<int> taken;
  for (int descriptor; (descriptor = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
    taken.push_back(descriptor);
  Result<EntryKind> folded = files->lookUp("C:\\ZEPH\\DATA\\zpuser.dat");
  Result<EntryKind> exact = files->lookUp("C:\\ZEPH\\DATA\\ZPUSER.DAT");
  const EntryKind readAsAbsent = files->entryKind("C:\\ZEPH\\DATA\\zpuser.dat");
  for (int descriptor : taken)
    ::close(descriptor);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &limit), 0);

  EXPECT_EQ(folded.status().dosError(), 4);
  EXPECT_NE(folded.status().detail().find("C:\\ZEPH\\DATA\\zpuser.dat"), std::string::npos);
  EXPECT_NE(folded.status().detail().find("Too many open files"), std::string::npos)
      << folded.status().detail();
  // A name there as written needs no directory read; entryKind reads a
  // lookup that fails as "no such entry", as DOS's test does.
  EXPECT_EQ(exact.value(), EntryKind::kFile);
  EXPECT_EQ(readAsAbsent, EntryKind::kNone);
  EXPECT_EQ(files->lookUp("C:\\ZEPH\\DATA\\zpuser.dat").value(), EntryKind::kFile);
}

TEST_F(PosixFileSystemTest, FreeSpaceIsClampedToSigned32Bits) {
  auto free = files->freeSpace("C:\\ZEPH\\DATA\\");
  ASSERT_TRUE(free.isOk());
  EXPECT_GE(free.value(), 0);
  EXPECT_LE(free.value(), 2147483647);
  EXPECT_FALSE(files->freeSpace("C:\\NOWHERE\\").isOk());
}

TEST_F(PosixFileSystemTest, ListsADirectoryInByteOrder) {
  board::writeHostFile(host("ZEPH/DATA/A.DAT"), Bytes{});
  board::writeHostFile(host("ZEPH/DATA/b.dat"), Bytes{});
  auto names = files->list("C:\\ZEPH\\DATA");
  ASSERT_TRUE(names.isOk());
  EXPECT_EQ(names.value(), (std::vector<std::string>{"A.DAT", "ZPUSER.DAT", "b.dat"}));
}

// Names that are not there as written are looked up in names kept from an
// earlier read of a directory that many lookups have read: every change
// since, made by this program or any other, must show at the next lookup.
TEST_F(PosixFileSystemTest, FoldedLookupsSeeEveryChangeSinceTheDirectoryWasRead) {
  namespace fs = std::filesystem;
  const std::string data = host("ZEPH/DATA");
  auto make = [&](const char* name) { board::writeHostFile(data + "/" + name, Bytes{1}); };
  // A file area large enough, and looked into often enough, to be kept.
  for (int i = 0; i < 1100; ++i)
    make(("AREA" + std::to_string(i) + ".ZIP").c_str());
  // The kinds of entry come with the names read: a link, though, is what it
  // leads to.
  fs::create_directory(data + "/sub");
  fs::create_directory_symlink(data + "/sub", data + "/linked");
  for (int i = 0; i < 100; ++i)
    ASSERT_EQ(files->entryKind("C:\\ZEPH\\DATA\\NONE.ZIP"), EntryKind::kNone);
  const struct {
    const char* change;
    std::function<void()> make;
    const char* dosName;
    const char* found;  // the host name found, empty for none
    EntryKind kind = EntryKind::kFile;
  } steps[] = {
      {"nothing yet", [] {}, "GAME.ZIP", ""},
      {"a link to a directory", [] {}, "LINKED", "linked", EntryKind::kDirectory},
      {"another program writes it", [&] { make("game.zip"); }, "GAME.ZIP", "game.zip"},
      {"an earlier spelling appears", [&] { make("Game.zip"); }, "GAME.ZIP", "Game.zip"},
      {"that one is renamed", [&] { fs::rename(data + "/Game.zip", data + "/other.zip"); },
       "GAME.ZIP", "game.zip"},
      {"under its new name", [] {}, "OTHER.ZIP", "other.zip"},
      {"it becomes a directory",
       [&] {
         fs::remove(data + "/other.zip");
         fs::create_directory(data + "/other.zip");
       },
       "OTHER.ZIP", "other.zip", EntryKind::kDirectory},
      {"and a file again",
       [&] {
         fs::remove(data + "/other.zip");
         make("other.zip");
       },
       "OTHER.ZIP", "other.zip"},
      {"the file goes", [&] { fs::remove(data + "/game.zip"); }, "GAME.ZIP", ""},
      {"a name comes next to the ones gone", [&] { make("gamf.zip"); }, "GAMF.ZIP", "gamf.zip"},
      {"and they stay gone", [] {}, "GAME.ZIP", ""},
      {"most names go",
       [&] {
         for (int i = 0; i < 1100; ++i) {
           if (i != 7) fs::remove(data + "/AREA" + std::to_string(i) + ".ZIP");
         }
       },
       "area7.zip", "AREA7.ZIP"},
      {"and the others are gone", [] {}, "area8.zip", ""},
      {"one comes back", [&] { make("Area8.zip"); }, "area8.zip", "Area8.zip"},
      {"this program creates one",
       [&] { ASSERT_TRUE(files->create("C:\\ZEPH\\DATA\\NEW.DAT").isOk()); }, "new.dat", "NEW.DAT"},
      {"this program renames it",
       [&] {
         ASSERT_TRUE(files->rename("C:\\ZEPH\\DATA\\NEW.DAT", "C:\\ZEPH\\DATA\\NEXT.DAT").isOk());
       },
       "new.dat", ""},
      // No change to the directory itself: its parent moves away.
      {"the directory is replaced by another",
       [&] {
         fs::rename(host("ZEPH"), host("OLD"));
         fs::create_directories(data);
         make("game.zip");
       },
       "GAME.ZIP", "game.zip"},
      {"and the old one is not looked at", [] {}, "NEXT.DAT", ""},
  };
  for (const auto& step : steps) {
    step.make();
    const std::string dosPath = std::string("C:\\ZEPH\\DATA\\") + step.dosName;
    const bool found = *step.found != '\0';
    EXPECT_EQ(files->entryKind(dosPath), found ? step.kind : EntryKind::kNone) << step.change;
    if (found) {
      EXPECT_EQ(files->hostPath(dosPath), data + "/" + step.found) << step.change;
    }
  }
}

// Names kept and let go: lookups read the directory again, and keep it
// again once they have read it often enough, never missing a change.
TEST_F(PosixFileSystemTest, KeptNamesLetGoAreReadAgain) {
  const std::string data = host("ZEPH/DATA");
  auto make = [&](const std::string& name) { board::writeHostFile(data + "/" + name, Bytes{1}); };
  for (int i = 0; i < 1100; ++i)
    make("AREA" + std::to_string(i) + ".ZIP");
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 100; ++i)
      ASSERT_EQ(files->entryKind("C:\\ZEPH\\DATA\\NONE.ZIP"), EntryKind::kNone);
    files->letGoOfKeptNames();
    const std::string name = "game" + std::to_string(round) + ".zip";
    const std::string dosPath = "C:\\ZEPH\\DATA\\GAME" + std::to_string(round) + ".ZIP";
    EXPECT_EQ(files->entryKind(dosPath), EntryKind::kNone) << round;
    make(name);
    EXPECT_EQ(files->entryKind(dosPath), EntryKind::kFile) << round;
    EXPECT_EQ(files->hostPath(dosPath), data + "/" + name) << round;
  }
}

// A listing of a directory whose names are kept comes from them: it must
// still be what reading the directory gives after any change.
TEST_F(PosixFileSystemTest, AListingOfKeptNamesSeesEveryChange) {
  namespace fs = std::filesystem;
  const std::string data = host("ZEPH/DATA");
  auto make = [&](const std::string& name) { board::writeHostFile(data + "/" + name, Bytes{1}); };
  auto read = [&] {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(data))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  };
  for (int i = 0; i < 1100; ++i)
    make("AREA" + std::to_string(i) + ".ZIP");
  for (int i = 0; i < 3; ++i)
    ASSERT_EQ(files->entryKind("C:\\ZEPH\\DATA\\NONE.ZIP"), EntryKind::kNone);
  const std::vector<std::function<void()>> changes = {
      [] {},
      [&] { make("game.zip"); },
      [&] { fs::rename(data + "/game.zip", data + "/Other.zip"); },
      [&] { fs::remove(data + "/AREA7.ZIP"); },
      [&] { make("AREA7.ZIP"); },
      [&] { ASSERT_TRUE(files->create("C:\\ZEPH\\DATA\\NEW.DAT").isOk()); },
      [&] {
        for (int i = 0; i < 1000; ++i)
          fs::remove(data + "/AREA" + std::to_string(i) + ".ZIP");
      },
      [&] {
        fs::rename(host("ZEPH"), host("OLD"));
        fs::create_directories(data);
        make("ONLY.DAT");
      },
  };
  for (std::size_t i = 0; i < changes.size(); ++i) {
    changes[i]();
    auto names = files->list("C:\\ZEPH\\DATA");
    ASSERT_TRUE(names.isOk());
    EXPECT_EQ(names.value(), read()) << "after change " << i;
  }
}

}  // namespace
}  // namespace voziza
