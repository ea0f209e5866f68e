// The archive's variables as voziza reads them: a wrong value, or an archive
// that is not there, is refused before the pack changes anything.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "test_board.h"

namespace voziza {
namespace {

using testing::RunResult;
using testing::TestBoard;

// Tries four wrong settings with three commands, twelve runs in all, each on a new board, so that
// no run meets what another left behind.
TEST(ArchiveSettingsRunTest, AWrongOrMissingArchiveIsRefusedAndNothingChanges) {
  struct Case {
    const char* archive;  // relative to the board's root when it begins with "@"
    const char* keep;
    int exitCode;
    const char* line;
  };
  const Case cases[] = {
      {"archive", nullptr, 64,
       "voziza: VOZIZA_ARCHIVE is \"archive\", which is not a host directory (its path must begin "
       "with /); nothing was changed."},
      {"@archive", "seven", 64,
       "voziza: VOZIZA_ARCHIVE_KEEP is \"seven\", which is not a number of folders from 1 to "
       "9999; nothing was changed."},
      {"@none", nullptr, 1, ", which does not exist; nothing was changed."},
      {"@file", nullptr, 1, ", which is not a directory; nothing was changed."},
  };
  for (const char* command : {"U", "M", "K"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(command) + " with " + c.archive);
      TestBoard board;
      board.writeMinimalBoard();
      std::filesystem::create_directory(board.root() + "/archive");
      std::ofstream(board.root() + "/file") << "x";
      // Behind "@" the name is joined to the board's root, so "@none" becomes the root and
      // "/none"; "archive" stays relative, which is the fault its case needs.
      const std::string archive =
          c.archive[0] == '@' ? board.root() + "/" + (c.archive + 1) : c.archive;
      board.environment().set("VOZIZA_ARCHIVE", archive);
      // A null keep leaves the variable unset, so that only the archive's path can be at fault.
      if (c.keep) board.environment().set("VOZIZA_ARCHIVE_KEEP", c.keep);
      const auto before = board.snapshot();
      RunResult run = board.run({command});
      EXPECT_EQ(run.exitCode, c.exitCode) << run.output << run.diagnostics;
      // Searched as a part, since the last two lines leave out the path, which depends on the
      // board's root.
      EXPECT_NE(run.diagnostics.find(c.line), std::string::npos) << run.diagnostics;
      EXPECT_EQ(board.snapshot(), before);
      // The "seven" case names this good directory, so a folder made before the count was checked
      // would show here.
      EXPECT_TRUE(std::filesystem::is_empty(board.root() + "/archive"));
    }
  }
}

}  // namespace
}  // namespace voziza
