// The contracts of the file-system seam, held to by both implementations:
// every case runs on the real file system over a temporary directory and on
// the in-memory one (also seen through a forwarding file system, which the
// read-only and the fault-injecting ones build on), so that a run on memory
// behaves as a run on disk. The
// failures that only the in-memory one can give (a root account reads every
// file) are tested on it alone, at the end.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/board_writer.h"
#include "platform/forwarding_file_system.h"
#include "platform/posix_file_system.h"
#include "test_board.h"
#include "testing/map_environment.h"
#include "testing/memory_file_system.h"

namespace voziza {
namespace {

using board::Bytes;

// A file system and a way to lay out entries under its drive C:, by paths
// relative to the drive's root with "/" between names.
class Backend {
 public:
  // The fixture owns its backend through a pointer to this base, so the destructor must be
  // virtual.
  virtual ~Backend() = default;
  virtual FileSystem& files() = 0;
  // Lays out a file without going through files(), under the exact spelling given, so that a test
  // can tell what the file system did from what it says it did.
  virtual void write(const std::string& relative, const Bytes& bytes) = 0;
  // Gives nothing for a missing file and empty bytes for an empty one; the create and rename tests
  // depend on the difference.
  virtual std::optional<Bytes> read(const std::string& relative) = 0;
  // Owner, group and permission bits; false when this process may not set them.
  virtual bool setOwner(const std::string& relative, const MemoryFileSystem::Owner& owner) = 0;
  virtual MemoryFileSystem::Owner ownerOf(const std::string& relative) = 0;

 protected:
  // A base member is built before and destroyed after the members of the derived classes, whose
  // file systems are made from this board.
  testing::TestBoard board_;  // the environment: C: is its root, relative paths start there
};

// Runs the cases on the host's disk. Layout and inspection use host calls directly, with the
// relative path joined to the board's root.
class PosixBackend final : public Backend {
 public:
  // `renameFallback`: as on a file system that refuses no-replace renames.
  explicit PosixBackend(bool renameFallback) : files_(board_.makeFileSystem()) {
    // Switched on before any test runs, so each rename in the test takes the fallback path and
    // must meet the same contract.
    if (renameFallback) files_->takeRenameFallback();
  }
  FileSystem& files() override { return *files_; }
  void write(const std::string& relative, const Bytes& bytes) override {
    board::writeHostFile(board_.root() + "/" + relative, bytes);
  }
  std::optional<Bytes> read(const std::string& relative) override {
    std::string path = board_.root() + "/" + relative;
    // A directory counts as no file, just as a missing name does.
    if (!std::filesystem::is_regular_file(path)) return std::nullopt;
    return board::readHostFile(path);
  }
  bool setOwner(const std::string& relative, const MemoryFileSystem::Owner& owner) override {
    const std::string path = board_.root() + "/" + relative;
    // The owner is set first because chown may clear set-ID bits, which the mode can contain. If
    // chown is refused, the mode is left alone and the caller gets false.
    return ::chown(path.c_str(), owner.user, owner.group) == 0 &&
           ::chmod(path.c_str(), owner.mode) == 0;
  }
  MemoryFileSystem::Owner ownerOf(const std::string& relative) override {
    // Zeroed so that a failed stat gives owner 0, group 0 and mode 0 instead of stray values. The
    // mask drops the file type and keeps the permission, set-ID and sticky bits.
    struct stat info = {};
    ::stat((board_.root() + "/" + relative).c_str(), &info);
    return {info.st_uid, info.st_gid, static_cast<std::uint32_t>(info.st_mode & 07777)};
  }

 private:
  std::unique_ptr<PosixFileSystem> files_;
};

// Runs the same cases in memory. Files are keyed by the same root-prefixed paths as on disk, so
// the environment's mapping of drive C: serves both.
class MemoryBackend final : public Backend {
 public:
  MemoryBackend() : files_(board_.environment(), board_.root()) {}
  FileSystem& files() override { return files_; }
  void write(const std::string& relative, const Bytes& bytes) override {
    files_.writeFile(board_.root() + "/" + relative, bytes);
  }
  std::optional<Bytes> read(const std::string& relative) override {
    return files_.readFile(board_.root() + "/" + relative);
  }
  bool setOwner(const std::string& relative, const MemoryFileSystem::Owner& owner) override {
    files_.setOwner(board_.root() + "/" + relative, owner);
    // Nothing can refuse the change in memory, so the ownership test is never skipped here.
    return true;
  }
  MemoryFileSystem::Owner ownerOf(const std::string& relative) override {
    // A missing file gives a default owner, so a test that compares owners fails on the comparison
    // and not on an empty optional.
    return files_.ownerAt(board_.root() + "/" + relative).value_or(MemoryFileSystem::Owner{});
  }

 private:
  MemoryFileSystem files_;
};

// The in-memory file system seen through a forwarding one, whose open files
// forward too: a file system built on it keeps every contract of the one
// below.
class ForwardingBackend final : public Backend {
 public:
  // The forwarding layer keeps hold of the file system inside memory_, so memory_ has to be built
  // first; the order of the two members below ensures that.
  ForwardingBackend() : memory_(), files_(memory_.files()) {}
  FileSystem& files() override { return files_; }
  // Layout and inspection go straight to the memory backend, beneath the forwarding layer, so an
  // operation that failed to pass through would show up as a difference.
  void write(const std::string& relative, const Bytes& bytes) override {
    memory_.write(relative, bytes);
  }
  std::optional<Bytes> read(const std::string& relative) override { return memory_.read(relative); }
  bool setOwner(const std::string& relative, const MemoryFileSystem::Owner& owner) override {
    return memory_.setOwner(relative, owner);
  }
  MemoryFileSystem::Owner ownerOf(const std::string& relative) override {
    return memory_.ownerOf(relative);
  }

 private:
  // Adds one thing to plain forwarding: files from open and create are wrapped as well, so that
  // reads, writes, truncation and closing cross a forwarding object too.
  class Forwarding final : public ForwardingFileSystem {
   public:
    using ForwardingFileSystem::ForwardingFileSystem;
    Result<std::unique_ptr<File>> open(const std::string& dosPath, OpenMode mode) override {
      return wrapped(ForwardingFileSystem::open(dosPath, mode));
    }
    Result<std::unique_ptr<File>> create(const std::string& dosPath) override {
      return wrapped(ForwardingFileSystem::create(dosPath));
    }

   private:
    // A failure passes through with its status untouched. On success the wrapper takes ownership
    // of the opened file, and is turned into a pointer to File because that is the type the result
    // holds.
    static Result<std::unique_ptr<File>> wrapped(Result<std::unique_ptr<File>> opened) {
      if (!opened.isOk()) return opened;
      return std::unique_ptr<File>(std::make_unique<ForwardingFile>(std::move(opened.value())));
    }
  };
  MemoryBackend memory_;
  Forwarding files_;
};

// The test parameter names the backend. Tests reach the file system through files() and check the
// outcome through the backend.
class FileSystemContract : public ::testing::TestWithParam<const char*> {
 protected:
  // Each test gets a new backend, so changes in one case cannot reach another. A name that matches
  // none of the first three gives the memory backend, so a new parameter needs its own branch
  // here.
  void SetUp() override {
    if (std::string(GetParam()) == "posix") {
      backend = std::make_unique<PosixBackend>(false);
    } else if (std::string(GetParam()) == "posix_rename_fallback") {
      backend = std::make_unique<PosixBackend>(true);
    } else if (std::string(GetParam()) == "forwarding") {
      backend = std::make_unique<ForwardingBackend>();
    } else {
      backend = std::make_unique<MemoryBackend>();
    }
    // The one file every case starts from; listings and sizes in the tests count on it being there
    // with these three bytes.
    backend->write("ZEPH/DATA/ZPUSER.DAT", Bytes{1, 2, 3});
  }
  FileSystem& files() { return backend->files(); }
  // The first bytes of a file opened by its DOS path.
  Bytes contents(const std::string& dosPath) {
    // Uses EXPECT and an early return because ASSERT cannot be used in a function that returns a
    // value. After a failed open the caller gets empty bytes, with the failure already recorded.
    auto opened = files().open(dosPath, OpenMode::kReadOnly);
    EXPECT_TRUE(opened.isOk()) << dosPath << ": " << opened.status().detail();
    if (!opened.isOk()) return {};
    Bytes bytes(16);
    Result<std::size_t> got = opened.value()->readAt(0, bytes.data(), bytes.size());
    // Cuts the 16-byte buffer to what was read. A failed read gives empty bytes, and a longer file
    // is seen only up to byte 16.
    bytes.resize(got.isOk() ? got.value() : 0);
    return bytes;
  }

  std::unique_ptr<Backend> backend;
};

TEST_P(FileSystemContract, FindsNamesAsDosDoes) {
  // Mixed case in both the directory and the file name, so that folding has to work at each level
  // of the path and not just on the last name.
  backend->write("ZEPH/DATA/sub/Inner.Txt", Bytes{});
  struct Case {
    const char* path;
    EntryKind kind;
  };
  // A path that cannot lead anywhere, through a file or on an unmapped drive, is simply no entry
  // and not an error. Paths without a drive or a leading backslash resolve against the current
  // drive and directory.
  const Case cases[] = {
      {"C:\\ZEPH\\DATA\\ZPUSER.DAT", EntryKind::kFile},
      {"c:\\zeph\\data\\zpuser.dat", EntryKind::kFile},
      {"C:/Zeph/Data", EntryKind::kDirectory},
      {"C:\\ZEPH\\DATA\\SUB\\INNER.TXT", EntryKind::kFile},
      {"C:\\ZEPH\\DATA\\NOPE.DAT", EntryKind::kNone},
      {"C:\\ZEPH\\DATA\\ZPUSER.DAT\\X", EntryKind::kNone},
      {"C:\\ZEPH\\..\\ZEPH\\.\\DATA\\ZPUSER.DAT", EntryKind::kFile},
      {"C:\\..\\ZEPH\\DATA\\ZPUSER.DAT", EntryKind::kFile},  // ".." at the root stays there
      {"ZEPH\\DATA\\ZPUSER.DAT", EntryKind::kFile},          // from the working directory
      {"\\ZEPH\\DATA\\ZPUSER.DAT", EntryKind::kFile},        // from the current drive's root
      {"C:ZEPH\\DATA\\ZPUSER.DAT", EntryKind::kFile},
      {"Q:\\ZEPH\\DATA\\ZPUSER.DAT", EntryKind::kNone},  // drive Q: is not mapped
  };
  for (const Case& c : cases) {
    EXPECT_EQ(files().entryKind(c.path), c.kind) << c.path;
    // Every one of them can be told: the lookup that reports failures agrees.
    Result<EntryKind> lookedUp = files().lookUp(c.path);
    // ASSERT, because the value of a failed result must not be read on the next line.
    ASSERT_TRUE(lookedUp.isOk()) << c.path << ": " << lookedUp.status().detail();
    EXPECT_EQ(lookedUp.value(), c.kind) << c.path;
  }
  // A host path is used as it stands.
  std::string host = files().hostPath("C:\\ZEPH\\DATA\\ZPUSER.DAT");
  EXPECT_EQ(files().entryKind(host), EntryKind::kFile);
  // The host path takes the spelling found on disk: the request says sub\inner.txt and the answer
  // ends in sub/Inner.Txt.
  EXPECT_EQ(files().hostPath("c:\\zeph\\data\\sub\\inner.txt"),
            files().hostPath("C:\\ZEPH\\DATA") + "/sub/Inner.Txt");
  EXPECT_EQ(files().currentDirectory(), "C:\\");
  EXPECT_EQ(files().driveVariable("C:\\ZEPH"), "VOZIZA_DRIVE_C");
  // A path without a drive letter belongs to the current drive, which is C: here.
  EXPECT_EQ(files().driveVariable("ZEPH"), "VOZIZA_DRIVE_C");
}

TEST_P(FileSystemContract, AnExactMatchComesBeforeTheFirstFoldedOne) {
  // The two names differ in case alone, so the disk backends need a host file system that tells
  // case apart; otherwise the second write would replace the first.
  backend->write("ZEPH/DATA/zpmsg.1", Bytes{'l'});
  backend->write("ZEPH/DATA/ZpMsg.1", Bytes{'m'});
  // Folding alone would choose ZpMsg.1, which sorts first because 'Z' is 0x5A and 'z' is 0x7A. The
  // exact spelling has to be tried before that.
  EXPECT_EQ(contents("C:\\ZEPH\\DATA\\zpmsg.1"), Bytes{'l'});
  // "ZpMsg.1" < "zpmsg.1" in byte order.
  EXPECT_EQ(contents("C:\\ZEPH\\DATA\\ZPMSG.1"), Bytes{'m'});
}

TEST_P(FileSystemContract, CreateEmptiesAFileAndKeepsItsSpelling) {
  backend->write("ZEPH/DATA/zpfiles.1", Bytes{9, 9});
  // The name matches zpfiles.1 by folding, so that file is emptied under its old spelling. Without
  // the folded lookup a host that tells case apart would end up with two files DOS cannot
  // distinguish.
  auto created = files().create("C:\\ZEPH\\DATA\\ZPFILES.1");
  ASSERT_TRUE(created.isOk());
  ASSERT_TRUE(created.value()->close().isOk());
  EXPECT_EQ(backend->read("ZEPH/DATA/zpfiles.1"), Bytes{});
  EXPECT_EQ(backend->read("ZEPH/DATA/ZPFILES.1"), std::nullopt);

  // With nothing to match, the name is stored as given.
  auto fresh = files().create("C:\\ZEPH\\DATA\\NEW.DAT");
  ASSERT_TRUE(fresh.isOk());
  const Bytes written{4, 5};
  EXPECT_EQ(fresh.value()->writeAt(0, written.data(), written.size()).value(), 2u);
  ASSERT_TRUE(fresh.value()->close().isOk());
  EXPECT_EQ(backend->read("ZEPH/DATA/NEW.DAT"), written);
}

TEST_P(FileSystemContract, RenameNeverReplaces) {
  backend->write("ZEPH/DATA/zpold.dat", Bytes{7});
  // The host sees ZPOLD.DAT as a free name, since the file there is zpold.dat. The refusal
  // therefore depends on a folded lookup of the target, not just on a host rename that does not
  // replace.
  EXPECT_EQ(files().rename("C:\\ZEPH\\DATA\\ZPUSER.DAT", "C:\\ZEPH\\DATA\\ZPOLD.DAT").dosError(),
            5);
  EXPECT_EQ(backend->read("ZEPH/DATA/zpold.dat"), Bytes{7});
  EXPECT_EQ(backend->read("ZEPH/DATA/ZPUSER.DAT"), (Bytes{1, 2, 3}));

  // The source is found by folding, while the target takes the spelling asked for.
  ASSERT_TRUE(files().rename("C:\\ZEPH\\DATA\\zpuser.dat", "C:\\ZEPH\\DATA\\USER.REP").isOk());
  EXPECT_EQ(backend->read("ZEPH/DATA/USER.REP"), (Bytes{1, 2, 3}));
  EXPECT_EQ(backend->read("ZEPH/DATA/ZPUSER.DAT"), std::nullopt);
  // The same call moves a file to another directory.
  ASSERT_TRUE(files().rename("C:\\ZEPH\\DATA\\USER.REP", "C:\\ZEPH\\USER.REP").isOk());
  EXPECT_EQ(backend->read("ZEPH/USER.REP"), (Bytes{1, 2, 3}));
}

// The numbers follow one pattern: 2 when the last name is missing, 3 when the way to it is, and 5
// when the entry exists but is of the wrong kind or in the way.
TEST_P(FileSystemContract, FailuresCarryDosErrorNumbers) {
  using Operation = std::function<int(FileSystem&)>;
  auto opening = [](const char* path) {
    // Captures the pointer by value, since the closure outlives this call; the string literals it
    // points to last for the whole program.
    return [path](FileSystem& f) { return f.open(path, OpenMode::kReadOnly).status().dosError(); };
  };
  struct Case {
    const char* what;
    Operation operation;
    int dosError;
  };
  // A file in the middle of a path gives 3, as a missing directory does. For list, freeSpace and
  // syncDirectory the path names a directory, so its absence is 3 and not 2.
  const Case cases[] = {
      {"open a missing file", opening("C:\\ZEPH\\DATA\\NOPE.DAT"), 2},
      {"open in a missing directory", opening("C:\\ZEPH\\NOWHERE\\NOPE.DAT"), 3},
      {"open below a file", opening("C:\\ZEPH\\DATA\\ZPUSER.DAT\\X"), 3},
      {"open on an unmapped drive", opening("Q:\\ZEPH\\DATA\\ZPUSER.DAT"), 3},
      {"open a directory", opening("C:\\ZEPH\\DATA"), 5},
      {"delete a missing file",
       [](FileSystem& f) { return f.remove("C:\\ZEPH\\DATA\\NOPE.DAT").dosError(); }, 2},
      {"delete a directory", [](FileSystem& f) { return f.remove("C:\\ZEPH\\DATA").dosError(); },
       5},
      {"create in a missing directory",
       [](FileSystem& f) { return f.create("C:\\ZEPH\\NOWHERE\\NEW.DAT").status().dosError(); }, 3},
      {"create over a directory",
       [](FileSystem& f) { return f.create("C:\\ZEPH\\DATA").status().dosError(); }, 5},
      {"rename a missing file",
       [](FileSystem& f) {
         return f.rename("C:\\ZEPH\\DATA\\NOPE.DAT", "C:\\ZEPH\\DATA\\X.DAT").dosError();
       },
       2},
      {"rename into a missing directory",
       [](FileSystem& f) {
         // The source exists, so the error can come only from the target's directory.
         return f.rename("C:\\ZEPH\\DATA\\ZPUSER.DAT", "C:\\NOWHERE\\X.DAT").dosError();
       },
       3},
      {"list a missing directory",
       [](FileSystem& f) { return f.list("C:\\NOWHERE\\DEEPER").status().dosError(); }, 3},
      {"measure a missing directory",
       [](FileSystem& f) { return f.freeSpace("C:\\NOWHERE\\DEEPER\\").status().dosError(); }, 3},
      {"flush a missing directory",
       [](FileSystem& f) { return f.syncDirectory("C:\\NOWHERE\\DEEPER").dosError(); }, 3},
  };
  // Each case is expected to fail and so to change nothing, which lets them share one backend in
  // any order.
  for (const Case& c : cases)
    EXPECT_EQ(c.operation(files()), c.dosError) << c.what;
}

TEST_P(FileSystemContract, ListsADirectoryInByteOrderAndMeasuresItsFreeSpace) {
  backend->write("ZEPH/DATA/A.DAT", Bytes{});
  backend->write("ZEPH/DATA/b.dat", Bytes{});
  auto names = files().list("C:\\ZEPH\\DATA");
  ASSERT_TRUE(names.isOk());
  // Byte order puts capitals before small letters: A is 0x41, Z is 0x5A, b is 0x62. An order that
  // ignored case would put b.dat second.
  EXPECT_EQ(names.value(), (std::vector<std::string>{"A.DAT", "ZPUSER.DAT", "b.dat"}));

  auto free = files().freeSpace("C:\\ZEPH\\DATA\\");
  ASSERT_TRUE(free.isOk());
  EXPECT_GE(free.value(), 0);
  // The size has to fit a signed 32-bit number, however large the host's disk is.
  EXPECT_LE(free.value(), 2147483647);
  auto block = files().blockSize("C:\\ZEPH\\DATA\\");
  ASSERT_TRUE(block.isOk());
  // The true size depends on the host, so only the lower bound is checked; zero would be of no use
  // as a divisor.
  EXPECT_GE(block.value(), 1);
  EXPECT_EQ(files().blockSize("C:\\NOWHERE\\DEEPER\\").status().dosError(), 3);
  EXPECT_TRUE(files().syncDirectory("C:\\ZEPH\\DATA").isOk());
}

// A new file takes the owner, group and permission bits of the file it
// replaces; only the permission bits are carried, not set-ID or sticky bits.
TEST_P(FileSystemContract, CarriesOwnerGroupAndPermissionBits) {
  backend->write("ZEPH/DATA/NEW.DAT", Bytes{});
  // User and group differ so that swapping them would be noticed. The mode 02660 has the
  // set-group-ID bit on top of 0660, and just the 0660 may arrive on the new file.
  const MemoryFileSystem::Owner board{4242, 4343, 02660};
  // Changing the owner needs rights that an ordinary account lacks, so on disk the test is skipped
  // for one.
  if (!backend->setOwner("ZEPH/DATA/ZPUSER.DAT", board)) {
    GTEST_SKIP() << "only root gives files away";
  }
  Result<OwnerCarried> carried =
      files().carryOwner("C:\\ZEPH\\DATA\\ZPUSER.DAT", "c:\\zeph\\data\\new.dat");
  ASSERT_TRUE(carried.isOk()) << carried.status().detail();
  EXPECT_TRUE(carried.value().complete);
  EXPECT_EQ(backend->ownerOf("ZEPH/DATA/NEW.DAT"), (MemoryFileSystem::Owner{4242, 4343, 0660}));
  // A missing source and a missing target give the same number, so the caller cannot tell from it
  // which one was absent.
  EXPECT_EQ(
      files().carryOwner("C:\\ZEPH\\DATA\\NOPE.DAT", "C:\\ZEPH\\DATA\\NEW.DAT").status().dosError(),
      2);
  EXPECT_EQ(files()
                .carryOwner("C:\\ZEPH\\DATA\\ZPUSER.DAT", "C:\\ZEPH\\DATA\\NOPE.DAT")
                .status()
                .dosError(),
            2);
}

TEST_P(FileSystemContract, AnOpenFileReadsWritesAndOutlivesItsName) {
  auto opened = files().open("C:\\ZEPH\\DATA\\ZPUSER.DAT", OpenMode::kReadWrite);
  ASSERT_TRUE(opened.isOk());
  File& file = *opened.value();
  std::uint8_t buffer[8] = {};
  // Three bytes from offset 1 leave two, though eight were asked for.
  EXPECT_EQ(file.readAt(1, buffer, 8).value(), 2u);  // fewer only at the end
  // Reading past the end is a success with a count of zero, not an error.
  EXPECT_EQ(file.readAt(9, buffer, 8).value(), 0u);
  const std::uint8_t later[] = {8, 9};
  // The file held 3 bytes. Writing two at offset 5 makes it 7 long, with offsets 3 and 4 filled
  // with zeros.
  EXPECT_EQ(file.writeAt(5, later, 2).value(), 2u);  // grows, the gap zero
  EXPECT_EQ(file.size().value(), 7u);

  // The handle follows the file and not its name: after the rename and the removal there is no
  // entry left, yet reading and cutting short still work.
  ASSERT_TRUE(files().rename("C:\\ZEPH\\DATA\\ZPUSER.DAT", "C:\\ZEPH\\DATA\\USER.REP").isOk());
  ASSERT_TRUE(files().remove("C:\\ZEPH\\DATA\\USER.REP").isOk());
  EXPECT_EQ(file.readAt(0, buffer, 8).value(), 7u);
  EXPECT_EQ(Bytes(buffer, buffer + 7), (Bytes{1, 2, 3, 0, 0, 8, 9}));
  EXPECT_TRUE(file.truncate(2).isOk());
  EXPECT_EQ(file.size().value(), 2u);
  EXPECT_TRUE(file.sync().isOk());
  EXPECT_TRUE(file.close().isOk());
  EXPECT_EQ(file.size().status().dosError(), 6);  // a closed handle

  backend->write("ZEPH/DATA/RO.DAT", Bytes{1});
  auto readOnly = files().open("C:\\ZEPH\\DATA\\RO.DAT", OpenMode::kReadOnly);
  ASSERT_TRUE(readOnly.isOk());
  // The handle was opened without the right to write, so the error is 6, as for a closed handle,
  // and not 5 as when an open is refused.
  EXPECT_EQ(readOnly.value()->writeAt(0, later, 2).status().dosError(), 6);
  // The error number for truncation is left open; the contract asks just that it fails and that
  // the byte stays.
  EXPECT_FALSE(readOnly.value()->truncate(0).isOk());
  EXPECT_EQ(backend->read("ZEPH/DATA/RO.DAT"), Bytes{1});
}

TEST_P(FileSystemContract, ADirectoryLockIsSharedOrHeldAloneUntilItIsLetGo) {
  const std::string data = "C:\\ZEPH\\DATA\\";
  // The lock lives as long as the returned object. A lock taken inside an EXPECT is let go at the
  // end of that statement, so a passing check leaves nothing held for the next.
  auto take = [&](const std::string& directory, LockMode mode) {
    return files().lockDirectory(directory, mode);
  };
  constexpr int kHeld = 33;
  {
    // The braces end this lock's life before the shared case begins.
    auto alone = take(data, LockMode::kExclusive);
    ASSERT_TRUE(alone.isOk()) << alone.status().detail();
    // The holder is this same process, so a lock belongs to the object that took it and not to the
    // process: a second attempt from within is refused too.
    EXPECT_EQ(take(data, LockMode::kExclusive).status().dosError(), kHeld);
    EXPECT_EQ(take(data, LockMode::kShared).status().dosError(), kHeld);
    // Any spelling of the directory is the same directory, and so the same lock.
    EXPECT_EQ(take("c:\\zeph\\data", LockMode::kShared).status().dosError(), kHeld);
    EXPECT_NE(take(data, LockMode::kShared).status().detail().find("another program holds"),
              std::string::npos);
    // The directory above is another one.
    EXPECT_TRUE(take("C:\\ZEPH", LockMode::kExclusive).isOk());
    // Nothing was put into the directory.
    EXPECT_EQ(files().list(data).value(), std::vector<std::string>{"ZPUSER.DAT"});
  }
  {
    auto first = take(data, LockMode::kShared);
    auto second = take(data, LockMode::kShared);
    ASSERT_TRUE(first.isOk() && second.isOk());
    EXPECT_EQ(take(data, LockMode::kExclusive).status().dosError(), kHeld);
    // One shared holder is gone but the second remains, so the exclusive attempt still fails. It
    // succeeds only after the block ends and the second is let go.
    first.value().reset();
    EXPECT_EQ(take(data, LockMode::kExclusive).status().dosError(), kHeld);
  }
  EXPECT_TRUE(take(data, LockMode::kExclusive).isOk());

  // A lock needs an existing directory. A file given in its place yields 3 as well, not the 5 that
  // opening the wrong kind of entry gives.
  const std::pair<const char*, const char*> missing[] = {
      {"a missing directory", "C:\\ZEPH\\NOWHERE"},
      {"a file", "C:\\ZEPH\\DATA\\ZPUSER.DAT"},
      {"below a file", "C:\\ZEPH\\DATA\\ZPUSER.DAT\\X"},
      {"an unmapped drive", "Q:\\ZEPH\\DATA"},
  };
  for (const auto& [what, directory] : missing)
    EXPECT_EQ(take(directory, LockMode::kShared).status().dosError(), 3) << what;
}

// Each parameter is also the suffix of the test's name, so it may hold letters, digits and
// underscores only, and SetUp must know it.
INSTANTIATE_TEST_SUITE_P(BothFileSystems, FileSystemContract,
                         ::testing::Values("posix", "posix_rename_fallback", "memory",
                                           "forwarding"),
                         [](const auto& test) { return std::string(test.param); });

// The host failures that only the in-memory file system can give here.
class MemoryFileSystemTest : public ::testing::Test {
 protected:
  // Paths given to the file system's own helpers are host paths from "/", while operations under
  // test use DOS paths; both reach the same tree because C: is its root.
  MemoryFileSystemTest() : files(environment) {
    files.writeFile("/ZEPH/DATA/ZPUSER.DAT", Bytes{1, 2, 3});
  }
  MapEnvironment environment;  // C: is the tree's root
  MemoryFileSystem files;
};

TEST_F(MemoryFileSystemTest, AccessRightsGiveError5) {
  files.writeFile("/ZEPH/DATA/LOCKED.DAT", Bytes{4});
  files.setReadable("/ZEPH/DATA/LOCKED.DAT", false);
  EXPECT_EQ(files.open("C:\\ZEPH\\DATA\\LOCKED.DAT", OpenMode::kReadOnly).status().dosError(), 5);
  // The unreadable file is refused here too, although creating would just empty it.
  EXPECT_EQ(files.create("C:\\ZEPH\\DATA\\LOCKED.DAT").status().dosError(), 5);

  files.setWritable("/ZEPH/DATA/ZPUSER.DAT", false);
  EXPECT_TRUE(files.open("C:\\ZEPH\\DATA\\ZPUSER.DAT", OpenMode::kReadOnly).isOk());
  EXPECT_EQ(files.open("C:\\ZEPH\\DATA\\ZPUSER.DAT", OpenMode::kReadWrite).status().dosError(), 5);

  // A read-only directory: nothing comes or goes, but its files can be written.
  files.setWritable("/ZEPH/DATA/ZPUSER.DAT", true);
  // Write permission on a directory governs its entries, not the contents of its files.
  files.setWritable("/ZEPH/DATA", false);
  EXPECT_EQ(files.create("C:\\ZEPH\\DATA\\NEW.DAT").status().dosError(), 5);
  EXPECT_EQ(files.rename("C:\\ZEPH\\DATA\\ZPUSER.DAT", "C:\\ZEPH\\DATA\\X.DAT").dosError(), 5);
  // The target directory is writable, but the entry would have to leave one that is not.
  EXPECT_EQ(files.rename("C:\\ZEPH\\DATA\\ZPUSER.DAT", "C:\\ZEPH\\X.DAT").dosError(), 5);
  EXPECT_EQ(files.remove("C:\\ZEPH\\DATA\\ZPUSER.DAT").dosError(), 5);
  EXPECT_TRUE(files.open("C:\\ZEPH\\DATA\\ZPUSER.DAT", OpenMode::kReadWrite).isOk());

  // One that cannot be listed finds exact names only; whether another name
  // is there is not known, which the lookup that reports failures says.
  files.setReadable("/ZEPH/DATA", false);
  // With no listing there is nothing to fold against. entryKind can then say just "none" for
  // zpuser.dat, whereas lookUp and open report 5, so a caller must not take "none" as proof of
  // absence.
  EXPECT_EQ(files.list("C:\\ZEPH\\DATA").status().dosError(), 5);
  EXPECT_EQ(files.entryKind("C:\\ZEPH\\DATA\\ZPUSER.DAT"), EntryKind::kFile);
  EXPECT_EQ(files.entryKind("C:\\ZEPH\\DATA\\zpuser.dat"), EntryKind::kNone);
  EXPECT_EQ(files.lookUp("C:\\ZEPH\\DATA\\ZPUSER.DAT").value(), EntryKind::kFile);
  EXPECT_EQ(files.lookUp("C:\\ZEPH\\DATA\\zpuser.dat").status().dosError(), 5);
  EXPECT_EQ(files.open("C:\\ZEPH\\DATA\\zpuser.dat", OpenMode::kReadOnly).status().dosError(), 5);
  // The host opens a directory for reading to lock it.
  EXPECT_EQ(files.lockDirectory("C:\\ZEPH\\DATA", LockMode::kShared).status().dosError(), 5);

  // The snapshot ignores access rights, and shows that the refused operations left both files as
  // they were.
  EXPECT_EQ(files.snapshot("/ZEPH/DATA"),
            (MemoryFileSystem::Snapshot{{"LOCKED.DAT", Bytes{4}}, {"ZPUSER.DAT", Bytes{1, 2, 3}}}));
}

// A process that may not give files away keeps them, but for a group of
// its own, and says what they have.
TEST_F(MemoryFileSystemTest, AUserWhoMayNotGiveFilesAwayKeepsThem) {
  files.setOwner("/ZEPH/DATA/ZPUSER.DAT", {4242, 4343, 0660});
  // From here on the process is user 1000, group 1000, and may not give files away. This comes
  // before NEW.DAT is written, so that the file belongs to 1000:1000.
  files.setProcessOwner(1000, 1000, false);
  files.writeFile("/ZEPH/DATA/NEW.DAT", Bytes{});
  Result<OwnerCarried> carried =
      files.carryOwner("C:\\ZEPH\\DATA\\ZPUSER.DAT", "C:\\ZEPH\\DATA\\NEW.DAT");
  ASSERT_TRUE(carried.isOk());
  // Being unable to carry the owner is no failure: the call succeeds, and complete tells the
  // caller to report the difference between now and wanted.
  EXPECT_FALSE(carried.value().complete);
  EXPECT_EQ(carried.value().now, "1000:1000, mode 0660");
  EXPECT_EQ(carried.value().wanted, "4242:4343, mode 0660");

  // The group is now one the process has and the mode is 0640. Both end up on NEW.DAT, but user
  // 4242 cannot, so the result is still incomplete.
  files.setOwner("/ZEPH/DATA/ZPUSER.DAT", {4242, 1000, 0640});
  carried = files.carryOwner("C:\\ZEPH\\DATA\\ZPUSER.DAT", "C:\\ZEPH\\DATA\\NEW.DAT");
  EXPECT_EQ(files.ownerAt("/ZEPH/DATA/NEW.DAT"), (MemoryFileSystem::Owner{1000, 1000, 0640}));
  EXPECT_FALSE(carried.value().complete);
}

TEST_F(MemoryFileSystemTest, AFullDiskTakesWhatFitsThenNothing) {
  // Three bytes are used by the file from the constructor, which leaves seven.
  files.setCapacity(10);
  EXPECT_EQ(files.usedBytes(), 3u);
  EXPECT_EQ(files.freeSpace("C:\\ZEPH\\DATA").value(), 7);
  auto created = files.create("C:\\ZEPH\\DATA\\NEW.DAT");
  ASSERT_TRUE(created.isOk());
  const Bytes ten(10, 0xAB);
  // A write that fits in part succeeds with a short count, so callers must compare the count with
  // what they asked for. Only the next one, with no room at all, fails.
  EXPECT_EQ(created.value()->writeAt(0, ten.data(), ten.size()).value(), 7u);
  EXPECT_EQ(created.value()->writeAt(7, ten.data(), 1).status().dosError(), 101);
  EXPECT_EQ(created.value()->writeAt(0, ten.data(), 7).value(), 7u);  // overwriting needs no room
  EXPECT_EQ(files.freeSpace("C:\\ZEPH\\DATA").value(), 0);
  EXPECT_EQ(files.openFiles(), 1);
  // Destroying the file object closes it without a call to close(), and the count of open files
  // drops. Removing the name afterwards gives its seven bytes back.
  created.value().reset();
  EXPECT_EQ(files.openFiles(), 0);
  ASSERT_TRUE(files.remove("C:\\ZEPH\\DATA\\NEW.DAT").isOk());
  EXPECT_EQ(files.freeSpace("C:\\ZEPH\\DATA").value(), 7);
}

}  // namespace
}  // namespace voziza
