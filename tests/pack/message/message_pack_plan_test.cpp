// The plan of a message base pack made on small boards: what it decides of
// every message and every user's mail index entry, that making it only
// looks at the files, and the first stop in the order the pack meets them.
#include "pack/message/message_pack_plan.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fault_file_system.h"
#include "platform/kit_dates.h"
#include "test_board.h"

// The fixtures name only the fields that matter to a case; the others keep
// the board's defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace voziza {
namespace {

using board::Bytes;
using board::Message;
using testing::FaultFileSystem;
using testing::TestBoard;

const std::string kData = "C:\\ZEPH\\DATA\\";
const std::uint16_t kToday = dayNumberOf(CalendarDate{1993, 1, 10});
const DataDirectoryDisk kRoomyDisk{4096, 1 << 30};

void writeBase(TestBoard& board, int base, const std::vector<Message>& messages,
               const std::vector<board::MailEntry>& index) {
  const board::MessageBaseFiles files = board::messageBase(messages);
  board.writeData("ZPHEADER." + std::to_string(base), files.headers);
  board.writeData("ZPMSG." + std::to_string(base), files.texts);
  board.writeData("ZPINDEX." + std::to_string(base), board::mailIndex(index));
}

void writeUsers(TestBoard& board, const std::vector<std::string>& names) {
  std::vector<board::User> users;
  for (const std::string& name : names) {
    board::User user;
    user.name = name;
    users.push_back(user);
  }
  board.writeData("ZPUSER.DAT", board::userFile(users));
}

// Making a plan looks things up and reads, and nothing else.
void expectOnlyLooked(const FaultFileSystem& files) {
  for (const std::string& line : files.log()) {
    const std::size_t start = line.find(' ') + 1;
    const std::string kind = line.substr(start, line.find(' ', start) - start);
    EXPECT_TRUE(kind == "exists" || kind == "open" || kind == "read" || kind == "size" ||
                kind == "close" || kind == "list")
        << line;
  }
}

TEST(MessagePackPlanTest, EveryMessageAndEveryMailEntryIsDecidedWithoutAChange) {
  TestBoard board;
  board.writeMinimalBoard();
  writeUsers(board, {"Alice", "bob", "Carol"});
  const std::vector<Message> messages = {
      /* 1 */ {.status = "D"},
      /* 2 */ {.to = "ALICE", .date = "01-10-93", .text = "First."},
      /* 3 */ {.date = "11-01-92"},
      /* 4 */ {.status = "P", .readFlag = "Y", .to = "bob"},
      /* 5 */ {.to = "@User", .text = "For all who read less."},
      /* 6 */ {.to = "Carol", .noText = true},
      /* 7 */ {.readFlag = "Y", .to = "carol", .text = "Read."},
  };
  writeBase(board, 1, messages, {{3, 9}, {0, 0}, {40, 1}});
  const testing::DirectorySnapshot before = board.snapshot();
  auto disk = board.makeFileSystem();
  FaultFileSystem files(*disk);

  const MessageBasePlan plan = planMessageBase(files, kData, 1, {30, true}, kToday, kRoomyDisk);

  ASSERT_FALSE(plan.stop) << plan.stop->problem;
  using D = MessageDecision;
  const std::vector<std::pair<D, bool>> decided = {{D::kDeleted, true},
                                                   {D::kKept, true},
                                                   {D::kNotYoungEnough, true},
                                                   {D::kPrivateAndRead, true},
                                                   {D::kKept, true},
                                                   {D::kKept, false},
                                                   {D::kKept, true}};
  ASSERT_EQ(plan.messages.size(), decided.size());
  for (std::size_t i = 0; i < decided.size(); ++i) {
    EXPECT_EQ(plan.messages[i].decision, decided[i].first) << "message " << i + 1;
    EXPECT_EQ(plan.messages[i].hasText, decided[i].second) << "message " << i + 1;
  }
  // Old 2, 5 and 7 become 1 to 3, their addressees as stored.
  ASSERT_EQ(plan.newMessageCount(), 3);
  EXPECT_EQ(plan.copied[0].to.text(), "ALICE");
  EXPECT_EQ(plan.copied[1].to.text(), "@User");
  EXPECT_EQ(plan.copied[2].to.text(), "carol");
  EXPECT_FALSE(plan.copied[2].unread);
  // Alice: 3 (dropped, after old 2) -> 1, new 1 and "@User"; bob: 0, "@User";
  // Carol: 40 beyond the base -> the new count, her read message no new mail.
  ASSERT_EQ(plan.mailEntries.size(), 3u);
  const std::vector<PlannedMailEntry> entries = {{3, 9, 1, 2}, {0, 0, 0, 1}, {40, 1, 3, 0}};
  for (std::size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE("user " + std::to_string(i + 1));
    EXPECT_EQ(plan.mailEntries[i].pointerBefore, entries[i].pointerBefore);
    EXPECT_EQ(plan.mailEntries[i].newMailBefore, entries[i].newMailBefore);
    EXPECT_EQ(plan.mailEntries[i].pointer, entries[i].pointer);
    EXPECT_EQ(plan.mailEntries[i].newMail, entries[i].newMail);
  }
  EXPECT_EQ(plan.headerBytes, before.at("ZPHEADER.1").size());
  EXPECT_EQ(plan.textBytes, before.at("ZPMSG.1").size());
  EXPECT_EQ(plan.indexBytes, before.at("ZPINDEX.1").size());
  EXPECT_EQ(plan.newHeaderBytes(), 4u * 140);
  EXPECT_EQ(plan.newTextBytes(), std::string("First.For all who read less.Read.").size());
  EXPECT_EQ(plan.newIndexBytes(), 12u);
  ASSERT_TRUE(plan.figures);
  EXPECT_EQ(plan.figures->boardFigure(),
            static_cast<std::int64_t>(plan.headerBytes + plan.textBytes + 12));

  expectOnlyLooked(files);
  EXPECT_EQ(board.snapshot(), before);
}

struct StopCase {
  const char* what;
  unsigned base;
  std::function<void(TestBoard&)> damage;
  DataDirectoryDisk disk;
  Stop::Kind kind;
  const char* says;  // the stop's problem, its file, or nothing for the disk-space stop
};

// The first stop in the pack's order: the base number, the missing file,
// then (once the files are read) the room before the journal, then the
// refusals of the check before change. The room is judged whenever the
// files give its figures, also where a refusal follows.
TEST(MessagePackPlanTest, ThePlanStopsWhereThePackMeetsItsFirstStop) {
  auto leftover = [](TestBoard& board) { board.writeData("HEADER.REP", Bytes{1}); };
  const DataDirectoryDisk full{4096, 0};
  const StopCase cases[] = {
      {"a base number without DOS names", 1000, [](TestBoard&) {}, kRoomyDisk, Stop::Kind::kRefused,
       "message base 1000 cannot have DOS names (ZPHEADER.1000)"},
      {"a missing text file", 1, [](TestBoard& board) { board.removeData("ZPMSG.1"); }, full,
       Stop::Kind::kMissingFile, "ZPMSG.1"},
      {"a leftover on a full disk", 1, leftover, full, Stop::Kind::kNotEnoughSpace, nullptr},
      {"a leftover on a disk of unknown blocks",
       1,
       leftover,
       {std::nullopt, 1 << 30},
       Stop::Kind::kNotEnoughSpace,
       nullptr},
      {"a leftover with room", 1, leftover, kRoomyDisk, Stop::Kind::kRefused,
       "HEADER.REP is left from an earlier pack and is in the way"},
      {"a mail index short of an entry on a full disk", 1,
       [](TestBoard& board) {
         board.writeData("ZPINDEX.1", Bytes{0, 0, 0});
       },
       full, Stop::Kind::kNotEnoughSpace, nullptr},
      {"a damaged text range on a full disk", 1,
       [](TestBoard& board) {
         board.writeData("ZPHEADER.1", board::recordFile(board::kMessageHeaderSize,
                                                         {board::messageHeader({}, 4, 90)}));
       },
       full, Stop::Kind::kRefused,
       "message 1 of ZPHEADER.1 has a damaged text range: bytes 4 to 90 of ZPMSG.1, which is 6 "
       "bytes long"},
  };
  for (const StopCase& c : cases) {
    SCOPED_TRACE(c.what);
    TestBoard board;
    board.writeMinimalBoard();
    writeUsers(board, {"Ann"});
    writeBase(board, 1, {{.to = "Ann"}}, {{0, 0}});
    c.damage(board);
    auto disk = board.makeFileSystem();
    FaultFileSystem files(*disk);
    const MessageBasePlan plan = planMessageBase(files, kData, c.base, {}, kToday, c.disk);
    ASSERT_TRUE(plan.stop);
    EXPECT_EQ(plan.stop->kind, c.kind);
    if (c.kind == Stop::Kind::kRefused) {
      EXPECT_EQ(plan.stop->problem, c.says);
    } else if (c.kind == Stop::Kind::kMissingFile) {
      EXPECT_EQ(plan.stop->file, c.says);
    } else {
      EXPECT_EQ(plan.stop->bytesNeeded,
                plan.figures->spaceNeeded(c.disk.blockSize.value_or(1)).larger());
      EXPECT_EQ(plan.stop->what, "this message base");
    }
    EXPECT_TRUE(plan.mailEntries.empty()) << "a plan that stops reads no mail index entry";
    expectOnlyLooked(files);
  }
}

}  // namespace
}  // namespace voziza
