// vurozuri on the work file of an interrupted H, A or X: the old bytes put
// back, a work file cut short deleted, what it refuses, and the work file
// together with an interrupted pack.
#include "repair/mail_index_repair.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "fault_file_system.h"
#include "repair_board.h"
#include "store/mail_index_undo.h"
#include "test_board.h"

namespace voziza {
namespace {

using board::Bytes;
using testing::DirectorySnapshot;
using testing::FaultFileSystem;
using testing::RunResult;
using testing::TestBoard;

using Prepare = std::function<void(TestBoard&)>;

// Runs the command on a board that `prepare` sets up, and crashes it at the
// first operation whose log line holds `what`, found on a board set up alike.
void crashAtFirst(TestBoard& board, const Prepare& prepare, const std::vector<std::string>& command,
                  const std::string& what) {
  TestBoard probe;
  prepare(probe);
  auto probeFiles = probe.makeFileSystem();
  FaultFileSystem counting(*probeFiles);
  probe.run(command, counting);
  const int k = testing::firstOperation(counting.log(), what);
  ASSERT_GT(k, 0) << what;
  prepare(board);
  auto files = board.makeFileSystem();
  FaultFileSystem faults(*files);
  faults.crashAt(k);
  ASSERT_TRUE(board.run(command, faults).stopped);
}

const Prepare kWorkBoard = [](TestBoard& board) { testing::writeWorkBoard(board); };

DirectorySnapshot workBoard() {
  TestBoard board;
  testing::writeWorkBoard(board);
  return board.snapshot();
}

void expectNothingMoreToRepair(TestBoard& board) {
  const DirectorySnapshot repaired = board.snapshot();
  RunResult again = testing::runRepair(board);
  EXPECT_EQ(again.exitCode, 0);
  EXPECT_NE(again.output.find("Nothing to repair"), std::string::npos) << again.output;
  EXPECT_EQ(board.snapshot(), repaired);
}

// H crashed after it had written ZPINDEX.1 and flushed it, and while it
// wrote ZPINDEX.2: the count of ZPINDEX.2 reached the disk, its new entry
// past the old end did not. Every index gets its old bytes and length back.
TEST(MailIndexRepairTest, PutsBackTheOldBytesAndLengthOfEveryIndex) {
  TestBoard board;
  crashAtFirst(board, kWorkBoard, {"H"}, "sync C:\\ZEPH\\DATA\\ZPINDEX.2");
  const DirectorySnapshot interrupted = board.snapshot();
  ASSERT_NE(interrupted.at("ZPINDEX.1"), workBoard().at("ZPINDEX.1"));

  const std::string report =
      "Data directory C:\\ZEPH\\DATA\\\n"
      "MAILUNDO.DAT is the work file of voziza H, which was interrupted: it holds the old bytes "
      "of ZPINDEX.1, ZPINDEX.2 and ZPINDEX.3.\n"
      "The command may have changed some of them, or a part of one: going back, putting the old "
      "bytes back into each of them.\n";
  const std::string steps =
      "  put back 2 old bytes of ZPINDEX.1 in 1 place, and its old length of 18 bytes\n"
      "  flush ZPINDEX.1 to disk\n"
      "  put back 2 old bytes of ZPINDEX.2 in 1 place, and its old length of 18 bytes\n"
      "  flush ZPINDEX.2 to disk\n"
      "  put back 2 old bytes of ZPINDEX.3 in 1 place, and its old length of 18 bytes\n"
      "  flush ZPINDEX.3 to disk\n"
      "  delete MAILUNDO.DAT\n"
      "  flush the data directory to disk\n";
  const std::string outcome =
      "ZPINDEX.1, ZPINDEX.2 and ZPINDEX.3 are as they were before voziza H; run the command "
      "again if the board still needs it.\n";

  RunResult dry = testing::runRepair(board, {"--dry-run"});
  EXPECT_EQ(dry.exitCode, 0);
  EXPECT_EQ(dry.output, report + "Would do, in this order:\n" + steps + "Then: " + outcome +
                            "Dry run: nothing was changed.\n");
  EXPECT_EQ(board.snapshot(), interrupted);

  RunResult run = testing::runRepair(board);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output, report + steps + "Done: " + outcome);
  EXPECT_EQ(board.snapshot(), workBoard());
  expectNothingMoreToRepair(board);
}

// What a crash leaves while the work file is written (here: a first part of
// it): no index was touched, and the work file only goes.
TEST(MailIndexRepairTest, DeletesAWorkFileThatWasNotWrittenWhole) {
  TestBoard board;
  testing::writeWorkBoard(board);
  const Bytes whole = encodeMailIndexUndo({'A', 2, 0, {{2, 18, {{3, Bytes(15, 1)}}}}});
  board.writeData("MAILUNDO.DAT", Bytes(whole.begin(), whole.begin() + 20));
  RunResult run = testing::runRepair(board);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output,
            "Data directory C:\\ZEPH\\DATA\\\n"
            "MAILUNDO.DAT is 20 bytes long and incomplete: voziza H, A or X stopped while "
            "writing it.\n"
            "Those commands change no mail index before their work file is complete: deleting "
            "it.\n"
            "  delete MAILUNDO.DAT\n"
            "  flush the data directory to disk\n"
            "Done: The mail indexes are as they were before the command.\n");
  EXPECT_EQ(board.snapshot(), workBoard());
  expectNothingMoreToRepair(board);
}

TEST(MailIndexRepairTest, RefusesWhatNoCommandLeavesAndChangesNothing) {
  // A's work file for ZPINDEX.2 as the work board has it.
  const Bytes ofA = encodeMailIndexUndo({'A', 2, 0, {{2, 18, {{3, Bytes(15, 0)}}}}});
  struct Case {
    const char* what;
    Prepare setUp;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"a work file that is a directory",
       [](TestBoard& b) { std::filesystem::create_directory(b.dataPath("MAILUNDO.DAT")); },
       "MAILUNDO.DAT is a directory, which no command leaves"},
      {"bytes that no command writes",
       [](TestBoard& b) {
         b.writeData("MAILUNDO.DAT", Bytes{'h', 'e', 'l', 'l', 'o'});
       },
       "MAILUNDO.DAT holds bytes that no command writes"},
      {"the old bytes of an index that is gone",
       [&](TestBoard& b) {
         b.writeData("MAILUNDO.DAT", ofA);
         b.removeData("ZPINDEX.2");
       },
       "ZPINDEX.2 does not exist, but MAILUNDO.DAT holds its old bytes from voziza A B:2"},
      {"an index shorter than before the command",
       [&](TestBoard& b) {
         b.writeData("MAILUNDO.DAT", ofA);
         b.writeData("ZPINDEX.2", Bytes(9, 0));
       },
       "ZPINDEX.2 is 9 bytes long, shorter than the 18 bytes it had before voziza A B:2"},
      {"the work file beside a user base pack's journal",
       [&](TestBoard& b) {
         b.writeData("MAILUNDO.DAT", ofA);
         b.writeData("VUROZURI.DAT", {1, 1, 0, 1});
       },
       "MAILUNDO.DAT and VUROZURI.DAT are both there, which no single run leaves; VUROZURI.DAT "
       "marks a user base pack"},
      {"the work file beside a journal that names no pack",
       [&](TestBoard& b) {
         b.writeData("MAILUNDO.DAT", ofA);
         b.writeData("VUROZURI.DAT", {});
       },
       "MAILUNDO.DAT and VUROZURI.DAT are both there, which no single run leaves; VUROZURI.DAT "
       "names no pack"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestBoard board;
    testing::writeWorkBoard(board);
    c.setUp(board);
    const DirectorySnapshot before = board.snapshot();
    RunResult run = testing::runRepair(board);
    EXPECT_EQ(run.exitCode, repair::kRefusedExitCode);
    EXPECT_NE(run.output.find(std::string("Cannot repair: ") + c.reason), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("\nNothing was changed.\n"), std::string::npos) << run.output;
    EXPECT_EQ(board.snapshot(), before);
  }
}

// voziza starts nothing while the work file is there, but a list pack
// leaves no journal: the board's H may run on a board whose list pack
// stopped, and be interrupted itself. Overlapping runs can leave the work
// file beside a file base pack's journal. Either way both are repaired, the
// mail indexes first.
TEST(MailIndexRepairTest, RepairsTheWorkFileBesideAnInterruptedListOrFileBasePack) {
  const std::string hidden = "MAILUNDO.HID";
  // L stopped before it deleted ZPOLD.DAT; then H on the renumbered board.
  const Prepare listPackThenH = [](TestBoard& board) {
    crashAtFirst(board, kWorkBoard, {"L"}, "remove C:\\ZEPH\\DATA\\ZPOLD.DAT");
  };
  // H first, its work file kept aside while F on base 3 runs.
  const Prepare hStopped = [&](TestBoard& board) {
    crashAtFirst(board, kWorkBoard, {"H"}, "sync C:\\ZEPH\\DATA\\ZPINDEX.2");
    std::filesystem::rename(board.dataPath("MAILUNDO.DAT"), board.root() + "/" + hidden);
  };
  const auto hThenFileBasePack = [&](TestBoard& board) {
    crashAtFirst(board, hStopped, {"F", "B:3"}, "remove C:\\ZEPH\\DATA\\FILES.REP");
    std::filesystem::rename(board.root() + "/" + hidden, board.dataPath("MAILUNDO.DAT"));
  };
  struct Case {
    const char* what;
    std::function<void(TestBoard&)> interrupt;
    DirectorySnapshot expected;
    const char* secondPlan;
  };
  const std::vector<Case> cases = {
      {"a list pack",
       [&](TestBoard& board) {
         crashAtFirst(board, listPackThenH, {"H"}, "sync C:\\ZEPH\\DATA\\ZPINDEX.2");
       },
       testing::cleanRun({"L"}).packed, "ZPOLD.DAT holds the old ZPMBASE.DAT"},
      {"a file base pack", hThenFileBasePack, workBoard(),
       "VUROZURI.DAT marks a file base pack of base 3, at stage 2."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestBoard board;
    c.interrupt(board);
    ASSERT_TRUE(board.dataExists("MAILUNDO.DAT"));
    RunResult run = testing::runRepair(board);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const std::size_t indexes = run.output.find("MAILUNDO.DAT is the work file of voziza H");
    EXPECT_NE(indexes, std::string::npos) << run.output;
    EXPECT_GT(run.output.find(c.secondPlan), indexes) << run.output;
    EXPECT_EQ(board.snapshot(), c.expected) << run.output;
    expectNothingMoreToRepair(board);
  }
}

}  // namespace
}  // namespace voziza
