// The plan of a user base pack made on small boards: what it decides of
// every user, the first stop in the order the board meets them, that making
// it only looks at the files, and that carrying it out does not depend on
// what is shown.
#include "pack/user/user_pack_plan.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fault_file_system.h"
#include "pack/user/user_pack_execution.h"
#include "pack/user/user_pack_space.h"
#include "pack/user/user_packer.h"
#include "platform/kit_dates.h"
#include "test_board.h"

namespace voziza {
namespace {

using board::Bytes;
using board::User;
using testing::FaultFileSystem;
using testing::TestBoard;

const std::string kData = "C:\\ZEPH\\DATA\\";

User user(const std::string& name, const std::string& lastCall = "07-10-93",
          const std::string& mark = "") {
  User u;
  u.name = name;
  u.lastCallDate = lastCall;
  u.deleteMark = mark;
  u.text35 = "about " + name;
  return u;
}

// The users, and `bases` message bases whose mail indexes have an entry per user.
void writeBoard(TestBoard& board, const std::vector<User>& users, int bases) {
  board.writeMinimalBoard();
  board.writeData("ZPUSER.DAT", board::userFile(users));
  board.removeData("ZPINDEX.1");
  std::vector<Bytes> list;
  for (int n = 1; n <= bases; ++n) {
    list.push_back(board::messageBaseRecord("", "", "Base " + std::to_string(n)));
    board.writeData("ZPINDEX." + std::to_string(n),
                    board::mailIndex(std::vector<board::MailEntry>(users.size())));
  }
  board.writeData("ZPMBASE.DAT", board::recordFile(board::kListRecordSize, list));
}

UserPackRequest requestFor(int bases) {
  UserPackRequest request;
  request.dataDirectory = kData;
  request.messageBaseCount = static_cast<std::uint16_t>(bases);
  request.dayLimit = 30;
  request.today = dayNumberOf(CalendarDate{1993, 7, 14});
  return request;
}

// Making a plan looks things up and reads, and nothing else.
void expectOnlyLooked(const FaultFileSystem& files) {
  for (const std::string& line : files.log()) {
    const std::string kind =
        line.substr(line.find(' ') + 1, line.find(' ', line.find(' ') + 1) - line.find(' ') - 1);
    EXPECT_TRUE(kind == "exists" || kind == "lookup" || kind == "open" || kind == "read" ||
                kind == "size" || kind == "close" || kind == "list" || kind == "free" ||
                kind == "blocks")
        << line;
  }
}

TEST(UserPackPlanTest, EveryUserIsJudgedAndTheKeptOnesSortedWithoutAChange) {
  const std::vector<User> users = {
      user("bob"),                    // 1 kept
      user("Adam", "07-10-93", "D"),  // 2 deleted
      user("carl", "05-01-93"),       // 3 expired
      user("Zed", "00-00-00"),        // 4 never expires
      user("eve", "01-01-90", "D"),   // 5 expired first, deleted too
      user("1st"),                    // 6 kept, a digit first
  };
  TestBoard board;
  writeBoard(board, users, 2);
  auto disk = board.makeFileSystem();
  FaultFileSystem files(*disk);
  files.setBlockSize(4096);
  files.setFreeSpace(1 << 30);

  const UserPackPlan plan = planUserPack(files, requestFor(2));
  ASSERT_FALSE(plan.stop.has_value());
  expectOnlyLooked(files);

  ASSERT_EQ(plan.recordCount(), 6);
  const std::vector<std::pair<std::string, UserDecision>> judged = {
      {"bob", UserDecision::kKept},     {"Adam", UserDecision::kDeleted},
      {"carl", UserDecision::kExpired}, {"Zed", UserDecision::kKept},
      {"eve", UserDecision::kExpired},  {"1st", UserDecision::kKept},
  };
  for (std::size_t i = 0; i < judged.size(); ++i) {
    EXPECT_EQ(plan.users[i].shownName(), judged[i].first);  // as read, letter case and all
    EXPECT_EQ(plan.users[i].decision, judged[i].second) << judged[i].first;
  }
  EXPECT_EQ(plan.deleted, 1u);
  EXPECT_EQ(plan.expired, 2u);

  std::vector<std::uint16_t> order;
  for (const KeptUser& kept : plan.kept)
    order.push_back(kept.recordNumber);
  EXPECT_EQ(order, (std::vector<std::uint16_t>{6, 1, 4}));  // 1ST BOB ZED
  EXPECT_EQ(plan.letters[0], 2);                            // "A" past the digit
  EXPECT_EQ(plan.letters[1], 2);                            // "B" at BOB
  EXPECT_EQ(plan.letters[2], 3);                            // "C" on at ZED
  EXPECT_EQ(plan.letters[25], 3);

  EXPECT_EQ(plan.userFileBytes, 7u * 255);
  EXPECT_EQ(plan.mailIndexBytes, (std::vector<std::uint64_t>{21, 21}));
  EXPECT_EQ(plan.newUserFileBytes(), 4u * 255);
  EXPECT_EQ(plan.newMailIndexBytes(), 12u);
  EXPECT_EQ(plan.spaceNeeded, userPackSpaceNeeded(6, 2));
  ASSERT_TRUE(plan.room.has_value());
  EXPECT_EQ(plan.room->room, userPackRoom(6, 2, 4096));
}

// Two faults on each board: the plan stops at the one the board's pack
// would meet first, and only looks.
TEST(UserPackPlanTest, ThePlanStopsAtTheFirstFaultInTheBoardsOrder) {
  const std::vector<User> users = {user("ANN"), user("BEN")};
  struct Case {
    const char* faults;
    std::function<void(TestBoard&)> damage;
    std::int64_t freeSpace;
    Stop::Kind kind;
    std::string says;  // the problem, the missing file or the bytes needed
  };
  const Case cases[] = {
      {"too little room, and a mail index missing", [](TestBoard& b) { b.removeData("ZPINDEX.2"); },
       500, Stop::Kind::kNotEnoughSpace, std::to_string(userPackRoom(2, 2, 1))},
      {"a leftover USER.REP, and a mail index missing",
       [](TestBoard& b) {
         b.writeData("USER.REP", Bytes{1});
         b.removeData("ZPINDEX.2");
       },
       1 << 30, Stop::Kind::kRefused,
       "USER.REP already exists and may hold the only copy of the user base"},
      {"a mail index missing, and a twin of the user file",
       [](TestBoard& b) {
         b.removeData("ZPINDEX.2");
         b.writeData("zpuser.dat", Bytes{1});
       },
       1 << 30, Stop::Kind::kMissingFile, "ZPINDEX.2"},
      {"a twin of a mail index, and a short mail index",
       [](TestBoard& b) {
         b.writeData("zpindex.2", Bytes{1});
         b.writeData("ZPINDEX.1", Bytes{0, 0, 0});
       },
       1 << 30, Stop::Kind::kRefused, "ZPINDEX.2 and zpindex.2 are one name to DOS"},
      {"a short user file, and a short mail index",
       [&](TestBoard& b) {
         Bytes file = board::userFile(users);
         file.resize(file.size() - 1);
         b.writeData("ZPUSER.DAT", file);
         b.writeData("ZPINDEX.1", Bytes{0, 0, 0});
       },
       1 << 30, Stop::Kind::kRefused, "ZPUSER.DAT is 764 bytes long, too short for its 2 users"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.faults);
    TestBoard board;
    writeBoard(board, users, 2);
    c.damage(board);
    auto disk = board.makeFileSystem();
    FaultFileSystem files(*disk);
    files.setBlockSize(1);
    files.setFreeSpace(c.freeSpace);
    const UserPackPlan plan = planUserPack(files, requestFor(2));
    expectOnlyLooked(files);
    ASSERT_TRUE(plan.stop.has_value());
    EXPECT_EQ(plan.stop->kind, c.kind);
    const std::string says = c.kind == Stop::Kind::kNotEnoughSpace
                                 ? std::to_string(plan.stop->bytesNeeded)
                             : c.kind == Stop::Kind::kMissingFile ? plan.stop->file
                                                                  : plan.stop->problem;
    EXPECT_EQ(says, c.says);
    EXPECT_TRUE(plan.users.empty()) << "users judged past a stop";
  }
}

// The board's figure and the room come from ZPUSER.DAT as it is: when it is
// too short to tell, only the board's figure, from its count, is tested.
TEST(UserPackPlanTest, AUserFileTooShortForItsCountLeavesOnlyTheBoardsFigure) {
  TestBoard board;
  writeBoard(board, {user("ANN")}, 1);
  board.writeData("ZPUSER.DAT", board::recordFile(255, 99, {}));
  auto disk = board.makeFileSystem();
  FaultFileSystem files(*disk);
  files.setFreeSpace(userPackSpaceNeeded(99, 1) - 1);
  const UserPackPlan plan = planUserPack(files, requestFor(1));
  EXPECT_FALSE(plan.room.has_value());
  ASSERT_TRUE(plan.stop.has_value());
  EXPECT_EQ(plan.stop->kind, Stop::Kind::kNotEnoughSpace);
  EXPECT_EQ(plan.stop->bytesNeeded, userPackSpaceNeeded(99, 1));
}

class NoTotals final : public TotalsPanel {
 public:
  void showTotals() override {}
};

// A pack carried out with nothing shown writes what the pack on the main
// screen writes, and draws nothing.
TEST(UserPackPlanTest, WhatIsShownChangesNothingThePackWrites) {
  const std::vector<User> users = {user("ZOE"), user("AL", "01-01-90"), user("MAX"),
                                   user("BO", "07-10-93", "D")};
  TestBoard shown;
  writeBoard(shown, users, 3);
  ASSERT_EQ(shown.run({"U"}).exitCode, 0);

  TestBoard silent;
  writeBoard(silent, users, 3);
  auto files = silent.makeFileSystem();
  testing::RunResult run = silent.runWith(
      [](Platform& platform) {
        Settings settings;
        settings.dataDirectory = kData;
        settings.messageBaseCount = 3;
        settings.selectedMessageBase = 1;
        NoTotals totals;
        PackContext context{platform, settings, totals};
        const UserPackPlan plan =
            planUserPack(platform.files, userPackRequest(settings, requestFor(3).today));
        SilentUserPackProgress nothing;
        executeUserPack(context, plan, nothing);
        return 0;
      },
      *files);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(silent.snapshot(), shown.snapshot());
  for (int row = 1; row <= 25; ++row)
    EXPECT_EQ(run.screen.rowText(row, 1, 80), std::string(80, ' ')) << row;
}

}  // namespace
}  // namespace voziza
