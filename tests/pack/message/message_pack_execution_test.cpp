// Carrying out the plan of a message base pack: what its observer is told
// and when, which files it reads, and that it copies what the plan decided.
#include "pack/message/message_pack_execution.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fault_file_system.h"
#include "platform/kit_dates.h"
#include "platform/null_keyboard.h"
#include "test_board.h"
#include "testing/capturing_console.h"
#include "testing/fixed_clock.h"

// The fixtures name only the fields that matter to a case; the others keep
// the board's defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace voziza {
namespace {

using board::Message;
using testing::FaultFileSystem;
using testing::TestBoard;

const std::string kData = "C:\\ZEPH\\DATA\\";
// Both the fixed clock and the planning call take this date, so the plan and its execution agree
// on what day it is whenever the test runs.
constexpr CalendarDate kToday{1993, 1, 10};

// The context needs a totals panel to refer to, and these tests look at nothing it would show.
class NoTotals final : public TotalsPanel {
 public:
  void showTotals() override {}
};

// A pack's seams on the board, with its operations counted.
struct Seams {
  // Members are initialised in the order they are declared below, whatever the order of this list:
  // disk must come before files, the parts of platform before platform, and facts, state and
  // totals before context. Keep that order when adding a member.
  explicit Seams(TestBoard& board)
      : disk(board.makeFileSystem()),
        files(*disk),
        clock(kToday),
        platform{files, screen, keyboard, console, clock, board.environment()},
        context{platform, facts, state, totals} {
    facts.dataDirectory = kData;
  }

  // Planning goes through the same counted file system as the execution, so its operations land in
  // the same log; a test that cares only about the execution must note the count once this
  // returns.
  MessageBasePlan plan(unsigned base) {
    return planMessageBase(files, kData, base, {}, dayNumberOf(kToday),
                           DataDirectoryDisk{4096, 1 << 30});
  }

  std::unique_ptr<PosixFileSystem> disk;
  FaultFileSystem files;
  Screen screen;
  NullKeyboard keyboard;
  CapturingConsole console;
  FixedClock clock;
  Platform platform;
  BoardFacts facts;
  RunState state;
  NoTotals totals;
  PackContext context;
};

// Every event as a line of text.
class Recorder final : public MessagePackProgress {
 public:
  std::vector<std::string> events;

  void baseBegins(unsigned base) override { add("base " + std::to_string(base)); }
  // The enumerator's value is the index into names, so the seven texts must stay in the order of
  // Step, counted from 0. A new step needs its text here too, or the lookup runs past the array.
  void stepBegins(Step step) override {
    const char* names[] = {"checking free space", "backing up",        "reading index",
                           "packing messages",    "updating pointers", "writing index",
                           "deleting backups"};
    add(names[static_cast<int>(step)]);
  }
  // The line does not say what is counted; the step before it does. In the first test "of 2"
  // stands for users, "of 3" for messages and "of 1" for the messages left after packing.
  void totalIs(std::uint32_t total) override { add("of " + std::to_string(total)); }
  void mailPointerLoaded(std::uint32_t user, std::uint16_t pointer) override {
    add("user " + std::to_string(user) + " last read " + std::to_string(pointer));
  }
  void messageBegins(std::uint32_t number) override { add("message " + std::to_string(number)); }
  void messageRead(std::string_view from, std::string_view to) override {
    add("from " + std::string(from) + " to " + std::string(to));
  }
  // Every decision other than kKept is recorded as "dropped". The last number is the running count
  // of messages, not a flag: a message kept without text leaves it as it was, hence "kept without
  // text, 1 kept" after a first "kept, 1 kept".
  void messageDecided(MessageDecision decision, bool hasText, std::uint32_t kept) override {
    add(std::string(decision == MessageDecision::kKept ? "kept" : "dropped") +
        (hasText ? "" : " without text") + ", " + std::to_string(kept) + " kept");
  }
  void messageDone() override { add("done"); }
  void newMailCounted(std::uint32_t number, const SortName& to) override {
    add("new mail of " + std::to_string(number) + " to " + to.text());
  }
  void mailEntryBegins(std::uint32_t user) override { add("entry " + std::to_string(user)); }
  void mailEntryWritten(std::uint16_t pointer) override {
    add("written with " + std::to_string(pointer));
  }
  void finished() override { add("finished"); }

 private:
  void add(std::string event) { events.push_back(std::move(event)); }
};

// The operations of the log from operation `after` on whose line names this file.
std::vector<std::string> operationsOn(const FaultFileSystem& files, int after,
                                      const std::string& name) {
  std::vector<std::string> found;
  // The log has one line per operation, so starting at index `after` skips exactly the first
  // `after` operations.
  for (std::size_t k = static_cast<std::size_t>(after); k < files.log().size(); ++k) {
    // The backslash ties the match to the start of a file name within the path.
    if (files.log()[k].find("\\" + name) != std::string::npos) found.push_back(files.log()[k]);
  }
  return found;
}

TEST(MessagePackExecutionTest, TheObserverIsToldEveryStepAndTheOldIndexIsNeverRead) {
  TestBoard board;
  board.writeMinimalBoard();
  board.writeData("ZPUSER.DAT", board::userFile({{.name = "Ann"}, {.name = "Bob"}}));
  // One message for each outcome: deleted by its status, kept with a text, and kept without one.
  // The last names no sender, so the board's default SYSOP appears in the events.
  const std::vector<Message> messages = {{.status = "D", .from = "X", .to = "Y"},
                                         {.from = "ANN", .to = "Bob"},
                                         {.to = "Ann", .noText = true}};
  const board::MessageBaseFiles base = board::messageBase(messages);
  board.writeData("ZPHEADER.1", base.headers);
  board.writeData("ZPMSG.1", base.texts);
  board.writeData("ZPINDEX.1", board::mailIndex({{1, 0}, {5, 0}}));
  Seams seams(board);
  const MessageBasePlan plan = seams.plan(1);
  ASSERT_FALSE(plan.stop);
  // Planning may read the index and the headers; only operations after this count belong to the
  // execution and are checked below.
  const int planned = seams.files.operations();

  Recorder recorder;
  executeMessageBase(seams.context, plan, recorder);

  // Ann's pointer 1 (a dropped message, none kept before it) becomes 0; Bob's
  // 5 lies beyond the base, is loaded as 4 and written as the new count.
  const std::vector<std::string> expected = {"checking free space",
                                             "backing up",
                                             "reading index",
                                             "of 2",
                                             "user 1 last read 1",
                                             "user 2 last read 4",
                                             "packing messages",
                                             "of 3",
                                             "message 1",
                                             "from X to Y",
                                             "dropped, 0 kept",
                                             "done",
                                             "message 2",
                                             "from ANN to Bob",
                                             "kept, 1 kept",
                                             "done",
                                             "message 3",
                                             "from SYSOP to Ann",
                                             "kept without text, 1 kept",
                                             "done",
                                             "updating pointers",
                                             "of 1",
                                             "new mail of 1 to Bob",
                                             "writing index",
                                             "of 2",
                                             "entry 1",
                                             "written with 0",
                                             "entry 2",
                                             "written with 1",
                                             "deleting backups",
                                             "finished"};
  // Comparing the whole list fixes the order of the events and also fails on an extra or repeated
  // one.
  EXPECT_EQ(recorder.events, expected);
  // Ann has no new mail because the message to her has no text and is not copied. Bob has 1 for
  // old message 2, now number 1, although his new pointer already reaches it.
  EXPECT_EQ(board.readData("ZPINDEX.1"), board::mailIndex({{0, 0}, {1, 1}}));
  // The pointers and the new mail came from the plan: neither the old index
  // nor the new header file is opened again.
  for (const char* name : {"INDEX.REP", "ZPHEADER.1"}) {
    // Only opening is ruled out; other operations on these names may appear in the log.
    for (const std::string& line : operationsOn(seams.files, planned, name))
      EXPECT_EQ(line.find(" open "), std::string::npos) << line;
  }
}

// A plan that differs from the decision table (as one made before the
// board changed a flag would): the pack copies what the plan says.
TEST(MessagePackExecutionTest, ThePackCopiesWhatThePlanDecidedAndNothingElse) {
  TestBoard board;
  board.writeMinimalBoard();
  board.writeData("ZPUSER.DAT", board::userFile({{.name = "Ann"}}));
  const std::vector<Message> messages = {{.text = "one"}, {.text = "two"}, {.text = "three"}};
  const board::MessageBaseFiles base = board::messageBase(messages);
  board.writeData("ZPHEADER.1", base.headers);
  board.writeData("ZPMSG.1", base.texts);
  board.writeData("ZPINDEX.1", board::mailIndex({{3, 0}}));
  Seams seams(board);
  MessageBasePlan plan = seams.plan(1);
  ASSERT_FALSE(plan.stop);
  // The decision and the list of copied messages must change together. All three messages were to
  // be copied, so index 1 is message 2 in both.
  plan.messages[1].decision = MessageDecision::kDeleted;
  plan.copied.erase(plan.copied.begin() + 1);
  // The old pointer 3 becomes 2, since messages 1 and 3 are now the only ones left.
  plan.mailEntries[0].pointer = 2;
  // Two messages could not add up to 7, so finding it in the index proves the number was taken
  // from the plan and not counted again.
  plan.mailEntries[0].newMail = 7;

  SilentMessagePackProgress silent;
  executeMessageBase(seams.context, plan, silent);

  // Built afresh from the first and third message, so the comparison also covers how the third
  // one's header and text close up behind the first.
  const board::MessageBaseFiles expected = board::messageBase({messages[0], messages[2]});
  EXPECT_EQ(board.readData("ZPHEADER.1"), expected.headers);
  EXPECT_EQ(board.readData("ZPMSG.1"), expected.texts);
  EXPECT_EQ(board.readData("ZPINDEX.1"), board::mailIndex({{2, 7}}));
  // A completed pack leaves neither this file nor an active journal behind.
  EXPECT_FALSE(board.dataExists("VUROZURI.DAT"));
  EXPECT_FALSE(seams.state.journalActive);
}

}  // namespace
}  // namespace voziza
