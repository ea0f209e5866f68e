#include "pack/file/file_packer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>

#include "app/main_screen.h"
#include "fault_file_system.h"
#include "frame/command_line.h"
#include "frame/startup.h"
#include "frame/stop_report.h"
#include "pack/file/file_pack_panels.h"
#include "platform/clock.h"
#include "platform/termination.h"
#include "test_board.h"
#include "testing/capturing_console.h"
#include "testing/fixed_clock.h"

namespace voziza {
namespace {

using board::Bytes;
using board::FileEntry;
using testing::DirectorySnapshot;
using testing::FaultFileSystem;
using testing::RunResult;
using testing::TestBoard;

const char kFiles[] = "C:\\FILES\\";
const Bytes kStage1Journal{2, 1, 0, 1};
const Bytes kStage2Journal{2, 1, 0, 2};

// An entry with every field set, told apart by its tag.
FileEntry entry(const std::string& filePath, const std::string& tag,
                const std::string& fileDate = "01-01-93", const std::string& deleteMark = "") {
  FileEntry e;
  e.deleteMark = deleteMark;
  e.filePath = filePath;
  e.text40a = "Entry " + tag;
  e.text40b = "Uploaded by " + tag;
  e.fileDate = fileDate;
  e.text20 = "SYSOP";
  e.text10 = tag + " DLs";
  e.number3 = 16777215;
  e.tail = {0xFF, 0, static_cast<std::uint8_t>(tag.size()), 0x80, 0, 1};
  return e;
}

// A board with these file bases: ZPFBASE.DAT lists them, ZPFILES.n holds base n.
void writeFileBases(TestBoard& board, const std::vector<std::vector<FileEntry>>& bases) {
  board.writeMinimalBoard();
  std::vector<Bytes> list;
  for (std::size_t base = 1; base <= bases.size(); ++base) {
    list.push_back(board::fileBaseRecord("", "Area " + std::to_string(base)));
    board.writeData("ZPFILES." + std::to_string(base), board::fileEntries(bases[base - 1]));
  }
  board.writeData("ZPFBASE.DAT", board::recordFile(board::kListRecordSize, list));
}

void writeFileOnDisk(TestBoard& board, const std::string& dosPath) {
  board.writer().writeFile(dosPath, Bytes{'x'});
}

std::vector<FileEntry> inOrder(const std::vector<FileEntry>& entries,
                               const std::vector<int>& order) {
  std::vector<FileEntry> result;
  for (int i : order)
    result.push_back(entries[static_cast<std::size_t>(i)]);
  return result;
}

void expectBytes(const Bytes& actual, const Bytes& expected, const std::string& what) {
  EXPECT_EQ(actual, expected) << what << ": " << testing::firstDifference(expected, actual);
}

// The data directory after a pack that ended normally: no backup, no work
// file and no journal left.
void expectNoLeftovers(const TestBoard& board) {
  for (const char* name : {"FILES.REP", "ZPFILESN.1", "ZPFILESN.2", "VUROZURI.DAT"})
    EXPECT_FALSE(board.dataExists(name)) << name;
}

// The numbers of the logged operations that begin with `what`.
std::vector<int> operationNumbers(const FaultFileSystem& faults, const std::string& what) {
  std::vector<int> numbers;
  for (const std::string& line : faults.log()) {
    std::size_t blank = line.find(' ');
    if (line.compare(blank + 1, what.size(), what) == 0)
      numbers.push_back(std::stoi(line.substr(0, blank)));
  }
  return numbers;
}

// The first logged operation that begins with `what` and comes after
// operation `after`.
int operationNumber(const FaultFileSystem& faults, const std::string& what, int after = 0) {
  for (int number : operationNumbers(faults, what)) {
    if (number > after) return number;
  }
  ADD_FAILURE() << "no operation " << what << " after " << after;
  return 0;
}

std::string dataPath(const std::string& name) {
  return std::string(board::kDataDirectory) + "\\" + name;
}

TEST(FilePackerTest, KeepsTheLiveEntriesSortedByNameWithEveryFieldAndAFreshRecord0) {
  TestBoard board;
  std::vector<FileEntry> entries = {
      entry("C:\\FILES\\ZIP.ZIP", "1"),
      entry("C:\\FILES\\OLD.ZIP", "2", "01-01-93", "D"),
      entry("C:\\FILES\\GAME.ZIP", "3", "01-01-93", "d"),  // only a capital D deletes
      entry("C:\\FILES\\ARC.ARJ", "4"),
      entry("C:\\FILES\\ALSO.OLD", "5", "01-01-93", "D"),
  };
  writeFileBases(board, {entries});
  // The old record 0 holds more than its count: the new one is zero but for it.
  Bytes old = board::fileEntries(entries);
  std::fill(old.begin() + 2, old.begin() + 210, 0xEE);
  board.writeData("ZPFILES.1", old);
  DirectorySnapshot before = board.snapshot();

  RunResult run = board.run({"F"});

  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output, "");
  expectBytes(board.readData("ZPFILES.1"), board::fileEntries(inOrder(entries, {3, 2, 0})),
              "ZPFILES.1");
  expectNoLeftovers(board);
  DirectorySnapshot after = board.snapshot();
  after.erase("ZPFILES.1");
  before.erase("ZPFILES.1");
  EXPECT_EQ(after, before);
}

TEST(FilePackerTest, EmptyAndAllDeletedBasesBecomeASingleRecord0) {
  std::vector<FileEntry> allDeleted = {entry("C:\\A.ZIP", "1", "01-01-93", "D"),
                                       entry("C:\\B.ZIP", "2", "01-01-93", "D")};
  for (const auto& entries : {std::vector<FileEntry>{}, allDeleted}) {
    TestBoard board;
    writeFileBases(board, {entries});
    RunResult run = board.run({"F", "K"});
    EXPECT_EQ(run.exitCode, 0);
    expectBytes(board.readData("ZPFILES.1"), Bytes(210, 0), "ZPFILES.1");
    expectNoLeftovers(board);
  }
}

TEST(FilePackerTest, NoFileBasesMeansNothingToDo) {
  TestBoard board;
  writeFileBases(board, {});
  DirectorySnapshot before = board.snapshot();
  RunResult run = board.run({"F"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(board.snapshot(), before);
}

TEST(FilePackerTest, SortsByTheShortNameOrTheDateTextAsUnsignedBytes) {
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    std::vector<std::pair<std::string, std::string>> entries;  // filePath, fileDate
    std::vector<int> order;
  };
  const std::string date = "01-01-93";
  const Case cases[] = {
      {"names, normal",
       {"F"},
       {{"C:\\F\\ABC.ZIP", date}, {"C:\\F\\abc.zip", date}, {"C:\\F\\ABD.ZIP", date}},
       {0, 2, 1}},
      {"names, reverse",
       {"F", "R"},
       {{"C:\\F\\ABC.ZIP", date}, {"C:\\F\\abc.zip", date}, {"C:\\F\\ABD.ZIP", date}},
       {1, 2, 0}},
      {"the key is the short name, not the path",
       {"F"},
       {{"C:\\Z\\A.ZIP", date},
        {"C:\\A\\B.ZIP", date},
        {"C:\\A\\LONGFILEB.ZIP", date},
        {"C:\\B\\LONGFILENAME.ZIP", date}},
       {0, 1, 2, 3}},
      {"bytes above 127 sort after letters",
       {"F"},
       {{"\x81"
         "BER.ZIP",
         date},
        {"ZED.ZIP", date}},
       {1, 0}},
      {"dates as text, normal",
       {"F", "D"},
       {{"C:\\F\\A.ZIP", "12-30-92"}, {"C:\\F\\B.ZIP", "01-05-93"}},
       {1, 0}},
      {"dates as text, reverse",
       {"F", "D", "R"},
       {{"C:\\F\\A.ZIP", "12-30-92"}, {"C:\\F\\B.ZIP", "01-05-93"}},
       {0, 1}},
      {"two equal names keep their order",
       {"F"},
       {{"C:\\X\\A.ZIP", date}, {"C:\\Y\\A.ZIP", date}},
       {0, 1}},
      {"two equal names keep their order, reverse",
       {"F", "R"},
       {{"C:\\X\\A.ZIP", date}, {"C:\\Y\\A.ZIP", date}},
       {0, 1}},
      {"three equal dates keep their order",
       {"F", "D"},
       {{"C:\\F\\C.ZIP", date}, {"C:\\F\\B.ZIP", date}, {"C:\\F\\A.ZIP", date}},
       {0, 1, 2}},
      {"three equal dates keep their order, reverse",
       {"F", "D", "R"},
       {{"C:\\F\\C.ZIP", date}, {"C:\\F\\B.ZIP", date}, {"C:\\F\\A.ZIP", date}},
       {0, 1, 2}},
      // Five entries: the gap of 2 moves the last A.ZIP past the two before it.
      {"the halving gaps decide the order of equal keys",
       {"F"},
       {{"C:\\1\\A.ZIP", date},
        {"C:\\2\\A.ZIP", date},
        {"C:\\3\\B.ZIP", date},
        {"C:\\4\\A.ZIP", date},
        {"C:\\5\\A.ZIP", date}},
       {0, 1, 4, 3, 2}},
      {"the halving gaps decide the order of equal keys, reverse",
       {"F", "R"},
       {{"C:\\1\\B.ZIP", date},
        {"C:\\2\\B.ZIP", date},
        {"C:\\3\\A.ZIP", date},
        {"C:\\4\\B.ZIP", date},
        {"C:\\5\\B.ZIP", date}},
       {0, 1, 4, 3, 2}},
  };
  for (const Case& c : cases) {
    TestBoard board;
    std::vector<FileEntry> entries;
    for (const auto& [filePath, fileDate] : c.entries)
      entries.push_back(entry(filePath, std::to_string(entries.size() + 1), fileDate));
    writeFileBases(board, {entries});
    RunResult run = board.run(c.arguments);
    EXPECT_EQ(run.exitCode, 0) << c.what;
    expectBytes(board.readData("ZPFILES.1"), board::fileEntries(inOrder(entries, c.order)), c.what);
  }
}

TEST(FilePackerTest, KeepsUpTo32767Entries) {
  TestBoard board;
  std::vector<FileEntry> entries;
  for (int i = 32767; i >= 1; --i) {
    char name[16];
    std::snprintf(name, sizeof name, "F%05d.ZIP", i);
    entries.push_back(entry(name, std::to_string(i)));
  }
  writeFileBases(board, {entries});
  RunResult run = board.run({"F"});
  EXPECT_EQ(run.exitCode, 0);
  std::reverse(entries.begin(), entries.end());
  expectBytes(board.readData("ZPFILES.1"), board::fileEntries(entries), "ZPFILES.1");
}

TEST(FilePackerTest, KillingMissingFilesLooksEachLiveEntryUpAsDosWould) {
  struct Listed {
    std::string filePath;
    std::string deleteMark;
    bool keptWithKill;
  };
  const std::vector<Listed> listed = {
      {"C:\\FILES\\GAME.ZIP", "", true},
      {"C:\\FILES\\LOWER.ZIP", "", true},  // lower.zip on disk
      {"c:\\files\\game.zip", "", true},
      {"C:\\FILES\\SUB", "", true},  // a directory is an entry too
      {"C:\\FILES\\ABSENT.ZIP", "", false},
      {"", "", false},
      {"C:\\FILES\\", "", false},
      {"C:\\NODIR\\X.ZIP", "", false},
      {"C:\\FILES\\DELETED.ZIP", "D", false},
  };
  for (bool kill : {true, false}) {
    TestBoard board;
    std::vector<FileEntry> entries;
    std::vector<int> kept;
    for (const Listed& l : listed) {
      // Dates in file order, so that the date sort keeps it.
      std::string day = std::to_string(10 + entries.size());
      entries.push_back(entry(l.filePath, day, "01-" + day + "-93", l.deleteMark));
      if (l.deleteMark.empty() && (l.keptWithKill || !kill))
        kept.push_back(static_cast<int>(entries.size() - 1));
    }
    writeFileBases(board, {entries});
    writeFileOnDisk(board, "C:\\FILES\\GAME.ZIP");
    writeFileOnDisk(board, "C:\\FILES\\lower.zip");
    writeFileOnDisk(board, "C:\\FILES\\DELETED.ZIP");
    std::filesystem::create_directories(board.writer().hostPath("C:\\FILES\\SUB"));

    auto files = board.makeFileSystem();
    FaultFileSystem faults(*files);
    std::vector<std::string> arguments = {"F", "D"};
    if (kill) arguments.push_back("K");
    RunResult run = board.run(arguments, faults);

    EXPECT_EQ(run.exitCode, 0) << kill;
    expectBytes(board.readData("ZPFILES.1"), board::fileEntries(inOrder(entries, kept)),
                kill ? "with K" : "without K");
    // Each live entry with a name is looked up once, a deleted one never,
    // and without K nothing is.
    std::vector<std::string> lookedUp;
    for (const std::string& line : faults.log()) {
      std::string operation = line.substr(line.find(' ') + 1);
      for (const char* area : {"lookup C:\\FILES", "lookup c:\\files", "lookup C:\\NODIR"}) {
        if (operation.rfind(area, 0) == 0) lookedUp.push_back(operation.substr(7));
      }
    }
    std::vector<std::string> expected = {"C:\\FILES\\GAME.ZIP",   "C:\\FILES\\LOWER.ZIP",
                                         "c:\\files\\game.zip",   "C:\\FILES\\SUB",
                                         "C:\\FILES\\ABSENT.ZIP", "C:\\NODIR\\X.ZIP"};
    EXPECT_EQ(lookedUp, kill ? expected : std::vector<std::string>{});
  }
}

// A lookup that fails is no file that is gone: the pack stops with the
// lookup's own error instead of dropping the entry. The lookups belong to
// the pack's plan, made before the journal: the run ends as a fatal error
// with nothing changed, no journal and so no advice to run vurozuri (where
// the lookups came after the backup rename, the stage-2 journal and
// FILES.REP stayed for vurozuri to put back).
TEST(FilePackerTest, ALookupThatFailsStopsThePackInsteadOfDroppingTheEntry) {
  const std::vector<FileEntry> entries = {entry("C:\\FILES\\A.ZIP", "1"),
                                          entry("C:\\FILES\\B.ZIP", "2")};
  auto write = [&](TestBoard& board) {
    writeFileBases(board, {entries});
    writeFileOnDisk(board, "C:\\FILES\\A.ZIP");
    writeFileOnDisk(board, "C:\\FILES\\B.ZIP");
  };
  for (int error : {4, 5, 15}) {
    SCOPED_TRACE(error);
    TestBoard board;
    write(board);
    TestBoard dryBoard;
    write(dryBoard);
    auto dryFiles = dryBoard.makeFileSystem();
    FaultFileSystem counting(*dryFiles);
    ASSERT_EQ(dryBoard.run({"F", "K"}, counting).exitCode, 0);
    const DirectorySnapshot before = board.snapshot();

    auto files = board.makeFileSystem();
    FaultFileSystem faults(*files);
    faults.failAt(operationNumber(counting, "lookup C:\\FILES\\B.ZIP"), error);
    RunResult run = board.run({"F", "K"}, faults);
    EXPECT_EQ(run.exitCode, error);
    EXPECT_EQ(run.output, "\nRuntime error " + std::to_string(error) + " at address 0000:0000\n\n");
    EXPECT_NE(run.diagnostics.find("C:\\FILES\\B.ZIP"), std::string::npos) << run.diagnostics;
    EXPECT_EQ(board.snapshot(), before);
  }
}

// The main screen's panels, and the run stopped as they are told the name
// of an entry: the screen as it is while K looks for that entry's file.
class StopsAtName final : public FilePackProgress {
 public:
  StopsAtName(PackContext& context, std::string name) : panels_(context), name_(std::move(name)) {}
  void baseBegins(unsigned base) override { panels_.baseBegins(base); }
  void stepBegins(Step step) override { panels_.stepBegins(step); }
  void totalIs(std::uint16_t total) override { panels_.totalIs(total); }
  void entryRead(std::uint32_t record) override { panels_.entryRead(record); }
  void entryNamed(std::string_view shortName) override {
    panels_.entryNamed(shortName);
    if (shortName == name_) throw testing::SimulatedStop{0};
  }
  void entryDecided(FileEntryDecision decision, std::uint32_t kept) override {
    panels_.entryDecided(decision, kept);
  }
  void newRecordBegins(std::uint32_t newRecord) override { panels_.newRecordBegins(newRecord); }
  void newRecordNamed(const std::uint8_t* entry) override { panels_.newRecordNamed(entry); }
  void finished() override { panels_.finished(); }

 private:
  FilePackPanels panels_;
  std::string name_;
};

// The command line F on the main screen, as voziza runs it, until the
// panels are told the name `name`.
RunResult runStoppedAtName(TestBoard& board, const std::vector<std::string>& arguments,
                           const std::string& name) {
  auto files = board.makeFileSystem();
  return board.runWith(
      [&](Platform& platform) {
        Settings settings;
        RunState run;
        run.batchMode = true;
        MainScreen mainScreen(platform.screen, settings);
        PackContext context{platform, settings, run, mainScreen};
        startUp(platform, settings);
        readCommandLine(arguments, settings);
        mainScreen.figures() = startingTotals(settings);
        mainScreen.figures().fileBase = settings.selectedFileBase;
        mainScreen.figures().messageBase = settings.selectedMessageBase;
        mainScreen.drawMainScreen();
        mainScreen.showTotals();
        StopsAtName progress(context, name);
        packFileBases(context, settings.selectedFileBase, filePackOptionsOf(settings), progress);
        return 0;
      },
      *files);
}

TEST(FilePackerTest, ThePanelShowsEachStepInItsPlace) {
  // Each status is written over a longer one, and each name over a longer one.
  std::vector<FileEntry> entries = {
      entry("C:\\FILES\\ABCDEFGHIJ.ZIP", "1"),
      entry("C:\\FILES\\MISSING1.ZIP", "2"),
      entry("C:\\FILES\\MISSING2.ZIP", "3"),
      entry("C:\\FILES\\GONE.ZIP", "4", "01-01-93", "D"),
      entry("C:\\FILES\\B.Z", "5"),
      entry("C:\\FILES\\C.ZIP", "6"),
      entry("C:\\FILES\\.X", "7"),
  };
  auto makeBoard = [&](TestBoard& board) {
    writeFileBases(board, {entries});
    board.writer().writeConfiguration({9, 14, 11, 15, 12});  // values in 12, labels in 11
    for (const char* name : {"ABCDEFGHIJ.ZIP", "GONE.ZIP", "B.Z", "C.ZIP", ".X"})
      writeFileOnDisk(board, std::string(kFiles) + name);
  };
  struct Stop {
    // The program stops as it begins this operation, or, while it reads,
    // as the panels show this name: K's lookups are made by the pack's plan
    // before the panel is drawn, and the panel shows what the plan found.
    std::string operation, name;
    std::string currentOperation, item;
    std::string fileName;  // and blanks up to column 39
    std::string status, fileTotal;
  };
  const Stop stops[] = {
      {"", "MISSING2.ZIP", "Reading                 ", "3  ", "MISSING2.ZIP", "Not Found", "1  "},
      {"", "B.Z", "Reading                 ", "5  ", "B.Z", "Deleted  ", "1  "},
      {"", "C.ZIP", "Reading                 ", "6  ", "C.ZIP", "Ok       ", "2  "},
      // Written in reverse order, .X last: its 8 blanks leave the end of ABCDEFGH.ZIP.
      {"rename " + dataPath("ZPFILESN.1"), "", "Deleting Backup Files   ", "4  ", ".X        IP",
       "         ", "4  "},
  };
  for (const Stop& stop : stops) {
    const std::string where = stop.operation + stop.name;
    TestBoard board;
    makeBoard(board);
    RunResult run;
    if (stop.operation.empty()) {
      run = runStoppedAtName(board, {"F", "K", "R"}, stop.name);
    } else {
      TestBoard dryBoard;
      makeBoard(dryBoard);
      auto dryFiles = dryBoard.makeFileSystem();
      FaultFileSystem dryRun(*dryFiles);
      dryBoard.run({"F", "K", "R"}, dryRun);

      auto files = board.makeFileSystem();
      FaultFileSystem faults(*files);
      faults.stopAt(operationNumber(dryRun, stop.operation));
      run = board.run({"F", "K", "R"}, faults);
    }
    ASSERT_TRUE(run.stopped) << where;

    const Screen& screen = run.screen;
    EXPECT_EQ(screen.rowText(19, 5, 47), "Current Operation: " + stop.currentOperation);
    EXPECT_EQ(screen.rowText(20, 5, 27), "File: " + stop.item + std::string(6, ' ') + "Of: 7   ")
        << where;
    std::string fileName = stop.fileName + std::string(24 - stop.fileName.size(), ' ');
    EXPECT_EQ(screen.rowText(22, 5, 39), "File Name: " + fileName) << where;
    EXPECT_EQ(screen.rowText(23, 5, 21), "Status: " + stop.status) << where;
    EXPECT_EQ(screen.rowText(9, 45, 67), "Current File Total: " + stop.fileTotal);
    for (auto [column, row] : {std::pair{5, 19}, {5, 20}, {20, 20}, {5, 22}, {5, 23}})
      EXPECT_EQ(screen.cell(column, row).attribute, textAttribute(11, 0)) << column << "," << row;
    for (auto [column, row] : {std::pair{24, 19}, {11, 20}, {24, 20}, {16, 22}, {13, 23}})
      EXPECT_EQ(screen.cell(column, row).attribute, textAttribute(12, 0)) << column << "," << row;
  }
}

TEST(FilePackerTest, TheJournalAndTheFlushesBracketTheChange) {
  std::vector<FileEntry> entries = {entry("C:\\FILES\\B.ZIP", "1"), entry("C:\\FILES\\A.ZIP", "2")};
  Bytes old = board::fileEntries(entries);
  Bytes packed = board::fileEntries(inOrder(entries, {1, 0}));

  TestBoard dryBoard;
  writeFileBases(dryBoard, {entries});
  auto dryFiles = dryBoard.makeFileSystem();
  FaultFileSystem dryRun(*dryFiles);
  ASSERT_EQ(dryBoard.run({"F"}, dryRun).exitCode, 0);
  const std::string journal = dataPath("VUROZURI.DAT");
  // Stage 1 creates the journal, stage 2 is written over it.
  const std::vector<int> journalWrites = operationNumbers(dryRun, "write " + journal);
  ASSERT_EQ(journalWrites.size(), 2u);
  ASSERT_EQ(operationNumbers(dryRun, "create " + journal).size(), 1u);
  const int finalRename =
      operationNumber(dryRun, "rename " + dataPath("ZPFILESN.1") + " " + dataPath("ZPFILES.1"));
  // The journal's own writes flush the directory too: the flush that counts
  // here is the one after the new file got its name.
  int directoryFlush = 0;
  for (int flush : operationNumbers(dryRun, "syncdir ")) {
    if (directoryFlush == 0 && flush > finalRename) directoryFlush = flush;
  }
  // The room is measured before the first journal; the board's own test of
  // the free space comes after it.
  const std::vector<int> freeSpaceQueries = operationNumbers(dryRun, "free ");
  ASSERT_EQ(freeSpaceQueries.size(), 2u);
  int existenceTest = 0;
  for (int lookup : operationNumbers(dryRun, "exists " + dataPath("ZPFILES.1"))) {
    if (existenceTest == 0 && lookup > journalWrites[0]) existenceTest = lookup;
  }
  const std::vector<int> order = {
      freeSpaceQueries[0],
      journalWrites[0],
      existenceTest,
      freeSpaceQueries[1],
      journalWrites[1],
      operationNumber(dryRun, "rename " + dataPath("ZPFILES.1") + " " + dataPath("FILES.REP")),
      operationNumber(dryRun, "sync " + dataPath("ZPFILESN.1")),
      finalRename,
      directoryFlush,
      operationNumber(dryRun, "remove " + dataPath("FILES.REP")),
      operationNumber(dryRun, "remove " + journal),
  };
  EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
  // Stage 1 is replaced before anything changes and is not flushed; stage 2
  // reaches the disk, with the directory, before the rename.
  const std::vector<int> journalFlushes = operationNumbers(dryRun, "sync " + journal);
  ASSERT_EQ(journalFlushes.size(), 1u);
  EXPECT_GT(journalFlushes[0], journalWrites[1]);
  const std::vector<int> flushesBeforeRename = operationNumbers(dryRun, "syncdir ");
  EXPECT_TRUE(std::any_of(flushesBeforeRename.begin(), flushesBeforeRename.end(), [&](int flush) {
    return flush > journalFlushes[0] && flush < order[5];
  }));

  struct Stop {
    int at;
    std::map<std::string, Bytes> files;  // what the data directory holds of the base
  };
  const Stop stops[] = {
      {freeSpaceQueries[0], {{"ZPFILES.1", old}}},
      {freeSpaceQueries[1], {{"ZPFILES.1", old}, {"VUROZURI.DAT", kStage1Journal}}},
      {operationNumber(dryRun, "rename " + dataPath("ZPFILES.1")),
       {{"ZPFILES.1", old}, {"VUROZURI.DAT", kStage2Journal}}},
      {operationNumber(dryRun, "rename " + dataPath("ZPFILESN.1")),
       {{"FILES.REP", old}, {"ZPFILESN.1", packed}, {"VUROZURI.DAT", kStage2Journal}}},
      {operationNumber(dryRun, "remove " + dataPath("FILES.REP")),
       {{"FILES.REP", old}, {"ZPFILES.1", packed}, {"VUROZURI.DAT", kStage2Journal}}},
  };
  for (const Stop& stop : stops) {
    TestBoard board;
    writeFileBases(board, {entries});
    auto files = board.makeFileSystem();
    FaultFileSystem faults(*files);
    faults.stopAt(stop.at);
    const std::string operation = dryRun.log()[static_cast<std::size_t>(stop.at - 1)];
    ASSERT_TRUE(board.run({"F"}, faults).stopped) << operation;
    DirectorySnapshot snapshot = board.snapshot();
    for (const char* name : {"ZPFILES.1", "FILES.REP", "ZPFILESN.1", "VUROZURI.DAT"}) {
      auto expected = stop.files.find(name);
      auto actual = snapshot.find(name);
      ASSERT_EQ(actual != snapshot.end(), expected != stop.files.end())
          << operation << ": " << name;
      if (expected != stop.files.end())
        expectBytes(actual->second, expected->second, operation + ": " + name);
    }
  }
}

TEST(FilePackerTest, FatalErrorsAdviseTheRepairOnlyWhileTheJournalMarksUnfinishedWork) {
  std::vector<FileEntry> entries = {entry("C:\\FILES\\A.ZIP", "1")};
  struct Case {
    std::string operation;
    bool advice;
  };
  const Case cases[] = {{"create " + dataPath("ZPFILESN.1"), true},
                        {"remove " + dataPath("FILES.REP"), false}};
  for (const Case& c : cases) {
    TestBoard dryBoard;
    writeFileBases(dryBoard, {entries});
    auto dryFiles = dryBoard.makeFileSystem();
    FaultFileSystem dryRun(*dryFiles);
    dryBoard.run({"F"}, dryRun);

    TestBoard board;
    writeFileBases(board, {entries});
    auto files = board.makeFileSystem();
    FaultFileSystem faults(*files);
    faults.failAt(operationNumber(dryRun, c.operation), 5);
    RunResult run = board.run({"F"}, faults);
    EXPECT_EQ(run.exitCode, 5) << c.operation;
    EXPECT_EQ(run.output.find("Please run VUROZURI.EXE to repair your damaged data files.") !=
                  std::string::npos,
              c.advice)
        << run.output;
    EXPECT_TRUE(board.dataExists("VUROZURI.DAT"));
  }
}

TEST(FilePackerTest, AMissingFileBaseStopsTheRunWithItsStage1Journal) {
  TestBoard board;
  std::vector<FileEntry> first = {entry("C:\\F\\B.ZIP", "1"), entry("C:\\F\\A.ZIP", "2")};
  std::vector<FileEntry> second = {entry("C:\\F\\D.ZIP", "3", "01-01-93", "D"),
                                   entry("C:\\F\\C.ZIP", "4")};
  writeFileBases(board, {first, second, {}});
  board.removeData("ZPFILES.3");

  RunResult run = board.run({"F"});

  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.output,
            "File: ZPFILES.3 does not exist!\n\nPlease run VUROZURI.EXE to recreate the file!\n\n");
  expectBytes(board.readData("ZPFILES.1"), board::fileEntries(inOrder(first, {1, 0})), "ZPFILES.1");
  expectBytes(board.readData("ZPFILES.2"), board::fileEntries({second[1]}), "ZPFILES.2");
  expectBytes(board.readData("VUROZURI.DAT"), Bytes{2, 3, 0, 1}, "VUROZURI.DAT");
  EXPECT_FALSE(board.dataExists("FILES.REP"));
  // The journal makes the next start refuse to run.
  EXPECT_NE(board.run({"F"}).output.find("VUROZURI.EXE must be run"), std::string::npos);
}

// A base number the board does not have leaves no journal for the repair
// program to puzzle over.
TEST(FilePackerTest, ABaseWithoutItsFileIsRefusedWithoutAJournal) {
  for (const char* base : {"B:5", "B:2"}) {
    TestBoard board;
    writeFileBases(board, {{entry("C:\\F\\A.ZIP", "1", "01-01-93", "D")}, {}});
    board.removeData("ZPFILES.2");
    DirectorySnapshot before = board.snapshot();
    RunResult run = board.run({"F", "K", base});
    EXPECT_EQ(run.exitCode, 1) << base;
    EXPECT_EQ(run.output, std::string("\nERROR: there is no file base ") + (base + 2) +
                              "; nothing was changed.\n\n");
    EXPECT_EQ(board.snapshot(), before) << base;
  }
}

// "Nothing was changed" holds for the whole run: the damage of the last base
// is found before the first base is packed, also past a base without its
// file, which keeps its own stop for when the run comes to it.
TEST(FilePackerTest, ARunOverEveryBaseChecksThemAllBeforeItPacksTheFirst) {
  for (bool secondMissing : {false, true}) {
    SCOPED_TRACE(secondMissing ? "ZPFILES.2 is missing" : "ZPFILES.2 is whole");
    TestBoard board;
    const FileEntry deleted = entry("C:\\F\\A.ZIP", "1", "01-01-93", "D");
    writeFileBases(board, {{deleted, entry("C:\\F\\B.ZIP", "2")}, {deleted}, {}});
    std::vector<Bytes> four(4, board::fileEntryRecord(entry("C:\\C.ZIP", "3")));
    board.writeData("ZPFILES.3", board::recordFile(210, 10, four));
    if (secondMissing) board.removeData("ZPFILES.2");
    DirectorySnapshot before = board.snapshot();
    RunResult run = board.run({"F"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.output,
              "\nERROR: ZPFILES.3 is 1050 bytes long, too short for its 10 records; nothing was "
              "changed.\n\n");
    EXPECT_EQ(board.snapshot(), before);
  }
}

// The free space is tested against the board's own figure (the size of
// ZPFILES.n) and against what the pack writes in whole blocks of the disk
// (the new file of count + 1 records, the journal and a block for the
// directory), before the journal is written; the larger figure is shown.
TEST(FilePackerTest, TooLittleFreeSpaceStopsBeforeAnythingChanges) {
  struct Case {
    const char* what;
    unsigned base;
    std::size_t size;
    std::int64_t blockSize;
    std::int64_t freeSpace;  // -1: the query fails
    const char* needed;      // nullptr: the pack goes ahead
  };
  const Case cases[] = {
      // The board's figure: counted in bytes.
      {"1,024 bytes", 1, 1024, 1, 1023, "2"},
      {"1,023 bytes", 1, 1023, 1, 1022, "1"},
      {"an empty file, and the query fails", 2, 0, 1, -1, "1"},
      {"just enough room", 1, 1024, 1, 1024, nullptr},
      // In 4 KiB blocks: the new file of one record, the journal and the
      // directory take a block each.
      {"three blocks for three", 1, 1024, 4096, 3 * 4096, nullptr},
      {"a byte short of three blocks", 1, 1024, 4096, 3 * 4096 - 1, "13"},
      // Past twelve blocks a file takes blocks to map them too: 13 + 5.
      {"a file of thirteen blocks", 1, 210 * 63, 1024, (18 + 2) * 1024, nullptr},
      {"a byte short of that", 1, 210 * 63, 1024, (18 + 2) * 1024 - 1, "21"},
  };
  for (const Case& c : cases) {
    TestBoard board;
    writeFileBases(board, {{}, {}});
    Bytes entries(c.size, 0);
    if (c.size >= 210) entries[0] = static_cast<std::uint8_t>(c.size / 210 - 1);
    board.writeData("ZPFILES." + std::to_string(c.base), entries);
    DirectorySnapshot before = board.snapshot();
    std::vector<std::string> arguments = {"F", "B:" + std::to_string(c.base)};

    auto files = board.makeFileSystem();
    FaultFileSystem faults(*files);
    faults.setBlockSize(c.blockSize);
    if (c.freeSpace >= 0) {
      faults.setFreeSpace(c.freeSpace);
    } else {
      FaultFileSystem dryRun(*files);
      board.run(arguments, dryRun);  // refused as too short: nothing changes
      faults.failAt(operationNumber(dryRun, "free "), 15);
    }
    RunResult run = board.run(arguments, faults);

    EXPECT_EQ(run.exitCode, c.needed == nullptr ? 0 : 1) << c.what << run.output;
    if (c.needed != nullptr) {
      EXPECT_EQ(run.output, std::string("\nERROR: VOZIZA.EXE requires ") + c.needed +
                                "k free disk\nspace to compress this file base!\n\n")
          << c.what;
      EXPECT_EQ(board.snapshot(), before) << c.what;
      // Stopped before the journal, where the room could be measured: nothing
      // was written at all. An empty file leaves the test to the board's.
      EXPECT_EQ(operationNumbers(faults, "create ").size(), c.size < 2 ? 1u : 0u) << c.what;
    }
  }
}

TEST(FilePackerTest, ABaseThatWouldFailHalfWayIsRefusedUntouched) {
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    std::function<void(TestBoard&)> damage;
    std::string problem;
  };
  const Case cases[] = {
      {"too short for its count",
       {"F"},
       [](TestBoard& board) {
         writeFileBases(board, {{}});
         std::vector<Bytes> four(4, board::fileEntryRecord(entry("C:\\A.ZIP", "1")));
         board.writeData("ZPFILES.1", board::recordFile(210, 10, four));
       },
       "ZPFILES.1 is 1050 bytes long, too short for its 10 records"},
      {"too short for a count",
       {"F", "B:2"},
       [](TestBoard& board) {
         writeFileBases(board, {{}});
         board.writeData("ZPFILES.2", Bytes{7});
       },
       "ZPFILES.2 is 1 byte long, too short for its record count"},
      {"a count above 32,767",
       {"F"},
       [](TestBoard& board) {
         writeFileBases(board, {{}});
         board.writeData("ZPFILES.1", board::recordFile(210, 32768, {}));
       },
       "ZPFILES.1 counts 32768 records, more than the 32767 a file base can hold"},
      {"a backup left over",
       {"F"},
       [](TestBoard& board) {
         writeFileBases(board, {{entry("C:\\A.ZIP", "1")}});
         board.writeData("FILES.REP", Bytes{1, 2, 3});
       },
       "FILES.REP is left over from an earlier pack and is in the way"},
      {"a backup left over in lower case",
       {"F"},
       [](TestBoard& board) {
         writeFileBases(board, {{entry("C:\\A.ZIP", "1")}});
         board.writeData("files.rep", Bytes{1, 2, 3});
       },
       "FILES.REP is left over from an earlier pack and is in the way"},
      {"a work file left over",
       {"F"},
       [](TestBoard& board) {
         writeFileBases(board, {{entry("C:\\A.ZIP", "1")}});
         board.writeData("ZPFILESN.1", Bytes{1, 2, 3});
       },
       "ZPFILESN.1 is left over from an earlier pack and is in the way"},
      {"a base number no DOS name can carry",
       {"F", "B:1000"},
       [](TestBoard& board) {
         writeFileBases(board, {{}});
         board.writeData("ZPFILES.1000", board::fileEntries({}));
       },
       "ZPFILES.1000 is no DOS file name: a board has at most 999 file bases"},
      {"more file bases than DOS names allow",
       {"F"},
       [](TestBoard& board) {
         writeFileBases(board, {{}});
         board.writeData("ZPFBASE.DAT", board::recordFile(board::kListRecordSize, 1000, {}));
       },
       "ZPFBASE.DAT counts 1000 file bases, more than the 999 that DOS file names allow"},
  };
  for (const Case& c : cases) {
    TestBoard board;
    c.damage(board);
    DirectorySnapshot before = board.snapshot();
    RunResult run = board.run(c.arguments);
    EXPECT_EQ(run.exitCode, 1) << c.what;
    EXPECT_EQ(run.output, "\nERROR: " + c.problem + "; nothing was changed.\n\n") << c.what;
    EXPECT_EQ(board.snapshot(), before) << c.what;
  }
}

// A drive that no variable maps holds nothing: its entries are not found.
TEST(FilePackerTest, FilesAreLookedUpOnTheirMappedDrives) {
  TestBoard board;
  writeFileBases(board, {{entry("D:\\GAME.ZIP", "1"), entry("D:\\GONE.ZIP", "2"),
                          entry("Q:\\GAME.ZIP", "3")}});
  board.environment().set("VOZIZA_DRIVE_D", board.root() + "/d");
  board::writeHostFile(board.root() + "/d/game.zip", Bytes{'x'});
  RunResult run = board.run({"F", "K"});
  EXPECT_EQ(run.exitCode, 0);
  expectBytes(board.readData("ZPFILES.1"), board::fileEntries({entry("D:\\GAME.ZIP", "1")}),
              "ZPFILES.1");
}

// Started from the menu, the stops and the refusals wait for a key.
TEST(FilePackerTest, AnInteractiveRunWaitsForAKeyAtEitherStop) {
  struct Case {
    std::int64_t freeSpace;
    unsigned base;
    std::uint16_t fileBaseCount;
    std::string output;
  };
  const Case cases[] = {
      {1 << 30, 0, 2,
       "File: ZPFILES.2 does not exist!\n\nPlease run VUROZURI.EXE to recreate the file!\n\n"
       "Press any key to continue...\n"},
      {0, 2, 1,
       "\nERROR: there is no file base 2; nothing was changed.\n\n"
       "Press any key to continue...\n\n"},
      {0, 1, 1,
       "\nERROR: VOZIZA.EXE requires 1k free disk\nspace to compress this file base!\n\n"
       "Press any key to continue...\n\n"},
  };
  for (const Case& c : cases) {
    TestBoard board;
    writeFileBases(board, {{entry("C:\\A.ZIP", "1")}});
    auto files = board.makeFileSystem();
    FaultFileSystem faults(*files);
    faults.setFreeSpace(c.freeSpace);
    faults.setBlockSize(1);
    Screen screen;
    CapturingConsole console;
    FixedClock clock(CalendarDate{1993, 7, 14});
    Platform platform{faults, screen, board.keyboard(), console, clock, board.environment()};
    BoardFacts facts;
    facts.dataDirectory = std::string(board::kDataDirectory) + "\\";
    facts.fileBaseCount = c.fileBaseCount;
    RunState run;
    struct : TotalsPanel {
      void showTotals() override {}
    } totals;
    PackContext context{platform, facts, run, totals};
    board.keyboard().push('x');

    int exitCode = 0;
    try {
      reportingStops(context, [&] { packFileBases(context, c.base, FilePackOptions{}); });
    } catch (const ExitProgram& exit) {
      exitCode = exit.exitCode;
    }
    EXPECT_EQ(exitCode, 1);
    EXPECT_EQ(console.output(), c.output);
    EXPECT_EQ(board.keyboard().keysLeft(), 0u);
  }
}

}  // namespace
}  // namespace voziza
