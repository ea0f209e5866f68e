// The user base pack (command U) run whole on small boards: every byte of
// the new files against expectations built by hand with the board's own
// record builder, the journal at the stages a crash can meet, the stops and
// refusals, and the panels on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "fault_file_system.h"
#include "test_board.h"

namespace voziza {
namespace {

using board::Bytes;
using board::MailEntry;
using board::User;
using testing::FaultFileSystem;
using testing::RunResult;
using testing::TestBoard;

const std::string kData = "C:\\ZEPH\\DATA\\";

// A user whose other fields carry its name, so that every record differs.
User user(const std::string& name, const std::string& lastCall = "07-10-93",
          const std::string& mark = "") {
  User u;
  u.name = name;
  u.lastCallDate = lastCall;
  u.deleteMark = mark;
  u.text35 = "secret of " + name;
  u.text30b = "about " + name;
  u.number2a = static_cast<std::uint16_t>(name.size() * 1000 + 7);
  u.number3 = static_cast<std::uint32_t>(name.size()) * 65536 + 3;
  u.tail = Bytes(75, static_cast<std::uint8_t>(name.empty() ? 0xEE : name[0]));
  return u;
}

// Entry i of base n: mail pointer 100 n + i, new-mail count 10 n + i.
std::vector<MailEntry> entriesOf(int users, int base) {
  std::vector<MailEntry> entries;
  for (int i = 1; i <= users; ++i) {
    entries.push_back(
        {static_cast<std::uint16_t>(100 * base + i), static_cast<std::uint8_t>(10 * base + i)});
  }
  return entries;
}

// The users, and `bases` message bases whose mail indexes hold entriesOf.
void writeUserBoard(TestBoard& board, const std::vector<User>& users, int bases) {
  board.writeMinimalBoard();
  board.writeData("ZPUSER.DAT", board::userFile(users));
  board.removeData("ZPINDEX.1");
  std::vector<Bytes> list;
  for (int n = 1; n <= bases; ++n) {
    list.push_back(board::messageBaseRecord("", "", "Base " + std::to_string(n)));
    board.writeData("ZPINDEX." + std::to_string(n),
                    board::mailIndex(entriesOf(static_cast<int>(users.size()), n)));
  }
  board.writeData("ZPMBASE.DAT", board::recordFile(board::kListRecordSize, list));
}

// Letter slots "A" to "Z": `rest` everywhere but where `first` says.
std::array<std::uint16_t, 26> slots(std::map<char, std::uint16_t> first, std::uint16_t rest) {
  std::array<std::uint16_t, 26> result;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    result[static_cast<std::size_t>(letter - 'A')] = first.count(letter) ? first[letter] : rest;
  }
  return result;
}

// ZPUSER.DAT as the pack must leave it: record 0 with the count, the letter
// slots and the count + 1 at byte 162, then the users in this order.
Bytes expectedUserFile(const std::vector<User>& users, const std::array<std::uint16_t, 26>& index) {
  board::Record header(board::kUserSize);
  header.integer(0, 2, static_cast<std::uint32_t>(users.size()));
  for (std::size_t k = 1; k <= 26; ++k)
    header.integer(6 * k, 2, index[k - 1]);
  header.integer(162, 2, static_cast<std::uint32_t>(users.size() + 1));
  Bytes file = header.bytes();
  for (const User& u : users)
    board::append(file, board::userRecord(u));
  return file;
}

// The new ZPINDEX.n: the old entries of these old record numbers, in order.
Bytes expectedMailIndex(const std::vector<int>& oldRecords, int oldUsers, int base) {
  std::vector<MailEntry> all = entriesOf(oldUsers, base);
  std::vector<MailEntry> kept;
  for (int record : oldRecords)
    kept.push_back(all[static_cast<std::size_t>(record - 1)]);
  return board::mailIndex(kept);
}

// The names of the users in a ZPUSER.DAT, in record order.
std::vector<std::string> namesIn(const Bytes& file) {
  std::vector<std::string> names;
  for (std::size_t at = board::kUserSize; at + board::kUserSize <= file.size();
       at += board::kUserSize) {
    const char* name = reinterpret_cast<const char*>(&file[at]);
    names.emplace_back(name, std::find(name, name + 20, '\0'));
  }
  return names;
}

void expectBytes(TestBoard& board, const std::string& name, const Bytes& expected) {
  ASSERT_TRUE(board.dataExists(name)) << name;
  Bytes actual = board.readData(name);
  EXPECT_EQ(actual, expected) << name << ": " << testing::firstDifference(expected, actual);
}

void expectNoLeftovers(TestBoard& board, int bases) {
  EXPECT_FALSE(board.dataExists("VUROZURI.DAT"));
  EXPECT_FALSE(board.dataExists("USER.REP"));
  for (int n = 1; n <= bases; ++n)
    EXPECT_FALSE(board.dataExists("INDEX" + std::to_string(n) + ".REP"));
}

// The number of the first file operation whose log line contains `what`
// (after the first that contains `after`, when given) when U runs on a
// board that `write` builds.
int operationOf(const std::function<void(TestBoard&)>& write, const std::string& what,
                const std::string& after = "") {
  TestBoard dry;
  write(dry);
  auto files = dry.makeFileSystem();
  FaultFileSystem counting(*files);
  dry.run({"U"}, counting);
  const int from = after.empty() ? 0 : testing::firstOperation(counting.log(), after);
  const int operation = testing::firstOperation(counting.log(), what, from);
  if (operation == 0 || (!after.empty() && from == 0)) ADD_FAILURE() << "no operation " << what;
  return operation;
}

// U on a board that `write` builds, stopped at that operation; a crash
// there also loses what was not flushed to the disk.
RunResult runStoppedAt(TestBoard& board, const std::function<void(TestBoard&)>& write,
                       const std::string& what, bool crash = false, const std::string& after = "") {
  int operation = operationOf(write, what, after);
  write(board);
  auto files = board.makeFileSystem();
  FaultFileSystem faults(*files);
  if (crash) {
    faults.crashAt(operation);
  } else {
    faults.stopAt(operation);
  }
  RunResult run = board.run({"U"}, faults);
  EXPECT_TRUE(run.stopped) << what;
  return run;
}

TEST(UserPackerTest, KeepsLiveUsersSortedByNameWithTheirMailEntriesInEveryBase) {
  // Today is 07-14-93; the day limit is 30.
  const std::vector<User> users = {
      user("bob smith"),                         // 1 kept
      user("ADAM", "07-10-93", "D"),             // 2 deleted
      user("carl", "05-01-93"),                  // 3 expired
      user("Zed", "00-00-00"),                   // 4 never expires
      user("future", "07-20-93"),                // 5 calls after today: expired
      user("1ST USER"),                          // 6 kept, a digit first
      user("Bob Smith", "07-14-93"),             // 7 kept, the same name as 1
      user("alice", "07-14-93"),                 // 8 kept
      user("old and deleted", "01-01-90", "D"),  // 9 expired
      user("Eve", "00-00-00", "D"),              // 10 never expires, but deleted
  };
  auto write = [&](TestBoard& b) { writeUserBoard(b, users, 2); };
  TestBoard board;
  write(board);
  testing::DirectorySnapshot before = board.snapshot();

  RunResult run = board.run({"U"});
  ASSERT_EQ(run.exitCode, 0) << run.output << run.diagnostics;
  EXPECT_EQ(run.output, "");

  // Read: BOB1 ZED4 1ST6 BOB7 ALICE8. Gap 2 gives 1ST6 BOB7 ALICE8 ZED4 BOB1
  // after its swaps; gap 1 gives 1ST6 ALICE8 BOB7 BOB1 ZED4: the two equal
  // names end in the opposite order to the one they were read in.
  const std::vector<int> order = {6, 8, 7, 1, 4};
  std::vector<User> kept;
  for (int record : order)
    kept.push_back(users[static_cast<std::size_t>(record - 1)]);
  // Initials 1 A B B Z: "A" points past the digit, "C" to "Z" at ZED.
  expectBytes(board, "ZPUSER.DAT", expectedUserFile(kept, slots({{'A', 2}, {'B', 3}}, 5)));
  for (int n = 1; n <= 2; ++n) {
    expectBytes(board, "ZPINDEX." + std::to_string(n), expectedMailIndex(order, 10, n));
  }
  expectNoLeftovers(board, 2);
  testing::DirectorySnapshot after = board.snapshot();
  for (const char* changed : {"ZPUSER.DAT", "ZPINDEX.1", "ZPINDEX.2"}) {
    before.erase(changed);
    after.erase(changed);
  }
  EXPECT_EQ(after, before);
}

TEST(UserPackerTest, WhoSurvivesDependsOnTheLastCallTheDayLimitAndToday) {
  const std::vector<User> users = {
      user("TODAY", "07-14-93"),
      user("YESTERDAY", "07-13-93"),
      user("MONTH", "06-14-93"),
      user("NEVER", "00-00-00"),
      user("TOMORROW", "07-15-93"),
      user("OLD", "01-01-90"),
      user("WRAP", "12-20-77"),
      user("GONE", "00-00-00", "D"),
      user("TODAY GONE", "07-14-93", "D"),
      user("RECENT", "07-10-26"),
      user("AHEAD", "07-15-26"),
  };
  const struct {
    const char* today;
    std::vector<std::string> arguments;
    std::vector<std::string> survivors;
  } cases[] = {
      {"07-14-93", {"U", "D:0"}, {"NEVER", "TODAY"}},
      {"07-14-93", {"U", "D:29"}, {"NEVER", "TODAY", "YESTERDAY"}},
      {"07-14-93", {"U"}, {"MONTH", "NEVER", "TODAY", "YESTERDAY"}},
      {"07-14-93", {"U", "D:2000"}, {"MONTH", "NEVER", "OLD", "TODAY", "YESTERDAY"}},
      // Today in 2077: four and five days after 12-20-77 are still in 2077;
      // thirty days after it is 01-19-2078, which no two-digit year can name
      // (the kit would write 01/19/78): that limit is not yet reached.
      {"12-25-77", {"U", "D:4"}, {"NEVER"}},
      {"12-25-77", {"U", "D:5"}, {"NEVER", "WRAP"}},
      {"12-25-77", {"U", "D:30"}, {"NEVER", "WRAP"}},
      // 20,000 days after a call in 2026 is in 2081; a call after today
      // still expires.
      {"07-14-26",
       {"U", "D:20000"},
       {"MONTH", "NEVER", "OLD", "RECENT", "TODAY", "TOMORROW", "YESTERDAY"}},
  };
  for (const auto& c : cases) {
    TestBoard board;
    writeUserBoard(board, users, 1);
    board.setToday(c.today);
    RunResult run = board.run(c.arguments);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    Bytes file = board.readData("ZPUSER.DAT");
    EXPECT_EQ(namesIn(file), c.survivors) << c.today << " " << c.arguments.back();
    EXPECT_EQ(std::size_t{file[0]}, c.survivors.size());
  }
}

TEST(UserPackerTest, TheLetterIndexPointsAtTheFirstNameOfEachLetterOrLater) {
  // A byte above "Z" sorts after every letter, as unsigned bytes do.
  const std::string eduard = std::string(1, '\x8E') + "DUARD";
  const struct {
    std::vector<std::string> names;  // as read, all kept
    std::vector<std::string> sorted;
    std::array<std::uint16_t, 26> index;
  } cases[] = {
      {{"mary", "Carl", "Anne"},
       {"Anne", "Carl", "mary"},
       slots({{'A', 1}, {'B', 2}, {'C', 2}}, 3)},
      // An empty name sorts first and counts as below every letter.
      {{eduard, "", "ZOE"}, {"", "ZOE", eduard}, slots({}, 2)},
  };
  for (const auto& c : cases) {
    std::vector<User> users;
    for (const std::string& name : c.names)
      users.push_back(user(name));
    TestBoard board;
    writeUserBoard(board, users, 0);
    ASSERT_EQ(board.run({"U"}).exitCode, 0);
    Bytes file = board.readData("ZPUSER.DAT");
    EXPECT_EQ(namesIn(file), c.sorted);
    std::array<std::uint16_t, 26> index;
    for (std::size_t k = 1; k <= 26; ++k)
      index[k - 1] = static_cast<std::uint16_t>(file[6 * k] | file[6 * k + 1] << 8);
    EXPECT_EQ(index, c.index) << c.names.front();
    EXPECT_EQ(std::size_t{file[162]}, c.names.size() + 1);
  }
}

TEST(UserPackerTest, AdamAndBobOnlyGiveTheBoardsOwnHeader) {
  TestBoard board;
  writeUserBoard(board, {user("BOB"), user("ADAM")}, 1);
  ASSERT_EQ(board.run({"U"}).exitCode, 0);
  expectBytes(board, "ZPUSER.DAT",
              expectedUserFile({user("ADAM"), user("BOB")}, slots({{'A', 1}}, 2)));
  expectBytes(board, "ZPINDEX.1", expectedMailIndex({2, 1}, 2, 1));
}

TEST(UserPackerTest, WhenEveryUserGoesOneRecordAndThreeByteIndexesRemain) {
  TestBoard board;
  writeUserBoard(board, {user("OLD", "01-01-90"), user("GONE", "07-14-93", "D")}, 2);
  ASSERT_EQ(board.run({"U"}).exitCode, 0);
  expectBytes(board, "ZPUSER.DAT", expectedUserFile({}, slots({}, 1)));
  for (const char* index : {"ZPINDEX.1", "ZPINDEX.2"})
    expectBytes(board, index, Bytes{0, 0, 0});
  expectNoLeftovers(board, 2);
}

TEST(UserPackerTest, WithoutMessageBasesOnlyTheUserFileIsPacked) {
  TestBoard board;
  writeUserBoard(board, {user("ZOE"), user("AL", "01-01-90")}, 0);
  auto files = board.makeFileSystem();
  FaultFileSystem faults(*files);
  // (N + 1) x 255, the journal and a byte for the directory: nothing for indexes.
  faults.setBlockSize(1);
  faults.setFreeSpace(3 * 255 + 5 + 1);
  ASSERT_EQ(board.run({"U"}, faults).exitCode, 0);
  expectBytes(board, "ZPUSER.DAT", expectedUserFile({user("ZOE")}, slots({}, 1)));
  EXPECT_FALSE(board.dataExists("ZPINDEX.1"));
}

TEST(UserPackerTest, FiveThousandUsersPack) {
  std::vector<User> users;
  for (int i = 1; i <= 5000; ++i) {
    // Names in falling order, every seventh user deleted.
    User u = user("MEMBER " + std::to_string(100000 - i), "07-01-93", i % 7 == 0 ? "D" : "");
    users.push_back(u);
  }
  TestBoard board;
  writeUserBoard(board, users, 2);
  ASSERT_EQ(board.run({"U"}).exitCode, 0);

  std::vector<int> order;
  for (int i = 5000; i >= 1; --i) {
    if (i % 7 != 0) order.push_back(i);
  }
  std::vector<User> kept;
  for (int record : order)
    kept.push_back(users[static_cast<std::size_t>(record - 1)]);
  // Every name begins with "M": "A" to "M" point at the first user.
  std::map<char, std::uint16_t> first;
  for (char letter = 'A'; letter <= 'M'; ++letter)
    first[letter] = 1;
  expectBytes(board, "ZPUSER.DAT",
              expectedUserFile(kept, slots(first, static_cast<std::uint16_t>(kept.size()))));
  expectBytes(board, "ZPINDEX.2", expectedMailIndex(order, 5000, 2));
}

TEST(UserPackerTest, TheJournalMarksEachStageACrashCanMeet) {
  auto write = [](TestBoard& b) { writeUserBoard(b, {user("B"), user("A")}, 2); };
  const struct {
    std::string stopAt;
    Bytes journal;
    std::vector<std::string> present;
  } cases[] = {
      // Stage 1 carries the selected message base (1 after start-up).
      {"rename " + kData + "ZPUSER.DAT", {1, 1, 0, 1}, {"ZPUSER.DAT", "ZPINDEX.1", "ZPINDEX.2"}},
      {"rename " + kData + "ZPINDEX.2", {1, 1, 0, 1}, {"USER.REP", "INDEX1.REP", "ZPINDEX.2"}},
      // Stage 2 is written with a two-byte stage once every backup is made.
      {"create " + kData + "ZPUSER.DAT", {1, 0, 0, 2, 0}, {"USER.REP", "INDEX1.REP", "INDEX2.REP"}},
      {"remove " + kData + "USER.REP",
       {1, 0, 0, 2, 0},
       {"USER.REP", "INDEX2.REP", "ZPUSER.DAT", "ZPINDEX.1", "ZPINDEX.2"}},
  };
  for (const auto& c : cases) {
    TestBoard board;
    runStoppedAt(board, write, c.stopAt);
    EXPECT_EQ(board.readData("VUROZURI.DAT"), c.journal) << c.stopAt;
    for (const std::string& name : c.present)
      EXPECT_TRUE(board.dataExists(name)) << c.stopAt << ": " << name;
  }
}

TEST(UserPackerTest, APowerCutWhileTheBackupsGoLeavesTheNewFilesWhole) {
  // The cut comes after USER.REP is gone: the new files and their directory
  // entries must already be on the disk.
  auto write = [](TestBoard& b) { writeUserBoard(b, {user("B"), user("A")}, 2); };
  TestBoard board;
  runStoppedAt(board, write, "remove " + kData + "INDEX1.REP", /*crash=*/true);
  EXPECT_FALSE(board.dataExists("USER.REP"));
  expectBytes(board, "ZPUSER.DAT", expectedUserFile({user("A"), user("B")}, slots({{'A', 1}}, 2)));
  for (int n = 1; n <= 2; ++n)
    expectBytes(board, "ZPINDEX." + std::to_string(n), expectedMailIndex({2, 1}, 2, n));
  EXPECT_EQ(board.readData("VUROZURI.DAT"), (Bytes{1, 0, 0, 2, 0}));
}

// The board's figure, R = (N + 1) x 255 + bases x (N + 1) x 3, and the room
// the pack writes in whole blocks: the user file and the mail indexes for
// all N users, the journal and a block for the directory. The larger one
// is shown.
TEST(UserPackerTest, TooLittleFreeSpaceStopsBeforeAnythingChanges) {
  std::vector<User> users;
  for (int i = 0; i < 99; ++i)
    users.push_back(user("U" + std::to_string(i)));
  struct Case {
    std::int64_t blockSize;
    std::int64_t freeSpace;
    const char* figure;  // nullptr: the pack goes ahead
  };
  const Case cases[] = {
      // Counted in bytes, R = 100 x 255 + 2 x 100 x 3 = 26,100 bytes, and
      // the room 6 bytes more for the journal and the directory.
      {1, 26099, "26"},
      {1, 26105, "26"},
      {1, 26106, nullptr},
      // In 4 KiB blocks: 7 for the user file, one for each index, the
      // journal and the directory: 11 blocks.
      {4096, 11 * 4096 - 1, "45"},
      {4096, 11 * 4096, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.freeSpace) + " free in blocks of " + std::to_string(c.blockSize));
    TestBoard board;
    writeUserBoard(board, users, 2);
    testing::DirectorySnapshot before = board.snapshot();
    auto files = board.makeFileSystem();
    FaultFileSystem faults(*files);
    faults.setFreeSpace(c.freeSpace);
    faults.setBlockSize(c.blockSize);
    RunResult run = board.run({"U"}, faults);
    if (c.figure == nullptr) {
      EXPECT_EQ(run.exitCode, 0) << run.output;
      continue;
    }
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.output, std::string("\nERROR: VOZIZA.EXE requires ") + c.figure +
                              "k free disk\nspace to compress the user base!\n\n");
    EXPECT_EQ(board.snapshot(), before);
    // Measured where the files are written, not on the current drive, and
    // before the journal.
    EXPECT_TRUE(std::any_of(faults.log().begin(), faults.log().end(), [](const std::string& line) {
      return line.find("free " + kData) != std::string::npos;
    }));
    EXPECT_TRUE(std::none_of(faults.log().begin(), faults.log().end(), [](const std::string& line) {
      return line.find("create ") != std::string::npos;
    }));
  }
}

TEST(UserPackerTest, AMissingMailIndexStopsBeforeTheFirstRenameAndKeepsTheJournal) {
  TestBoard board;
  writeUserBoard(board, {user("A")}, 3);
  board.removeData("ZPINDEX.2");
  testing::DirectorySnapshot before = board.snapshot();
  RunResult run = board.run({"U"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.output,
            "File: ZPINDEX.2 does not exist!\n\nPlease run VUROZURI.EXE to recreate the file!\n\n");
  testing::DirectorySnapshot after = board.snapshot();
  EXPECT_EQ(after["VUROZURI.DAT"], (Bytes{1, 1, 0, 1}));
  after.erase("VUROZURI.DAT");
  EXPECT_EQ(after, before);
}

TEST(UserPackerTest, DamageThatWouldStopThePackHalfWayIsRefusedFirst) {
  const std::vector<User> users = {user("A"), user("B"), user("C")};
  const struct {
    const char* damage;
    std::function<void(TestBoard&)> make;
    std::string line;
  } cases[] = {
      {"short user file",
       [&](TestBoard& b) {
         Bytes file = board::userFile(users);
         file.resize(file.size() - 1);
         b.writeData("ZPUSER.DAT", file);
       },
       "ZPUSER.DAT is 1019 bytes long, too short for its 3 users"},
      {"short mail index",
       [](TestBoard& b) { b.writeData("ZPINDEX.2", board::mailIndex(entriesOf(2, 2))); },
       "ZPINDEX.2 is 9 bytes long, too short for the entries of 3 users"},
      {"too many users",
       [&](TestBoard& b) { b.writeData("ZPUSER.DAT", board::recordFile(255, 40000, {})); },
       "ZPUSER.DAT counts 40000 users, more than the 32767 a user base can hold"},
      {"old user backup", [](TestBoard& b) { b.writeData("USER.REP", Bytes{1}); },
       "USER.REP already exists and may hold the only copy of the user base"},
      {"old index backup",
       [](TestBoard& b) { std::filesystem::create_directories(b.dataPath("INDEX2.REP")); },
       "INDEX2.REP already exists and may hold the only copy of a mail index"},
      {"index that is a directory",
       [](TestBoard& b) {
         b.removeData("ZPINDEX.1");
         std::filesystem::create_directories(b.dataPath("ZPINDEX.1"));
       },
       "ZPINDEX.1 is a directory, not a mail index"},
      {"more bases than DOS names",
       [](TestBoard& b) { b.writeData("ZPMBASE.DAT", board::recordFile(115, 1000, {})); },
       "ZPMBASE.DAT counts 1000 message bases, more than the 999 that DOS file names allow"},
  };
  for (const auto& c : cases) {
    TestBoard board;
    writeUserBoard(board, users, 2);
    c.make(board);
    testing::DirectorySnapshot before = board.snapshot();
    auto files = board.makeFileSystem();
    FaultFileSystem faults(*files);
    faults.setFreeSpace(2147483647);  // whatever the test machine's disk holds
    RunResult run = board.run({"U"}, faults);
    EXPECT_EQ(run.exitCode, 1) << c.damage;
    EXPECT_EQ(run.output, "\nERROR: " + c.line + "; nothing was changed.\n\n") << c.damage;
    EXPECT_EQ(board.snapshot(), before) << c.damage;
  }
}

TEST(UserPackerTest, AFailureAdvisesTheRepairProgramUntilTheBackupsAreBeingDeleted) {
  auto write = [](TestBoard& b) { writeUserBoard(b, {user("B"), user("A")}, 1); };
  const struct {
    std::string failAt;
    int error;
    bool advice;
  } cases[] = {
      {"write " + kData + "ZPINDEX.1", 101, true},
      {"remove " + kData + "INDEX1.REP", 5, false},
  };
  for (const auto& c : cases) {
    int operation = operationOf(write, c.failAt);
    TestBoard board;
    write(board);
    auto files = board.makeFileSystem();
    FaultFileSystem faults(*files);
    faults.failAt(operation, c.error);
    RunResult run = board.run({"U"}, faults);
    EXPECT_EQ(run.exitCode, c.error) << c.failAt;
    const std::string advice = "Please run VUROZURI.EXE to repair your damaged data files.";
    EXPECT_EQ(run.output.find(advice) != std::string::npos, c.advice) << run.output;
    EXPECT_TRUE(board.dataExists("VUROZURI.DAT")) << c.failAt;
  }
}

// The progress area, columns 3 to 79 of rows 18 to 24.
std::vector<std::string> progressArea(const Screen& screen) {
  std::vector<std::string> rows;
  for (int row = 18; row <= 24; ++row)
    rows.push_back(screen.rowText(row, 3, 79));
  return rows;
}

// A row of the progress area: each text at its 1-based column, blanks elsewhere.
std::string row(std::initializer_list<std::pair<int, std::string>> texts = {}) {
  std::string cells(77, ' ');
  for (const auto& [column, text] : texts)
    cells.replace(static_cast<std::size_t>(column - 3), text.size(), text);
  return cells;
}

TEST(UserPackerTest, ThePanelsShowEachStepAtItsPlaces) {
  auto write = [](TestBoard& b) {
    writeUserBoard(b, {user("LONGER NAME HERE", "07-14-93", "D"), user("AL")}, 2);
  };
  auto operation = [](const std::string& text) {
    return row({{5, "Current Operation: "}, {24, text}});
  };
  const struct {
    std::string stopAt;
    std::vector<std::string> rows;  // 18 to 24
    std::string after = "";         // the stop is the first operation after this one
  } cases[] = {
      // The free space measured again once the journal is written (the pack
      // looked at its files before the journal, while it planned).
      {"free " + kData,
       {row(), operation("Checking Free Disk Space"), row({{5, "File: "}, {20, "Of: "}}), row(),
        row(), row(), row()},
       "create " + kData + "VUROZURI.DAT"},
      {"rename " + kData + "ZPINDEX.2",
       {row(), operation("Backing up User Database"),
        row({{5, "File: "}, {11, "2"}, {20, "Of: "}, {24, "2"}}), row(), row(), row(), row()}},
      // The last user read was AL: name and status wipe out those of the
      // deleted user before.
      {"create " + kData + "ZPUSER.DAT",
       {row(), operation("Sorting Users"), row({{5, "User: "}, {11, "2"}, {20, "Of: "}, {24, "2"}}),
        row(), row({{5, "User Name: "}, {16, "AL"}}), row({{5, "Status: "}, {13, "Ok"}}), row()}},
      // While users are written the total is still the number read.
      {"sync " + kData + "ZPUSER.DAT",
       {row(), operation("Writing Users"), row({{5, "User: "}, {11, "1"}, {20, "Of: "}, {24, "2"}}),
        row(), row({{5, "User Name: "}, {16, "AL"}}), row({{5, "Status: "}, {13, "Ok"}}), row()}},
      // AL, old record 2, has mail pointer 102 in base 1.
      {"create " + kData + "ZPINDEX.2",
       {row(), operation("Writing Index Files"),
        row({{5, "User: "}, {11, "1"}, {20, "Of: "}, {24, "2"}}), row(),
        row({{5, "Last Message: "}, {19, "102"}}), row(), row()}},
      {"remove " + kData + "VUROZURI.DAT",
       {row(), operation("Deleting Backup Files"),
        row({{5, "File: "}, {11, "2"}, {20, "Of: "}, {24, "2"}}), row(), row(), row(), row()}},
  };
  for (const auto& c : cases) {
    TestBoard board;
    RunResult run = runStoppedAt(board, write, c.stopAt, false, c.after);
    EXPECT_EQ(progressArea(run.screen), c.rows) << c.stopAt;
  }
  // Labels in the label colour, values in the value colour (ZEPHRANE.CFG: 11 and 15).
  TestBoard board;
  RunResult run = runStoppedAt(board, write, "create " + kData + "ZPUSER.DAT");
  for (auto [column, row] : {std::pair{5, 19}, {5, 20}, {20, 20}, {5, 22}, {5, 23}})
    EXPECT_EQ(run.screen.cell(column, row).attribute, 11) << column << "," << row;
  for (auto [column, row] : {std::pair{24, 19}, {11, 20}, {24, 20}, {16, 22}, {13, 23}})
    EXPECT_EQ(run.screen.cell(column, row).attribute, 15) << column << "," << row;
}

TEST(UserPackerTest, TheTotalsPanelShowsTheCountsThePackLeaves) {
  const struct {
    int users;
    int kept;
    std::string totalUsers;  // row 5 from column 45 to 62
  } cases[] = {
      {10, 9, "Total Users: 9    "},
      {100, 5, "Total Users: 5    "},
      {100, 99, "Total Users: 99   "},
  };
  for (const auto& c : cases) {
    auto write = [&](TestBoard& b) {
      std::vector<User> users;
      for (int i = 0; i < c.users; ++i)
        users.push_back(user("U" + std::to_string(i), i < c.kept ? "07-10-93" : "01-01-90"));
      writeUserBoard(b, users, 2);
    };
    TestBoard board;
    RunResult run = runStoppedAt(board, write, "remove " + kData + "VUROZURI.DAT");
    EXPECT_EQ(run.screen.rowText(5, 45, 62), c.totalUsers) << c.users;
    EXPECT_EQ(run.screen.rowText(12, 45, 70), "Current Message Base: 2   ");
  }
}

// The totals panel while the pack runs: the users kept so far and the
// message base at hand, redrawn where the board redraws them (the board's
// own figures until the first backup is made; base 0 and the kept users as
// they are read; each base again as its index is written and deleted).
TEST(UserPackerTest, TheTotalsPanelFollowsThePackAsItRuns) {
  auto write = [](TestBoard& b) {
    writeUserBoard(b,
                   {user("CAT"), user("AMY", "07-10-93", "D"), user("BOB", "01-01-90"), user("DAN"),
                    user("EVE")},
                   3);
  };
  const struct {
    std::string stopAt;
    std::string totalUsers;   // row 5 from column 45 to 62
    std::string messageBase;  // row 12 from column 45 to 70
  } cases[] = {
      {"rename " + kData + "ZPUSER.DAT", "Total Users: 5    ", "Current Message Base: 1   "},
      {"rename " + kData + "ZPINDEX.3", "Total Users: 5    ", "Current Message Base: 3   "},
      {"create " + kData + "ZPUSER.DAT", "Total Users: 3    ", "Current Message Base: 0   "},
      {"open " + kData + "INDEX2.REP", "Total Users: 3    ", "Current Message Base: 2   "},
      {"remove " + kData + "INDEX1.REP", "Total Users: 3    ", "Current Message Base: 1   "},
  };
  for (const auto& c : cases) {
    TestBoard board;
    RunResult run = runStoppedAt(board, write, c.stopAt);
    EXPECT_EQ(run.screen.rowText(5, 45, 62), c.totalUsers) << c.stopAt;
    EXPECT_EQ(run.screen.rowText(12, 45, 70), c.messageBase) << c.stopAt;
  }
}

}  // namespace
}  // namespace voziza
