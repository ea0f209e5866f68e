// Which of a pack's work files of one base the repair program counts as a
// pack's: those of a base that a list may name.
#include "repair/data_directory.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "repair_board.h"
#include "test_board.h"

namespace voziza::repair {
namespace {

using board::Bytes;
using testing::TestBoard;

// A list of that many records in its 2-byte count (the work board lists 3
// bases of each kind).
Bytes countOnly(std::uint16_t count) {
  return Bytes{static_cast<std::uint8_t>(count), static_cast<std::uint8_t>(count >> 8)};
}

TEST(RepairDataDirectoryTest, AWorkFileOfABaseThatNoListMayNameIsNoPacks) {
  struct Case {
    const char* what;
    std::function<void(TestBoard&)> setUp;
    std::vector<std::string> unlisted;
    std::vector<unsigned> listedMailIndexBackups;
  };
  const std::vector<Case> cases = {
      {"within and beyond the lists", [](TestBoard&) {}, {"INDEX5.REP", "ZPFILESN.4"}, {2}},
      // An interrupted list pack's old list may be the list of either kind.
      {"the old list reaches bases 4 and 5",
       [](TestBoard& b) { b.writeData("ZPOLD.DAT", countOnly(6)); },
       {},
       {2, 5}},
      {"the old list stops short of it",
       [](TestBoard& b) { b.writeData("ZPOLD.DAT", countOnly(4)); },
       {"INDEX5.REP"},
       {2}},
      // A count that cannot be read counts every base as named.
      {"no message base list",
       [](TestBoard& b) { b.removeData("ZPMBASE.DAT"); },
       {"ZPFILESN.4"},
       {2, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestBoard board;
    testing::writeWorkBoard(board);
    board.writeData("INDEX2.REP", board::mailIndex({}));
    board.writeData("INDEX5.REP", board::mailIndex({}));
    board.writeData("ZPFILESN.4", board::fileEntries({}));
    c.setUp(board);
    auto files = board.makeFileSystem();
    DataDirectory directory(*files, "C:\\ZEPH\\DATA\\");
    EXPECT_EQ(directory.unlistedWorkFiles(), c.unlisted);
    EXPECT_EQ(directory.listedBaseNumbersOf(BoardFile::kMailIndexBackup), c.listedMailIndexBackups);
  }
}

}  // namespace
}  // namespace voziza::repair
