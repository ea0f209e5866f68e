// The plan of each pack against what the pack then does on the same board:
// records kept and dropped, every file's length before and after, the bytes
// reclaimed, the mail index entries changed, the base files renamed, and
// where the run stops, in voziza's own words.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "board/sample_board.h"
#include "check_boards.h"
#include "check_runner.h"
#include "fault_file_system.h"

namespace voziza {
namespace {

using board::Bytes;
using nlohmann::json;
using testing::DirectorySnapshot;
using testing::TestBoard;

// The count is the file's first two bytes, low byte first: 3, 1 gives 3 + 256 = 259. The file must
// hold at least those two bytes.
std::uint16_t countOf(const Bytes& file) {
  return static_cast<std::uint16_t>(file[0] | (file[1] << 8));
}

// Runs the check with --json and --plan before the pack's own arguments and returns only the plan.
// Call it before the pack runs, since the plan is a forecast for the board as it then stands.
json planOf(TestBoard& board, const std::vector<std::string>& command) {
  std::vector<std::string> arguments = {"--json", "--plan"};
  arguments.insert(arguments.end(), command.begin(), command.end());
  testing::CheckRun run = testing::runCheck(board, arguments);
  return run.json()["plan"];
}

// The sample board with file base 2 and message base 2 deleted from their
// lists, so that the list packs K and L have bases to erase and renumber.
void writeSampleBoardWithDeletedBases(TestBoard& board) {
  // The whole sample board is written first and its two lists are then replaced; in the other
  // order the sample's own lists would overwrite these.
  board::writeSampleBoard(board.root(), board::SampleOptions{});
  // The delete mark is the first argument of a file base record but the second of a message base
  // record, as the "D" of Area 2 and of Base 2 shows.
  board.writeData("ZPFBASE.DAT",
                  board::recordFile(board::kListRecordSize, {board::fileBaseRecord("", "Area 1"),
                                                             board::fileBaseRecord("D", "Area 2"),
                                                             board::fileBaseRecord("", "Area 3")}));
  board.writeData("ZPMBASE.DAT", board::recordFile(board::kListRecordSize,
                                                   {board::messageBaseRecord("", "", "Base 1"),
                                                    board::messageBaseRecord("", "D", "Base 2"),
                                                    board::messageBaseRecord("", "", "Base 3")}));
}

// Which old record each new user record was, by its bytes.
std::uint32_t usersThatMoved(const Bytes& before, const Bytes& after) {
  // Counts the users whose record number changed. With old users 1, 2 and 3 and user 2 dropped,
  // old user 3 is found as new user 2, so the result is 1. Users are told apart by their whole
  // record, so no two on the board may have the same bytes.
  const std::size_t size = board::kUserSize;
  auto record = [&](const Bytes& file, std::size_t r) {
    return std::string(file.begin() + r * size, file.begin() + (r + 1) * size);
  };
  std::map<std::string, std::size_t> oldNumbers;
  // Numbering starts at 1 because the first record's room holds the file's count, not a user. The
  // bound leaves out a last record that is not whole.
  for (std::size_t r = 1; (r + 1) * size <= before.size(); ++r)
    oldNumbers[record(before, r)] = r;
  std::uint32_t moved = 0;
  for (std::size_t r = 1; (r + 1) * size <= after.size(); ++r) {
    auto old = oldNumbers.find(record(after, r));
    EXPECT_NE(old, oldNumbers.end()) << "new user " << r << " is no old user";
    // A record that was not in the old file has already failed the test above; it is not counted
    // as moved as well.
    if (old != oldNumbers.end() && old->second != r) ++moved;
  }
  return moved;
}

// The users whose entry of a mail index changed, with the entries before and after.
json mailChanges(const Bytes& before, const Bytes& after) {
  // An entry is three bytes: a pointer, low byte first, then the new mail byte. Users count from
  // 1, so the first three bytes are passed over. An index of 12 bytes has users 1 to 3, the last
  // ending at byte 11. The old index must be at least as long as the new one.
  json changes = json::array();
  for (std::size_t user = 1; 3 * user + 2 < after.size(); ++user) {
    auto pointer = [&](const Bytes& index) { return index[3 * user] | (index[3 * user + 1] << 8); };
    // An entry is reported when either part changed, always with both parts. If nothing changed
    // the result is an empty array, not null.
    if (pointer(before) == pointer(after) && before[3 * user + 2] == after[3 * user + 2]) continue;
    changes.push_back(json{{"user", user},
                           {"pointer", {pointer(before), pointer(after)}},
                           {"newMail", {before[3 * user + 2], after[3 * user + 2]}}});
  }
  return changes;
}

// Checks a plan that has no stop, base by base, against the directory just before and just after
// the pack. Nothing else may change the directory between the two snapshots, or the difference
// would be put down to the pack.
void expectPlanIsWhatThePackDid(const json& plan, const DirectorySnapshot& before,
                                const DirectorySnapshot& after) {
  ASSERT_TRUE(plan["stop"].is_null()) << plan["stop"].dump();
  ASSERT_FALSE(plan["bases"].empty());
  for (const json& base : plan["bases"]) {
    SCOPED_TRACE(base["what"].get<std::string>());
    // Names that a rename fills again. They are gathered before the files are checked, because an
    // erased file's name may be in use once more after the pack.
    std::set<std::string> renameTargets;
    // Plans of packs that rename nothing may lack this key; the empty default then makes the loop
    // do nothing.
    for (const json& renamed : base.value("renamedFiles", json::array())) {
      EXPECT_EQ(after.at(renamed["to"]), before.at(renamed["from"]));
      renameTargets.insert(renamed["to"]);
    }
    std::int64_t reclaimed = 0;
    for (const json& file : base["files"]) {
      const std::string name = file["file"];
      EXPECT_EQ(file["bytesBefore"], before.at(name).size()) << name;
      if (file["erased"]) {
        // When base 2 is erased and base 3 moves down to its number, the name of base 2's file
        // exists again afterwards. Its absence cannot be asked for then; the rename check above
        // has already compared its contents.
        if (!renameTargets.count(name)) {
          EXPECT_EQ(after.count(name), 0u) << name;
        }
        // An erased file gives back its whole old length, even when its name is taken again: a
        // rename moves bytes and uses no more.
        reclaimed += static_cast<std::int64_t>(before.at(name).size());
      } else {
        EXPECT_EQ(file["bytesAfter"], after.at(name).size()) << name;
        // Both lengths are made signed before the subtraction, so a file that grew takes away from
        // the sum instead of wrapping round to a huge number.
        reclaimed += static_cast<std::int64_t>(before.at(name).size()) -
                     static_cast<std::int64_t>(after.at(name).size());
      }
    }
    EXPECT_EQ(base["bytesReclaimed"], reclaimed);
    // The first file is the one whose records are packed.
    const std::string main = base["files"][0]["file"];
    // What the plan says of records is compared with the counts stored in the packed file itself,
    // before and after.
    EXPECT_EQ(base["records"], countOf(before.at(main)));
    EXPECT_EQ(base["kept"], countOf(after.at(main)));
    std::uint32_t dropped = 0;
    // The reasons must account for each dropped record exactly once: 10 records with 7 kept need
    // counts that add up to 3.
    for (const auto& [reason, count] : base["dropped"].items())
      dropped += count.get<std::uint32_t>();
    EXPECT_EQ(dropped, base["records"].get<std::uint32_t>() - base["kept"].get<std::uint32_t>());
    // This key and mailChanges are in the plans of some packs only, so each is compared where it
    // is present.
    if (base.contains("usersRenumbered")) {
      EXPECT_EQ(base["usersRenumbered"], usersThatMoved(before.at(main), after.at(main)));
    }
    if (base.contains("mailChanges")) {
      // The mail index is read as the third of the base's files, so the order of the plan's list
      // matters here.
      const std::string index = base["files"][2]["file"];
      EXPECT_EQ(base["mailChanges"], mailChanges(before.at(index), after.at(index)));
    }
  }
}

TEST(PlanTest, ThePlanOfEachPackIsWhatThePackThenDoes) {
  const std::vector<std::vector<std::string>> commands = {{"U", "D:60"},
                                                          {"M", "K", "D:30"},
                                                          {"M", "B:3", "D:400"},
                                                          {"F", "K"},
                                                          {"F", "B:2", "D", "R"},
                                                          {"B"},
                                                          {"D"},
                                                          {"K"},
                                                          {"L"}};
  // Each command gets a board of its own, so that no pack works on what an earlier one left
  // behind.
  for (const std::vector<std::string>& command : commands) {
    SCOPED_TRACE(command[0] + (command.size() > 1 ? " " + command[1] : ""));
    TestBoard board;
    writeSampleBoardWithDeletedBases(board);
    const json plan = planOf(board, command);
    EXPECT_EQ(plan["command"], command[0]);
    // Taken after the plan and right before the pack, so the comparison covers the pack's changes
    // alone.
    const DirectorySnapshot before = board.snapshot();
    // Fatal, because a pack that failed half way would only fill the comparison with misleading
    // differences.
    ASSERT_EQ(board.run(command).exitCode, 0);
    expectPlanIsWhatThePackDid(plan, before, board.snapshot());
  }
}

// Day counts that carry today's dates past 12-31-77: the plan keeps what
// the pack then keeps, and neither empties the base.
TEST(PlanTest, APlanOfADayLimitPast2077IsWhatThePackThenDoes) {
  // 20,000 days are nearly 55 years: counted from 07-14-26 they end in 2081, beyond the last year
  // that two digits can give on this board.
  for (const std::vector<std::string>& command :
       std::vector<std::vector<std::string>>{{"U", "D:20000"}, {"M", "B:1", "D:20000"}}) {
    SCOPED_TRACE(command[0]);
    TestBoard board;
    board::SampleOptions options;
    // The sample's dates are made for this day and the board's clock is set to the same one below.
    // If the two differed, records could count as old or as dated after today by mistake.
    options.today = CalendarDate{2026, 7, 14};
    board::writeSampleBoard(board.root(), options);
    board.setToday("07-14-26");
    const json plan = planOf(board, command);
    // Fatal because the first base is read by position. The share kept is tested below in whole
    // numbers: of 40 records at least 31 must stay, since 31 * 4 is more than 30 * 4, which equals
    // 40 * 3.
    ASSERT_EQ(plan["bases"].size(), 1u);
    // Only the deleted and those dated after today go (most of the board
    // once went).
    EXPECT_GT(plan["bases"][0]["kept"].get<int>() * 4, plan["bases"][0]["records"].get<int>() * 3);
    const DirectorySnapshot before = board.snapshot();
    ASSERT_EQ(board.run(command).exitCode, 0);
    expectPlanIsWhatThePackDid(plan, before, board.snapshot());
  }
}

// Each record of a small board is dropped for one reason the pack knows.
TEST(PlanTest, RecordsAreDroppedPerReasonAsThePacksJudgeThem) {
  TestBoard board;
  testing::writeCleanBoard(board);
  // Today is 07-14-93 and the limit 30 days. ANN called four days ago and stays. CY's call is too
  // old, and EVE's lies after today, which counts as expired too. FAY's zero date does not expire.
  // With DOT that makes three expired and one deleted, BEN, so two are kept.
  std::vector<board::User> users(6);
  const char* names[] = {"ANN", "BEN", "CY", "DOT", "EVE", "FAY"};
  const char* calls[] = {"07-10-93", "07-10-93", "01-01-93", "01-01-93", "07-20-93", "00-00-00"};
  for (std::size_t i = 0; i < users.size(); ++i) {
    users[i].name = names[i];
    users[i].lastCallDate = calls[i];
  }
  users[1].deleteMark = "D";
  // DOT has both a delete mark and an old call, and is counted once, under expired. With the order
  // of the two tests reversed the counts would be two and two.
  users[3].deleteMark = "D";  // expired first
  board.writeData("ZPUSER.DAT", board::packedUserFile(users));
  // The index needs one entry for each of the six users, to match the user file just written.
  board.writeData("ZPINDEX.1", board::mailIndex(std::vector<board::MailEntry>(6)));

  // Messages 2 and 3 expire, one for being old and one for a date after today, though M K names no
  // day limit. Message 4 is private and read, so K drops it; message 5 is private but unread and
  // stays with message 0.
  std::vector<board::Message> messages(7);
  for (board::Message& message : messages)
    message.date = "07-12-93";
  messages[1].status = "D";
  messages[2].date = "01-01-93";
  messages[3].date = "07-20-93";
  messages[4].status = "P";
  messages[4].readFlag = "Y";
  messages[5].status = "P";
  messages[6].noText = true;
  board::MessageBaseFiles base = board::messageBase(messages);
  board.writeData("ZPHEADER.1", base.headers);
  board.writeData("ZPMSG.1", base.texts);

  // GONE.ZIP goes for its mark and LOST.ZIP because no such file is found, which leaves GAME.ZIP
  // and TOOL.ZIP.
  std::vector<board::FileEntry> entries(4);
  entries[0].filePath = "C:\\FILES\\GAME.ZIP";
  entries[1].filePath = "C:\\FILES\\GONE.ZIP";
  entries[1].deleteMark = "D";
  entries[2].filePath = "C:\\FILES\\LOST.ZIP";
  entries[3].filePath = "C:\\FILES\\TOOL.ZIP";
  board.writeData("ZPFILES.1", board::fileEntries(entries));

  struct Expected {
    std::vector<std::string> command;
    // Compared as a whole object, so a reason that applies to no record must be left out of the
    // plan, not given as 0.
    json dropped;
    int kept;
  };
  const Expected expected[] = {
      {{"U", "D:30"}, {{"deleted", 1}, {"expired", 3}}, 2},
      {{"M", "K"}, {{"deleted", 1}, {"expired", 2}, {"privateAndRead", 1}, {"noText", 1}}, 2},
      {{"F", "K"}, {{"deleted", 1}, {"notFound", 1}}, 2},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.command[0]);
    const json plan = planOf(board, e.command);
    ASSERT_EQ(plan["bases"].size(), 1u);
    EXPECT_EQ(plan["bases"][0]["dropped"], e.dropped);
    EXPECT_EQ(plan["bases"][0]["kept"], e.kept);
  }
}

// The non-empty lines of a console.
std::vector<std::string> linesOf(const std::string& output) {
  // Blank lines are dropped, so the stop's lines are compared by wording and order and not by
  // spacing. A last line without a line end still counts.
  std::vector<std::string> lines;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

TEST(PlanTest, APlanStopsWherePackStopsAndQuotesWhatVozizaWrites) {
  // One fault, the command run on it, and how both plan and program must end. The exit code and
  // journalLeft are checked twice, once in the plan and once on the real run.
  struct StopCase {
    const char* name;
    std::function<void(TestBoard&)> fault;
    std::vector<std::string> command;
    std::string where;
    int exitCode;
    bool journalLeft;
    std::size_t basesBefore;  // planned before the stop
  };
  const StopCase cases[] = {
      {"the text file of a second message base is missing",
       [](TestBoard& b) {
         // The second base gets headers and an index but no ZPMSG.2. Base 1 is therefore planned
         // in full before the stop at base 2, and the journal stays behind.
         b.writeData("ZPMBASE.DAT", board::recordFile(board::kListRecordSize,
                                                      {board::messageBaseRecord("", "", "A"),
                                                       board::messageBaseRecord("", "", "B")}));
         b.writeData("ZPHEADER.2", board::messageBase({}).headers);
         b.writeData("ZPINDEX.2", board::mailIndex(std::vector<board::MailEntry>(3)));
       },
       {"M"},
       "message base 2",
       1,
       true,
       1},
      {"file entries shorter than their count",
       [](TestBoard& b) {
         Bytes entries = b.readData("ZPFILES.1");
         // Only the length changes; the count at the start of the file still promises more entries
         // than 520 bytes hold.
         entries.resize(520);
         b.writeData("ZPFILES.1", entries);
       },
       {"F"},
       "every file base",  // a run over every base checks them all first
       1,
       false,
       0},
      {"a message base number the board does not have",
       [](TestBoard&) {},
       {"M", "B:99"},
       "message base 99",
       1,
       false,
       0},
      {"a file base number the board does not have",
       [](TestBoard&) {},
       {"F", "B:7"},
       "file base 7",
       1,
       false,
       0},
      {"the same, while the journal of an earlier run is there",
       [](TestBoard& b) {
         Bytes entries = b.readData("ZPFILES.1");
         entries.resize(520);
         b.writeData("ZPFILES.1", entries);
         // The plan must look past the journal and stop at the damaged entries, and still say in
         // refusedForJournal that a real run would be refused.
         b.writeData("VUROZURI.DAT", {2, 1, 0, 1});
       },
       {"F", "B:1"},
       "file base 1",
       1,
       false,
       0},
      {"the old list of an earlier list pack is still there",
       [](TestBoard& b) {
         // The stop is placed at the list to be packed, ZPFBASE.DAT, not at the old file in its
         // way.
         b.writeData("ZPOLD.DAT", {0, 0});
       },
       {"K"},
       "ZPFBASE.DAT",
       1,
       false,
       0},
      {"start-up's ZPHEADER.1 is missing",
       [](TestBoard& b) { b.removeData("ZPHEADER.1"); },
       {"U"},
       "start-up",
       2,
       false,
       0},
  };
  for (const StopCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestBoard board;
    testing::writeCleanBoard(board);
    c.fault(board);
    const json plan = planOf(board, c.command);
    // Fatal, since the lines below read the fields of the stop.
    ASSERT_FALSE(plan["stop"].is_null());
    EXPECT_EQ(plan["stop"]["where"], c.where);
    EXPECT_EQ(plan["stop"]["exitCode"], c.exitCode);
    EXPECT_EQ(plan["stop"]["journalLeft"], c.journalLeft);
    EXPECT_EQ(plan["bases"].size(), c.basesBefore);

    // Asked before the journal is removed, and used twice: as the expected refusal and to decide
    // on the removal.
    const bool journalBefore = board.dataExists("VUROZURI.DAT");
    EXPECT_EQ(plan["refusedForJournal"], journalBefore);
    if (journalBefore) board.removeData("VUROZURI.DAT");  // so that voziza runs at all
    board.keyboard().setCanAnswer(false);
    testing::RunResult run = board.run(c.command);
    EXPECT_EQ(run.exitCode, c.exitCode);
    // The plan's quoted lines must equal the whole console output of the real run, line by line.
    EXPECT_EQ(plan["stop"]["lines"].get<std::vector<std::string>>(), linesOf(run.output));
    // An earlier journal was removed before the run, so one found now was left by this run.
    EXPECT_EQ(board.dataExists("VUROZURI.DAT"), c.journalLeft);
  }
}

TEST(PlanTest, APackThatLacksFreeSpaceStopsInThePlanAsOnTheBoard) {
  TestBoard board;
  testing::writeCleanBoard(board);
  // The faulty file system works through this one by reference, so the disk must be declared first
  // and outlive it.
  std::unique_ptr<PosixFileSystem> disk = board.makeFileSystem();
  testing::FaultFileSystem faults(*disk);
  faults.setFreeSpace(1000);
  // The board's figure is 1,032 bytes; written in 4 KiB blocks, the user
  // file, the mail index, the journal and the directory take 16,384.
  faults.setBlockSize(4096);
  // The check and the pack below are given the same file system, so both see 1,000 bytes free.
  // That is below the board's own 1,032 as well as below 16,384, which is four blocks of 4,096,
  // one for each of the four things written.
  const json plan = testing::runCheck(board, {"--json", "--plan", "U"}, &faults).json()["plan"];
  EXPECT_EQ(plan["freeSpace"], 1000);
  EXPECT_EQ(plan["blockSize"], 4096);
  ASSERT_FALSE(plan["stop"].is_null());
  EXPECT_EQ(plan["stop"]["reason"],
            "not enough free space: the pack needs 16384 bytes on the data directory's disk, "
            "which has 1000 free");
  testing::RunResult run = board.run({"U"}, faults);
  EXPECT_EQ(run.exitCode, 1);
  // The program gives its need in thousands on the console, while the plan's reason gives exact
  // bytes.
  EXPECT_NE(run.output.find("ERROR: VOZIZA.EXE requires 17k free disk"), std::string::npos);
}

// The journal decides the exit code, 2, and adds the warning, but it does not keep the plan from
// being made: the line for the user base must still be there, with all three users kept.
TEST(PlanTest, ThePlanIsMadeWhileTheJournalOfAnEarlierRunIsThere) {
  TestBoard board;
  testing::writeCleanBoard(board);
  board.writeData("VUROZURI.DAT", {1, 0, 0, 2, 0});
  testing::CheckRun run = testing::runCheck(board, {"--plan", "U"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.output.find("voziza refuses to run while VUROZURI.DAT exists"), std::string::npos);
  EXPECT_NE(run.output.find("  the user base: 3 users; keeps 3; drops none"), std::string::npos)
      << run.output;
}

}  // namespace
}  // namespace voziza
