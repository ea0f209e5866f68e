// H, A and X change a few bytes of the mail indexes in place and keep no
// journal: each failing file operation ends the run with its own report and
// exit code, and none of them sends the sysop to the repair program.
#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "failure_reports.h"
#include "fault_file_system.h"
#include "repair_board.h"
#include "test_board.h"

namespace voziza {
namespace {

using testing::FaultFileSystem;
using testing::RunResult;
using testing::TestBoard;

TEST(InPlaceFaultTest, EveryFailingOperationOfHAAndXIsReported) {
  const std::vector<std::vector<std::string>> commands = {{"H"}, {"A", "B:2"}, {"X", "B:1", "D:3"}};
  for (const std::vector<std::string>& command : commands) {
    testing::CleanRun clean = testing::cleanRun(command);
    TestBoard unchanged;
    testing::writeWorkBoard(unchanged);
    ASSERT_NE(clean.packed, unchanged.snapshot()) << command[0] << " has no work to do";
    for (int k = 1; k <= static_cast<int>(clean.log.size()); ++k) {
      SCOPED_TRACE(command[0] + ", failing operation " + clean.log[k - 1]);
      TestBoard board;
      testing::writeWorkBoard(board);
      auto files = board.makeFileSystem();
      FaultFileSystem faults(*files);
      const int error = testing::injectedError(k);
      if (testing::operationKind(clean.log[k - 1]) == "write") {
        faults.shortWriteAt(k);
      } else {
        faults.failAt(k, error);
      }
      board.keyboard().push(' ');  // a fatal error of start-up waits for a key
      RunResult run = board.run(command, faults);
      testing::expectFailureReport(run, clean.log[k - 1], error);
      EXPECT_EQ(run.output.find("VUROZURI.EXE"), std::string::npos) << run.output;
      EXPECT_FALSE(board.dataExists("VUROZURI.DAT"));
    }
    std::cout << command[0] << ", failing operations: " << clean.log.size()
              << " points, each reported with its exit code\n";
  }
}

}  // namespace
}  // namespace voziza
