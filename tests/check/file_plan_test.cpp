#include "check/file_plan.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "check_boards.h"
#include "check_runner.h"
#include "platform/dos_error.h"
#include "platform/forwarding_file_system.h"

namespace voziza {
namespace {

using nlohmann::json;
using testing::TestBoard;

// A disk on which looking for one file fails, as a file area that cannot be
// read or a disk error makes it fail.
class FailingLookUp final : public ForwardingFileSystem {
 public:
  FailingLookUp(FileSystem& target, std::string dosPath)
      : ForwardingFileSystem(target), dosPath_(std::move(dosPath)) {}

  Result<EntryKind> lookUp(const std::string& dosPath) override {
    if (dosPath == dosPath_) return Status::error(dos::kAccessDenied, dosPath + ": I/O error");
    return ForwardingFileSystem::lookUp(dosPath);
  }

 private:
  std::string dosPath_;
};

std::vector<std::string> linesOf(const std::string& output) {
  std::vector<std::string> lines;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

// K looks for every entry's file while the pack plans its base, before the
// journal: a lookup that fails ends the run with its fatal error and leaves
// no journal, and the plan says so, with the lines voziza writes.
TEST(FilePlanTest, ALookupThatFailsEndsThePlanBeforeTheJournal) {
  TestBoard board;
  testing::writeCleanBoard(board);
  const testing::DirectorySnapshot before = board.snapshot();
  std::unique_ptr<PosixFileSystem> disk = board.makeFileSystem();
  FailingLookUp failing(*disk, "C:\\FILES\\TOOL.ZIP");

  const json plan =
      testing::runCheck(board, {"--json", "--plan", "F", "K"}, &failing).json()["plan"];
  ASSERT_FALSE(plan["stop"].is_null());
  EXPECT_EQ(plan["stop"]["where"], "file base 1");
  EXPECT_EQ(plan["stop"]["exitCode"], dos::kAccessDenied);
  EXPECT_EQ(plan["stop"]["journalLeft"], false);
  EXPECT_TRUE(plan["bases"].empty());

  board.keyboard().setCanAnswer(false);
  const testing::RunResult run = board.run({"F", "K"}, failing);
  EXPECT_EQ(run.exitCode, dos::kAccessDenied);
  EXPECT_EQ(plan["stop"]["lines"].get<std::vector<std::string>>(), linesOf(run.output));
  EXPECT_EQ(board.snapshot(), before);
}

}  // namespace
}  // namespace voziza
