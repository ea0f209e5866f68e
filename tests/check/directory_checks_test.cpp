// The checks of the data directory as a whole that predict voziza's
// refusals: twins of the files a pack writes anew, each naming the packs
// that refuse.
#include "check/directory_checks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check_boards.h"
#include "check_runner.h"

namespace voziza {
namespace {

using testing::TestBoard;

TEST(DirectoryChecksTest, ATwinNamesThePacksThatRefuseWhileItIsThere) {
  struct Case {
    const char* name;      // on the clean board (one base of each kind)
    const char* hostName;  // the twin written beside it
    const char* problem;   // empty: no finding
  };
  const Case cases[] = {
      {"ZPUSER.DAT", "zpuser.dat",
       "is ZPUSER.DAT and zpuser.dat, which DOS takes for one file: a new file written under that "
       "name would land in the wrong one; voziza U refuses while they are there"},
      {"ZPINDEX.1", "zpindex.1", "voziza U and M refuse while they are there"},
      {"ZPHEADER.1", "Zpheader.1", "voziza M refuses while they are there"},
      {"ZPFILES.1", "zpfiles.1", "voziza F refuses while they are there"},
      {"ZPFBASE.DAT", "zpfbase.dat", "voziza K refuses while they are there"},
      {"ZPBLTS.DAT", "zpblts.dat", "voziza B refuses while they are there"},
      // No pack writes a base's files that its list does not reach.
      {"ZPFILES.2", "zpfiles.2", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hostName);
    TestBoard board;
    testing::writeCleanBoard(board);
    if (!board.dataExists(c.name)) board.writeData(c.name, board::fileEntries({}));
    board.writeData(c.hostName, board.readData(c.name));
    const nlohmann::json report = testing::runCheck(board, {"--json"}).json();
    std::vector<std::string> twins;
    for (const nlohmann::json& finding : report["findings"]) {
      if (finding["code"] != "twin-names") continue;
      EXPECT_EQ(finding["file"], c.name);
      twins.push_back(finding["problem"]);
    }
    if (std::string(c.problem).empty()) {
      EXPECT_TRUE(twins.empty()) << twins.front();
      continue;
    }
    ASSERT_EQ(twins.size(), 1u);
    EXPECT_TRUE(twins[0].ends_with(c.problem)) << twins[0];
    EXPECT_EQ(report["exitCode"], 2);
  }
}

}  // namespace
}  // namespace voziza
