// The journal written while nothing else has changed: when it cannot be
// written whole, it goes again, so that the board is as it was and the next
// start does not refuse to run.
#include "pack/first_journal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fault_file_system.h"
#include "test_board.h"

namespace voziza {
namespace {

using testing::DirectorySnapshot;
using testing::FaultFileSystem;
using testing::RunResult;
using testing::TestBoard;

const std::string kJournal = "C:\\ZEPH\\DATA\\VUROZURI.DAT";

// The numbers of the operations whose log line begins with `what`.
std::vector<int> operationsOf(const std::vector<std::string>& arguments, const std::string& what) {
  TestBoard board;
  board.writeMinimalBoard();
  auto files = board.makeFileSystem();
  FaultFileSystem counting(*files);
  board.run(arguments, counting);
  std::vector<int> numbers;
  for (const std::string& line : counting.log()) {
    if (line.compare(line.find(' ') + 1, what.size(), what) == 0)
      numbers.push_back(std::stoi(line));
  }
  return numbers;
}

TEST(FirstJournalTest, AJournalThatCannotBeWrittenWholeIsRemovedAgain) {
  struct Case {
    std::vector<std::string> arguments;
    std::size_t journal;  // 0: the stage-1 journal; 1: the file base packer's stage 2
  };
  const Case cases[] = {{{"U"}, 0}, {{"M", "B:1"}, 0}, {{"F", "B:1"}, 0}, {{"F", "B:1"}, 1}};
  for (const Case& c : cases) {
    // Stage 1 creates the journal; stage 2 opens it and writes over it.
    const char* opening = c.journal == 0 ? "create " : "open ";
    for (const char* failing : {opening, "write "}) {
      SCOPED_TRACE(c.arguments[0] + " journal " + std::to_string(c.journal + 1) + ", " + failing);
      const std::vector<int> at = operationsOf(c.arguments, failing + kJournal);
      const std::size_t index = std::string(failing) == "write " ? c.journal : 0;
      ASSERT_GT(at.size(), index);
      TestBoard board;
      board.writeMinimalBoard();
      const DirectorySnapshot before = board.snapshot();
      auto files = board.makeFileSystem();
      FaultFileSystem faults(*files);
      if (std::string(failing) == "write ") {
        faults.shortWriteAt(at[index]);
      } else {
        faults.failAt(at[index], 5);
      }
      RunResult run = board.run(c.arguments, faults);
      const int error = std::string(failing) == "write " ? 101 : 5;
      EXPECT_EQ(run.exitCode, error);
      // No advice: there is nothing for the repair program to do.
      EXPECT_EQ(run.output,
                "\nRuntime error " + std::to_string(error) + " at address 0000:0000\n\n");
      EXPECT_EQ(board.snapshot(), before);
    }
  }
}

// A disk with no room left, which the pack sees or is told otherwise.
TEST(FirstJournalTest, AFullDiskLeavesNoJournalBehind) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"U"}, {"M", "B:1"}, {"F", "B:1"}}) {
    SCOPED_TRACE(arguments[0]);
    for (bool measured : {true, false}) {
      TestBoard board;
      board.writeMinimalBoard();
      const DirectorySnapshot before = board.snapshot();
      auto files = board.makeFileSystem();
      FaultFileSystem faults(*files);
      if (measured) {
        faults.setFreeSpace(0);
      } else {
        faults.setDiskRoom(0);  // the free space says there is room
      }
      RunResult run = board.run(arguments, faults);
      EXPECT_EQ(run.exitCode, measured ? 1 : 101) << run.output;
      if (measured) {
        EXPECT_NE(run.output.find("k free disk"), std::string::npos) << run.output;
      }
      EXPECT_EQ(run.output.find("VUROZURI.EXE"), std::string::npos) << run.output;
      EXPECT_EQ(board.snapshot(), before);
    }
  }
}

}  // namespace
}  // namespace voziza
