/*
 * Runs the commands B, D, K and L on whole test boards and compares the lists, the base files and
 * the output with what is expected. B and D pack one file; K and L also erase the files of deleted
 * bases and rename those of later ones, so each base gets contents that can be followed to its new
 * number. Where order matters, a FaultFileSystem logs the operations and changesOf picks out the
 * changes; the failure test uses the same log to choose where to fail. The last test expects
 * damaged boards to be refused untouched.
 */
#include "pack/list/list_packers.h"

#include <gtest/gtest.h>

#include <filesystem>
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
using testing::RunResult;
using testing::TestBoard;

const std::string kDataDirectory = std::string(board::kDataDirectory) + "\\";

// ZPFBASE.DAT, ZPMBASE.DAT or ZPBLTS.DAT with these records.
Bytes listOf(const std::vector<Bytes>& records) {
  return board::recordFile(board::kListRecordSize, records);
}

// Distinct contents for the data files of base n, so that a test can follow
// them through a renumbering.
Bytes entriesOfBase(int n) {
  // The number goes into the archive's path, so the entries of base 3 still read AREA3.ZIP
  // whatever number their file ends up with.
  board::FileEntry entry;
  entry.filePath = "C:\\FILES\\AREA" + std::to_string(n) + ".ZIP";
  return board::fileEntries({entry});
}
// Writes the three files that make up message base n. The number goes into the message text and
// the index entry, so a ZPMSG or ZPINDEX file that lands under the wrong base shows up when
// compared.
void writeMessageBaseFiles(TestBoard& board, int n) {
  board::Message message;
  message.text = "Base " + std::to_string(n);
  board::MessageBaseFiles files = board::messageBase({message});
  board.writeData("ZPHEADER." + std::to_string(n), files.headers);
  board.writeData("ZPMSG." + std::to_string(n), files.texts);
  board.writeData("ZPINDEX." + std::to_string(n), board::mailIndex({{std::uint16_t(n), 1}}));
}

// The file operations of a run that change or flush the data directory, in
// order, with the directory left out of the names.
std::vector<std::string> changesOf(const FaultFileSystem& faults) {
  std::vector<std::string> changes;
  for (const std::string& line : faults.log()) {
    std::string operation = line.substr(line.find(' ') + 1);
    // rfind at position 0 tests how the operation begins, so "sync" lets "syncdir" through as
    // well. Anything else, such as an open or a write, is dropped.
    if (operation.rfind("rename", 0) != 0 && operation.rfind("remove", 0) != 0 &&
        operation.rfind("create", 0) != 0 && operation.rfind("sync", 0) != 0) {
      continue;
    }
    // A rename holds two paths, so the directory is cut out until none is left. A sync of the
    // directory itself is reduced to "syncdir " with its trailing space, which the expected lists
    // below must repeat.
    for (std::size_t at; (at = operation.find(kDataDirectory)) != std::string::npos;)
      operation.erase(at, kDataDirectory.size());
    changes.push_back(operation);
  }
  return changes;
}

// Compares the whole directory, so a leftover ZPOLD.DAT or a touched base file fails the test too,
// not just a wrong list.
void expectOnlyTheListChanged(const DirectorySnapshot& before, const DirectorySnapshot& after,
                              const std::string& list, const Bytes& newList) {
  DirectorySnapshot expected = before;
  expected[list] = newList;
  EXPECT_EQ(after, expected);
  // at() would throw for a missing list, which the comparison above has already reported.
  if (after.count(list) != 0) {
    EXPECT_EQ(after.at(list), newList) << testing::firstDifference(newList, after.at(list));
  }
}

// Only a capital "D" at the mark deletes: "d", a blank, an empty mark and, in
// ZPMBASE.DAT, a "D" in the first byte keep the record. Base files of bases
// that keep their numbers are not even looked at, so none need exist here.
TEST(ListPackersTest, AListWithoutDeletedRecordsComesBackByteForByte) {
  struct Case {
    const char* command;
    const char* list;
    Bytes bytes;
  };
  // The third case is a door list of two zero bytes, a count of 0 and nothing after it. It must
  // come back just as short.
  const Case kCases[] = {
      {"B", "ZPBLTS.DAT",
       board::recordFile(board::kListRecordSize,
                         {board::bulletinRecord("", "NEWS"), board::bulletinRecord("d", "RULES"),
                          board::bulletinRecord(" ", "HOURS")})},
      {"D", "ZPDOORS.DAT",
       board::recordFile(board::kDoorRecordSize,
                         {board::doorRecord("d", "TREK"), board::doorRecord("", "CHESS")})},
      {"D", "ZPDOORS.DAT", Bytes{0, 0}},
      {"K", "ZPFBASE.DAT",
       listOf({board::fileBaseRecord("", "Uploads"), board::fileBaseRecord("d", "Games"),
               board::fileBaseRecord("x", "Tools")})},
      {"L", "ZPMBASE.DAT",
       listOf({board::messageBaseRecord("", "", "General"),
               board::messageBaseRecord("D", "", "Sysop"),
               board::messageBaseRecord("", "d", "Trade")})},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.command);
    TestBoard board;
    board.writeMinimalBoard();
    board.writeData(c.list, c.bytes);
    DirectorySnapshot before = board.snapshot();
    RunResult run = board.run({c.command});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, "");
    expectOnlyTheListChanged(before, board.snapshot(), c.list, c.bytes);
  }
}

// The deleted records stand first and third, so both survivors have to move: TWO from second place
// to first, FOUR from fourth to second. FOUR also keeps its "d" mark, and the count drops from 4
// to 2.
TEST(ListPackersTest, DeletedBulletinsAndDoorsGoAndTheRestMoveUpInOrder) {
  using MakeRecord = Bytes (*)(std::string_view, std::string_view);
  struct Case {
    const char* command;
    const char* list;
    std::size_t recordSize;
    MakeRecord record;
  };
  const Case kCases[] = {
      {"B", "ZPBLTS.DAT", board::kListRecordSize, board::bulletinRecord},
      {"D", "ZPDOORS.DAT", board::kDoorRecordSize, board::doorRecord},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.command);
    TestBoard board;
    board.writeMinimalBoard();
    board.writeData(
        c.list, board::recordFile(c.recordSize, {c.record("D", "ONE"), c.record("", "TWO"),
                                                 c.record("D", "THREE"), c.record("d", "FOUR")}));
    DirectorySnapshot before = board.snapshot();
    RunResult run = board.run({c.command});
    EXPECT_EQ(run.exitCode, 0);
    expectOnlyTheListChanged(
        before, board.snapshot(), c.list,
        board::recordFile(c.recordSize, {c.record("", "TWO"), c.record("d", "FOUR")}));
  }
}

// An emptied list is only its two-byte count of 0, without the padding to a record's length that
// the count has in a list with records. B and D erase no other file; K and L erase every file of
// both bases.
TEST(ListPackersTest, AllRecordsDeletedGiveATwoByteListAndEraseEveryBaseFile) {
  struct Case {
    const char* command;
    const char* list;
    Bytes bytes;
    std::vector<std::string> erased;
  };
  const Case kCases[] = {
      {"B",
       "ZPBLTS.DAT",
       board::recordFile(board::kListRecordSize,
                         {board::bulletinRecord("D", "A"), board::bulletinRecord("D", "B")}),
       {}},
      {"D",
       "ZPDOORS.DAT",
       board::recordFile(board::kDoorRecordSize, {board::doorRecord("D", "A")}),
       {}},
      {"D", "ZPDOORS.DAT", board::recordFile(board::kDoorRecordSize, {}), {}},
      {"K",
       "ZPFBASE.DAT",
       listOf({board::fileBaseRecord("D", "A"), board::fileBaseRecord("D", "B")}),
       {"ZPFILES.1", "ZPFILES.2"}},
      {"L",
       "ZPMBASE.DAT",
       listOf({board::messageBaseRecord("", "D", "A"), board::messageBaseRecord("x", "D", "B")}),
       {"ZPHEADER.1", "ZPMSG.1", "ZPINDEX.1", "ZPHEADER.2", "ZPMSG.2", "ZPINDEX.2"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.command);
    TestBoard board;
    board.writeMinimalBoard();
    board.writeData(c.list, c.bytes);
    // Base 1's files come with the minimal board. Base 2's are written for every command, so the B
    // and D cases also show that those two leave base files alone.
    board.writeData("ZPFILES.2", entriesOfBase(2));
    writeMessageBaseFiles(board, 2);
    DirectorySnapshot expected = board.snapshot();
    for (const std::string& name : c.erased)
      expected.erase(name);
    // ZPOLD.DAT is not in the expected directory, so the comparison also proves that the pack has
    // removed it again.
    expected[c.list] = Bytes{0, 0};
    RunResult run = board.run({c.command});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(board.snapshot(), expected);
  }
}

// With base 2 of five deleted, bases 3, 4 and 5 must become 2, 3 and 4, and number 5 must fall
// free. The renames have to run in rising order: moving base 4 to 3 before base 3 has left would
// meet a name still in use.
TEST(ListPackersTest, KErasesTheFilesOfADeletedBaseAndMovesTheLaterOnesDown) {
  TestBoard board;
  board.writeMinimalBoard();
  std::vector<Bytes> records;
  for (int n = 1; n <= 5; ++n) {
    records.push_back(board::fileBaseRecord(n == 2 ? "D" : "", "Area " + std::to_string(n)));
    board.writeData("ZPFILES." + std::to_string(n), entriesOfBase(n));
  }
  board.writeData("ZPFBASE.DAT", listOf(records));
  std::unique_ptr<PosixFileSystem> files = board.makeFileSystem();
  FaultFileSystem faults(*files);

  RunResult run = board.run({"K"}, faults);

  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(board.readData("ZPFBASE.DAT"),
            listOf({records[0], records[2], records[3], records[4]}));
  EXPECT_EQ(board.readData("ZPFILES.1"), entriesOfBase(1));
  EXPECT_EQ(board.readData("ZPFILES.2"), entriesOfBase(3));
  EXPECT_EQ(board.readData("ZPFILES.3"), entriesOfBase(4));
  EXPECT_EQ(board.readData("ZPFILES.4"), entriesOfBase(5));
  EXPECT_FALSE(board.dataExists("ZPFILES.5"));
  EXPECT_FALSE(board.dataExists("ZPOLD.DAT"));
  // ZPOLD.DAT, the only other copy of the list, goes only once the new list
  // and the renames are on the disk.
  EXPECT_EQ(changesOf(faults), (std::vector<std::string>{
                                   "rename ZPFBASE.DAT ZPOLD.DAT",
                                   "create ZPFBASE.DAT",
                                   "remove ZPFILES.2",
                                   "rename ZPFILES.3 ZPFILES.2",
                                   "rename ZPFILES.4 ZPFILES.3",
                                   "rename ZPFILES.5 ZPFILES.4",
                                   "sync ZPFBASE.DAT",
                                   "syncdir ",
                                   "remove ZPOLD.DAT",
                               }));
}

// Once the list is ZPOLD.DAT, a failure leaves work for the repair program,
// and the report says so; before, nothing has changed and it does not.
TEST(ListPackersTest, AFailureAfterTheListBecameZPOLDAdvisesTheRepair) {
  // The dry run and every failing run start from this same board, so that an operation has the
  // same number in each of them up to the fault.
  auto write = [](TestBoard& board) {
    board.writeMinimalBoard();
    std::vector<Bytes> records;
    for (int n = 1; n <= 3; ++n) {
      records.push_back(board::fileBaseRecord(n == 2 ? "D" : "", "Area " + std::to_string(n)));
      board.writeData("ZPFILES." + std::to_string(n), entriesOfBase(n));
    }
    board.writeData("ZPFBASE.DAT", listOf(records));
  };
  TestBoard dryBoard;
  write(dryBoard);
  std::unique_ptr<PosixFileSystem> dryFiles = dryBoard.makeFileSystem();
  FaultFileSystem counting(*dryFiles);
  ASSERT_EQ(dryBoard.run({"K"}, counting).exitCode, 0);
  // Each row names the operation that fails. In the first it is the rename to ZPOLD.DAT itself, so
  // the list is still in place and no advice is due. In the last the new list is finished, but the
  // old one cannot be removed, and that alone calls for the advice.
  const struct {
    std::string operation;
    bool advice;
  } cases[] = {
      {"rename " + kDataDirectory + "ZPFBASE.DAT", false},
      {"create " + kDataDirectory + "ZPFBASE.DAT", true},
      {"remove " + kDataDirectory + "ZPFILES.2", true},
      {"remove " + kDataDirectory + "ZPOLD.DAT", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.operation);
    // Takes the number of the first log line that holds the operation; stoi reads the digits at
    // the start and stops at the space. 0 means not found, and the assertion below then ends the
    // test instead of letting a run without the intended fault go ahead.
    int at = 0;
    for (const std::string& line : counting.log()) {
      if (at == 0 && line.find(c.operation) != std::string::npos) at = std::stoi(line);
    }
    ASSERT_NE(at, 0);
    TestBoard board;
    write(board);
    std::unique_ptr<PosixFileSystem> files = board.makeFileSystem();
    FaultFileSystem faults(*files);
    // The 5 given here must come back both as the exit code and as the number in the runtime error
    // line.
    faults.failAt(at, 5);
    RunResult run = board.run({"K"}, faults);
    EXPECT_EQ(run.exitCode, 5);
    EXPECT_EQ(run.output, std::string("\nRuntime error 5 at address 0000:0000\n") +
                              (c.advice ? "\nPlease run VUROZURI.EXE to repair your damaged data "
                                          "files.\n"
                                        : "") +
                              "\n");
    // ZPOLD.DAT appears with the first rename and is the last thing removed, so it is there after
    // a failed run in just the cases that advise a repair.
    EXPECT_EQ(board.dataExists("ZPOLD.DAT"), c.advice);
  }
}

// With base 1 of three deleted, base 2 becomes 1 and base 3 becomes 2, and each move takes a
// header, a text and an index file. If one of the three stayed behind, a base would be left with
// another base's messages or index.
TEST(ListPackersTest, LErasesADeletedBasesThreeFilesAndMovesTheNextOnesInOrder) {
  TestBoard board;
  board.writeMinimalBoard();
  // Base 2 has a "D" in its first byte only: it stays.
  std::vector<Bytes> records = {board::messageBaseRecord("", "D", "Old"),
                                board::messageBaseRecord("D", "", "Sysop"),
                                board::messageBaseRecord("", "", "Chat")};
  board.writeData("ZPMBASE.DAT", listOf(records));
  for (int n = 1; n <= 3; ++n)
    writeMessageBaseFiles(board, n);
  // This second board is never packed. It keeps bases 2 and 3 under their old numbers, so its
  // files give the bytes to expect after the move.
  TestBoard reference;
  writeMessageBaseFiles(reference, 2);
  writeMessageBaseFiles(reference, 3);
  std::unique_ptr<PosixFileSystem> files = board.makeFileSystem();
  FaultFileSystem faults(*files);

  RunResult run = board.run({"L"}, faults);

  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(board.readData("ZPMBASE.DAT"), listOf({records[1], records[2]}));
  for (const char* word : {"ZPHEADER.", "ZPMSG.", "ZPINDEX."}) {
    SCOPED_TRACE(word);
    EXPECT_EQ(board.readData(word + std::string("1")), reference.readData(word + std::string("2")));
    EXPECT_EQ(board.readData(word + std::string("2")), reference.readData(word + std::string("3")));
    EXPECT_FALSE(board.dataExists(word + std::string("3")));
  }
  // All three files of base 1 go before the first rename, and base 2's files have left their names
  // before base 3's take them.
  EXPECT_EQ(changesOf(faults), (std::vector<std::string>{
                                   "rename ZPMBASE.DAT ZPOLD.DAT",
                                   "create ZPMBASE.DAT",
                                   "remove ZPHEADER.1",
                                   "remove ZPMSG.1",
                                   "remove ZPINDEX.1",
                                   "rename ZPHEADER.2 ZPHEADER.1",
                                   "rename ZPMSG.2 ZPMSG.1",
                                   "rename ZPINDEX.2 ZPINDEX.1",
                                   "rename ZPHEADER.3 ZPHEADER.2",
                                   "rename ZPMSG.3 ZPMSG.2",
                                   "rename ZPINDEX.3 ZPINDEX.2",
                                   "sync ZPMBASE.DAT",
                                   "syncdir ",
                                   "remove ZPOLD.DAT",
                               }));
}

// Every condition that would stop a list pack half way is found before the
// first change: one line names the file and the reason, exit code 1, and
// every file of the data directory stays as it was.
TEST(ListPackersTest, ADamagedListOrBaseIsRefusedBeforeAnythingChanges) {
  auto fiveFileBasesWithTheSecondDeleted = [](TestBoard& board) {
    std::vector<Bytes> records;
    for (int n = 1; n <= 5; ++n) {
      records.push_back(board::fileBaseRecord(n == 2 ? "D" : "", "Area"));
      board.writeData("ZPFILES." + std::to_string(n), entriesOfBase(n));
    }
    board.writeData("ZPFBASE.DAT", listOf(records));
  };
  auto threeMessageBasesWithTheFirstDeleted = [](TestBoard& board) {
    board.writeData("ZPMBASE.DAT", listOf({board::messageBaseRecord("", "D", "A"),
                                           board::messageBaseRecord("", "", "B"),
                                           board::messageBaseRecord("", "", "C")}));
    for (int n = 1; n <= 3; ++n)
      writeMessageBaseFiles(board, n);
  };
  // The count and the number of records are separate, so that a list can claim more records than
  // it holds.
  auto bulletins = [](std::uint16_t count, int records) {
    std::vector<Bytes> list(static_cast<std::size_t>(records), board::bulletinRecord("", "B"));
    return board::recordFile(board::kListRecordSize, count, list);
  };
  struct Case {
    const char* command;
    std::function<void(TestBoard&)> damage;
    std::string problem;
  };
  // The bulletin lengths follow from records of 115 bytes, with the count filling one record's
  // space. bulletins(3, 2) is 3 x 115 = 345 bytes long, where three records would need 460.
  // bulletins(32768, 1) is too short as well, but its count is one above the limit, and that is
  // the problem reported.
  const Case kCases[] = {
      {"B", [](TestBoard& board) { board.removeData("ZPBLTS.DAT"); }, "ZPBLTS.DAT does not exist"},
      {"D",
       [](TestBoard& board) {
         // The file must go first, since a directory cannot be made under a name that a file still
         // holds.
         board.removeData("ZPDOORS.DAT");
         std::filesystem::create_directories(board.dataPath("ZPDOORS.DAT"));
       },
       "ZPDOORS.DAT is a directory"},
      {"B",
       [](TestBoard& board) {
         board.writeData("ZPOLD.DAT", Bytes{0, 0});
       },
       "ZPOLD.DAT already exists and may hold the only copy of a list"},
      {"B", [](TestBoard& board) { board.writeData("ZPBLTS.DAT", Bytes{1}); },
       "ZPBLTS.DAT is 1 byte long, too short for its record count"},
      {"B", [&](TestBoard& board) { board.writeData("ZPBLTS.DAT", bulletins(3, 2)); },
       "ZPBLTS.DAT is 345 bytes long, too short for its 3 records"},
      {"B", [&](TestBoard& board) { board.writeData("ZPBLTS.DAT", bulletins(32768, 1)); },
       "ZPBLTS.DAT counts 32768 records, more than the 32767 a list can hold"},
      {"K",
       [&](TestBoard& board) {
         fiveFileBasesWithTheSecondDeleted(board);
         board.removeData("ZPFILES.2");
       },
       "ZPFILES.2 does not exist, but deleted file base 2 must be erased"},
      {"K",
       [&](TestBoard& board) {
         // ZPFILES.5 is needed only by the last step, so this is refused in time only if every
         // step is checked before the first is carried out.
         fiveFileBasesWithTheSecondDeleted(board);
         board.removeData("ZPFILES.5");
       },
       "ZPFILES.5 does not exist, but file base 5 must become file base 4"},
      // On the host a second ZPFILES.2 in other letters outlives the erase of
      // the first, and the rename of ZPFILES.3 would run into it.
      {"K",
       [&](TestBoard& board) {
         fiveFileBasesWithTheSecondDeleted(board);
         board.writeData("zpfiles.2", entriesOfBase(9));
       },
       "ZPFILES.2 already exists, but file base 3 must become file base 2"},
      {"L",
       [&](TestBoard& board) {
         // Only one of the base's three files is missing, so finding ZPHEADER.1 and ZPMSG.1 is not
         // enough to let the pack start.
         threeMessageBasesWithTheFirstDeleted(board);
         board.removeData("ZPINDEX.1");
       },
       "ZPINDEX.1 does not exist, but deleted message base 1 must be erased"},
      {"L",
       [&](TestBoard& board) {
         threeMessageBasesWithTheFirstDeleted(board);
         board.removeData("ZPINDEX.3");
       },
       "ZPINDEX.3 does not exist, but message base 3 must become message base 2"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.problem);
    TestBoard board;
    board.writeMinimalBoard();
    // Sound bulletin and door lists go in first; the damage comes after them, so that it can
    // replace or remove what its case is about.
    board.writeData("ZPBLTS.DAT", bulletins(1, 1));
    board.writeData("ZPDOORS.DAT", board::recordFile(board::kDoorRecordSize, {}));
    c.damage(board);
    // Taken after the damage, so the refused pack must leave the damaged files exactly as they are
    // and mend nothing.
    DirectorySnapshot before = board.snapshot();
    RunResult run = board.run({c.command});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.output, "\nERROR: " + c.problem + "; nothing was changed.\n\n");
    EXPECT_EQ(board.snapshot(), before);
  }
}

}  // namespace
}  // namespace voziza
