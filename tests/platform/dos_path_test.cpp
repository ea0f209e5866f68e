/*
 * Checks the way from DOS path text to its parts and between drives and host directories.
 * parseDosPath finds where a path starts and its components, normalizeComponents resolves the
 * dots, and pathParts splits the text without changing it. DriveMap takes drive roots from the
 * environment and writes host directories in DOS form.
 */
#include "platform/dos_path.h"

#include <gtest/gtest.h>

#include "platform/drive_map.h"
#include "platform/environment.h"
#include "testing/map_environment.h"

namespace voziza {
namespace {

using Base = DosPath::Base;

TEST(DosPathTest, ReadsTheBaseAndComponents) {
  struct Case {
    const char* path;
    Base base;
    char drive;
    std::vector<std::string> components;
  };
  // The drive letter is raised to upper case but components keep theirs. Both slashes separate,
  // and a doubled one adds no empty component. The drive is 0 when the path names none.
  const Case cases[] = {
      {"C:\\ZEPH\\DATA\\ZPUSER.DAT", Base::kDriveRoot, 'C', {"ZEPH", "DATA", "ZPUSER.DAT"}},
      {"d:\\work\\", Base::kDriveRoot, 'D', {"work"}},
      {"C:ZEPH", Base::kDriveRoot, 'C', {"ZEPH"}},
      {"C:\\", Base::kDriveRoot, 'C', {}},
      {"/srv/bbs/DATA", Base::kHostRoot, 0, {"srv", "bbs", "DATA"}},
      {"\\ZEPH\\DATA", Base::kCurrentDriveRoot, 0, {"ZEPH", "DATA"}},
      {"DATA\\ZPUSER.DAT", Base::kCurrentDirectory, 0, {"DATA", "ZPUSER.DAT"}},
      {"C:\\A/B\\\\C", Base::kDriveRoot, 'C', {"A", "B", "C"}},
  };
  for (const Case& c : cases) {
    DosPath parsed = parseDosPath(c.path);
    EXPECT_EQ(parsed.base, c.base) << c.path;
    EXPECT_EQ(parsed.drive, c.drive) << c.path;
    EXPECT_EQ(parsed.components, c.components) << c.path;
  }
}

TEST(DosPathTest, DotDotStopsAtTheRoot) {
  // The first dot-dot removes A, the second finds nothing left to remove, and the single dot is
  // dropped.
  EXPECT_EQ(normalizeComponents({"A", "..", "..", "B", ".", "C"}),
            (std::vector<std::string>{"B", "C"}));
}

TEST(DosPathTest, PathPartsSplitDriveDirectoryNameAndExtension) {
  // Each part keeps its punctuation, so the four joined give the path back.
  PathParts parts = pathParts("c:\\quarn\\QUARN.EXE");
  EXPECT_EQ(parts.drive, "c:");
  EXPECT_EQ(parts.directory, "\\quarn\\");
  EXPECT_EQ(parts.name, "QUARN");
  EXPECT_EQ(parts.extension, ".EXE");
  PathParts bare = pathParts("QUARN.EXE");
  EXPECT_EQ(bare.drive, "");
  EXPECT_EQ(bare.directory, "");
}

TEST(DriveMapTest, DriveCIsTheHostRootUnlessMapped) {
  MapEnvironment environment;
  DriveMap unmapped(environment);
  EXPECT_EQ(unmapped.root('C'), "/");
  EXPECT_EQ(unmapped.root('D'), std::nullopt);
  EXPECT_EQ(unmapped.dosFormOf("/home/sysop"), "C:\\home\\sysop");
  EXPECT_EQ(unmapped.dosFormOf("/"), "C:\\");

  // Mapping C replaces its default root, so host paths outside the new one lose their C: form.
  environment.set("VOZIZA_DRIVE_C", "/nonexistent-voziza/c/");
  environment.set("VOZIZA_DRIVE_D", "/nonexistent-voziza/c/d");
  DriveMap mapped(environment);
  EXPECT_EQ(mapped.root('c'), "/nonexistent-voziza/c");
  // The longest root that contains the directory wins.
  EXPECT_EQ(mapped.dosFormOf("/nonexistent-voziza/c/d/work"), "D:\\work");
  // A root must match whole components: dx begins with the text of D's root but lies beside it, so
  // C takes it.
  EXPECT_EQ(mapped.dosFormOf("/nonexistent-voziza/c/dx"), "C:\\dx");
  // No drive holds it: the host path as it stands.
  EXPECT_EQ(mapped.dosFormOf("/home/sysop"), "/home/sysop");
}

}  // namespace
}  // namespace voziza
