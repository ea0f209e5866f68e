#include "pack/file/file_base_plan.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "fault_file_system.h"
#include "pack/file/file_pack_space.h"
#include "test_board.h"

namespace voziza {
namespace {

using board::Bytes;
using board::FileEntry;
using testing::FaultFileSystem;
using testing::TestBoard;

const std::string kDataDirectory = std::string(board::kDataDirectory) + "\\";

FileEntry entry(const std::string& filePath, const std::string& deleteMark = "") {
  FileEntry e;
  e.filePath = filePath;
  e.deleteMark = deleteMark;
  e.fileDate = "01-01-93";
  return e;
}

// What a plan may do to the board: look, never touch.
void expectOnlyLooked(const FaultFileSystem& faults) {
  const std::set<std::string> looking = {"exists", "list",   "open", "size",  "read",
                                         "close",  "blocks", "free", "lookup"};
  for (const std::string& line : faults.log()) {
    const std::size_t start = line.find(' ') + 1;
    EXPECT_TRUE(looking.count(line.substr(start, line.find(' ', start) - start))) << line;
  }
}

// Each stop of a base's pack, found by its plan with nothing changed, and
// the step of the pack at which it is met: the order of the steps decides
// which of two stops a sysop sees.
TEST(FileBasePlanTest, EveryStopComesWithTheStepThatMeetsIt) {
  const Bytes twoEntries = board::fileEntries({entry("C:\\A.ZIP"), entry("C:\\B.ZIP")});
  struct Case {
    const char* what;
    unsigned base;
    std::function<void(TestBoard&, FaultFileSystem&)> setUp;
    Stop::Kind kind;
    FileBaseStep step;
    std::int64_t bytesNeeded;  // for a stop for disk space
  };
  const Case cases[] = {
      {"a base number no DOS name carries", 1000, [](TestBoard&, FaultFileSystem&) {},
       Stop::Kind::kRefused, FileBaseStep::kBeforeJournal, 0},
      {"ZPFILES.n is missing", 2, [](TestBoard&, FaultFileSystem&) {}, Stop::Kind::kMissingFile,
       FileBaseStep::kExistenceTest, 0},
      {"less room than the new file, the journal and the directory take", 1,
       [](TestBoard&, FaultFileSystem& faults) { faults.setFreeSpace(2 * 4096); },
       Stop::Kind::kNotEnoughSpace, FileBaseStep::kBeforeJournal, 3 * 4096},
      {"the board's own figure, for a file too short to count", 1,
       [](TestBoard& board, FaultFileSystem& faults) {
         board.writeData("ZPFILES.1", Bytes{2});
         faults.setFreeSpace(0);
       },
       Stop::Kind::kNotEnoughSpace, FileBaseStep::kFreeSpaceTest, 1},
      {"a backup left over", 1,
       [](TestBoard& board, FaultFileSystem&) { board.writeData("FILES.REP", Bytes{1}); },
       Stop::Kind::kRefused, FileBaseStep::kBeforeStage2, 0},
      {"a backup left over on a full disk: the room comes first", 1,
       [](TestBoard& board, FaultFileSystem& faults) {
         board.writeData("FILES.REP", Bytes{1});
         faults.setFreeSpace(0);
       },
       Stop::Kind::kNotEnoughSpace, FileBaseStep::kBeforeJournal, 3 * 4096},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestBoard board;
    board.writeMinimalBoard();
    board.writeData("ZPFILES.1", twoEntries);
    auto files = board.makeFileSystem();
    FaultFileSystem faults(*files);
    faults.setBlockSize(4096);
    faults.setFreeSpace(1 << 30);
    c.setUp(board, faults);
    const testing::DirectorySnapshot before = board.snapshot();

    const FileBasePlan plan = planFileBase(faults, kDataDirectory, c.base, FilePackOptions{});

    ASSERT_TRUE(plan.stop.has_value());
    EXPECT_EQ(plan.stop->stop.kind, c.kind);
    EXPECT_EQ(plan.stop->step, c.step);
    if (c.kind == Stop::Kind::kNotEnoughSpace) {
      EXPECT_EQ(plan.stop->stop.bytesNeeded, c.bytesNeeded);
    }
    EXPECT_TRUE(plan.newOrder.empty());
    expectOnlyLooked(faults);
    EXPECT_EQ(board.snapshot(), before);
  }
}

// The plan of a base that packs: the word on every record, the names the
// panel shows, the new order and what the new file and the room come to.
TEST(FileBasePlanTest, ABaseThatPacksIsPlannedEntryByEntry) {
  TestBoard board;
  board.writeMinimalBoard();
  board.writeData("ZPFILES.1", board::fileEntries({
                                   entry("C:\\FILES\\ZIP.ZIP"),
                                   entry("C:\\FILES\\OLD.ZIP", "D"),
                                   entry("C:\\FILES\\GONE.ZIP"),
                                   entry("C:\\FILES\\ARC.ARJ"),
                               }));
  board.writer().writeFile("C:\\FILES\\ZIP.ZIP", Bytes{'z'});
  board.writer().writeFile("C:\\FILES\\ARC.ARJ", Bytes{'a'});
  auto files = board.makeFileSystem();
  FaultFileSystem faults(*files);
  faults.setBlockSize(1);
  faults.setFreeSpace(1 << 30);
  FilePackOptions options;
  options.dropMissingFiles = true;

  const FileBasePlan plan = planFileBase(faults, kDataDirectory, 1, options);

  ASSERT_FALSE(plan.stop.has_value());
  std::vector<std::pair<FileEntryDecision, std::string>> entries;
  for (const PlannedEntry& planned : plan.entries)
    entries.emplace_back(planned.decision, std::string(planned.shortName()));
  const std::vector<std::pair<FileEntryDecision, std::string>> expected = {
      {FileEntryDecision::kKept, "ZIP.ZIP"},
      {FileEntryDecision::kDeleted, ""},
      {FileEntryDecision::kNotFound, "GONE.ZIP"},
      {FileEntryDecision::kKept, "ARC.ARJ"},
  };
  EXPECT_EQ(entries, expected);
  EXPECT_EQ(plan.newOrder, (std::vector<std::uint16_t>{4, 1}));
  EXPECT_EQ(plan.recordCount, 4);
  EXPECT_EQ(plan.dropped(FileEntryDecision::kDeleted), 1u);
  EXPECT_EQ(plan.dropped(FileEntryDecision::kNotFound), 1u);
  EXPECT_EQ(plan.bytes, 5u * 210);
  EXPECT_EQ(plan.newLength(), 3u * 210);
  // The room is asked for a new file of all four entries, as the old count
  // is all the pack knows before it reads them.
  ASSERT_TRUE(plan.room.has_value());
  EXPECT_EQ(plan.room->room, filePackRoom(4, 1));
  EXPECT_EQ(plan.boardFigure, 5 * 210);
  expectOnlyLooked(faults);
}

}  // namespace
}  // namespace voziza
