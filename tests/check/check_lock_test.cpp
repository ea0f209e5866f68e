// voziza-check and the data directory's lock: it reads under the shared
// lock, beside other readers, and judges nothing while a pack or a repair
// holds the lock alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check_boards.h"
#include "check_runner.h"
#include "fault_file_system.h"

namespace voziza {
namespace {

using nlohmann::json;
using testing::CheckRun;
using testing::FaultFileSystem;
using testing::TestBoard;

// Checks voziza-check against a second holder of the data directory's lock, played by another file
// system made from the same board. One test holds the exclusive lock and expects a refusal; the
// other holds a shared lock and expects a full report. Both give the checker a FaultFileSystem,
// whose log or callback shows the operations that reached the data directory. The returned lock
// objects carry the locks, so each must stay alive for as long as the test needs the other holder.
const std::string kDataDirectory = "C:\\ZEPH\\DATA\\";
const std::string kRunningLine =
    "voziza-check: a pack or repair is running now on C:\\ZEPH\\DATA\\; its files may be half "
    "written, so nothing was checked. Run voziza-check again when it has finished.";

// A board with something damaged on it, so that a report that judged it
// could not end with exit code 0 or say "none".
void writeDamagedBoard(TestBoard& board) {
  testing::writeCleanBoard(board);
  // This one-byte file is what the shared-lock test looks for: the report there must name USER.REP
  // and end with exit code 2.
  board.writeData("USER.REP", board::Bytes{1});
}

TEST(CheckLockTest, WhileAPackOrRepairHoldsTheLockNothingIsJudged) {
  TestBoard board;
  writeDamagedBoard(board);
  auto other = board.makeFileSystem();
  // Held by `lock` until the test ends, so the text run and the JSON run of both command lines
  // meet it.
  auto lock = other->lockDirectory(kDataDirectory, LockMode::kExclusive);
  ASSERT_TRUE(lock.isOk());
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{}, std::vector<std::string>{"--plan", "U", "D:60"}}) {
    auto files = board.makeFileSystem();
    FaultFileSystem watched(*files);
    CheckRun text = testing::runCheck(board, arguments, &watched);
    EXPECT_EQ(text.exitCode, 75);
    EXPECT_EQ(text.output, kRunningLine + "\n");
    for (const std::string& line : watched.log()) {
      // Operations outside the data directory are not restricted here; the only one allowed to
      // name it is the attempt at the shared lock.
      if (line.find(kDataDirectory) != std::string::npos) {
        EXPECT_NE(line.find(" lock " + kDataDirectory + " shared"), std::string::npos) << line;
      }
    }

    std::vector<std::string> withJson = arguments;
    withJson.insert(withJson.begin(), "--json");
    CheckRun document = testing::runCheck(board, withJson);
    EXPECT_EQ(document.exitCode, 75);
    const json report = document.json();
    EXPECT_EQ(report["exitCode"], 75);
    EXPECT_EQ(report["packOrRepairRunning"], true);
    EXPECT_EQ(report["board"]["dataDirectory"], kDataDirectory);
    EXPECT_EQ(report["error"], json::array({kRunningLine}));
    // Null instead of an empty list, so that a reader of the document cannot take an unchecked
    // board for one without findings.
    EXPECT_TRUE(report["findings"].is_null());
    EXPECT_FALSE(report.contains("plan"));
  }
}

TEST(CheckLockTest, ItReadsBesideOtherReadersUnderTheSharedLockHeldToTheEnd) {
  TestBoard board;
  writeDamagedBoard(board);
  auto other = board.makeFileSystem();
  auto reader = other->lockDirectory(kDataDirectory, LockMode::kShared);
  ASSERT_TRUE(reader.isOk());
  auto files = board.makeFileSystem();
  FaultFileSystem watched(*files);
  bool locked = false;
  int dataOperations = 0;
  watched.onOperation([&](int, const std::string& what) {
    if (what.find(kDataDirectory) == std::string::npos) return;
    if (what.rfind("lock ", 0) == 0) {
      EXPECT_EQ(what, "lock " + kDataDirectory + " shared");
      EXPECT_EQ(dataOperations, 0) << "the data directory was read before its lock";
      locked = true;
      return;
    }
    ++dataOperations;
    EXPECT_TRUE(locked) << what << " before the lock";
    // The probes go through `other`, not `watched`, so they neither call this callback again nor
    // count as data operations.
    EXPECT_TRUE(other->lockDirectory(kDataDirectory, LockMode::kShared).isOk()) << what;
    EXPECT_EQ(other->lockDirectory(kDataDirectory, LockMode::kExclusive).status().dosError(), 33)
        << what << " without the lock";
  });
  CheckRun run = testing::runCheck(board, {"--plan", "U", "D:60"}, &watched);
  EXPECT_EQ(run.exitCode, 2) << run.output;
  EXPECT_NE(run.output.find("USER.REP"), std::string::npos) << run.output;
  EXPECT_TRUE(locked);
  EXPECT_GT(dataOperations, 0);
  // With the reader's lock released first, the exclusive lock can be had only if the checker has
  // let go of its own as well.
  reader.value().reset();
  EXPECT_TRUE(other->lockDirectory(kDataDirectory, LockMode::kExclusive).isOk());
}

}  // namespace
}  // namespace voziza
