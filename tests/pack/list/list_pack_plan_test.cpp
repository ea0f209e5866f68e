/*
 * Checks that planListPack works out a whole list pack in advance and leaves the board as it was.
 * Both tests write five file bases with the second one deleted, call the planner through a
 * FaultFileSystem that serves only for its log, and look at the returned ListPackPlan. The first
 * checks the renumbering and the list's lengths; the second damages the board beforehand and
 * checks the refusal in plan.stop, and whether the list had been opened by then.
 */
#include "pack/list/list_pack_plan.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fault_file_system.h"
#include "test_board.h"

namespace voziza {
namespace {

using board::Bytes;
using testing::DirectorySnapshot;
using testing::FaultFileSystem;
using testing::TestBoard;

const std::string kDataDirectory = std::string(board::kDataDirectory) + "\\";

// Five file bases, the second one deleted, each with its entries.
void writeFiveFileBases(TestBoard& board) {
  board.writeMinimalBoard();
  std::vector<Bytes> records;
  for (int n = 1; n <= 5; ++n) {
    records.push_back(board::fileBaseRecord(n == 2 ? "D" : "", "Area"));
    board.writeData("ZPFILES." + std::to_string(n), board::fileEntries({}));
  }
  board.writeData("ZPFBASE.DAT", board::recordFile(board::kListRecordSize, records));
}

// Looks for `what` anywhere in a log line, not at its start, because a line begins with the
// operation's number.
int operationsLike(const FaultFileSystem& faults, const std::string& what) {
  int count = 0;
  for (const std::string& line : faults.log())
    count += line.find(what) != std::string::npos ? 1 : 0;
  return count;
}

// The plan is the whole loop, decided before anything changes, from one
// reading of the list and one listing of the data directory.
TEST(ListPackPlanTest, APlanHoldsTheLoopAndTheListsLengthsAndOnlyReads) {
  TestBoard board;
  writeFiveFileBases(board);
  const DirectorySnapshot before = board.snapshot();
  auto files = board.makeFileSystem();
  FaultFileSystem faults(*files);

  const ListPackPlan plan = planListPack(faults, kDataDirectory, fileBaseList());

  EXPECT_FALSE(plan.stop.has_value());
  EXPECT_EQ(plan.loop.count, 5);
  EXPECT_EQ(plan.loop.live, (std::vector<std::uint16_t>{1, 3, 4, 5}));
  std::vector<std::pair<int, int>> steps;
  for (const BaseStep& step : plan.loop.baseSteps)
    steps.emplace_back(step.base, step.newNumber);
  // A new number of 0 means the base is erased. Base 1 keeps its number and so has no step. Bases
  // 3, 4 and 5 move down in rising order, so the name each one takes is already free.
  EXPECT_EQ(steps, (std::vector<std::pair<int, int>>{{2, 0}, {3, 2}, {4, 3}, {5, 4}}));
  // The record count fills a whole record's space, so five records make a length of six, and the
  // four that stay make five.
  EXPECT_EQ(plan.lengthBefore, 6u * board::kListRecordSize);
  EXPECT_EQ(plan.lengthAfter, 5u * board::kListRecordSize);

  EXPECT_EQ(board.snapshot(), before);
  for (const char* change : {"create ", "rename ", "remove ", "write ", "sync"})
    EXPECT_EQ(operationsLike(faults, change), 0) << change;
  EXPECT_EQ(operationsLike(faults, "open " + kDataDirectory + "ZPFBASE.DAT"), 1);
  EXPECT_EQ(operationsLike(faults, "list " + kDataDirectory), 1);
}

// A check that fails is the plan's stop, a value: the plan ends there.
TEST(ListPackPlanTest, ACheckThatFailsIsThePlansStop) {
  struct Case {
    std::function<void(TestBoard&)> damage;
    std::string problem;
    bool listRead;
  };
  // The first two cases stop before the list is opened. The third can only be found after reading
  // it, since it is deleted record 2 that makes base 4 move to 3.
  const Case kCases[] = {
      {[](TestBoard& b) {
         b.writeData("ZPOLD.DAT", Bytes{0, 0});
       },
       "ZPOLD.DAT already exists and may hold the only copy of a list", false},
      {[](TestBoard& b) {
         b.writeData("zpfbase.dat", Bytes{0, 0});
       },
       "ZPFBASE.DAT and zpfbase.dat are one name to DOS", false},
      {[](TestBoard& b) { b.removeData("ZPFILES.4"); },
       "ZPFILES.4 does not exist, but file base 4 must become file base 3", true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.problem);
    TestBoard board;
    writeFiveFileBases(board);
    c.damage(board);
    auto files = board.makeFileSystem();
    FaultFileSystem faults(*files);

    const ListPackPlan plan = planListPack(faults, kDataDirectory, fileBaseList());

    ASSERT_TRUE(plan.stop.has_value());
    EXPECT_EQ(plan.stop->kind, Stop::Kind::kRefused);
    EXPECT_EQ(plan.stop->problem, c.problem);
    EXPECT_FALSE(plan.stop->keepsJournal());
    EXPECT_EQ(operationsLike(faults, "open " + kDataDirectory + "ZPFBASE.DAT") == 1, c.listRead);
  }
}

}  // namespace
}  // namespace voziza
