/*
 * Sets the archive variables in a map environment and checks that a bad value is reported as a
 * problem, or else that the settings read back hold the directory and the keep count. Folder names
 * are then built from a time, a letter and an attempt, recognized again, and put in order. The
 * tests share no state, as each table row gets a fresh environment.
 */
#include "pack/archive/archive_settings.h"

#include <gtest/gtest.h>

#include "pack/archive/archive_folder_name.h"
#include "testing/map_environment.h"

namespace voziza {
namespace {

TEST(ArchiveSettingsTest, TheVariablesAreReadOrRefused) {
  struct Case {
    const char* archive;
    const char* keep;
    const char* problem;  // a part of it; nullptr: none
    unsigned keeps;
  };
  // With a problem expected, keeps is not looked at; otherwise 0 means that no settings come back.
  // An unset or empty keep count gives 7.
  const Case cases[] = {
      {nullptr, nullptr, nullptr, 0},
      {"", "abc", "VOZIZA_ARCHIVE_KEEP is \"abc\"", 0},
      {"/srv/archive/", nullptr, nullptr, 7},
      {"/srv/archive", "", nullptr, 7},
      {"/srv/archive", "1", nullptr, 1},
      {"/srv/archive", "9999", nullptr, 9999},
      {"/srv/archive", "0", "from 1 to 9999", 0},
      {"/srv/archive", "10000", "from 1 to 9999", 0},
      {"/srv/archive", "-3", "VOZIZA_ARCHIVE_KEEP is \"-3\"", 0},
      {"/srv/archive", " 3", "VOZIZA_ARCHIVE_KEEP", 0},
      {"archive", nullptr, "VOZIZA_ARCHIVE is \"archive\", which is not a host directory", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.archive ? c.archive : "(unset)") + " " + (c.keep ? c.keep : "-"));
    MapEnvironment environment;
    // Null leaves the variable unset, so unset and empty stay separate cases.
    if (c.archive) environment.set(kArchiveVariable, c.archive);
    if (c.keep) environment.set(kArchiveKeepVariable, c.keep);
    std::optional<std::string> problem = archiveSettingProblem(environment);
    if (c.problem) {
      ASSERT_TRUE(problem);
      EXPECT_NE(problem->find(c.problem), std::string::npos) << *problem;
      continue;
    }
    EXPECT_FALSE(problem) << *problem;
    std::optional<ArchiveSettings> settings = readArchiveSettings(environment);
    EXPECT_EQ(settings.has_value(), c.keeps != 0);
    if (!settings) continue;
    EXPECT_EQ(settings->directory, "/srv/archive");
    EXPECT_EQ(settings->keep, c.keeps);
    EXPECT_EQ(settings->pathOf("X"), "/srv/archive/X");
  }
}

TEST(ArchiveFolderNameTest, NamesSortByTimeAndAttempt) {
  const WallTime time{{2026, 12, 20}, 3, 15, 0};
  EXPECT_EQ(archiveFolderName(time, "M", 1), "2026-12-20T03-15-00-M");
  EXPECT_EQ(archiveFolderName(time, "M", 2), "2026-12-20T03-15-00-M-2");
  for (const char* name :
       {"2026-12-20T03-15-00-M", "2026-12-20T03-15-00-M-2", "2026-12-20T03-15-00-K-10"}) {
    EXPECT_TRUE(isArchiveFolderName(name)) << name;
  }
  // An attempt of 1 is never spelled out and a later one has no leading zero, so "-1" and "-02"
  // are refused.
  for (const char* name : {"2026-12-20T03-15-00-", "2026-12-20T03-15-00-m", "2026-12-20 03-15-00-M",
                           "2026-12-20T03-15-00-M-1", "2026-12-20T03-15-00-M-02",
                           "2026-12-20T03-15-00-MX", "lost+found"}) {
    EXPECT_FALSE(isArchiveFolderName(name)) << name;
  }
  // Attempts compare as numbers: as text, "-10" would sort before "-9".
  EXPECT_TRUE(archiveFolderBefore("2026-12-20T03-15-00-M-9", "2026-12-20T03-15-00-M-10"));
  // No suffix means attempt 1, which precedes attempt 2 although U follows M.
  EXPECT_TRUE(archiveFolderBefore("2026-12-20T03-15-00-U", "2026-12-20T03-15-00-M-2"));
  EXPECT_TRUE(archiveFolderBefore("2026-12-19T23-59-59-U", "2026-12-20T00-00-00-F"));
}

}  // namespace
}  // namespace voziza
