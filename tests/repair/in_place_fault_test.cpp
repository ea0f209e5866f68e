// H, A and X change a few bytes of the mail indexes in place: each failing
// file operation ends the run with its own report and exit code. Up to the
// moment their work file MAILUNDO.DAT is on the disk, a failure changes
// nothing and leaves no work file; from then on the work file stays, and
// the report sends the sysop to the repair program, which voziza insists on
// before it runs again.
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
  const std::string work = "C:\\ZEPH\\DATA\\MAILUNDO.DAT";
  for (const std::vector<std::string>& command : commands) {
    testing::CleanRun clean = testing::cleanRun(command);
    TestBoard unchanged;
    testing::writeWorkBoard(unchanged);
    const testing::DirectorySnapshot original = unchanged.snapshot();
    ASSERT_NE(clean.packed, original) << command[0] << " has no work to do";
    // The flush of the data directory that puts the work file on the disk.
    const int workFileOnDisk = testing::firstOperation(
        clean.log, "syncdir", testing::firstOperation(clean.log, "create " + work));
    ASSERT_GT(workFileOnDisk, 0);
    int withAdvice = 0;
    for (int k = 1; k <= static_cast<int>(clean.log.size()); ++k) {
      const std::string& operation = clean.log[static_cast<std::size_t>(k) - 1];
      SCOPED_TRACE(command[0] + ", failing operation " + operation);
      TestBoard board;
      testing::writeWorkBoard(board);
      auto files = board.makeFileSystem();
      FaultFileSystem faults(*files);
      const int error = testing::injectedError(k);
      if (testing::operationKind(operation) == "write") {
        faults.shortWriteAt(k);
      } else {
        faults.failAt(k, error);
      }
      board.keyboard().push(' ');  // a fatal error of start-up waits for a key
      RunResult run = board.run(command, faults);
      testing::expectFailureReport(run, operation, error);
      const bool advised = run.output.find("Please run VUROZURI.EXE") != std::string::npos;
      EXPECT_EQ(advised, board.dataExists("MAILUNDO.DAT")) << run.output;
      // (A failed look-up reads as "not found", and the run may go on to the end.)
      if (k <= workFileOnDisk && run.exitCode != 0) {
        EXPECT_FALSE(advised) << run.output;
        EXPECT_EQ(board.snapshot(), original);
      }
      withAdvice += advised;
      EXPECT_FALSE(board.dataExists("VUROZURI.DAT"));
    }
    std::cout << command[0] << ", failing operations: " << clean.log.size()
              << " points, each reported with its exit code; " << withAdvice
              << " of them leave the work file and advise the repair\n";
  }
}

}  // namespace
}  // namespace voziza
