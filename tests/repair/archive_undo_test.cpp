// The undo and the repair of the archive's folders, on a file system in
// memory: a list pack's folder (renumbered and erased base files) and a base
// pack's (backups moved at the end), put back, refused, and interrupted at
// every file operation and taken up again.
#include "repair/archive_undo.h"

#include <gtest/gtest.h>

#include <functional>

#include "pack/archive/pack_archive.h"
#include "platform/forwarding_file_system.h"
#include "platform/termination.h"
#include "repair/archive_repair.h"
#include "repair/repair_plan.h"
#include "store/pack_undo_file.h"
#include "testing/capturing_console.h"
#include "testing/map_environment.h"
#include "testing/memory_file_system.h"

namespace voziza::repair {
namespace {

using Bytes = MemoryFileSystem::Bytes;
using Snapshot = MemoryFileSystem::Snapshot;

const std::string kData = "C:\\DATA\\";
const ArchiveSettings kArchive{"/ARCHIVE", 7};
const WallTime kTime{{2026, 12, 20}, 3, 15, 0};

Bytes text(const std::string& s) {
  return Bytes(s.begin(), s.end());
}

// Ends a run at operation k of the file system or of a file it opened.
struct Stopped {};

class StoppingFileSystem final : public ForwardingFileSystem {
 public:
  StoppingFileSystem(FileSystem& inner, int stopAt)
      : ForwardingFileSystem(inner), stopAt_(stopAt) {}
  int operations() const { return count_; }
  void count() {
    if (++count_ == stopAt_) throw Stopped{};
  }
  EntryKind entryKind(const std::string& p) override { return count(), target().entryKind(p); }
  Result<std::unique_ptr<File>> open(const std::string& p, OpenMode mode) override {
    count();
    return wrap(target().open(p, mode));
  }
  Result<std::unique_ptr<File>> create(const std::string& p) override {
    count();
    return wrap(target().create(p));
  }
  Status rename(const std::string& a, const std::string& b) override {
    return count(), target().rename(a, b);
  }
  Status remove(const std::string& p) override { return count(), target().remove(p); }
  Status syncDirectory(const std::string& p) override { return count(), target().syncDirectory(p); }
  Result<EntryKind> lookUp(const std::string& p) override { return count(), target().lookUp(p); }
  Result<OwnerCarried> carryOwner(const std::string& a, const std::string& b) override {
    count();
    return target().carryOwner(a, b);
  }

 private:
  class CountingFile final : public ForwardingFile {
   public:
    CountingFile(std::unique_ptr<File> file, StoppingFileSystem& owner)
        : ForwardingFile(std::move(file)), owner_(owner) {}
    Result<std::size_t> readAt(std::uint64_t o, std::uint8_t* d, std::size_t n) override {
      return owner_.count(), target().readAt(o, d, n);
    }
    Result<std::size_t> writeAt(std::uint64_t o, const std::uint8_t* d, std::size_t n) override {
      return owner_.count(), target().writeAt(o, d, n);
    }
    Status sync() override { return owner_.count(), target().sync(); }

   private:
    StoppingFileSystem& owner_;
  };
  Result<std::unique_ptr<File>> wrap(Result<std::unique_ptr<File>> opened) {
    if (!opened.isOk()) return opened;
    return std::unique_ptr<File>(std::make_unique<CountingFile>(std::move(opened.value()), *this));
  }
  int stopAt_;
  int count_ = 0;
};

// A file base list pack, done with the archive on: base 1 and 3 deleted and
// erased, base 2 renumbered 1 and base 4 renumbered 2.
class ArchiveUndoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    files_.removeEntry("/ARCHIVE");
    files_.removeEntry("/DATA");
    files_.makeDirectory("/ARCHIVE");
    files_.writeFile("/DATA/ZPFBASE.DAT", text("old list"));
    for (const char* n : {"1", "2", "3", "4"})
      files_.writeFile(std::string("/DATA/ZPFILES.") + n, text(std::string("base ") + n));
    files_.writeFile("/DATA/ZPUSER.DAT", text("users"));
    before_ = files_.snapshot("/DATA");
    PackArchive archive(files_, kArchive, kTime, "K", {"K"}, kData);
    archive.keepBeforeListPack("ZPFBASE.DAT", {"ZPFILES.1", "ZPFILES.3"},
                               {{"ZPFILES.2", "ZPFILES.1"}, {"ZPFILES.4", "ZPFILES.2"}});
    files_.writeFile("/DATA/ZPFBASE.DAT", text("new list"));
    files_.removeEntry("/DATA/ZPFILES.1");
    files_.rename(kData + "ZPFILES.2", kData + "ZPFILES.1");
    files_.removeEntry("/DATA/ZPFILES.3");
    files_.rename(kData + "ZPFILES.4", kData + "ZPFILES.2");
    archive.complete();
    after_ = files_.snapshot("/DATA");
    folder_ = readArchiveFolder(files_, kArchive, "2026-12-20T03-15-00-K");
  }

  void undo(FileSystem& files) {
    UndoPlan plan = planUndo(files, kData, folder_);
    carryOutUndo(files, kData, plan, false, 0, console_);
  }

  // What vurozuri does with the work file an interrupted undo left.
  void takeUp(FileSystem& files) {
    PackUndoReading reading = readPackUndo(files, kData);
    if (reading.state == PackUndoReading::State::kAbsent) return;
    if (reading.state == PackUndoReading::State::kTorn) return deletePackUndo(files, kData);
    ASSERT_EQ(reading.state, PackUndoReading::State::kReadable);
    ArchiveFolder folder = readArchiveFolder(files, kArchive, "2026-12-20T03-15-00-K");
    carryOutUndo(files, kData, planUndoInProgress(folder), true, reading.renamesDone, console_);
  }

  MapEnvironment environment_;
  MemoryFileSystem files_{environment_};
  CapturingConsole console_;
  Snapshot before_;
  Snapshot after_;
  ArchiveFolder folder_;
};

TEST_F(ArchiveUndoTest, AnUndoPutsBackEveryByteAndMarksTheFolder) {
  ASSERT_EQ(folder_.state, ArchiveFolder::State::kComplete) << folder_.reading.problem;
  undo(files_);
  EXPECT_EQ(files_.snapshot("/DATA"), before_);
  EXPECT_EQ(readArchiveFolder(files_, kArchive, folder_.name).state, ArchiveFolder::State::kUndone);
}

// Each refusal names the file and changes nothing.
TEST_F(ArchiveUndoTest, AnUndoIsRefusedWhenAFileChangedSinceThePack) {
  struct Case {
    const char* what;
    std::function<void(MemoryFileSystem&)> change;
    const char* named;
  };
  const Case cases[] = {
      {"the new list written since",
       [](MemoryFileSystem& f) { f.writeFile("/DATA/ZPFBASE.DAT", text("new list, more")); },
       "ZPFBASE.DAT has changed since the pack"},
      {"a renumbered base written since",
       [](MemoryFileSystem& f) { f.writeFile("/DATA/ZPFILES.2", text("base 4+")); },
       "ZPFILES.2 has changed since the pack"},
      {"a renumbered base gone", [](MemoryFileSystem& f) { f.removeEntry("/DATA/ZPFILES.1"); },
       "ZPFILES.1 is gone since the pack"},
      {"a base added where an erased one comes back",
       [](MemoryFileSystem& f) { f.writeFile("/DATA/ZPFILES.3", text("new base")); },
       "ZPFILES.3 is there, but the pack had erased it"},
      {"the folder's copy damaged",
       [](MemoryFileSystem& f) {
         f.writeFile("/ARCHIVE/2026-12-20T03-15-00-K/ZPFILES.3", text("base X"));
       },
       "the archive folder's ZPFILES.3 has changed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    c.change(files_);
    const Snapshot changed = files_.snapshot("/");
    try {
      undo(files_);
      ADD_FAILURE() << "the undo went ahead";
    } catch (const Refusal& refusal) {
      EXPECT_NE(refusal.reason.find(c.named), std::string::npos) << refusal.reason;
    }
    EXPECT_EQ(files_.snapshot("/"), changed);
  }
}

// Stopped at any operation and taken up by the repair's rule, the undo ends
// with the board as before the pack, or as packed when it had not begun.
TEST_F(ArchiveUndoTest, AnUndoStoppedAnywhereIsTakenToItsEnd) {
  StoppingFileSystem counting(files_, 0);
  try {
    undo(counting);
  } catch (const Refusal& r) {
    FAIL() << r.reason;
  } catch (const RuntimeError& e) {
    FAIL() << e.detail;
  }
  const int operations = counting.operations();
  int undone = 0;
  int packed = 0;
  for (int k = 1; k <= operations; ++k) {
    SCOPED_TRACE("stopped at operation " + std::to_string(k));
    SetUp();
    StoppingFileSystem stopping(files_, k);
    EXPECT_THROW(undo(stopping), Stopped);
    try {
      takeUp(files_);
    } catch (const RuntimeError& e) {
      FAIL() << e.detail;
    }
    const Snapshot now = files_.snapshot("/DATA");
    EXPECT_TRUE(now == before_ || now == after_);
    undone += now == before_;
    packed += now == after_;
    EXPECT_EQ(readPackUndo(files_, kData).state, PackUndoReading::State::kAbsent);
  }
  std::cout << "undo of K, stopped at each of " << operations << " operations: " << undone
            << " undone, " << packed << " packed\n";
}

// A user base pack's folder, half-written: the marker and the section are
// there, and the backups have gone into the folder up to some point.
class HalfWrittenFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    files_.removeEntry("/ARCHIVE");
    files_.removeEntry("/DATA");
    files_.makeDirectory("/ARCHIVE");
    files_.writeFile("/DATA/USER.REP", text("old users"));
    files_.writeFile("/DATA/INDEX1.REP", text("old index"));
    files_.writeFile("/DATA/ZPUSER.DAT", text("new users"));
    files_.writeFile("/DATA/ZPINDEX.1", text("new index"));
  }
  // The pack stopped at operation k of its keeping.
  void keepUntil(int k) {
    StoppingFileSystem stopping(files_, k);
    PackArchive archive(stopping, kArchive, kTime, "U", {"U"}, kData);
    try {
      archive.keepBackups("user base", {{"USER.REP", "ZPUSER.DAT"}, {"INDEX1.REP", "ZPINDEX.1"}},
                          {"ZPUSER.DAT", "ZPINDEX.1"});
      archive.complete();
    } catch (const Stopped&) {
    }
  }
  MapEnvironment environment_;
  MemoryFileSystem files_{environment_};
  CapturingConsole console_;
};

// Wherever the pack stopped, the repair leaves no half-written folder: it
// finishes one whose first backup had gone (moving the rest), and drops one
// whose first backup is still in the data directory (the base repair then
// gives the backups back). Its dry run says which.
TEST_F(HalfWrittenFolderTest, TheRepairFinishesOrDropsTheFolder) {
  StoppingFileSystem counting(files_, 0);
  {
    PackArchive archive(counting, kArchive, kTime, "U", {"U"}, kData);
    archive.keepBackups("user base", {{"USER.REP", "ZPUSER.DAT"}, {"INDEX1.REP", "ZPINDEX.1"}},
                        {"ZPUSER.DAT", "ZPINDEX.1"});
    archive.complete();
  }
  const int operations = counting.operations();
  int finished = 0;
  int dropped = 0;
  for (int k = 1; k <= operations; ++k) {
    SCOPED_TRACE("stopped at operation " + std::to_string(k));
    SetUp();
    keepUntil(k);
    const bool firstGone = files_.kindAt("/DATA/USER.REP") == EntryKind::kNone;
    // The dry run moves nothing, and says what the run then does.
    const Snapshot stopped = files_.snapshot("/");
    CapturingConsole dry;
    ArchiveRepair dryRun(files_, kArchive, kData);
    dryRun.carryForward(dry, true);
    dryRun.finish(dry, true);
    EXPECT_EQ(files_.snapshot("/"), stopped);
    if (dryRun.any()) {
      EXPECT_EQ(dry.output().find("would finish it") != std::string::npos, firstGone)
          << dry.output();
    }
    ArchiveRepair repair(files_, kArchive, kData);
    repair.carryForward(console_, false);
    repair.finish(console_, false);
    std::vector<ArchiveFolder> folders = readArchiveFolders(files_, kArchive);
    if (firstGone) {
      ASSERT_EQ(folders.size(), 1u);
      EXPECT_EQ(folders[0].state, ArchiveFolder::State::kComplete) << console_.output();
      EXPECT_EQ(files_.readFile(folders[0].path + "/ZPINDEX.1"), text("old index"));
      EXPECT_EQ(files_.kindAt("/DATA/INDEX1.REP"), EntryKind::kNone);
      ++finished;
    } else {
      EXPECT_TRUE(folders.empty()) << console_.output();
      EXPECT_EQ(files_.readFile("/DATA/USER.REP"), text("old users"));
      EXPECT_EQ(files_.readFile("/DATA/INDEX1.REP"), text("old index"));
      ++dropped;
    }
  }
  EXPECT_GT(finished, 0);
  EXPECT_GT(dropped, 0);
}

}  // namespace
}  // namespace voziza::repair
