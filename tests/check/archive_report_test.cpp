// voziza-check on a board with an archive: the board's folders with their
// command lines and the space they take, in the readable report and in the
// JSON document; a folder whose files no longer match its manifest is a note.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "check_boards.h"
#include "check_runner.h"

namespace voziza {
namespace {

using testing::TestBoard;

// A clean board whose packs keep their backups in an archive: its host path.
std::string writeArchivedBoard(TestBoard& board) {
  testing::writeCleanBoard(board);
  const std::string archive = board.root() + "/archive";
  std::filesystem::create_directory(archive);
  board.environment().set("VOZIZA_ARCHIVE", archive);
  return archive;
}

TEST(ArchiveReportTest, TheBoardsFoldersAndTheirSizeAreReported) {
  TestBoard board;
  const std::string archive = writeArchivedBoard(board);
  ASSERT_EQ(board.run({"U", "D:0"}).exitCode, 0);
  std::filesystem::path folder = *std::filesystem::directory_iterator(archive);
  const std::string name = folder.filename().string();
  std::uintmax_t bytes = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    bytes += entry.file_size();

  const testing::CheckRun text = testing::runCheck(board, {});
  EXPECT_NE(text.output.find("Archive " + archive + ": 1 folder of this board, " +
                             std::to_string(bytes) + " bytes"),
            std::string::npos)
      << text.output;
  EXPECT_NE(text.output.find("  " + name + "  U D:0  "), std::string::npos) << text.output;
  const nlohmann::json json = testing::runCheck(board, {"--json"}).json();
  EXPECT_EQ(json["archive"]["bytes"], bytes);
  EXPECT_EQ(json["archive"]["folders"][0]["name"], name);
  EXPECT_EQ(json["archive"]["folders"][0]["state"], "complete");
  EXPECT_EQ(json["archive"]["folders"][0]["command"], "U D:0");

  std::ofstream(folder / "ZPUSER.DAT", std::ios::app) << "x";
  const nlohmann::json changed = testing::runCheck(board, {"--json"}).json();
  bool found = false;
  for (const nlohmann::json& finding : changed["findings"]) {
    if (finding["code"] != "archive-folder-mismatch") continue;
    found = true;
    EXPECT_EQ(finding["file"], name);
    EXPECT_NE(
        finding["problem"].get<std::string>().find("ZPUSER.DAT is not the file the pack kept"),
        std::string::npos);
  }
  EXPECT_TRUE(found) << changed["findings"].dump(1);
  EXPECT_EQ(changed["exitCode"], 0);  // a note
}

// A half-written folder that holds the old headers of a base, whose other
// backups a repair without the archive deleted: vurozuri leaves it as it is,
// and the note says so.
TEST(ArchiveReportTest, AFolderVurozuriCannotFinishIsNotedAsLeftAlone) {
  TestBoard board;
  const std::string archive = writeArchivedBoard(board);
  ASSERT_EQ(board.run({"M", "B:1"}).exitCode, 0);
  std::filesystem::path folder = *std::filesystem::directory_iterator(archive);
  auto problem = [&] {
    const nlohmann::json json = testing::runCheck(board, {"--json"}).json();
    for (const nlohmann::json& finding : json["findings"]) {
      if (finding["code"] == "archive-folder-half-written")
        return finding["problem"].get<std::string>();
    }
    return json.dump(1);
  };
  std::filesystem::rename(folder / "MANIFEST", folder / "MANIFEST.NEW");
  EXPECT_NE(problem().find("vurozuri finishes it or drops it"), std::string::npos) << problem();
  std::filesystem::remove(folder / "ZPMSG.1");
  EXPECT_NE(problem().find("holds a part of what it kept (message base 1)"), std::string::npos)
      << problem();
  EXPECT_NE(problem().find("leaves it as it is"), std::string::npos) << problem();
}

}  // namespace
}  // namespace voziza
