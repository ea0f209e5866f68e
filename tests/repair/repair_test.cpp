// vurozuri on states set up by hand or by an interrupted voziza: what it
// refuses, what it says, its dry run, and a repair that is itself
// interrupted.
#include "repair/repair_program.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "fault_file_system.h"
#include "repair_board.h"
#include "test_board.h"

namespace voziza {
namespace {

using board::Bytes;
using testing::DirectorySnapshot;
using testing::FaultFileSystem;
using testing::RunResult;
using testing::TestBoard;

void renameData(TestBoard& board, const std::string& from, const std::string& to) {
  std::filesystem::rename(board.dataPath(from), board.dataPath(to));
}

// The lines of the output that are steps ("  rename A to B").
std::vector<std::string> stepLines(const std::string& output) {
  std::vector<std::string> steps;
  std::size_t start = 0;
  while (start < output.size()) {
    std::size_t end = output.find('\n', start);
    if (end == std::string::npos) end = output.size();
    if (output.compare(start, 2, "  ") == 0) steps.push_back(output.substr(start, end - start));
    start = end + 1;
  }
  return steps;
}

TEST(RepairTest, FindsNothingToRepairOnAConsistentBoard) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{}, std::vector<std::string>{"--dry-run"}}) {
    TestBoard board;
    testing::writeWorkBoard(board);
    DirectorySnapshot before = board.snapshot();
    RunResult run = testing::runRepair(board, arguments);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output,
              "Data directory C:\\ZEPH\\DATA\\\n"
              "Nothing to repair: none of VUROZURI.DAT, MAILUNDO.DAT and ZPOLD.DAT is there.\n");
    EXPECT_EQ(board.snapshot(), before);
  }
}

// INDEXn.REP and ZPFILESN.n of a base that no list names are no pack's
// work: a pack only touches the bases of its list. They stay as they are,
// named, beside a journal too.
TEST(RepairTest, LeavesTheWorkFilesOfBasesNoListNamesAlone) {
  const std::string leftAlone =
      "Left alone: INDEX7.REP, of a message base that ZPMBASE.DAT does not list: no pack uses "
      "it.\n"
      "Left alone: ZPFILESN.9, of a file base that ZPFBASE.DAT does not list: no pack uses it.\n";
  {
    TestBoard board;
    testing::writeWorkBoard(board);
    board.writeData("INDEX7.REP", board::mailIndex({{1, 0}}));
    board.writeData("ZPFILESN.9", board::fileEntries({}));
    DirectorySnapshot before = board.snapshot();
    RunResult run = testing::runRepair(board);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output,
              "Data directory C:\\ZEPH\\DATA\\\n"
              "Nothing to repair: none of VUROZURI.DAT, MAILUNDO.DAT and ZPOLD.DAT is there.\n" +
                  leftAlone);
    EXPECT_EQ(board.snapshot(), before);
  }
  // A file base pack that stopped before its rename: only its journal goes.
  TestBoard board;
  testing::writeWorkBoard(board);
  board.writeData("VUROZURI.DAT", {2, 3, 0, 1});
  board.writeData("INDEX7.REP", board::mailIndex({{1, 0}}));
  board.writeData("ZPFILESN.9", board::fileEntries({}));
  DirectorySnapshot expected = board.snapshot();
  expected.erase("VUROZURI.DAT");
  RunResult run = testing::runRepair(board);
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(
      stepLines(run.output),
      (std::vector<std::string>{"  delete VUROZURI.DAT", "  flush the data directory to disk"}));
  EXPECT_TRUE(run.output.ends_with(leftAlone)) << run.output;
  EXPECT_EQ(board.snapshot(), expected);
}

// A message base list pack cut off before its new list has a count: the
// repair gives the old list back, so a base beyond the old list's count is
// no more listed after the repair than before the pack, and a second repair
// finds the same.
TEST(RepairTest, AListPackCutOffBeforeItsNewCountLeavesTheOtherBasesWorkFilesAlone) {
  TestBoard board;
  testing::writeWorkBoard(board);
  board.writeData("INDEX7.REP", board::mailIndex({{1, 0}}));
  DirectorySnapshot expected = board.snapshot();
  renameData(board, "ZPMBASE.DAT", "ZPOLD.DAT");
  board.writeData("ZPMBASE.DAT", {});
  const std::string leftAlone =
      "Left alone: INDEX7.REP, of a message base that ZPMBASE.DAT does not list: no pack uses "
      "it.\n";
  RunResult run = testing::runRepair(board);
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("Done: ZPMBASE.DAT is as it was before the pack.\n"), std::string::npos)
      << run.output;
  EXPECT_TRUE(run.output.ends_with(leftAlone)) << run.output;
  EXPECT_EQ(board.snapshot(), expected);
  RunResult again = testing::runRepair(board);
  EXPECT_EQ(again.exitCode, 0);
  EXPECT_TRUE(again.output.ends_with(leftAlone)) << again.output;

  // ZPOLD.DAT said to be the old file base list: the message base list's
  // count is not known, and INDEX7.REP may be a user pack's backup.
  TestBoard other;
  testing::writeWorkBoard(other);
  other.writeData("INDEX7.REP", board::mailIndex({{1, 0}}));
  renameData(other, "ZPFBASE.DAT", "ZPOLD.DAT");
  other.writeData("ZPMBASE.DAT", {});
  DirectorySnapshot before = other.snapshot();
  RunResult refused = testing::runRepair(other, {"--list", "ZPFBASE.DAT"});
  EXPECT_NE(refused.exitCode, 0);
  EXPECT_NE(refused.output.find("INDEX7.REP is there, but VUROZURI.DAT is not"), std::string::npos)
      << refused.output;
  EXPECT_EQ(other.snapshot(), before);
}

TEST(RepairTest, RefusesWhatNoPackLeavesAndChangesNothing) {
  struct Case {
    const char* what;
    std::function<void(TestBoard&)> setUp;
    const char* reason;
  };
  const Bytes userJournalStage1 = {1, 1, 0, 1};
  const std::vector<Case> cases = {
      {"a journal that is a directory",
       [](TestBoard& b) { std::filesystem::create_directory(b.dataPath("VUROZURI.DAT")); },
       "VUROZURI.DAT is a directory"},
      {"a journal of an unknown kind",
       [](TestBoard& b) {
         b.writeData("VUROZURI.DAT", {9, 0, 0, 1});
       },
       "VUROZURI.DAT holds bytes that no pack writes"},
      {"a backup without a journal", [](TestBoard& b) { renameData(b, "ZPINDEX.2", "INDEX2.REP"); },
       "INDEX2.REP is there, but VUROZURI.DAT is not"},
      {"a backup beside the file it was made from, before any new file",
       [&](TestBoard& b) {
         b.writeData("VUROZURI.DAT", userJournalStage1);
         b.writeData("USER.REP", b.readData("ZPUSER.DAT"));
       },
       "USER.REP and ZPUSER.DAT are both there"},
      {"the file base backup at stage 1",
       [](TestBoard& b) {
         b.writeData("VUROZURI.DAT", {2, 3, 0, 1});
         renameData(b, "ZPFILES.3", "FILES.REP");
       },
       "FILES.REP is there, but the journal is at stage 1"},
      {"another pack's backup",
       [](TestBoard& b) {
         b.writeData("VUROZURI.DAT", {1, 0, 0, 2, 0});
         renameData(b, "ZPUSER.DAT", "USER.REP");
         renameData(b, "ZPFILES.1", "FILES.REP");
       },
       "FILES.REP is there too, which a user base pack does not leave"},
      {"a backup that is the only copy left",
       [](TestBoard& b) {
         b.writeData("VUROZURI.DAT", {3, 1, 0, 2});
         renameData(b, "ZPINDEX.1", "INDEX.REP");
       },
       "ZPINDEX.1 does not exist, but HEADER.REP is gone"},
      {"mail index backups with a gap",
       [](TestBoard& b) {
         b.writeData("VUROZURI.DAT", {1, 0, 0, 2, 0});
         renameData(b, "ZPUSER.DAT", "USER.REP");
         renameData(b, "ZPINDEX.2", "INDEX2.REP");
       },
       "INDEX2.REP is there without INDEX1.REP"},
      {"an old list that fits no list",
       [](TestBoard& b) {
         b.writeData("ZPOLD.DAT", {5, 0, 1, 2, 3});
       },
       "ZPOLD.DAT fits no interrupted list pack"},
      {"an old list that fits two lists",
       [](TestBoard& b) {
         renameData(b, "ZPBLTS.DAT", "ZPOLD.DAT");
         b.writeData("ZPOLD.DAT", {0, 0});
         b.removeData("ZPDOORS.DAT");
       },
       "ZPOLD.DAT could be the old list of ZPBLTS.DAT and ZPDOORS.DAT; say which with --list"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestBoard board;
    testing::writeWorkBoard(board);
    c.setUp(board);
    DirectorySnapshot before = board.snapshot();
    RunResult run = testing::runRepair(board);
    EXPECT_EQ(run.exitCode, repair::kRefusedExitCode);
    EXPECT_NE(run.output.find(std::string("Cannot repair: ") + c.reason), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("\nNothing was changed.\n"), std::string::npos) << run.output;
    EXPECT_EQ(board.snapshot(), before);
  }
}

TEST(RepairTest, TheListOptionTellsWhichListTheOldListWas) {
  TestBoard board;
  testing::writeWorkBoard(board);
  board.writeData("ZPOLD.DAT", {0, 0});
  board.removeData("ZPBLTS.DAT");
  board.removeData("ZPDOORS.DAT");
  RunResult unknown = testing::runRepair(board, {"--list", "ZPFOO.DAT"});
  EXPECT_EQ(unknown.exitCode, repair::kRefusedExitCode);
  EXPECT_NE(unknown.output.find("ZPFOO.DAT is none of the board's four lists"), std::string::npos);

  RunResult run = testing::runRepair(board, {"--list", "zpdoors.dat"});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(board.readData("ZPDOORS.DAT"), (Bytes{0, 0}));
  EXPECT_FALSE(board.dataExists("ZPOLD.DAT"));
  EXPECT_FALSE(board.dataExists("ZPBLTS.DAT"));
}

// Without ZPBLTS.DAT, the old file base list that K leaves as ZPOLD.DAT
// reads as a bulletin list too (records of 115 bytes, the mark first). The
// files tell which pack ran: the list whose file holds the first records of
// its new list, or whose base files were moved or erased. Only where they
// show nothing is it a tie that --list settles.
TEST(RepairTest, AnOldListThatFitsTwoListsIsTheOneWhoseFilesShowThePack) {
  auto writeBoard = [](TestBoard& board) {
    testing::writeWorkBoard(board);
    board.removeData("ZPBLTS.DAT");
  };
  TestBoard clean;
  writeBoard(clean);
  const DirectorySnapshot original = clean.snapshot();
  auto cleanFiles = clean.makeFileSystem();
  FaultFileSystem counting(*cleanFiles);
  ASSERT_EQ(clean.run({"K"}, counting).exitCode, 0);
  const DirectorySnapshot packed = clean.snapshot();

  struct Case {
    const char* what;
    const char* crashAt;  // the first operation of the clean run whose log line has this
    std::vector<std::string> arguments;
    const DirectorySnapshot* repaired;  // nothing: refused
  };
  const Case cases[] = {
      {"half way: ZPFILES.2 erased, the new list lost",
       "rename C:\\ZEPH\\DATA\\ZPFILES.3",
       {},
       &packed},
      {"done but for erasing ZPOLD.DAT", "remove C:\\ZEPH\\DATA\\ZPOLD.DAT", {}, &packed},
      {"before the new list was created", "create C:\\ZEPH\\DATA\\ZPFBASE.DAT", {}, nullptr},
      {"the same, with --list",
       "create C:\\ZEPH\\DATA\\ZPFBASE.DAT",
       {"--list", "ZPFBASE.DAT"},
       &original},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestBoard board;
    writeBoard(board);
    auto files = board.makeFileSystem();
    FaultFileSystem faults(*files);
    faults.crashAt(testing::operationNumber(counting.log(), c.crashAt));
    board.run({"K"}, faults);
    const DirectorySnapshot interrupted = board.snapshot();

    RunResult run = testing::runRepair(board, c.arguments);
    if (c.repaired == nullptr) {
      EXPECT_EQ(run.exitCode, repair::kRefusedExitCode);
      EXPECT_NE(run.output.find("Cannot repair: ZPOLD.DAT could be the old list of ZPBLTS.DAT and "
                                "ZPFBASE.DAT; say which with --list."),
                std::string::npos)
          << run.output;
      EXPECT_EQ(board.snapshot(), interrupted);
    } else {
      EXPECT_EQ(run.exitCode, 0) << run.output;
      EXPECT_NE(
          run.output.find("ZPOLD.DAT holds the old ZPFBASE.DAT of 3 records, 2 of them live."),
          std::string::npos)
          << run.output;
      EXPECT_EQ(board.snapshot(), *c.repaired) << run.output;
    }
  }
}

// A list pack left ZPOLD.DAT, and a file base pack that ran after it left
// its journal and FILES.REP. Both repairs are planned before either changes
// anything: the list's on the names that the base repair gives back, so that
// a dry run shows what the repair does and a refusal changes nothing.
TEST(RepairTest, TheRepairOfAListPackIsPlannedOnTheNamesTheRepairBeforeItLeaves) {
  struct Case {
    const char* what;
    bool withBulletins;
    const char* crashAt;  // where K was interrupted
    bool refused;
  };
  const Case cases[] = {
      {"K erased ZPFILES.2, then F B:3 renamed ZPFILES.3", true, "rename C:\\ZEPH\\DATA\\ZPFILES.3",
       false},
      {"an old list that fits two lists", false, "create C:\\ZEPH\\DATA\\ZPFBASE.DAT", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto writeBoard = [&](TestBoard& board) {
      testing::writeWorkBoard(board);
      if (!c.withBulletins) board.removeData("ZPBLTS.DAT");
    };
    TestBoard clean;
    writeBoard(clean);
    auto cleanFiles = clean.makeFileSystem();
    FaultFileSystem counting(*cleanFiles);
    ASSERT_EQ(clean.run({"K"}, counting).exitCode, 0);

    TestBoard board;
    writeBoard(board);
    auto files = board.makeFileSystem();
    FaultFileSystem faults(*files);
    faults.crashAt(testing::operationNumber(counting.log(), c.crashAt));
    board.run({"K"}, faults);
    board.writeData("VUROZURI.DAT", {2, 3, 0, 2});
    renameData(board, "ZPFILES.3", "FILES.REP");
    const DirectorySnapshot interrupted = board.snapshot();

    RunResult dry = testing::runRepair(board, {"--dry-run"});
    RunResult run = testing::runRepair(board);
    if (c.refused) {
      EXPECT_EQ(run.exitCode, repair::kRefusedExitCode) << run.output;
      EXPECT_NE(run.output.find("\nNothing was changed.\n"), std::string::npos) << run.output;
      EXPECT_EQ(board.snapshot(), interrupted);
    } else {
      EXPECT_EQ(run.exitCode, 0) << run.output;
      EXPECT_EQ(stepLines(dry.output), stepLines(run.output));
      EXPECT_EQ(board.snapshot(), clean.snapshot()) << run.output;
    }
    EXPECT_EQ(dry.exitCode, run.exitCode) << dry.output;
  }
}

TEST(RepairTest, ADryRunShowsTheStepsOfTheRepairAndChangesNothing) {
  TestBoard board;
  testing::writeWorkBoard(board);
  DirectorySnapshot original = board.snapshot();
  // U stopped while it wrote the new user file.
  board.writeData("VUROZURI.DAT", {1, 0, 0, 2, 0});
  renameData(board, "ZPUSER.DAT", "USER.REP");
  for (int n = 1; n <= 3; ++n) {
    std::string base = std::to_string(n);
    renameData(board, "ZPINDEX." + base, "INDEX" + base + ".REP");
  }
  board.writeData("ZPUSER.DAT", Bytes(300, 7));
  DirectorySnapshot interrupted = board.snapshot();

  RunResult dry = testing::runRepair(board, {"-n"});
  EXPECT_EQ(dry.exitCode, 0);
  EXPECT_EQ(board.snapshot(), interrupted);
  EXPECT_NE(dry.output.find("VUROZURI.DAT marks a user base pack, at stage 2.\n"
                            "Backups and work files of the pack: USER.REP, INDEX1.REP, "
                            "INDEX2.REP and INDEX3.REP.\n"
                            "USER.REP is there, so the new files may not all be complete: going "
                            "back to the original files from the backups.\n"
                            "Would do, in this order:\n"),
            std::string::npos)
      << dry.output;
  EXPECT_NE(dry.output.find("Dry run: nothing was changed."), std::string::npos);
  const std::vector<std::string> expectedSteps = {"  rename INDEX3.REP to ZPINDEX.3",
                                                  "  rename INDEX2.REP to ZPINDEX.2",
                                                  "  rename INDEX1.REP to ZPINDEX.1",
                                                  "  flush the data directory to disk",
                                                  "  delete ZPUSER.DAT",
                                                  "  rename USER.REP to ZPUSER.DAT",
                                                  "  flush the data directory to disk",
                                                  "  delete VUROZURI.DAT",
                                                  "  flush the data directory to disk"};
  EXPECT_EQ(stepLines(dry.output), expectedSteps);

  RunResult run = testing::runRepair(board);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(stepLines(run.output), expectedSteps);
  EXPECT_NE(run.output.find("Done: The user base and every mail index are as they were before "
                            "the pack.\n"),
            std::string::npos);
  EXPECT_EQ(board.snapshot(), original);
}

// The user base packer writes its stage 2 in five bytes: the first four of
// them are a journal cut short while it was written anew, as voziza-check
// reads them too, and the backups on disk tell which pack it was.
TEST(RepairTest, AUserJournalCutShortIsTakenAsBeingWritten) {
  TestBoard board;
  testing::writeWorkBoard(board);
  DirectorySnapshot original = board.snapshot();
  board.writeData("VUROZURI.DAT", {1, 0, 0, 2});
  renameData(board, "ZPUSER.DAT", "USER.REP");
  for (int n = 1; n <= 3; ++n) {
    std::string base = std::to_string(n);
    renameData(board, "ZPINDEX." + base, "INDEX" + base + ".REP");
  }
  RunResult run = testing::runRepair(board);
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("VUROZURI.DAT is 4 bytes long: the pack was writing it anew when it "
                            "stopped.\n"),
            std::string::npos)
      << run.output;
  EXPECT_EQ(board.snapshot(), original);
}

TEST(RepairTest, FindsTheBoardAsVozizaDoes) {
  TestBoard noTerminal;
  testing::writeWorkBoard(noTerminal);
  std::filesystem::remove(noTerminal.writer().hostPath("C:\\QUARN\\QUARN.CNF"));
  RunResult run = testing::runRepair(noTerminal);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.output.rfind("I'm sorry, but I can't find the QUARN.CNF file anywhere!", 0), 0u);

  // The line on standard error that says where it looked is vurozuri's own.
  EXPECT_EQ(run.diagnostics.rfind("vurozuri: looked for C:\\QUARN\\QUARN.CNF at ", 0), 0u)
      << run.diagnostics;

  TestBoard noScript;
  testing::writeWorkBoard(noScript);
  std::filesystem::remove(noScript.writer().hostPath("C:\\QUARN\\SCRIPTS\\ZEPHRANE.KRC"));
  EXPECT_EQ(testing::runRepair(noScript).exitCode, 3);
}

TEST(RepairTest, HelpVersionAndAWrongCommandLineNeedNoBoard) {
  TestBoard nothing;
  RunResult help = testing::runRepair(nothing, {"-h"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.output.find("--dry-run"), std::string::npos);
  RunResult version = testing::runRepair(nothing, {"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.output.rfind("vurozuri 1.0\nbuild ", 0), 0u) << version.output;
  RunResult wrong = testing::runRepair(nothing, {"--no-such-option"});
  EXPECT_EQ(wrong.exitCode, 64);
  EXPECT_EQ(wrong.diagnostics.rfind("vurozuri: ", 0), 0u) << wrong.diagnostics;
  EXPECT_EQ(wrong.output, "");
}

// A repair that fails or crashes at any of its own file operations leaves a
// state that the next vurozuri brings to the same end.
// The stage-2 journal is written over stage 1: a crash while it is written
// leaves stage 1, which names the base, where an emptied journal would leave
// vurozuri to guess the base from the files, and a board with another base
// that lacks all its files could not tell.
TEST(RepairTest, ACrashWhileTheNextJournalStageIsWrittenLeavesTheStageBefore) {
  auto workBoardWithoutBase3Files = [](TestBoard& board) {
    testing::writeWorkBoard(board);
    for (const char* name : {"ZPHEADER.3", "ZPMSG.3", "ZPINDEX.3"})
      board.removeData(name);
  };
  TestBoard dry;
  workBoardWithoutBase3Files(dry);
  auto dryFiles = dry.makeFileSystem();
  FaultFileSystem counting(*dryFiles);
  ASSERT_EQ(dry.run({"M", "B:1"}, counting).exitCode, 0);
  std::vector<int> journalWrites;
  for (const std::string& line : counting.log()) {
    if (line.find(" write C:\\ZEPH\\DATA\\VUROZURI.DAT") != std::string::npos)
      journalWrites.push_back(std::stoi(line));
  }
  ASSERT_EQ(journalWrites.size(), 2u);

  TestBoard board;
  workBoardWithoutBase3Files(board);
  DirectorySnapshot before = board.snapshot();
  auto files = board.makeFileSystem();
  FaultFileSystem faults(*files);
  faults.crashAt(journalWrites[1]);
  ASSERT_TRUE(board.run({"M", "B:1"}, faults).stopped);
  EXPECT_EQ(board.readData("VUROZURI.DAT"), (Bytes{3, 1, 0, 1}));
  RunResult run = testing::runRepair(board);
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(board.snapshot(), before);
}

TEST(RepairTest, ARepairThatIsItselfInterruptedIsTakenUpAgain) {
  struct Case {
    std::vector<std::string> command;
    const char* interruptedAt;  // the first operation whose log line has this
  };
  const std::vector<Case> cases = {
      {{"U"}, "remove C:\\ZEPH\\DATA\\USER.REP"},             // back, every file written
      {{"U"}, "remove C:\\ZEPH\\DATA\\INDEX2.REP"},           // forward
      {{"M", "B:1"}, "rename C:\\ZEPH\\DATA\\MSG.DAT"},       // back, the new headers in place
      {{"M", "B:1"}, "remove C:\\ZEPH\\DATA\\MSG.REP"},       // forward
      {{"F", "B:3"}, "remove C:\\ZEPH\\DATA\\FILES.REP"},     // back, the new file in place
      {{"L"}, "rename C:\\ZEPH\\DATA\\ZPHEADER.2"},           // forward, the old base 1 erased
      {{"K"}, "remove C:\\ZEPH\\DATA\\ZPOLD.DAT"},            // forward, the new list complete
      {{"B"}, "read C:\\ZEPH\\DATA\\ZPOLD.DAT"},              // back, the new list not begun
      {{"H"}, "sync C:\\ZEPH\\DATA\\ZPINDEX.2"},              // back, ZPINDEX.1 done, 2 written
      {{"A", "B:2"}, "remove C:\\ZEPH\\DATA\\MAILUNDO.DAT"},  // back, the index done
  };
  int points = 0;
  for (const Case& c : cases) {
    testing::CleanRun clean = testing::cleanRun(c.command);
    const int stopAt = testing::operationNumber(clean.log, c.interruptedAt);
    ASSERT_GT(stopAt, 0) << c.interruptedAt;
    auto interrupted = [&](TestBoard& board) {
      testing::writeWorkBoard(board);
      auto files = board.makeFileSystem();
      FaultFileSystem faults(*files);
      faults.crashAt(stopAt);
      board.run(c.command, faults);
    };
    // The repair's own operations, counted on a board left so.
    TestBoard counted;
    interrupted(counted);
    const DirectorySnapshot original = [] {
      TestBoard fresh;
      testing::writeWorkBoard(fresh);
      return fresh.snapshot();
    }();
    auto files = counted.makeFileSystem();
    FaultFileSystem counting(*files);
    ASSERT_EQ(testing::runRepair(counted, counting).exitCode, 0);
    const DirectorySnapshot repaired = counted.snapshot();
    ASSERT_TRUE(repaired == original || repaired == clean.packed) << c.interruptedAt;

    for (int k = 1; k <= counting.operations(); ++k) {
      for (bool crash : {false, true}) {
        SCOPED_TRACE(std::string(c.interruptedAt) +
                     (crash ? ", repair crashed at " : ", repair failed at ") +
                     counting.log()[static_cast<std::size_t>(k - 1)]);
        TestBoard board;
        interrupted(board);
        auto real = board.makeFileSystem();
        FaultFileSystem faults(*real);
        if (crash) {
          faults.crashAt(k);
        } else {
          faults.failAt(k, 5);
        }
        RunResult first = testing::runRepair(board, faults);
        // A look-up of the start-up files that fails reads as "not found".
        if (!crash && (first.exitCode == 2 || first.exitCode == 3)) {
          EXPECT_NE(counting.log()[static_cast<std::size_t>(k - 1)].find("exists C:\\QUARN\\"),
                    std::string::npos);
        } else if (!crash && first.exitCode != 0) {
          EXPECT_EQ(first.exitCode, repair::kFailedExitCode) << first.output;
          EXPECT_NE(first.output.find("A file operation failed: DOS error 5."), std::string::npos);
        }
        RunResult again = testing::runRepair(board);
        EXPECT_EQ(again.exitCode, 0) << again.output;
        EXPECT_EQ(board.snapshot(), repaired) << again.output;
        ++points;
      }
    }
  }
  std::cout << "Interrupted repairs: " << points << " points, every one taken up again\n";
}

}  // namespace
}  // namespace voziza
