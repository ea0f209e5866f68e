// The integrity check on boards built to have one fault each: the finding
// with its severity, file and records, the exit code, and what voziza does
// when it meets the same fault (a damaged board stops a pack; an
// inconsistent one is repaired by the pack the finding names).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "board/sample_board.h"
#include "check_boards.h"
#include "check_runner.h"
#include "fault_file_system.h"
#include "store/mail_index_undo.h"

namespace voziza {
namespace {

using board::Bytes;
using nlohmann::json;
using testing::CheckRun;
using testing::cut;
using testing::pointMessage;
using testing::setCount;
using testing::TestBoard;

// Builds boards that are clean or carry a single fault, runs the check on them, and compares its
// JSON report, readable text and exit code with tables of expected results. Each table row holds a
// fault that is applied to a freshly written clean board, so no row depends on an earlier one.
// Where a row also names a voziza command, the check runs first and the command second, because a
// pack may change the very files that the check has to see. The faults rest on the size of the
// clean board: 3 users, 3 messages in base 1 and 2 entries in file base 1.
struct ExpectedFinding {
  std::string severity;
  std::string file;
  // Compared as a whole and in order, so an empty list demands a finding that names no record.
  // Users, messages and entries count from 1; 0 stands for the record at the head of the file, as
  // in the cases that falsify a count.
  std::vector<std::uint32_t> records;
  // Kept to a fragment so that a case pins the words that matter to it and not the whole sentence.
  std::string problem;  // a part of its text
};

// The finding of that file and severity whose text holds expected.problem,
// or a failure that lists them all.
void expectFinding(const json& report, const ExpectedFinding& expected) {
  // The first finding that fits in file, severity and text decides the result; later ones are not
  // looked at. The records are left out of the match on purpose: a finding with the right text but
  // wrong records then fails with both lists shown, instead of being reported as absent.
  for (const json& finding : report["findings"]) {
    if (finding["file"] != expected.file || finding["severity"] != expected.severity ||
        finding["problem"].get<std::string>().find(expected.problem) == std::string::npos)
      continue;
    EXPECT_EQ(finding["records"].get<std::vector<std::uint32_t>>(), expected.records);
    return;
  }
  // This failure is not fatal, so the caller goes on to its checks of exit code and summary. The
  // dump shows what was found in place of the expected finding.
  ADD_FAILURE() << "no " << expected.severity << " finding of " << expected.file << " with \""
                << expected.problem << "\" in " << report["findings"].dump(1);
}

// Sets the baseline for the fault tables: as the clean board gives no finding, whatever a later
// case reports comes from its own fault. The readable report and the JSON document are made by
// separate runs and must agree.
TEST(IntegrityTest, ACleanBoardHasNoFindingAndExitsZero) {
  TestBoard board;
  testing::writeCleanBoard(board);
  CheckRun text = testing::runCheck(board, {});
  EXPECT_EQ(text.exitCode, 0);
  EXPECT_NE(text.output.find("\nFindings: none\n"), std::string::npos) << text.output;
  EXPECT_NE(text.output.find("0 damaged, 0 inconsistent, 0 notes: exit code 0\n"),
            std::string::npos);
  json report = testing::runCheck(board, {"--json"}).json();
  EXPECT_TRUE(report["findings"].empty()) << report["findings"].dump(1);
  // An empty list of findings would also come from a check that read nothing; the user count shows
  // that the user base was really read.
  EXPECT_EQ(report["board"]["users"], 3);
  EXPECT_EQ(report["exitCode"], 0);
}

// A freshly written sample board has work for every pack (deleted and
// expired records, read private mail, texts and files gone), none of which
// is a finding: it is clean before its packs and after them.
TEST(IntegrityTest, TheSampleBoardIsCleanBeforeAndAfterItsPacks) {
  TestBoard board;
  board::writeSampleBoard(board.root(), board::SampleOptions{});
  CheckRun before = testing::runCheck(board, {});
  EXPECT_EQ(before.exitCode, 0) << before.output;
  EXPECT_NE(before.output.find("\nFindings: none\n"), std::string::npos) << before.output;

  // The packs run one after another on the same board, so each one works on the files its
  // predecessors left. The assertion ends the test at the first pack that fails, since a check
  // after an incomplete series would say nothing about packed boards.
  for (std::vector<std::string> pack :
       {std::vector<std::string>{"U", "D:60"}, {"M", "K", "D:30"}, {"F", "K"}, {"B"}, {"D"}}) {
    ASSERT_EQ(board.run(pack).exitCode, 0) << pack[0];
  }
  CheckRun after = testing::runCheck(board, {});
  EXPECT_EQ(after.exitCode, 0) << after.output;
  EXPECT_NE(after.output.find("\nFindings: none\n"), std::string::npos) << after.output;
}

// The two exit codes are independent. A missing bulletin list is a note, so the check ends with 0
// while voziza B refuses with 1; a missing user base gives 2 from the check and 2 from voziza, its
// runtime error; a damaged text range of a deleted message gives 0 from both.
struct FaultCase {
  const char* name;
  std::function<void(TestBoard&)> fault;
  ExpectedFinding finding;
  int checkExit;
  std::vector<std::string> voziza;  // the command that meets the fault
  int vozizaExit;                   // and how voziza then ends
};

// In this table a damaged finding goes with check exit code 2 and a note with 0. A new row must
// produce exactly one finding, so a fault that upsets a second file has to adjust that file too.
TEST(IntegrityTest, EachDamageAndNoteIsFoundAndThePackThatMeetsItStopsOrNot) {
  const FaultCase cases[] = {
      {"entries shorter than their count",
       [](TestBoard& b) { b.writeData("ZPFILES.1", cut(b.readData("ZPFILES.1"), 520)); },
       {"damaged", "ZPFILES.1", {2}, "too short for its 2 entries"},
       2,
       {"F"},
       1},
      {"a header count above 32,767",
       [](TestBoard& b) { setCount(b, "ZPHEADER.1", 40000); },
       {"damaged", "ZPHEADER.1", {0}, "more than the 32767"},
       2,
       {"M"},
       1},
      {"a kept message's text past the end of ZPMSG.1",
       [](TestBoard& b) { pointMessage(b, 2, "", 3, 9000); },
       {"damaged", "ZPHEADER.1", {2}, "damaged text range: bytes 3 to 9000 of ZPMSG.1"},
       2,
       {"M"},
       1},
      {"a mail index without an entry for every user",
       [](TestBoard& b) {
         // Two entries for three users is a shortage, which counts as damage and stops voziza U.
         // The opposite case, four entries for three users, is merely inconsistent and stands in
         // the table of the next test.
         b.writeData("ZPINDEX.1", board::mailIndex({{1, 0}, {2, 0}}));
       },
       {"damaged", "ZPINDEX.1", {}, "too short for the entries of the 3 users"},
       2,
       {"U"},
       1},
      {"a user base shorter than its count",
       [](TestBoard& b) {
         // The count now claims 4 users while the file still holds 3, so record 4 is the one
         // reported. The mail index is rewritten with 4 entries to match the raised count; left at
         // 3 it would be too short for 4 users and add a second finding, which the loop does not
         // allow.
         setCount(b, "ZPUSER.DAT", 4);
         b.writeData("ZPINDEX.1", board::mailIndex({{3, 0}, {1, 1}, {0, 0}, {0, 0}}));
       },
       {"damaged", "ZPUSER.DAT", {4}, "too short for its 4 users"},
       2,
       {"U"},
       1},
      {"a work file of a message base pack",
       [](TestBoard& b) { b.writeData("HEADER.DAT", Bytes(140, 0)); },
       {"damaged", "HEADER.DAT", {}, "voziza M refuses"},
       2,
       {"M"},
       1},
      {"a backup of a user base pack, in lower case",
       [](TestBoard& b) { b.writer().writeFile("C:\\ZEPH\\DATA\\index1.rep", Bytes(3, 0)); },
       {"damaged", "INDEX1.REP", {}, "only copy of mail index 1"},
       2,
       {"U"},
       1},
      {"the backup of a file base pack",
       [](TestBoard& b) { b.writeData("FILES.REP", Bytes(210, 0)); },
       {"damaged", "FILES.REP", {}, "voziza F refuses"},
       2,
       {"F"},
       1},
      {"the old list of a list pack",
       [](TestBoard& b) { b.writeData("ZPOLD.DAT", Bytes(115, 0)); },
       {"damaged", "ZPOLD.DAT", {}, "voziza B, D, K and L refuse"},
       2,
       {"B"},
       1},
      {"a listed base without its text file",
       [](TestBoard& b) { b.removeData("ZPMSG.1"); },
       {"damaged", "ZPMSG.1", {}, "leaves its repair journal"},
       2,
       {"M"},
       1},
      {"a deleted file base whose entries are gone",
       [](TestBoard& b) {
         // A base's number is its place in the list, so the deleted base B is number 2. The clean
         // board has no ZPFILES.2, which makes that the missing file, while base A goes on using
         // the existing ZPFILES.1.
         b.writeData("ZPFBASE.DAT",
                     board::recordFile(board::kListRecordSize, {board::fileBaseRecord("", "A"),
                                                                board::fileBaseRecord("D", "B")}));
       },
       {"damaged", "ZPFILES.2", {}, "voziza K must erase it"},
       2,
       {"K"},
       1},
      {"no user base",
       [](TestBoard& b) { b.removeData("ZPUSER.DAT"); },
       {"damaged", "ZPUSER.DAT", {}, "voziza cannot start (runtime error 2)"},
       2,
       {"U"},
       2},
      // A board may do without bulletins or doors: only their own pack
      // refuses, and nothing is damaged.
      {"no bulletin list",
       [](TestBoard& b) { b.removeData("ZPBLTS.DAT"); },
       {"note", "ZPBLTS.DAT", {}, "voziza B would refuse: there is no bulletin list"},
       0,
       {"B"},
       1},
      {"no door list",
       [](TestBoard& b) { b.removeData("ZPDOORS.DAT"); },
       {"note", "ZPDOORS.DAT", {}, "voziza D would refuse: there is no door list"},
       0,
       {"D"},
       1},
      {"a door list too short for its count",
       [](TestBoard& b) { b.writeData("ZPDOORS.DAT", Bytes{1}); },
       {"damaged", "ZPDOORS.DAT", {}, "1 byte long, too short for its record count"},
       2,
       {"D"},
       1},
      {"the new entries of a listed file base",
       [](TestBoard& b) { b.writeData("ZPFILESN.1", board::fileEntries({})); },
       {"damaged", "ZPFILESN.1", {}, "voziza F refuses that base"},
       2,
       {"F"},
       1},
      {"a deleted message whose text range is damaged",
       [](TestBoard& b) { pointMessage(b, 3, "D", 5, 2); },
       {"note", "ZPHEADER.1", {3}, "is deleted and its text range"},
       0,
       {"M"},
       0},
      {"entries of a file base that the list does not reach",
       [](TestBoard& b) { b.writeData("ZPFILES.7", board::fileEntries({})); },
       {"note", "ZPFILES.7", {}, "lists no file base 7 (it lists 1 file base)"},
       0,
       {"F"},
       0},
      {"new entries of a file base that the list does not reach",
       [](TestBoard& b) { b.writeData("ZPFILESN.4", board::fileEntries({})); },
       {"note", "ZPFILESN.4", {}, "no pack uses it"},
       0,
       {"F"},
       0},
      {"a mail index whose number has a leading zero",
       [](TestBoard& b) { b.writeData("ZPINDEX.01", board::mailIndex({})); },
       {"note", "ZPINDEX.01", {}, "no message base has that number"},
       0,
       {"M"},
       0},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestBoard board;
    testing::writeCleanBoard(board);
    c.fault(board);
    json report = testing::runCheck(board, {"--json"}).json();
    expectFinding(report, c.finding);
    EXPECT_EQ(report["exitCode"], c.checkExit);
    // Exactly one finding may appear: a fault must not set off further findings about files that
    // are sound.
    EXPECT_EQ(report["findings"].size(), 1u) << report["findings"].dump(1);
    // A fatal error at start-up waits for a key that nobody presses.
    board.keyboard().setCanAnswer(false);
    EXPECT_EQ(board.run(c.voziza).exitCode, c.vozizaExit);
  }
}

// Swapping the first and third of three sorted users leaves records 2 and 3 each before its
// predecessor in name order, hence the expected {2, 3}. Unlike the table of damage, this one does
// not limit the number of findings; it requires that none is damaged and that the named pack
// leaves a board on which the check ends with 0.
TEST(IntegrityTest, EachInconsistencyIsFoundAndThePackItNamesRepairsIt) {
  std::vector<board::User> unsorted = testing::cleanUsers();
  std::swap(unsorted[0], unsorted[2]);
  const FaultCase cases[] = {
      {"users out of name order",
       [&](TestBoard& b) { b.writeData("ZPUSER.DAT", board::packedUserFile(unsorted)); },
       {"inconsistent", "ZPUSER.DAT", {2, 3}, "not in name order"},
       1,
       {"U"},
       0},
      {"a user base never packed, without a letter index",
       [](TestBoard& b) { b.writeData("ZPUSER.DAT", board::userFile(testing::cleanUsers())); },
       {"inconsistent", "ZPUSER.DAT", {0}, "26 of its 26 slots differ"},
       1,
       {"U"},
       0},
      {"a mail index that counts more entries than there are users",
       [](TestBoard& b) {
         b.writeData("ZPINDEX.1", board::mailIndex({{3, 0}, {1, 1}, {0, 0}, {0, 0}}));
       },
       {"inconsistent", "ZPINDEX.1", {0}, "counts 4 entries, but ZPUSER.DAT has 3 users"},
       1,
       {"M"},
       0},
      {"mail pointers beyond the base",
       [](TestBoard& b) {
         // The base has 3 messages, so the pointers 9 and 4 of users 1 and 3 lie beyond it, while
         // user 2's pointer 1 is within it. The index has an entry for each of the 3 users, so its
         // length and count give no cause for complaint.
         b.writeData("ZPINDEX.1", board::mailIndex({{9, 0}, {1, 1}, {4, 0}}));
       },
       {"inconsistent", "ZPINDEX.1", {1, 3}, "beyond the 3 messages of ZPHEADER.1"},
       1,
       {"M"},
       0},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestBoard board;
    testing::writeCleanBoard(board);
    c.fault(board);
    json report = testing::runCheck(board, {"--json"}).json();
    expectFinding(report, c.finding);
    EXPECT_EQ(report["exitCode"], c.checkExit);
    EXPECT_EQ(report["summary"]["damaged"], 0);
    ASSERT_EQ(board.run(c.voziza).exitCode, c.vozizaExit);
    CheckRun after = testing::runCheck(board, {});
    EXPECT_EQ(after.exitCode, 0) << after.output;
  }
}

// While VUROZURI.DAT exists voziza refuses to run; the check still looks at
// everything and says which pack the journal marks.
TEST(IntegrityTest, AJournalIsDamageThatNamesThePackItMarks) {
  // The first byte gives the kind of pack, the second the base number and the fourth the stage:
  // {2, 3, 0, 2} is file base 3 at stage 2. A user base journal at stage 2 needs a fifth byte, so
  // the same bytes cut to four or extended to six describe no pack. The last three fields are json
  // values because they are null for such a journal.
  struct JournalCase {
    Bytes bytes;
    std::string description;
    json kind, baseNumber, stage;
  };
  const JournalCase cases[] = {
      {{1, 1, 0, 1},
       "a user base pack stopped before its backups were complete",
       "user base",
       1,
       1},
      {{1, 0, 0, 2, 0}, "renamed ZPUSER.DAT and the mail indexes to USER.REP", "user base", 0, 2},
      {{2, 3, 0, 2},
       "a pack of file base 3 stopped about its rename of ZPFILES.3",
       "file base",
       3,
       2},
      {{3, 12, 0, 1}, "a pack of message base 12 stopped before", "message base", 12, 1},
      {{}, "the repair journal holds 0 bytes that describe no pack", nullptr, nullptr, nullptr},
      {{1, 0, 0, 2}, "holds 4 bytes that describe no pack", nullptr, nullptr, nullptr},
      {{1, 0, 0, 2, 0, 0}, "holds 6 bytes that describe no pack", nullptr, nullptr, nullptr},
  };
  for (const JournalCase& c : cases) {
    SCOPED_TRACE(c.description);
    TestBoard board;
    testing::writeCleanBoard(board);
    board.writeData("VUROZURI.DAT", c.bytes);
    json report = testing::runCheck(board, {"--json"}).json();
    expectFinding(report, {"damaged", "VUROZURI.DAT", {}, c.description});
    // Reads the first entry of the list, so the journal's finding has to come before any other.
    EXPECT_NE(report["findings"][0]["problem"].get<std::string>().find(
                  "voziza refuses to run until VUROZURI.EXE has repaired the data files"),
              std::string::npos);
    EXPECT_EQ(report["journal"]["kind"], c.kind);
    EXPECT_EQ(report["journal"]["baseNumber"], c.baseNumber);
    EXPECT_EQ(report["journal"]["stage"], c.stage);
    EXPECT_EQ(report["board"]["users"], 3);
    EXPECT_EQ(report["exitCode"], 2);
  }

  // A directory in the journal's place cannot be a row of the table, whose cases are written as
  // file contents. It still counts as damage and gives exit code 2.
  TestBoard board;
  testing::writeCleanBoard(board);
  std::filesystem::create_directory(board.dataPath("VUROZURI.DAT"));
  CheckRun run = testing::runCheck(board, {});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.output.find("VUROZURI.DAT: a directory named VUROZURI.DAT"), std::string::npos)
      << run.output;
}

// While the work file of H, A or X exists voziza refuses to run as well;
// the check says which command was interrupted and which indexes it may
// have changed part way.
TEST(IntegrityTest, AnInterruptedIndexCommandIsDamageThatNamesItsCommandAndIndexes) {
  struct WorkFileCase {
    std::string what;
    std::function<void(TestBoard&)> setUp;
    std::string description;
    json state, command, indexes;
  };
  // The expected text follows from these values: numbers 1, 2 and 3 become ZPINDEX.1 to ZPINDEX.3,
  // and the two zeros after the letter add no option to the command. In the X case below, 1 and 7
  // in those places appear as B:1 and D:7.
  const Bytes ofH = encodeMailIndexUndo(
      {'H', 0, 0, {{1, 12, {{0, {3, 0}}}}, {2, 12, {{0, {3, 0}}}}, {3, 12, {{0, {3, 0}}}}}});
  const std::vector<WorkFileCase> cases = {
      {"H crashed while it wrote ZPINDEX.1",
       [](TestBoard& b) {
         // A first run of H on a separate board only logs its file operations, to learn the number
         // of the one that syncs ZPINDEX.1. That number is valid for the board under test because
         // both were written alike and run the same command; a difference between them would move
         // the crash to another operation.
         TestBoard probe;
         testing::writeCleanBoard(probe);
         auto probeFiles = probe.makeFileSystem();
         testing::FaultFileSystem counting(*probeFiles);
         probe.run({"H"}, counting);
         auto files = b.makeFileSystem();
         testing::FaultFileSystem crashing(*files);
         // Crashing at this sync stops H after it has completed its work file and before it could
         // remove it, which is the state the case expects.
         crashing.crashAt(
             testing::firstOperation(counting.log(), "sync C:\\ZEPH\\DATA\\ZPINDEX.1"));
         b.run({"H"}, crashing);
       },
       "voziza H was interrupted: ZPINDEX.1 may hold a part of its changes and not the rest, and "
       "this file holds its old bytes",
       "complete",
       "voziza H",
       {"ZPINDEX.1"}},
      {"H over three indexes",
       [&](TestBoard& b) { b.writeData("MAILUNDO.DAT", ofH); },
       "ZPINDEX.1, ZPINDEX.2 and ZPINDEX.3 may hold some of its changes and not the rest, and "
       "this file holds their old bytes",
       "complete",
       "voziza H",
       {"ZPINDEX.1", "ZPINDEX.2", "ZPINDEX.3"}},
      {"X with its options",
       [](TestBoard& b) {
         b.writeData("MAILUNDO.DAT", encodeMailIndexUndo({'X', 1, 7, {{1, 12, {{3, {1, 0, 2}}}}}}));
       },
       "voziza X B:1 D:7 was interrupted",
       "complete",
       "voziza X B:1 D:7",
       {"ZPINDEX.1"}},
      {"a work file cut short",
       [&](TestBoard& b) { b.writeData("MAILUNDO.DAT", Bytes(ofH.begin(), ofH.begin() + 20)); },
       "voziza H, A or X stopped while it wrote this work file (20 bytes, incomplete), before it "
       "changed any mail index",
       "incomplete", nullptr, json::array()},
      {"bytes of someone else's",
       [](TestBoard& b) {
         b.writeData("MAILUNDO.DAT", Bytes{'h', 'e', 'l', 'l', 'o'});
       },
       "holds 5 bytes that no command of voziza's writes", "foreign", nullptr, json::array()},
      {"a directory",
       [](TestBoard& b) { std::filesystem::create_directory(b.dataPath("MAILUNDO.DAT")); },
       "a directory named MAILUNDO.DAT stands where", "directory", nullptr, json::array()},
  };
  for (const WorkFileCase& c : cases) {
    SCOPED_TRACE(c.what);
    TestBoard board;
    testing::writeCleanBoard(board);
    c.setUp(board);
    json report = testing::runCheck(board, {"--json", "--plan", "U"}).json();
    expectFinding(report, {"damaged", "MAILUNDO.DAT", {}, c.description});
    // Both calls may match the same finding; each looks for a different part of its text, the
    // cause that varies by case and the refusal that is common to them.
    expectFinding(report, {"damaged",
                           "MAILUNDO.DAT",
                           {},
                           "voziza refuses to run until VUROZURI.EXE has repaired the data files"});
    EXPECT_EQ(report["interruptedIndexCommand"]["state"], c.state);
    EXPECT_EQ(report["interruptedIndexCommand"]["command"], c.command);
    EXPECT_EQ(report["interruptedIndexCommand"]["indexes"], c.indexes);
    // The plan keeps the two reasons for refusal apart: MAILUNDO.DAT must set this flag alone, and
    // not the one for VUROZURI.DAT.
    EXPECT_TRUE(report["plan"]["refusedForIndexCommand"].get<bool>());
    EXPECT_FALSE(report["plan"]["refusedForJournal"].get<bool>());
    EXPECT_EQ(report["exitCode"], 2);
    CheckRun text = testing::runCheck(board, {"--plan", "U"});
    EXPECT_NE(text.output.find("  damaged       MAILUNDO.DAT: "), std::string::npos) << text.output;
    EXPECT_NE(text.output.find("  voziza refuses to run while MAILUNDO.DAT exists; once the "
                               "repair program has run, on the files as they stand (the mail "
                               "indexes before it puts their old bytes back):"),
              std::string::npos)
        << text.output;
  }
}

}  // namespace
}  // namespace voziza
