#include "pack/message/message_packer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <sstream>

#include "app/main_screen.h"
#include "fault_file_system.h"
#include "frame/startup.h"
#include "frame/stop_report.h"
#include "platform/clock.h"
#include "platform/termination.h"
#include "test_board.h"
#include "testing/capturing_console.h"

// The fixtures name only the fields that matter to a case; the others keep
// the board's defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace voziza {
namespace {

using board::Bytes;
using board::MailEntry;
using board::Message;
using board::User;
using testing::DirectorySnapshot;
using testing::FaultFileSystem;
using testing::RunResult;
using testing::TestBoard;

// The minimal board, today 01-10-93: messages keep the board's default date
// 01-01-93 and are young enough unless a test dates them otherwise.
void writeBoard(TestBoard& board) {
  board.writeMinimalBoard();
  board.setToday("01-10-93");
}

// Start-up reads the count of ZPHEADER.1, so damage and missing files are
// shown on a second base.
void writeTwoBases(TestBoard& board) {
  writeBoard(board);
  board.writeData("ZPMBASE.DAT", board::recordFile(board::kListRecordSize,
                                                   {board::messageBaseRecord("", "", "One"),
                                                    board::messageBaseRecord("", "", "Two")}));
  board::MessageBaseFiles files = board::messageBase({{.to = "A"}});
  board.writeData("ZPHEADER.2", files.headers);
  board.writeData("ZPMSG.2", files.texts);
  board.writeData("ZPINDEX.2", board::mailIndex({}));
}

void writeBase(TestBoard& board, int base, const std::vector<Message>& messages,
               const std::vector<MailEntry>& index) {
  board::MessageBaseFiles files = board::messageBase(messages);
  board.writeData("ZPHEADER." + std::to_string(base), files.headers);
  board.writeData("ZPMSG." + std::to_string(base), files.texts);
  board.writeData("ZPINDEX." + std::to_string(base), board::mailIndex(index));
}

void writeUsers(TestBoard& board, const std::vector<std::string>& names) {
  std::vector<User> users;
  for (const std::string& name : names)
    users.push_back(User{.name = name});
  board.writeData("ZPUSER.DAT", board::userFile(users));
}

void expectData(TestBoard& board, const std::string& name, const Bytes& expected) {
  Bytes actual = board.readData(name);
  EXPECT_EQ(actual, expected) << name << ": " << testing::firstDifference(expected, actual);
}

// What the snapshot holds after a pack that wrote these three files of base 1.
DirectorySnapshot packedSnapshot(DirectorySnapshot before, const std::vector<Message>& kept,
                                 const std::vector<MailEntry>& index) {
  board::MessageBaseFiles files = board::messageBase(kept);
  before["ZPHEADER.1"] = files.headers;
  before["ZPMSG.1"] = files.texts;
  before["ZPINDEX.1"] = board::mailIndex(index);
  return before;
}

TEST(MessagePackerTest, APackRenumbersTheKeptMessagesAndTheirMailPointers) {
  TestBoard board;
  writeBoard(board);
  writeUsers(board, {"Alice", "bob", "Carol", "Dave", "Eve"});
  const std::string longText(12000, 'L');  // longer than the board's text buffer
  const Message carried{.text1 = "x",
                        .readFlag = "Y",
                        .from = "EVE",
                        .to = "Alice",
                        .text40 = "Re: the meeting",
                        .date = "01-05-93",
                        .text10 = "ten",
                        .tail = Bytes{0, 9, 0xFF, 0, 0x80},
                        .text = "Read, not private."};
  const std::vector<Message> messages = {
      /*  1 */ {.status = "D", .noText = true},
      /*  2 */ {.to = "ALICE", .date = "01-10-93", .text = "First."},  // its text starts at 0
      /*  3 */ {.status = "D", .text = "Deleted."},
      /*  4 */ {.date = "11-01-92", .text = "Too old."},
      /*  5 */ {.status = "P", .readFlag = "Y", .to = "bob", .text = "Private, read."},
      /*  6 */ {.status = "P", .to = "bob", .text = longText},
      /*  7 */ carried,
      /*  8 */ {.to = "Carol", .noText = true},
      /*  9 */ {.to = "all", .text = "To everybody."},
      /* 10 */ {.to = "@User", .text = "New for all who read less."},
      /* 11 */ {.to = "ALICE ", .text = "Trailing blank: nobody."},
      /* 12 */ {.to = "Dave", .date = "01-11-93", .text = "Dated tomorrow."},
      /* 13 */ {.to = "carol", .text = "For Carol."},
  };
  writeBase(board, 1, messages,
            {{3, 9}, {0, 0}, {40, 0}, {1, 5}, {10, 1}, /* beyond the users */ {5, 5}});
  DirectorySnapshot before = board.snapshot();

  RunResult run = board.run({"M", "K"});

  EXPECT_EQ(run.exitCode, 0) << run.output << run.diagnostics;
  // Old 2, 6, 7, 9, 10, 11 and 13 become 1 to 7. Pointers: 3 (dropped, after
  // old 2) -> 1; 0 -> 0; 40 (beyond) -> 7; 1 (dropped, nothing kept before) -> 0;
  // 10 -> 5. New mail: Alice new 1 and "@User" (5 > 1); bob new 2 and "@User";
  // Carol new 7 (her pointer beyond the count does not matter for her name);
  // Dave "@User"; Eve nothing (5 is not below 5).
  const std::vector<Message> kept = {messages[1], messages[5],  messages[6], messages[8],
                                     messages[9], messages[10], messages[12]};
  const std::vector<MailEntry> index = {{1, 2}, {0, 2}, {7, 1}, {0, 1}, {5, 0}};
  board::MessageBaseFiles expected = board::messageBase(kept);
  expectData(board, "ZPHEADER.1", expected.headers);
  expectData(board, "ZPMSG.1", expected.texts);
  expectData(board, "ZPINDEX.1", board::mailIndex(index));
  EXPECT_EQ(board.snapshot(), packedSnapshot(before, kept, index));
}

struct DecisionCase {
  const char* what;
  Message message;
  std::vector<std::string> arguments;
  const char* today;
  bool kept;
};

TEST(MessagePackerTest, TheDecisionTableDecidesEachMessage) {
  const DecisionCase cases[] = {
      {"deleted", {.status = "D", .date = "07-14-93"}, {"M"}, "07-14-93", false},
      {"a lower-case d deletes nothing",
       {.status = "d", .date = "07-14-93"},
       {"M"},
       "07-14-93",
       true},
      {"exactly the day limit old", {.date = "06-14-93"}, {"M"}, "07-14-93", true},
      {"a day past the day limit", {.date = "06-13-93"}, {"M"}, "07-14-93", false},
      {"D:0 keeps today's", {.date = "07-14-93"}, {"M", "D:0"}, "07-14-93", true},
      {"D:0 drops yesterday's", {.date = "07-13-93"}, {"M", "D:0"}, "07-14-93", false},
      {"tomorrow's, whatever the limit", {.date = "07-15-93"}, {"M", "D:32767"}, "07-14-93", false},
      // 30 days after 12-20-77 is 01-19-2078, which no two-digit year can
      // name: the limit is not yet reached.
      {"a limit past 12-31-77 is not yet reached", {.date = "12-20-77"}, {"M"}, "12-25-77", true},
      {"a limit inside 2077 still ends", {.date = "12-20-77"}, {"M", "D:4"}, "12-25-77", false},
      {"D:20000 from 2026 reaches 2081", {.date = "07-10-26"}, {"M", "D:20000"}, "07-14-26", true},
      {"tomorrow's past 12-31-77 too", {.date = "07-15-26"}, {"M", "D:20000"}, "07-14-26", false},
      {"private and read without K", {.status = "P", .readFlag = "Y"}, {"M"}, "01-10-93", true},
      {"private and read with K", {.status = "P", .readFlag = "Y"}, {"M", "K"}, "01-10-93", false},
      {"private, unread, with K", {.status = "P", .readFlag = "N"}, {"M", "K"}, "01-10-93", true},
      {"read, not private, with K", {.readFlag = "Y"}, {"M", "K"}, "01-10-93", true},
      {"a lower-case p is not private", {.status = "p", .readFlag = "Y"}, {"MK"}, "01-10-93", true},
  };
  for (const DecisionCase& c : cases) {
    SCOPED_TRACE(c.what);
    TestBoard board;
    board.writeMinimalBoard();
    board.setToday(c.today);
    writeBase(board, 1, {c.message}, {});
    RunResult run = board.run(c.arguments);
    EXPECT_EQ(run.exitCode, 0) << run.output << run.diagnostics;
    std::vector<Message> kept;
    if (c.kept) kept.push_back(c.message);
    expectData(board, "ZPHEADER.1", board::messageBase(kept).headers);
    expectData(board, "ZPMSG.1", board::messageBase(kept).texts);
  }
}

TEST(MessagePackerTest, NewMailCountsStopAt255) {
  TestBoard board;
  writeBoard(board);
  writeUsers(board, {"Zed", "Amy"});
  std::vector<Message> messages(200, Message{.to = "zed"});
  messages.resize(300, Message{.to = "@user"});
  writeBase(board, 1, messages, {{0, 0}, {0, 0}});
  RunResult run = board.run({"M"});
  EXPECT_EQ(run.exitCode, 0) << run.output << run.diagnostics;
  expectData(board, "ZPINDEX.1", board::mailIndex({{0, 255}, {0, 100}}));
}

TEST(MessagePackerTest, ATableOfMoreThan999Users) {
  TestBoard board;
  writeBoard(board);
  std::vector<std::string> names;
  std::vector<MailEntry> before;
  for (int i = 1; i <= 1200; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "User%04d", i);
    names.push_back(name);
    before.push_back({static_cast<std::uint16_t>(i % 5), 0});
  }
  writeUsers(board, names);
  writeBase(board, 1, {{.to = "@USER"}, {.to = "USER0777"}, {.to = "ALL"}}, before);
  RunResult run = board.run({"M"});
  EXPECT_EQ(run.exitCode, 0) << run.output << run.diagnostics;
  // Every message stays; pointer 4 lies beyond the 3 messages and becomes 3.
  std::vector<MailEntry> after;
  for (int i = 1; i <= 1200; ++i) {
    auto pointer = static_cast<std::uint16_t>(std::min(i % 5, 3));
    int mail = (pointer < 1 ? 1 : 0) + (i == 777 ? 1 : 0);
    after.push_back({pointer, static_cast<std::uint8_t>(mail)});
  }
  expectData(board, "ZPINDEX.1", board::mailIndex(after));
}

TEST(MessagePackerTest, ABaseWithNoMessagesSetsEveryPointerTo0) {
  for (bool withUsers : {false, true}) {
    SCOPED_TRACE(withUsers ? "two users" : "no users");
    TestBoard board;
    writeBoard(board);
    std::vector<MailEntry> index;
    if (withUsers) {
      writeUsers(board, {"Ann", "Ben"});
      index = {{0, 3}, {5, 1}};
    }
    writeBase(board, 1, {}, index);
    board.writeData("ZPMSG.1", Bytes(50, 'x'));  // bytes no header points at
    RunResult run = board.run({"M"});
    EXPECT_EQ(run.exitCode, 0) << run.output << run.diagnostics;
    expectData(board, "ZPHEADER.1", Bytes(140, 0));
    expectData(board, "ZPMSG.1", Bytes{});
    expectData(board, "ZPINDEX.1", withUsers ? board::mailIndex({{0, 0}, {0, 0}}) : Bytes(3, 0));
  }
}

// The whole program's seams, in-process, for what a command line cannot show.
struct InProcessRun {
  explicit InProcessRun(TestBoard& board)
      : posix(board.makeFileSystem()),
        files(*posix),
        clock(board.environment()),
        platform{files, screen, board.keyboard(), console, clock, board.environment()},
        mainScreen(screen, settings),
        context{platform, settings, mainScreen} {
    startUp(platform, settings);
  }

  std::unique_ptr<PosixFileSystem> posix;
  FaultFileSystem files;
  Screen screen;
  CapturingConsole console;
  SystemClock clock;
  Platform platform;
  Settings settings;
  MainScreen mainScreen;
  PackContext context;
};

// The exit code of a pack that ends the run, its stop reported as the
// program frame reports it; 0 when it does not end the run.
int exitCodeOf(PackContext& context, const std::function<void()>& action) {
  try {
    reportingStops(context, action);
  } catch (const ExitProgram& exit) {
    return exit.exitCode;
  }
  return 0;
}

// The operations of the log whose action and first file are these; a file
// "" stands for the data directory itself.
std::vector<std::string> operations(const FaultFileSystem& files, const std::string& action,
                                    const std::string& file) {
  std::vector<std::string> found;
  for (const std::string& line : files.log()) {
    std::istringstream words(line);
    std::string number, what, path;
    words >> number >> what >> path;
    if (what == action && path == "C:\\ZEPH\\DATA\\" + file) found.push_back(line);
  }
  return found;
}

// The number of such an operation, the first by default; occurrence 0 is the last.
int operationNumber(const FaultFileSystem& files, const std::string& action,
                    const std::string& file, std::size_t occurrence = 1) {
  std::vector<std::string> found = operations(files, action, file);
  if (found.empty() || found.size() < occurrence) {
    ADD_FAILURE() << "no " << action << " of " << file;
    return 0;
  }
  return std::stoi(found[occurrence == 0 ? found.size() - 1 : occurrence - 1]);
}

TEST(MessagePackerTest, AllBasesArePackedInOrderAndTheLastStaysSelected) {
  TestBoard board;
  writeBoard(board);
  board.writeData("ZPMBASE.DAT", board::recordFile(board::kListRecordSize,
                                                   {board::messageBaseRecord("", "", "One"),
                                                    board::messageBaseRecord("", "", "Two"),
                                                    board::messageBaseRecord("", "", "Three")}));
  for (int base = 1; base <= 3; ++base)
    writeBase(board, base,
              std::vector<Message>(static_cast<std::size_t>(base), Message{.status = "D"}), {});
  InProcessRun run(board);
  run.settings.selectedMessageBase = 0;
  run.settings.batchMode = 1;
  packMessageBases(run.context);
  EXPECT_EQ(run.settings.selectedMessageBase, 3);
  EXPECT_EQ(run.settings.messageCount, 0);
  int previous = 0;
  for (const char* name : {"ZPHEADER.1", "ZPHEADER.2", "ZPHEADER.3"}) {
    int renamed = operationNumber(run.files, "rename", name);
    EXPECT_GT(renamed, previous) << name;
    previous = renamed;
    expectData(board, name, Bytes(140, 0));
  }
  EXPECT_FALSE(board.dataExists("VUROZURI.DAT"));
  // The progress area is left clear.
  EXPECT_EQ(run.screen.rowText(19, 3, 79), std::string(77, ' '));
}

TEST(MessagePackerTest, NoBaseAtAllOnlyClearsTheProgressArea) {
  TestBoard board;
  board.writeMinimalBoard();
  board.writeData("ZPMBASE.DAT", board::recordFile(board::kListRecordSize, {}));
  InProcessRun run(board);
  run.settings.selectedMessageBase = 0;
  run.screen.writeAt(3, 18, 14, 0, "left over");
  int before = run.files.operations();
  packMessageBases(run.context);
  EXPECT_EQ(run.files.operations(), before);
  EXPECT_EQ(run.screen.rowText(18, 3, 11), "         ");
  EXPECT_EQ(run.screen.cell(3, 18).attribute, textAttribute(15, 0));
}

// The new files and the directory reach the disk before any backup goes; the
// free space is that of the data directory.
TEST(MessagePackerTest, TheNewFilesAreOnTheDiskBeforeTheBackupsGo) {
  TestBoard board;
  writeBoard(board);
  writeUsers(board, {"Ann"});
  writeBase(board, 1, {{.to = "Ann"}}, {{1, 0}});
  std::unique_ptr<PosixFileSystem> posix = board.makeFileSystem();
  FaultFileSystem files(*posix);
  RunResult run = board.run({"M"}, files);
  ASSERT_EQ(run.exitCode, 0) << run.output << run.diagnostics;

  const int firstDelete = operationNumber(files, "remove", "HEADER.REP");
  EXPECT_LT(operationNumber(files, "sync", "HEADER.DAT"),
            operationNumber(files, "rename", "HEADER.DAT"));
  EXPECT_LT(operationNumber(files, "sync", "MSG.DAT"), operationNumber(files, "rename", "MSG.DAT"));
  EXPECT_LT(operationNumber(files, "sync", "ZPINDEX.1"), firstDelete);
  // The journal's writes flush the directory too; one flush must fall between
  // the new files taking their names and the first backup going.
  int flushesBetween = 0;
  for (const std::string& flush : operations(files, "syncdir", "")) {
    int at = std::stoi(flush);
    if (at > operationNumber(files, "rename", "MSG.DAT") && at < firstDelete) ++flushesBetween;
  }
  EXPECT_EQ(flushesBetween, 1);
  // Once before the journal (with the blocks), once as the board tests it.
  EXPECT_EQ(operations(files, "free", "").size(), 2u);
  EXPECT_EQ(operations(files, "blocks", "").size(), 1u);
}

// A disk that fills up although the free space said otherwise: the run ends
// with error 101, the backups hold the old base whole and the journal says so.
TEST(MessagePackerTest, ADiskThatFillsUpHalfWayLeavesTheBackupsAndTheStage2Journal) {
  TestBoard board;
  writeBoard(board);
  writeUsers(board, {"Ann"});
  writeBase(board, 1, std::vector<Message>(20, Message{.text = std::string(500, 't')}), {{3, 1}});
  DirectorySnapshot before = board.snapshot();
  std::unique_ptr<PosixFileSystem> posix = board.makeFileSystem();
  FaultFileSystem files(*posix);
  files.setDiskRoom(6000);
  RunResult run = board.run({"M"}, files);
  EXPECT_EQ(run.exitCode, 101);
  EXPECT_EQ(run.output,
            "\nRuntime error 101 at address 0000:0000\n"
            "\nPlease run VUROZURI.EXE to repair your damaged data files.\n\n");
  EXPECT_EQ(board.readData("HEADER.REP"), before["ZPHEADER.1"]);
  EXPECT_EQ(board.readData("MSG.REP"), before["ZPMSG.1"]);
  EXPECT_EQ(board.readData("INDEX.REP"), before["ZPINDEX.1"]);
  EXPECT_EQ(board.readData("VUROZURI.DAT"), (Bytes{3, 1, 0, 2}));
}

// The board's figure counts the old header and text files and a mail index
// in bytes; the room the pack writes counts the new files in whole blocks:
// the header file, the texts it keeps, the mail index, the journal and a
// block for the directory. The larger one is shown.
TEST(MessagePackerTest, TooLittleFreeSpaceStopsBeforeAnyChange) {
  struct Case {
    std::size_t textBytes;  // the board's figure: texts + 140 header bytes + 3 for no users
    std::int64_t blockSize;
    std::int64_t freeSpace;
    int exitCode;
    const char* figure;
  };
  const Case cases[] = {
      {880, 1, 1022, 1, "1"},
      {881, 1, 1023, 1, "2"},
      {881, 1, 1024, 0, ""},
      // No message is kept: header, index, journal and directory, a block each.
      {881, 4096, 4 * 4096, 0, ""},
      {881, 4096, 4 * 4096 - 1, 1, "17"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.textBytes + 143) + " in blocks of " +
                 std::to_string(c.blockSize));
    TestBoard board;
    board.writeMinimalBoard();
    board.writeData("ZPMSG.1", Bytes(c.textBytes, 'x'));
    DirectorySnapshot before = board.snapshot();
    std::unique_ptr<PosixFileSystem> posix = board.makeFileSystem();
    FaultFileSystem files(*posix);
    files.setFreeSpace(c.freeSpace);
    files.setBlockSize(c.blockSize);
    RunResult run = board.run({"M"}, files);
    EXPECT_EQ(run.exitCode, c.exitCode);
    if (c.exitCode == 0) {
      expectData(board, "ZPMSG.1", Bytes{});
      continue;
    }
    EXPECT_EQ(run.output, std::string("\nERROR: VOZIZA.EXE requires ") + c.figure +
                              "k free disk\nspace to compress this message base!\n\n");
    EXPECT_EQ(board.snapshot(), before);
    EXPECT_TRUE(operations(files, "create", "").empty()) << "the journal was written";
  }
}

TEST(MessagePackerTest, AMissingFileStopsWithTheStage1JournalAndNothingRenamed) {
  for (const char* missing : {"ZPHEADER.2", "ZPMSG.2", "ZPINDEX.2"}) {
    SCOPED_TRACE(missing);
    TestBoard board;
    writeTwoBases(board);
    board.removeData(missing);
    // Base 1 is packed first; empty, it comes out as it was.
    DirectorySnapshot expected = board.snapshot();
    expected["VUROZURI.DAT"] = Bytes{3, 2, 0, 1};
    RunResult run = board.run({"M"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.output,
              std::string("File: ") + missing +
                  " does not exist!\n\nPlease run VUROZURI.EXE to recreate the file!\n\n");
    EXPECT_EQ(board.snapshot(), expected);
  }
}

// A base number the board does not have leaves no journal for the repair
// program to puzzle over; a base with some of its files keeps the board's
// missing-file stop.
TEST(MessagePackerTest, ABaseWithNoFilesAtAllIsRefusedWithoutAJournal) {
  for (const char* base : {"B:99", "B:3"}) {
    TestBoard board;
    writeTwoBases(board);
    DirectorySnapshot before = board.snapshot();
    RunResult run = board.run({"M", base});
    EXPECT_EQ(run.exitCode, 1) << base;
    EXPECT_EQ(run.output, std::string("\nERROR: there is no message base ") + (base + 2) +
                              "; nothing was changed.\n\n");
    EXPECT_EQ(board.snapshot(), before) << base;
  }
  TestBoard board;
  writeTwoBases(board);
  board.removeData("ZPHEADER.2");
  board.removeData("ZPINDEX.2");
  RunResult run = board.run({"M", "B:2"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(
      run.output,
      "File: ZPHEADER.2 does not exist!\n\nPlease run VUROZURI.EXE to recreate the file!\n\n");
  expectData(board, "VUROZURI.DAT", Bytes{3, 2, 0, 1});
}

// "Nothing was changed" holds for the whole run: the damage of the last base
// is found before the first base is packed, also past a base without its
// files, which keeps its own stop for when the run comes to it.
TEST(MessagePackerTest, ARunOverEveryBaseChecksThemAllBeforeItPacksTheFirst) {
  for (bool secondMissing : {false, true}) {
    SCOPED_TRACE(secondMissing ? "base 2 has no text file" : "base 2 is whole");
    TestBoard board;
    writeTwoBases(board);
    board.writeData("ZPMBASE.DAT", board::recordFile(board::kListRecordSize,
                                                     {board::messageBaseRecord("", "", "One"),
                                                      board::messageBaseRecord("", "", "Two"),
                                                      board::messageBaseRecord("", "", "Three")}));
    writeBase(board, 1, {{.status = "D"}, {.to = "B"}}, {});  // work for the pack
    writeBase(board, 3, {{.to = "C"}, {.to = "D"}}, {});
    Bytes headers = board.readData("ZPHEADER.3");
    headers.resize(headers.size() - 1);
    board.writeData("ZPHEADER.3", headers);
    if (secondMissing) board.removeData("ZPMSG.2");
    DirectorySnapshot before = board.snapshot();
    RunResult run = board.run({"M"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.output,
              "\nERROR: ZPHEADER.3 is 419 bytes long, too short for its 2 messages; nothing was "
              "changed.\n\n");
    EXPECT_EQ(board.snapshot(), before);
  }
}

TEST(MessagePackerTest, AnInteractiveRunWaitsForAKeyAfterEitherReport) {
  struct Case {
    bool missingFile;
    const char* output;
  };
  const Case cases[] = {
      {true,
       "File: ZPINDEX.1 does not exist!\n\nPlease run VUROZURI.EXE to recreate the file!\n"
       "\nPress any key to continue...\n"},
      {false,
       "\nERROR: VOZIZA.EXE requires 1k free disk\nspace to compress this message base!\n"
       "\nPress any key to continue...\n\n"},
  };
  for (const Case& c : cases) {
    TestBoard board;
    board.writeMinimalBoard();
    if (c.missingFile) board.removeData("ZPINDEX.1");
    board.keyboard().push('x');
    InProcessRun run(board);
    run.files.setFreeSpace(0);
    run.files.setBlockSize(1);
    EXPECT_EQ(exitCodeOf(run.context, [&] { packMessageBases(run.context); }), 1);
    EXPECT_EQ(run.console.output(), c.output);
    EXPECT_EQ(board.keyboard().keysLeft(), 0u);
    EXPECT_EQ(board.dataExists("VUROZURI.DAT"), c.missingFile);
  }
}

struct RefusalCase {
  const char* what;
  std::function<void(TestBoard&)> damage;
  std::vector<std::string> arguments;
  const char* problem;
};

TEST(MessagePackerTest, DamageThatWouldStopThePackHalfWayIsRefusedBeforeAnyChange) {
  auto headerWith = [](TestBoard& board, std::int32_t start, std::int32_t end) {
    Bytes headers = board::recordFile(
        board::kMessageHeaderSize,
        {board::messageHeader({}, 0, 4), board::messageHeader({.to = "X"}, start, end)});
    board.writeData("ZPHEADER.2", headers);
    board.writeData("ZPMSG.2", Bytes(10, 'x'));
  };
  std::vector<RefusalCase> cases = {
      {"a header file shorter than its count",
       [](TestBoard& board) {
         Bytes headers = board::messageBase({{}, {}, {}}).headers;
         headers.resize(headers.size() - 1);
         board.writeData("ZPHEADER.2", headers);
       },
       {"M", "B:2"},
       "ZPHEADER.2 is 559 bytes long, too short for its 3 messages"},
      {"a header file without its count",
       [](TestBoard& board) { board.writeData("ZPHEADER.2", Bytes{1}); },
       {"M", "B:2"},
       "ZPHEADER.2 is 1 byte long, too short to hold its message count"},
      {"a message count above 32767",
       [](TestBoard& board) { board.writeData("ZPHEADER.2", board::recordFile(140, 40000, {})); },
       {"M", "B:2"},
       "ZPHEADER.2 holds 40000 messages, more than the 32767 it can hold"},
      {"a user file shorter than its count",
       [](TestBoard& board) {
         Bytes users = board::userFile({{.name = "A"}, {.name = "B"}});
         users.resize(700);
         board.writeData("ZPUSER.DAT", users);
       },
       {"M", "B:2"},
       "ZPUSER.DAT is 700 bytes long, too short for its 2 users"},
      {"a user count above 32767",
       [](TestBoard& board) { board.writeData("ZPUSER.DAT", board::recordFile(255, 32768, {})); },
       {"M", "B:2"},
       "ZPUSER.DAT holds 32768 users, more than the 32767 it can hold"},
      {"a mail index short of an entry for every user",
       [](TestBoard& board) {
         board.writeData("ZPUSER.DAT", board::userFile({{.name = "A"}, {.name = "B"}}));
         board.writeData("ZPINDEX.2", board::mailIndex({{0, 0}}));
       },
       {"M", "B:2"},
       "ZPINDEX.2 is 6 bytes long, too short for the 2 users of ZPUSER.DAT"},
      {"a text beyond the end of the text file",
       [&](TestBoard& board) { headerWith(board, 4, 11); },
       {"M", "B:2"},
       "message 2 of ZPHEADER.2 has a damaged text range: bytes 4 to 11 of ZPMSG.2, which is 10 "
       "bytes long"},
      {"a text that ends before it starts",
       [&](TestBoard& board) { headerWith(board, 6, 5); },
       {"M", "B:2"},
       "message 2 of ZPHEADER.2 has a damaged text range: bytes 6 to 5 of ZPMSG.2, which is 10 "
       "bytes long"},
      {"a negative text offset",
       [&](TestBoard& board) { headerWith(board, -2, 3); },
       {"M", "B:2"},
       "message 2 of ZPHEADER.2 has a damaged text range: bytes -2 to 3 of ZPMSG.2, which is 10 "
       "bytes long"},
      {"texts to keep that no signed 32-bit offset can reach",
       [](TestBoard& board) {
         // 32767 headers over the same 65540 bytes: 2,147,549,180 bytes to write.
         std::vector<Bytes> headers(32767, board::messageHeader({}, 0, 65540));
         board.writeData("ZPHEADER.2", board::recordFile(140, headers));
         board.writeData("ZPMSG.2", Bytes(65540, 'x'));
       },
       {"M", "B:2"},
       "the texts to keep of ZPMSG.2 come to 2147549180 bytes, more than its headers can point "
       "into"},
      {"a base number without a DOS name",
       [](TestBoard&) {},
       {"M", "B:1000"},
       "message base 1000 cannot have DOS names (ZPHEADER.1000)"},
      {"more bases than DOS names",
       [](TestBoard& board) {
         std::vector<Bytes> bases(1000, board::messageBaseRecord("", "", "Base"));
         board.writeData("ZPMBASE.DAT", board::recordFile(board::kListRecordSize, bases));
       },
       {"M"},
       "ZPMBASE.DAT lists 1000 message bases, more than the 999 that DOS names allow"},
  };
  for (const char* leftover : {"HEADER.REP", "MSG.REP", "INDEX.REP", "HEADER.DAT", "MSG.DAT"}) {
    cases.push_back({leftover,
                     [leftover](TestBoard& board) {
                       board.writeData(leftover, Bytes{'o', 'l'});
                     },
                     {"M", "B:2"},
                     nullptr});
  }
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.what);
    TestBoard board;
    writeTwoBases(board);
    c.damage(board);
    DirectorySnapshot before = board.snapshot();
    RunResult run = board.run(c.arguments);
    EXPECT_EQ(run.exitCode, 1);
    std::string problem =
        c.problem != nullptr
            ? c.problem
            : std::string(c.what) + " is left from an earlier pack and is in the way";
    EXPECT_EQ(run.output, "\nERROR: " + problem + "; nothing was changed.\n\n");
    EXPECT_EQ(board.snapshot(), before);
  }
}

TEST(MessagePackerTest, DamageInAMessageThePackDropsDoesNotStopIt) {
  TestBoard board;
  writeBoard(board);
  std::vector<Bytes> headers = {board::messageHeader({.status = "D"}, -5, 90000),
                                board::messageHeader({.date = "01-01-80"}, 7, 2),
                                board::messageHeader({}, 0, 3)};
  board.writeData("ZPHEADER.1", board::recordFile(140, headers));
  board.writeData("ZPMSG.1", Bytes{'a', 'b', 'c'});
  RunResult run = board.run({"M"});
  EXPECT_EQ(run.exitCode, 0) << run.output << run.diagnostics;
  expectData(board, "ZPHEADER.1", board::messageBase({{.text = "abc"}}).headers);
  expectData(board, "ZPMSG.1", Bytes{'a', 'b', 'c'});
}

// A base of 1,000 messages, so that the message number runs over "Of: ".
void writePanelBoard(TestBoard& board) {
  writeBoard(board);
  writeUsers(board, {"Alice", "Bob"});
  std::vector<Message> messages(997, Message{.to = "ALL"});
  messages.push_back({.to = "ALICE LONGNAME"});
  messages.push_back({.from = "A VERY LONG NAME XY", .to = "BOB"});
  messages.push_back({.status = "D", .from = "WRITER", .to = "ADDRESSEE"});
  writeBase(board, 1, messages, {{0, 0}, {2000, 0}});
}

// Columns 3 to 79 of a row of the progress area, with these texts written
// at their columns in this order.
std::string cells(std::initializer_list<std::pair<int, std::string>> texts) {
  std::string line(77, ' ');
  for (const auto& [column, text] : texts)
    line.replace(static_cast<std::size_t>(column - 3), text.size(), text);
  return line;
}

struct PanelStop {
  const char* action;
  const char* file;
  std::size_t occurrence;         // 0: the last such operation
  std::vector<std::string> rows;  // rows 19 to 23
  const char* messageTotal;       // the totals panel's at column 68, row 13
  Bytes journal;
};

TEST(MessagePackerTest, ThePanelsShowEachStepOfThePack) {
  auto operation = [](const char* name) { return cells({{5, "Current Operation: "}, {24, name}}); };
  const std::string emptyMessageNumbers = cells({{5, "Message: "}, {22, "Of: "}});
  const std::string emptyNames = cells({{5, "Message From: "}, {45, "Message To: "}});
  const std::string statusLabel = cells({{5, "Status: "}});
  const std::string none = cells({});
  const PanelStop stops[] = {
      {"rename",
       "ZPHEADER.1",
       1,
       {operation("Backing up Message Base "), emptyMessageNumbers, none, emptyNames, statusLabel},
       "1000  ",
       {3, 1, 0, 1}},
      // The mail pointers are read while the pack is planned: the screen of
      // the step stands until the copying pass opens its first backup.
      {"open",
       "HEADER.REP",
       1,
       {operation("Reading Index File      "),
        cells({{5, "User: "}, {20, "Of: "}, {24, "2  "}, {11, "2  "}}), none,
        cells({{5, "Last Message: "}, {19, "1001    "}}), none},
       "1000  ",
       {3, 1, 0, 2}},
      {"rename",
       "HEADER.DAT",
       1,
       {operation("Packing Messages        "),
        // Four digits and five blanks run over the "O" of "Of: ".
        cells({{5, "Message: "}, {22, "Of: "}, {26, "1000     "}, {14, "1000     "}}), none,
        cells({{5, "Message From: "}, {45, "Message To: "}, {19, "WRITER"}, {57, "ADDRESSEE"}}),
        cells({{5, "Status: "}, {13, "Deleted"}})},
       "999   ",
       {3, 1, 0, 2}},
      // New mail is counted while the pack is planned: the screen of the
      // step stands until the new mail index is created.
      {"create",
       "ZPINDEX.1",
       1,
       {operation("Updating Mail Pointers  "),
        cells({{5, "Message: "}, {22, "Of: "}, {26, "999     "}, {14, "999     "}}), none,
        // The addressee is written over the longer one before it.
        cells({{5, "Message To: "}, {17, "BOBCE LONGNAME"}}), statusLabel},
       "999   ",
       {3, 1, 0, 2}},
      {"sync",
       "ZPINDEX.1",
       1,
       {operation("Writing Index File      "),
        cells({{5, "User: "}, {20, "Of: "}, {24, "2  "}, {11, "2  "}}), none,
        cells({{5, "Last Message: "}, {19, "999    "}}), none},
       "999   ",
       {3, 1, 0, 2}},
      {"remove",
       "HEADER.REP",
       1,
       {operation("Deleting Backup Files"), emptyMessageNumbers, none, emptyNames, statusLabel},
       "999   ",
       {3, 1, 0, 2}},
  };
  for (const PanelStop& stop : stops) {
    SCOPED_TRACE(std::string(stop.action) + " " + stop.file);
    TestBoard probe;
    writePanelBoard(probe);
    std::unique_ptr<PosixFileSystem> probeFiles = probe.makeFileSystem();
    FaultFileSystem counted(*probeFiles);
    ASSERT_EQ(probe.run({"M"}, counted).exitCode, 0);

    TestBoard board;
    writePanelBoard(board);
    std::unique_ptr<PosixFileSystem> posix = board.makeFileSystem();
    FaultFileSystem files(*posix);
    files.stopAt(operationNumber(counted, stop.action, stop.file, stop.occurrence));
    RunResult run = board.run({"M"}, files);
    ASSERT_TRUE(run.stopped);
    EXPECT_EQ(run.screen.rowText(18, 3, 79), none);
    for (int r = 19; r <= 23; ++r)
      EXPECT_EQ(run.screen.rowText(r, 3, 79), stop.rows[static_cast<std::size_t>(r - 19)])
          << "row " << r;
    EXPECT_EQ(run.screen.rowText(24, 3, 79), none);
    // Labels in the label colour, values in the value colour (11 and 15 here).
    EXPECT_EQ(run.screen.cell(5, 19).attribute, textAttribute(11, 0));
    EXPECT_EQ(run.screen.cell(24, 19).attribute, textAttribute(15, 0));
    EXPECT_EQ(run.screen.rowText(13, 68, 73), stop.messageTotal);
    EXPECT_EQ(board.readData("VUROZURI.DAT"), stop.journal);
  }
}

}  // namespace
}  // namespace voziza
